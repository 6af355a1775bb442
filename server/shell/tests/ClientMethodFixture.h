// ClientMethodFixture: a language fixture whose methods run in a client program against a real
// server (a process of its own): the shipped command syntax, the server's tables described on the
// client, and a method of lines run to its end in a process of this client.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/connection/ClientDatabaseAccess.h"
#include "app/connection/ServerRequestSender.h"
#include "language/commands/tests/CommandNames.h"
#include "language/commands/tests/ShippedSyntax.h"
#include "language/core/NamedVariables.h"
#include "language/core/tests/LanguageFixture.h"
#include "server/requests/tests/FolderStructure.h"
#include "server/requests/tests/TestServer.h"
#include "toolbox/system/ProgramKind.h"

// An interprocess variable's number as a method left it (-1 when it holds none).
inline int32_t InterprocessLong(const char* name) {
  unsigned char pascal[32];
  pascal[0] = uint8_t(std::min<size_t>(std::strlen(name), 31));
  std::memcpy(pascal + 1, name, pascal[0]);
  LangValue v;
  GetNamedVariable(kScopeInterprocess, pascal, v, 0);
  const int32_t value = v.tag == kLangLong ? v.longValue : v.tag == kLangReal ? int32_t(v.real) : -1;
  DisposeValue(v);
  return value;
}

// A server of the folder structure's tables (a text and a long field) whose sessions admit every
// name: the Designer as user 1, anyone else as user 5.
inline int16_t AdmitFolderStructureUser(const std::string& name, const std::string&, int16_t* user) {
  *user = name == "Designer" ? 1 : 5;
  return 0;
}
inline ServerSessionServices gFolderStructureUsers{
    .checkSessionUser = AdmitFolderStructureUser,
    .connectionOpened = [](int32_t, int32_t, int32_t) { return int32_t(0); },
    .connectionClosed = [](int32_t, int32_t, int32_t) {},
};
inline const TestServerSettings kFolderStructureSettings{
    .session = &gFolderStructureUsers,
    .prepareIn = [](const std::string& folder) { MakeFolderStructure(folder); },
    .fieldTypes = {kFieldText, kFieldLong}};

class ClientMethodFixture : public LanguageFixture {
 protected:
  explicit ClientMethodFixture(const TestServerSettings& settings) : fSettings(settings), server(settings) {}

  void SetUp() override {
    ASSERT_TRUE(server.started);
    const ApplicationServices application = Installed<ApplicationServices>();
    shipped_syntax::Prepare();
    InstallHook<ApplicationServices>(application);
    wasServer = ProgramIsServer();
    SetProgramIsServer(false);
    LanguageFixture::SetUp();
    TestServer::DescribeTables(fSettings);
  }
  void TearDown() override {
    CloseAllServerConnections();
    LanguageFixture::TearDown();
    server.Stop();
    SetProgramIsServer(wasServer);
  }

  // Runs the lines (commands named %NAME%) as a method in a client's process; the variables asked
  // for are read at its end.
  Outcome RunOnClient(const std::vector<std::string>& lines, const std::vector<std::string>& variables) {
    return RunLines("", lines, variables);
  }
  // The same in a process that first connects to the server as the user.
  Outcome RunOnClientAs(const std::string& user, const std::vector<std::string>& lines,
                        const std::vector<std::string>& variables) {
    return RunLines(user, lines, variables);
  }

  // Runs the body in a client process with an interface, connected to the server as the Designer,
  // to its end (its tables forgotten after), waiting at most the seconds given.
  void RunConnected(std::function<void()> body, int seconds = 30) {
    bool connected = false;
    const int16_t process = Spawn([&](LanguageTask* task) {
      task->interfaceFlag = 1;
      connected = OpenProcessConnection(server.Address().c_str(), "Designer", "") == 0;
      if (connected) body();
      ForgetClientTables(CurrentProcessNumber());
    });
    ASSERT_GT(process, 0);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (ProcessIsAlive(process) && std::chrono::steady_clock::now() < limit) RunSchedulerPass(true);
    ASSERT_FALSE(ProcessIsAlive(process)) << "the process ended";
    EXPECT_TRUE(connected);
  }

  TestServerSettings fSettings;
  TestServer server;
  bool wasServer = false;

 private:
  Outcome RunLines(const std::string& user, const std::vector<std::string>& lines,
                   const std::vector<std::string>& variables) {
    std::vector<std::string> assembled;
    for (const std::string& l : lines) assembled.push_back(command_names::Commands(l));
    AddMethod(1, "onclient", assembled);
    Outcome outcome;
    const int16_t process = Spawn([&](LanguageTask*) {
      if (!user.empty() && OpenProcessConnection(server.Address().c_str(), user.c_str(), "") != 0) return;
      bool started = false;
      RunMethodByName(reinterpret_cast<const unsigned char*>("\x08onclient"), &started);
      outcome.error = PendingRuntimeError();
      for (const std::string& v : variables) outcome.values[v] = Read(v);
      ForgetClientTables(CurrentProcessNumber());
    });
    EXPECT_GT(process, 0);
    for (int i = 0; i < 20000 && ProcessIsAlive(process); ++i) {
      RunSchedulerPass(false);
      if (i % 16 == 15) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(ProcessIsAlive(process)) << "the method ran to its end";
    return outcome;
  }
};
