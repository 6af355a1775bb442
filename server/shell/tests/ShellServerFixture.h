// ShellServerFixture: a database of the test's folder served by a real server in a process of its
// own, forked from the test program, on the server program's road to an open database (the opening
// of the server shell, its journal, its settings), on a free loopback port the structure names.
// ShellServerConnection is a client's connection to it.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/connection/ServerRequestSender.h"
#include "language/core/StoredResources.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbLaunchFiles.h"
#include "server/requests/ServerMain.h"
#include "server/requests/tests/TestServer.h"
#include "server/shell/CurrentDatabase.h"
#include "server/shell/NewDatabase.h"
#include "server/shell/TableLayout.h"
#include "server/shell/tests/ServerShellFixture.h"
#include "tests/ForkedServer.h"
#include "tests/LoopbackPort.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/ValueCodes.h"

// A request on a connection, with its status and reply.
inline Reply SendOn(ServerConnection& connection, int16_t code, const Fields& f) {
  Reply r;
  TbHandle h = SendServerRequestOn(connection, code, f.bytes.empty() ? nullptr : f.bytes.data(),
                                   int32_t(f.bytes.size()), 0, 0);
  r.status = LastRequestError();
  if (h) {
    r.present = true;
    r.data.assign(reinterpret_cast<uint8_t*>(*h), reinterpret_cast<uint8_t*>(*h) + TbGetHandleSize(h));
    TbDisposeHandle(h);
  }
  return r;
}

// A client's connection to the server on the port, logged in as the Designer.
class ShellServerConnection {
 public:
  explicit ShellServerConnection(uint16_t port) {
    const std::string address = "127.0.0.1," + std::to_string(port);
    const int16_t opened = OpenServerConnection(address.c_str(), &fConnection, false);
    Fields f;
    f.Name("station").Name("Designer").Name("").Name("P1").W(0);
    const int16_t session = opened == 0 ? Send(kRequestSessionUser, f).status : 0;
    open = opened == 0 && session == 0;
    failed = opened != 0 ? opened : session;
  }
  ~ShellServerConnection() {
    if (!fConnection.lost) CloseServerConnection(fConnection);
  }
  Reply Send(int16_t code, const Fields& f) { return SendOn(fConnection, code, f); }
  bool Lost() const { return fConnection.lost; }
  // The record's packed contents, or nothing when it is not there.
  std::optional<std::vector<uint8_t>> Load(int16_t table, int32_t record) {
    const Reply r = Send(kRequestLoadRecord, Fields().W(table).L(record).W(1));
    if (r.status != 0 || r.data.size() < 10) return std::nullopt;
    return std::vector<uint8_t>(r.data.begin() + 10, r.data.end());
  }
  // The record the index of a long integer field finds for the key; -1 none, -2 the request failed.
  int32_t FindKey(int16_t table, int16_t field, int32_t key) {
    uint8_t value[kFindKeyValueBytes] = {0};
    std::memcpy(value, &key, 4);
    const Reply r = Send(kRequestFindKey, Fields().Put(value, sizeof value).W(kFieldLong).W(field).W(int16_t(-table)));
    return r.status != 0 ? -2 : r.Long();
  }
  int32_t Count(int16_t table) { return Send(kRequestRecordCount, Fields().W(table)).Long(); }

  bool open = false;
  int16_t failed = 0;  // why it is not open

 private:
  ServerConnection fConnection;
};

class ShellServerFixture : public ServerShellFixture {
 protected:
  void TearDown() override {
    StopServer();
    ServerShellFixture::TearDown();
  }

  // "Base" in the test's folder, its first table "Items" of a long integer key and a text name,
  // served on a free port.
  void MakeItemsDatabase() {
    port = FreeLoopbackPort();
    ASSERT_EQ(CreateDatabase(SpecOf("Base.Q9B"), true), 0);
    const std::vector<FieldDefinition> fields = {{"Key", kFieldLong, 0, 0}, {"Name", kFieldText, 0, 0}};
    ASSERT_EQ(DefineTable(1, "Items", GetTableDescriptor(1), fields), 0);
    ASSERT_EQ(WriteResourceLong(TbFourCC("SEpo"), -1, port), 0);
    UpdatePseudoResFile(CurPseudoResFile());
    Close();
  }

  // The server program's work in a child: the database handed to it as its document, served on
  // its port; its lines go to a pipe the test reads until it serves.
  void StartServer() {
    ASSERT_TRUE(LaunchServer()) << "the server did not serve:\n" << output;
  }
  // The server started; false when it ended (or did not serve within the bound) first, its lines
  // in `output`.
  bool LaunchServer() {
    int lines[2];
    if (pipe2(lines, O_CLOEXEC) != 0) return false;
    output.clear();
    server = ForkEndingWithTest();
    if (server == 0) {
      dup2(lines[1], 1);
      dup2(lines[1], 2);
      gDatabase.openCount = 0;  // the program's first opening, of the document it was given
      TbSetLaunchFiles({document.empty() ? folder / "Base.Q9B" : document});
      if (beforeServing) beforeServing();
      _exit(RunServer());
    }
    close(lines[1]);
    serverLines = lines[0];
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (output.find("serving on port") == std::string::npos && std::chrono::steady_clock::now() < end) {
      pollfd p{serverLines, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char buffer[4096];
      const ssize_t n = read(serverLines, buffer, sizeof buffer);
      if (n <= 0) break;  // it ended
      output.append(buffer, size_t(n));
    }
    if (output.find("serving on port") != std::string::npos && Listening(end)) return true;
    StopServer();
    return false;
  }
  // Whether the server's port takes a connection before the deadline: its line may come before its
  // listening socket, and a client that reaches the port in between is refused.
  bool Listening(std::chrono::steady_clock::time_point end) {
    for (;;) {
      const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_in to{};
      to.sin_family = AF_INET;
      to.sin_port = htons(port);
      to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      const bool taken = connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
      close(fd);
      if (taken) return true;
      if (std::chrono::steady_clock::now() >= end) return false;
      // Wait for the server's next line or a moment, whichever comes first.
      pollfd p{serverLines, POLLIN, 0};
      if (poll(&p, 1, 5) > 0) {
        char buffer[4096];
        const ssize_t n = read(serverLines, buffer, sizeof buffer);
        if (n <= 0) return false;  // it ended
        output.append(buffer, size_t(n));
      }
    }
  }
  void StopServer(int signalNumber = SIGKILL) {
    if (server <= 0) return;
    kill(server, signalNumber);
    waitpid(server, nullptr, 0);
    server = 0;
    char buffer[4096];
    for (ssize_t n; (n = read(serverLines, buffer, sizeof buffer)) > 0;) output.append(buffer, size_t(n));
    close(serverLines);
  }

  uint16_t port = 0;
  std::string document;  // the structure served; empty: Base.Q9B of the test's folder
  void (*beforeServing)() = nullptr;  // run in the server's process before the server starts
  pid_t server = 0;
  int serverLines = -1;
  std::string output;
};
