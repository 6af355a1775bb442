// TestServer: a real server on a free loopback port, in a process of its own forked from the test
// program: a data file made afresh in a temporary folder over a structure of a few tables, the
// scheduler, the listener process and one language process per client, as the server runs them.
// Stopping it (SIGTERM) ends its client processes, whose connections close. TestClient is the
// client library's connection to it, with helpers that build requests and read replies.
#pragma once

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <netinet/in.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/network/ClientServerProtocol.h"
#include "app/network/NetComponentCall.h"
#include "app/network/WireOrder.h"
#include "app/connection/ServerRequestSender.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "server/engine/DataFile.h"
#include "server/requests/ClientConnections.h"
#include "server/requests/ServerRequestHandlers.h"
#include "server/requests/ServerSessionServices.h"
#include "server/requests/VRequestLogger.h"
#include "tests/ForkedServer.h"
#include "tests/LoopbackPort.h"
#include "tests/TempFolder.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/LanguageProcesses.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/values/StructureCounts.h"

// What a test asks of its server before it starts.
struct TestServerSettings {
  int32_t logMode = 0;                       // the request log's mode, 0 none
  ServerSessionServices* session = nullptr;  // the users and connection methods, null the defaults
  void (*prepare)() = nullptr;               // run in the server's process once its database is open
  void (*prepareIn)(const std::string& folder) = nullptr;  // the same, given the database folder
  uint8_t fieldType = kFieldText;            // the type of every table's one field
  int16_t fieldFlags = 0;                    // its flags (indexed, ...)
  std::vector<uint8_t> fieldTypes;           // every table's fields, when they are not that one; a
                                             // subtable's fields are a text and a long integer
  std::string structure;                     // a structure file of the tables made there, left current
  void (*describe)() = nullptr;              // the tables described in place of the test's own
  void (*handlers)() = nullptr;              // run once the request handlers are installed
  uint16_t port = 0;                         // the port to serve on (another server's again), 0 a free one
  void (*describeIn)(const std::string& folder) = nullptr;  // the same as describe, given the database folder
};

class TestServer {
 public:
  static constexpr int16_t kTables = 3;

  // A port found free can be taken by another test's program before the server listens on it;
  // the server then ends before it is ready, and starts again afresh on another port.
  explicit TestServer(const TestServerSettings& settings = {}) {
    for (int attempt = 0; attempt < 5 && !started; ++attempt)
      if (!Start(settings)) break;
  }

  ~TestServer() { Stop(); }

  // Stops the server; answers its exit status (0 when it ended cleanly).
  int Stop() {
    if (pid <= 0) return exitStatus;
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    pid = 0;
    exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return exitStatus;
  }

  std::string Address() const { return "127.0.0.1," + std::to_string(port); }
  std::string LogPath() const { return folder / "log"; }

  TempFolder folder;
  uint16_t port = 0;
  pid_t pid = 0;
  bool started = false;
  int exitStatus = -1;

 private:
  // False when the server failed in a way a new port cannot mend (no answer in time, or no pipe).
  bool Start(const TestServerSettings& settings) {
    port = settings.port != 0 ? settings.port : FreeLoopbackPort();
    int ready[2];
    if (pipe(ready) != 0) return false;
    // Forked, with all the test set for it, unless other threads still run after a while: then in
    // this program started afresh, its settings carried there (when their functions lie in the
    // program).
    std::string payload;
    pid = !OtherThreadsEnd() && Payload(settings, folder.Path(), port, ready[1], &payload)
              ? StartForkedRole(kRole, payload)
              : ForkEndingWithTest();
    if (pid == 0) {
      close(ready[0]);
      Serve(settings, folder.Path(), port, ready[1]);
    }
    close(ready[1]);
    if (pid < 0) {
      close(ready[0]);
      pid = 0;
      return false;
    }
    pollfd p{ready[0], POLLIN, 0};
    char byte = 0;
    const ssize_t got = poll(&p, 1, 20000) == 1 ? read(ready[0], &byte, 1) : -1;
    close(ready[0]);
    started = got == 1 && byte == 'r';
    if (started) return true;
    if (got < 0) return false;
    Stop();  // it could not listen, or ended before it was ready
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
      std::filesystem::remove_all(entry.path());
    return true;
  }

 public:
  static constexpr char kRole[] = "test-server";

 private:
  // The settings, the folder, the port and the ready pipe's descriptor as bytes; false when a
  // function of the settings cannot be found again in a program started afresh.
  static bool Payload(const TestServerSettings& s, const std::string& folder, uint16_t port, int readyFd,
                      std::string* out) {
    int64_t distances[10] = {0};
    const ServerSessionServices none{};
    const ServerSessionServices& session = s.session ? *s.session : none;
    if (!FunctionDistance(s.prepare, &distances[0]) || !FunctionDistance(s.prepareIn, &distances[1]) ||
        !FunctionDistance(s.describe, &distances[2]) || !FunctionDistance(s.handlers, &distances[3]) ||
        !FunctionDistance(session.checkSessionUser, &distances[4]) ||
        !FunctionDistance(session.connectionOpened, &distances[5]) ||
        !FunctionDistance(session.connectionClosed, &distances[6]) ||
        !FunctionDistance(session.mayChangeDesign, &distances[7]) ||
        !FunctionDistance(session.designerHasPassword, &distances[8]) ||
        !FunctionDistance(s.describeIn, &distances[9]))
      return false;
    const uint8_t present[10] = {s.prepare != nullptr, s.prepareIn != nullptr, s.describe != nullptr,
                                s.handlers != nullptr, session.checkSessionUser != nullptr,
                                session.connectionOpened != nullptr, session.connectionClosed != nullptr,
                                session.mayChangeDesign != nullptr, session.designerHasPassword != nullptr,
                                 s.describeIn != nullptr};
    const uint8_t hasSession = s.session != nullptr;
    PayloadWriter w(out);
    w.Put(s.logMode).Put(s.fieldType).Put(s.fieldFlags).Put(port).Put(readyFd).Put(hasSession);
    w.Put(distances).Put(present).Text(folder).Text(s.structure);
    w.Text(std::string(s.fieldTypes.begin(), s.fieldTypes.end()));
    return true;
  }

 public:
  // The role: the settings read back, the server run.
  static int ServeRole(const std::string& payload) {
    static ServerSessionServices session{};
    TestServerSettings s;
    uint16_t port = 0;
    int readyFd = -1;
    uint8_t hasSession = 0;
    int64_t d[10] = {0};
    uint8_t p[10] = {0};
    std::string folder, types;
    PayloadReader r(payload);
    r.Get(&s.logMode).Get(&s.fieldType).Get(&s.fieldFlags).Get(&port).Get(&readyFd).Get(&hasSession);
    r.Get(&d).Get(&p).Text(&folder).Text(&s.structure).Text(&types);
    if (!r.ok) return 125;
    s.fieldTypes.assign(types.begin(), types.end());
    s.port = port;
    s.prepare = FunctionAtDistance<void()>(d[0], p[0]);
    s.prepareIn = FunctionAtDistance<void(const std::string&)>(d[1], p[1]);
    s.describe = FunctionAtDistance<void()>(d[2], p[2]);
    s.handlers = FunctionAtDistance<void()>(d[3], p[3]);
    s.describeIn = FunctionAtDistance<void(const std::string&)>(d[9], p[9]);
    if (hasSession) {
      session.checkSessionUser =
          FunctionAtDistance<int16_t(const std::string&, const std::string&, int16_t*)>(d[4], p[4]);
      session.connectionOpened = FunctionAtDistance<int32_t(int32_t, int32_t, int32_t)>(d[5], p[5]);
      session.connectionClosed = FunctionAtDistance<void(int32_t, int32_t, int32_t)>(d[6], p[6]);
      session.mayChangeDesign = FunctionAtDistance<bool(int16_t)>(d[7], p[7]);
      session.designerHasPassword = FunctionAtDistance<bool()>(d[8], p[8]);
      s.session = &session;
    }
    Serve(s, folder, port, readyFd);
  }

 private:
  struct PayloadWriter {
    std::string* out;
    template <typename T>
    PayloadWriter& Put(const T& v) {
      out->append(reinterpret_cast<const char*>(&v), sizeof v);
      return *this;
    }
    PayloadWriter& Text(const std::string& t) {
      Put(uint32_t(t.size()));
      out->append(t);
      return *this;
    }
  };
  struct PayloadReader {
    const std::string& in;
    size_t at = 0;
    bool ok = true;
    template <typename T>
    PayloadReader& Get(T* v) {
      ok = ok && in.size() - at >= sizeof *v;
      if (ok) std::memcpy(v, in.data() + at, sizeof *v);
      if (ok) at += sizeof *v;
      return *this;
    }
    PayloadReader& Text(std::string* t) {
      uint32_t n = 0;
      Get(&n);
      ok = ok && in.size() - at >= n;
      if (ok) t->assign(in, at, n);
      if (ok) at += n;
      return *this;
    }
  };

  static volatile uint8_t& StopFlag() {
    static volatile uint8_t stop = 0;
    return stop;
  }
  static int& ReadyPipe() {
    static int fd = -1;
    return fd;
  }
  static void Published(bool published) {
    const char byte = published ? 'r' : 'x';
    if (write(ReadyPipe(), &byte, 1) == 1) close(ReadyPipe());
  }

  // The tables' descriptors as the settings have them.
 public:
  static void DescribeTables(const TestServerSettings& settings) {
    const std::vector<uint8_t> types = settings.fieldTypes.empty() ? std::vector<uint8_t>{settings.fieldType}
                                                                   : settings.fieldTypes;
    SetStructureCounts(std::vector<int16_t>(kTables, int16_t(types.size())));
    for (int16_t t = 1; t <= kTables; ++t) {
      TbHandle fields = NewTableDescriptor(t, int16_t(types.size()));
      for (size_t f = 0; f < types.size(); ++f) {
        const int16_t field = int16_t(f + 1);
        SetFieldType(fields, field, types[f]);
        if (types[f] != kFieldSubtable) {
          SetFieldWord(fields, field, kFieldEntryFlags, settings.fieldFlags);
          continue;
        }
        TbHandle subtable = NewTableDescriptor(0, 2);
        SetFieldType(subtable, 1, kFieldText);
        SetFieldType(subtable, 2, kFieldLong);
        const int16_t id = int16_t(100 * t + field);
        SetSubtableDescriptor(id, subtable);
        SetDescriptorSubtable(fields, field, subtable);
        SetFieldWord(fields, field, kFieldEntryFlags, id);
        SetFieldWord(fields, field, kFieldEntrySubtableNumber, id);
        (*fields)[kDescriptorHasSubtables] = 1;
      }
      SetTableDescriptor(t, fields);
    }
  }

 private:
  // The structure's table list and table names of the test's tables.
  static bool MakeStructure(const std::string& path) {
    InitPseudoResources();
    TbFileSpec spec{};
    TbPathToFileSpec(path.c_str(), &spec);
    const int16_t file = CreatePseudoResFile(&spec, TbFourCC("Q9Q9"), TbFourCC("BAS5"));
    if (file == 0) return false;
    UsePseudoResFile(file);
    TbHandle head = TbNewHandleClear(78);
    const int16_t tables = kTables;
    std::memcpy(*head, &tables, 2);
    if (!AddPseudoResource(head, TbFourCC("PRQ9"), 0) ||
        !AddPseudoResource(TbNewHandleClear(32 * kTables), TbFourCC("WNQ9"), 0))
      return false;
    UpdatePseudoResFile(CurPseudoResFile());
    return true;
  }

  [[noreturn]] static void Serve(const TestServerSettings& settings, const std::string& folder, uint16_t port,
                                 int readyFd) {
    signal(SIGTERM, [](int) { StopFlag() = 1; });
    if (settings.describe) {
      settings.describe();
    } else if (settings.describeIn) {
      settings.describeIn(folder);
    } else {
      DescribeTables(settings);
    }
    TbFileSpec spec{};
    TbPathToFileSpec((folder + "/Data.Q9D").c_str(), &spec);
    if (CreateNewDataFile(spec) != 0 || SynchronizeTablesWithStructure() != 0) _exit(3);
    if (!settings.structure.empty() && !MakeStructure(settings.structure)) _exit(4);
    if (settings.session) InstallHook<ServerSessionServices>(*settings.session);
    if (settings.logMode) {
      std::filesystem::create_directories(folder + "/log");
      VRequestLogger::Get().SetFolder(folder + "/log");
      VRequestLogger::Get().Open(settings.logMode);
    }
    if (settings.prepare) settings.prepare();
    if (settings.prepareIn) settings.prepareIn(folder);
    InstallServerRequestHandlers();
    if (settings.handlers) settings.handlers();
    ReadyPipe() = readyFd;
    const bool ended = ServeDatabaseOnPort(port, &StopFlag(), Published);
    VRequestLogger::Get().Close();
    _exit(CloseDataFile() == 0 && ended ? 0 : 5);
  }
};

inline const bool kTestServerRoleRegistered = RegisterForkedRole(TestServer::kRole, TestServer::ServeRole);

// A request's data built field by field, in this machine's order (the server's on loopback). The
// test server's tables have one text field: a packed record of them is the version, the field count,
// then the text's length and bytes.
class Fields {
 public:
  Fields& W(int16_t v) { return Put(&v, 2); }
  Fields& L(int32_t v) { return Put(&v, 4); }
  Fields& Name(const std::string& text, size_t field = 32) {
    std::vector<uint8_t> f(field, 0);
    f[0] = uint8_t(text.size());
    std::memcpy(f.data() + 1, text.data(), text.size());
    return Put(f.data(), f.size());
  }
  Fields& Bytes(const std::string& text) { return Put(text.data(), text.size()); }
  Fields& Packed(const std::string& text) { return W(1).W(1).L(int32_t(text.size())).Bytes(text); }
  Fields& Put(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    bytes.insert(bytes.end(), b, b + n);
    return *this;
  }
  std::vector<uint8_t> bytes;
};

struct Reply {
  int16_t status = 0;
  std::vector<uint8_t> data;
  bool present = false;  // a handle came back

  int32_t Long(size_t at = 0) const {
    int32_t v = 0;
    if (data.size() >= at + 4) std::memcpy(&v, data.data() + at, 4);
    return v;
  }
  int16_t Word(size_t at = 0) const {
    int16_t v = 0;
    if (data.size() >= at + 2) std::memcpy(&v, data.data() + at, 2);
    return v;
  }
  // The text of the packed record from `from` (after the head of a load's reply).
  std::string Contents(size_t from = 10) const {
    const int32_t length = Long(from + 4);
    if (length < 0 || data.size() < from + 8 + size_t(length)) return "(not a packed record)";
    return std::string(data.begin() + long(from + 8), data.begin() + long(from + 8 + size_t(length)));
  }
};

class TestClient {
 public:
  int16_t Open(const TestServer& server, bool encrypted = false) {
    return OpenServerConnection(server.Address().c_str(), &connection, encrypted);
  }
  int16_t Session(const std::string& user, const std::string& password = "") {
    Fields f;
    f.Name("station").Name(user).Name(password).Name("P1").W(0);
    return Send(kRequestSessionUser, f).status;
  }
  Reply Send(int16_t code, const Fields& f = {}) {
    Reply r;
    TbHandle h = SendServerRequestOn(connection, code, f.bytes.empty() ? nullptr : f.bytes.data(),
                                     int32_t(f.bytes.size()), 0, 0);
    r.status = LastRequestError();
    if (h) {
      r.present = true;
      const int32_t size = TbGetHandleSize(h);
      r.data.assign(reinterpret_cast<uint8_t*>(*h), reinterpret_cast<uint8_t*>(*h) + size);
      TbDisposeHandle(h);
    }
    return r;
  }
  // A request answered with progress (no display): the `count` bytes that follow it as the data.
  Reply SendLong(int16_t code, const Fields& f, int32_t count) {
    Reply r;
    r.status = SendLongServerRequestOn(connection, code, f.bytes.empty() ? nullptr : f.bytes.data(),
                                       int32_t(f.bytes.size()), 0, 0, &r.data, count);
    r.present = !r.data.empty();
    return r;
  }
  // A new record of the table with these contents: its number, or the negative status.
  int32_t Create(int16_t table, const std::string& contents) {
    const Reply r = Send(kRequestSaveNewRecord, Fields().W(table).Packed(contents));
    return r.status != 0 ? r.status : r.Long();
  }
  // The record's contents as loaded (locked unless another holds it); empty with the status when not.
  Reply Load(int16_t table, int32_t record, bool readOnly = false) {
    return Send(kRequestLoadRecord, Fields().W(table).L(record).W(readOnly ? 1 : 0));
  }
  ~TestClient() {
    if (!connection.lost) CloseServerConnection(connection);
  }

  ServerConnection connection;
};
