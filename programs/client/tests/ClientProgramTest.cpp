// Q9Client as it is run, against a real Q9Server: the demo database, given a port of its own and a
// start-up method, served; the client named the server's address opens the structure through the
// server, lists its tables, runs the start-up method (fetched from the server), which takes a
// semaphore of the server and waits for one the test sets, keeps its cache of the structure, and
// stops on SIGTERM, its semaphore given back with its connection.
#include <gtest/gtest.h>

#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/connection/ServerRequestSender.h"
#include "app/shell/ApplicationBuilder.h"
#include "app/dataentry/ListEntryContext.h"
#include "language/core/tests/MethodAssembler.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "tests/DemoOnItsOwnPort.h"
#include "tests/DesktopScripts.h"
#include "tests/ProgramRun.h"
#include "tests/LoopbackPort.h"
#include "programs/client/tests/DemoClientScreen.h"
#include "tests/TempFolder.h"
#include "tests/XwdImage.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/streams/ResourceValues.h"
#include "toolbox/system/ToolbarMargins.h"
#include "toolbox/system/VSystem.h"
#include "app/network/ClientServerProtocol.h"

namespace {

// Past the demo's own methods, which its menu bar runs (Find is the seventh).
constexpr int16_t kStartupMethod = 60;

// The demo structure gets the port and a start-up method that takes a semaphore of the server.
// Takes "client started", then waits until the test sets "test done" (both kept by the server).
const std::vector<std::string> kWaitingStartup = {"<>held:=#143(\"client started\")", "Repeat",
                                                  "Until (#652(\"test done\"))"};

void PrepareStructure(const std::string& path, uint16_t port,
                      const std::vector<std::string>& startup = kWaitingStartup) {
  InitPseudoResources();
  TbFileSpec spec{};
  TbPathToFileSpec(path.c_str(), &spec);
  const int16_t ref = OpenPseudoResFile(&spec, false);
  ASSERT_NE(ref, 0);
  UsePseudoResFile(ref);
  const int32_t portValue = port;
  ASSERT_EQ(WriteResourceValue(TbFourCC("SEpo"), -1, &portValue, 4), 0);
  std::vector<uint8_t> methods(20, 0xFF);
  if (TbHandle h = GetPseudoResource(TbFourCC("DBPR"), 0, false); h && TbGetHandleSize(h) >= 20)
    std::memcpy(methods.data(), *h, 20);
  std::memcpy(methods.data() + 2, &kStartupMethod, 2);
  ASSERT_TRUE(WriteNewPseudoResource(methods.data(), 20, TbFourCC("DBPR"), 0, 0));
  const std::vector<uint8_t> code = AssembleMethod(startup);
  ASSERT_TRUE(WriteNewPseudoResource(code.data(), int32_t(code.size()), TbFourCC("CCQ9"), kStartupMethod, 0));
  ClosePseudoResFile(ref, true);
}

// The test's own connection to the server, with the Designer's session: semaphores asked of the
// server (mode 0 answers the owner, 0 none; mode 1 takes the semaphore: 0 when it was free).
class TestConnection {
 public:
  explicit TestConnection(const std::string& address) {
    if (OpenServerConnection(address.c_str(), &fConnection) != 0) return;
    uint8_t session[kSessionBlockBytes] = {};
    session[kSessionUserName] = 8;
    std::memcpy(session + kSessionUserName + 1, "Designer", 8);
    if (TbHandle h = SendServerRequestOn(fConnection, kRequestSessionUser, session, kSessionBlockBytes, 0, 0))
      TbDisposeHandle(h);
    fOpen = LastRequestError() == 0;
  }
  ~TestConnection() { CloseServerConnection(fConnection); }
  // The names the server's registered clients registered under (request 175).
  std::vector<std::string> RegisteredNames() {
    std::vector<std::string> names;
    if (!fOpen) return names;
    if (TbHandle h = SendServerRequestOn(fConnection, kRequestRegisteredClients, nullptr, 0, 0, 0)) {
      const int32_t size = TbGetHandleSize(h);
      int16_t count = 0;
      if (size >= 2) std::memcpy(&count, *h, 2);
      for (int16_t i = 0; i < count && 2 + (i + 1) * kRegisteredClientEntryBytes <= size; ++i) {
        const auto* entry = reinterpret_cast<const unsigned char*>(*h) + 2 + i * kRegisteredClientEntryBytes;
        names.emplace_back(reinterpret_cast<const char*>(entry + 1), std::min<int>(entry[0], 31));
      }
      TbDisposeHandle(h);
    }
    return names;
  }
  // The stored bytes of a record, read without taking it (empty when the server refused).
  std::vector<uint8_t> RecordBytes(int16_t table, int32_t record) {
    std::vector<uint8_t> bytes;
    if (!fOpen) return bytes;
    uint8_t block[8] = {};
    const int16_t readOnly = 1;
    std::memcpy(block, &table, 2);
    std::memcpy(block + 2, &record, 4);
    std::memcpy(block + 6, &readOnly, 2);
    if (TbHandle h = SendServerRequestOn(fConnection, kRequestLoadRecord, block, sizeof block, 0, 0)) {
      const auto* data = reinterpret_cast<const uint8_t*>(*h);
      bytes.assign(data, data + TbGetHandleSize(h));
      TbDisposeHandle(h);
    }
    return bytes;
  }
  // The record loaded for a change: the server keeps it locked for this connection until it closes.
  bool HoldRecord(int16_t table, int32_t record) {
    if (!fOpen) return false;
    uint8_t block[8] = {};
    std::memcpy(block, &table, 2);
    std::memcpy(block + 2, &record, 4);
    TbHandle h = SendServerRequestOn(fConnection, kRequestLoadRecord, block, sizeof block, 0, 0);
    if (h) TbDisposeHandle(h);
    return h && LastRequestError() == 0;
  }
  // A record as it was saved, packed (empty when the server refused).
  std::vector<uint8_t> SavedRecord(int16_t table, int32_t record) {
    std::vector<uint8_t> bytes;
    uint8_t block[6] = {};
    std::memcpy(block, &table, 2);
    std::memcpy(block + 2, &record, 4);
    if (!fOpen) return bytes;
    if (TbHandle h = SendServerRequestOn(fConnection, kRequestSavedCopy, block, sizeof block, 0, 0)) {
      const auto* data = reinterpret_cast<const uint8_t*>(*h);
      bytes.assign(data, data + TbGetHandleSize(h));
      TbDisposeHandle(h);
    }
    return bytes;
  }
  // A new record of the packed bytes; its number, -1 when the server refused.
  int32_t SaveNewRecord(int16_t table, const std::vector<uint8_t>& packed) {
    std::vector<uint8_t> block(2);
    std::memcpy(block.data(), &table, 2);
    block.insert(block.end(), packed.begin(), packed.end());
    int32_t number = -1;
    if (!fOpen) return number;
    if (TbHandle h = SendServerRequestOn(fConnection, kRequestSaveNewRecord, block.data(), int32_t(block.size()), 0, 0)) {
      if (TbGetHandleSize(h) >= 4) std::memcpy(&number, *h, 4);
      TbDisposeHandle(h);
    }
    return number;
  }
  int16_t Semaphore(const char* name, int16_t mode) {
    if (!fOpen) return -1;
    uint8_t block[kSemaphoreNameBytes + 6] = {};
    block[0] = uint8_t(std::strlen(name));
    std::memcpy(block + 1, name, block[0]);
    std::memcpy(block + kSemaphoreNameBytes + 4, &mode, 2);
    int16_t answer = -1;
    if (TbHandle h = SendServerRequestOn(fConnection, kRequestSemaphore, block, sizeof block, 0, 0)) {
      if (TbGetHandleSize(h) >= 2) std::memcpy(&answer, *h, 2);
      TbDisposeHandle(h);
    }
    return answer;
  }

 private:
  ServerConnection fConnection;
  bool fOpen = false;
};

// The demo database a first run of the server makes, given a free port and the start-up method.
uint16_t PrepareDemo(const TempFolder& folder, std::string* structure,
                     const std::vector<std::string>& startup = kWaitingStartup) {
  *structure = folder / "q9/Demo/Demo.Q9B";
  const uint16_t port = MakeDemoOnItsOwnPort(folder.Path());
  EXPECT_NE(port, 0) << "the first run made the demo database";
  PrepareStructure(*structure, port, startup);
  return port;
}

// The owner of the semaphore the client's start-up method takes, once it took it (0 when it did not).
int16_t StartupMethodOwner(TestConnection& test) {
  int16_t owner = 0;
  for (int i = 0; i < 400 && owner == 0; ++i) {
    owner = test.Semaphore("client started", 0);
    if (owner == 0) usleep(50000);
  }
  return owner;
}

// The demo prepared in a data folder of its own and served by a real Q9Server on its port.
struct ServedDemo {
  TempFolder folder;
  std::string structure;
  uint16_t port = PrepareDemo(folder, &structure);
  std::string address = "127.0.0.1," + std::to_string(port);
  ServerRun server{folder.Path(), {structure}};
  bool Serving() { return server.WaitForOutput("serving on port " + std::to_string(port)); }
};

// A client copied without its extensions folder cannot start: it says so, with the cause, and ends.
TEST(ClientProgram, WithoutItsExtensionsFolderTheClientSaysItCannotBeRun) {
  TempFolder home, alone;
  const std::filesystem::path copy = alone / "Q9Client";
  std::filesystem::copy_file(Q9_CLIENT_PROGRAM, copy);
  ServerRun client(home.Path(), {}, copy.string());
  const ServerOutcome ran = client.Wait();
  EXPECT_EQ(ran.exitCode, 1);
  EXPECT_NE(ran.err.find("Initialization Error: Problem during initialization. \"Q9Client\" cannot be run. (the "
                         "byte-order templates"),
            std::string::npos)
      << ran.err;
}

TEST(ClientProgram, OpensTheServersStructureListsItsTablesAndRunsTheStartUpMethodOnTheServer) {
  ServedDemo demo;
  ASSERT_TRUE(demo.Serving());

  ServerRun client(demo.folder.Path(), {demo.address}, Q9_CLIENT_PROGRAM);
  ASSERT_TRUE(client.Started());
  TestConnection test(demo.address);
  const int16_t owner = StartupMethodOwner(test);
  EXPECT_GT(owner, 0) << "the start-up method took the semaphore on the server";
  EXPECT_EQ(test.Semaphore("test done", 1), 0);
  const bool ready = client.WaitForOutput("ready");
  const ServerOutcome ran = client.Stop(SIGTERM);
  // The server gives it back once it has seen the connection close, which may follow our next request.
  int16_t after = owner;
  for (int i = 0; i < 100 && after != 0; ++i) {
    after = test.Semaphore("client started", 0);
    if (after != 0) usleep(50000);
  }
  EXPECT_EQ(after, 0) << "given back with the client's connection";
  EXPECT_TRUE(ready) << ran.out << ran.err;
  EXPECT_EQ(ran.exitCode, 0) << ran.err;
  const std::string expected = "Q9Client: connected to " + demo.address + "\n" +
                               "Q9Client: table Customers: 5 fields\n" + "Q9Client: table Orders: 5 fields\n" +
                               "Q9Client: the start-up method ran\n" +
                               "Q9Client: ready (SIGINT or SIGTERM stops the client)\n" + "Q9Client: stopped\n";
  EXPECT_EQ(ran.out, expected) << ran.err;
  EXPECT_TRUE(std::filesystem::exists(demo.folder / ("q9/Client/127_0_0_1_" + std::to_string(demo.port) + "/Structure.LOCQ")))
      << "the structure's cache stays for the next opening";

  ServerRun bad(demo.folder.Path(), {"127.0.0.1,1"}, Q9_CLIENT_PROGRAM);
  const ServerOutcome refused = bad.Wait();
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.err.find("cannot be opened"), std::string::npos) << refused.err;
  EXPECT_EQ(demo.server.Stop(SIGTERM).exitCode, 0);
}

// Two clients at once: each reads the structure's table list without keeping its edit lock, so the
// second, started while the first still runs, lists the same table names.
TEST(ClientProgram, TwoClientsConnectedAtOnceBothListTheTableNames) {
  TempFolder folder;
  TempFolder secondHome;  // the second client's own cache, as on another machine
  std::string structure;
  const uint16_t port = PrepareDemo(folder, &structure);
  const std::string address = "127.0.0.1," + std::to_string(port);
  ServerRun server(folder.Path(), {structure});
  ASSERT_TRUE(server.WaitForOutput("serving on port " + std::to_string(port)));

  ServerRun first(folder.Path(), {address}, Q9_CLIENT_PROGRAM);
  ASSERT_TRUE(first.WaitForOutput("table Orders: 5 fields"));
  ServerRun second(secondHome.Path(), {address}, Q9_CLIENT_PROGRAM);
  TestConnection test(address);
  EXPECT_EQ(test.Semaphore("test done", 1), 0);
  EXPECT_TRUE(first.WaitForOutput("ready"));
  EXPECT_TRUE(second.WaitForOutput("ready"));
  for (ServerRun* client : {&first, &second}) {
    const ServerOutcome ran = client->Stop(SIGTERM);
    EXPECT_EQ(ran.exitCode, 0) << ran.err;
    EXPECT_NE(ran.out.find("Q9Client: table Customers: 5 fields\nQ9Client: table Orders: 5 fields\n"),
              std::string::npos)
        << (client == &first ? "first" : "second") << " client:\n" << ran.out << ran.err;
  }
  EXPECT_EQ(server.Stop(SIGTERM).exitCode, 0);
}

// A start that finds the structure's cache of the last one opens the database as soon as a start
// without it: comparing the cached entries lets the other processes run but never waits for input.
TEST(ClientProgram, AStartWithTheStructuresCacheOpensAsSoonAsOneWithout) {
  ServedDemo demo;
  ASSERT_TRUE(demo.Serving());
  TestConnection test(demo.address);
  ASSERT_EQ(test.Semaphore("test done", 1), 0) << "the start-up method ends at once";
  const std::string cache = demo.folder / ("q9/Client/127_0_0_1_" + std::to_string(demo.port) + "/Structure.LOCQ");
  double seconds[2] = {};
  for (int run = 0; run < 2; ++run) {
    EXPECT_EQ(std::filesystem::exists(cache), run == 1) << "run " << run;
    const auto start = std::chrono::steady_clock::now();
    ServerRun client(demo.folder.Path(), {demo.address}, Q9_CLIENT_PROGRAM);
    ASSERT_TRUE(client.WaitForOutput("connected to")) << "run " << run;
    seconds[run] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_TRUE(client.WaitForOutput("ready")) << "run " << run;
    EXPECT_EQ(client.Stop(SIGTERM).exitCode, 0) << "run " << run;
  }
  // A wait of 8 ticks for each cached entry made the second start some seconds slower.
  EXPECT_LT(seconds[1], seconds[0] + 1.0) << "without the cache " << seconds[0] << " s, with it " << seconds[1] << " s";
  EXPECT_EQ(demo.server.Stop(SIGTERM).exitCode, 0);
}

// The structure's start-up method is replaced and an exit method given (the first database method).
void WriteStartupAndExitMethods(const std::string& path, const std::vector<std::string>& startup,
                                const std::vector<std::string>& exitMethod) {
  constexpr int16_t kExitMethod = 8;
  TbFileSpec spec{};
  TbPathToFileSpec(path.c_str(), &spec);
  const int16_t ref = OpenPseudoResFile(&spec, false);
  ASSERT_NE(ref, 0);
  UsePseudoResFile(ref);
  std::vector<uint8_t> methods(20, 0xFF);
  if (TbHandle h = GetPseudoResource(TbFourCC("DBPR"), 0, false); h && TbGetHandleSize(h) >= 20)
    std::memcpy(methods.data(), *h, 20);
  std::memcpy(methods.data(), &kExitMethod, 2);
  ASSERT_TRUE(WriteNewPseudoResource(methods.data(), 20, TbFourCC("DBPR"), 0, 0));
  const std::vector<uint8_t> start = AssembleMethod(startup);
  ASSERT_TRUE(WriteNewPseudoResource(start.data(), int32_t(start.size()), TbFourCC("CCQ9"), kStartupMethod, 0));
  const std::vector<uint8_t> exit = AssembleMethod(exitMethod);
  ASSERT_TRUE(WriteNewPseudoResource(exit.data(), int32_t(exit.size()), TbFourCC("CCQ9"), kExitMethod, 0));
  ClosePseudoResFile(ref, true);
}

// Quitting, asked by a method's quit command or by SIGTERM, runs the database's exit method while
// the connection is still open: it takes a semaphore of the server and waits for the test; only
// then do the processes stop and the connection close, which gives the semaphore back.
TEST(ClientProgram, AQuitRunsTheExitMethodOnTheServerBeforeTheConnectionCloses) {
  struct Case {
    const char* how;
    std::vector<std::string> startup;
    bool signal;
  };
  const Case kCases[] = {{"the quit command", {"#291"}, false}, {"SIGTERM", {"$a:=1"}, true}};
  for (const Case& c : kCases) {
    TempFolder folder;
    std::string structure;
    const uint16_t port = PrepareDemo(folder, &structure);
    WriteStartupAndExitMethods(structure, c.startup,
                               {"<>held:=#143(\"exit ran\")", "Repeat", "Until (#652(\"test done\"))"});
    const std::string address = "127.0.0.1," + std::to_string(port);
    ServerRun server(folder.Path(), {structure});
    ASSERT_TRUE(server.WaitForOutput("serving on port " + std::to_string(port))) << c.how;
    ServerRun client(folder.Path(), {address}, Q9_CLIENT_PROGRAM);
    ASSERT_TRUE(client.Started()) << c.how;
    TestConnection test(address);
    if (c.signal) {
      ASSERT_TRUE(client.WaitForOutput("ready")) << c.how;
      kill(client.Pid(), SIGTERM);
    }
    int16_t owner = 0;
    for (int i = 0; i < 400 && owner == 0; ++i) {
      owner = test.Semaphore("exit ran", 0);
      if (owner == 0) usleep(50000);
    }
    EXPECT_GT(owner, 0) << c.how << ": the exit method reached the server";
    EXPECT_EQ(test.Semaphore("test done", 1), 0) << c.how;
    const ServerOutcome ran = client.Wait();
    EXPECT_EQ(ran.exitCode, 0) << c.how << "\n" << ran.out << ran.err;
    EXPECT_NE(ran.out.find("Q9Client: stopped\n"), std::string::npos) << c.how << "\n" << ran.out << ran.err;
    EXPECT_EQ(ran.out.find("did not stop in time"), std::string::npos) << c.how << "\n" << ran.out;
    int16_t after = owner;
    for (int i = 0; i < 100 && after != 0; ++i) {
      after = test.Semaphore("exit ran", 0);
      if (after != 0) usleep(50000);
    }
    EXPECT_EQ(after, 0) << c.how << ": given back with the client's connection";
    EXPECT_EQ(server.Stop(SIGTERM).exitCode, 0) << c.how;
  }
}

// A database that registers its clients: the client registers under its machine owner's name (the
// host's name here) once it opened the database, and at quit it ends its registration process
// without telling the server, which forgets the registration with the connection.
TEST(ClientProgram, RegistersItselfWhenTheDatabaseAsksAndStopsTheRegistrationAtQuit) {
  TempFolder folder;
  std::string structure;
  const uint16_t port = PrepareDemo(folder, &structure);
  {
    TbFileSpec spec{};
    TbPathToFileSpec(structure.c_str(), &spec);
    const int16_t ref = OpenPseudoResFile(&spec, false);
    ASSERT_NE(ref, 0);
    UsePseudoResFile(ref);
    const int32_t on = 1;
    ASSERT_EQ(WriteResourceValue(TbFourCC("creg"), -1, &on, 4), 0);
    ClosePseudoResFile(ref, true);
  }
  char host[256] = {};
  ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
  const std::string hostName = std::string(host).substr(0, 31);
  const std::string address = "127.0.0.1," + std::to_string(port);
  ServerRun server(folder.Path(), {structure});
  ASSERT_TRUE(server.WaitForOutput("serving on port " + std::to_string(port)));

  ServerRun client(folder.Path(), {address}, Q9_CLIENT_PROGRAM);
  ASSERT_TRUE(client.Started());
  TestConnection test(address);
  EXPECT_GT(StartupMethodOwner(test), 0) << "the start-up method runs beside the registration process";
  EXPECT_EQ(test.Semaphore("test done", 1), 0);
  const bool ready = client.WaitForOutput("ready");
  std::vector<std::string> names = test.RegisteredNames();
  EXPECT_EQ(names, std::vector<std::string>{hostName}) << "registered under the host's name";
  const ServerOutcome ran = client.Stop(SIGTERM);
  EXPECT_TRUE(ready) << ran.out << ran.err;
  EXPECT_EQ(ran.exitCode, 0) << ran.err;
  EXPECT_NE(ran.out.find("Q9Client: registered for calls as " + hostName + "\n"), std::string::npos) << ran.out;
  EXPECT_NE(ran.out.find("Q9Client: stopped\n"), std::string::npos) << ran.out << ran.err;
  for (int i = 0; i < 100 && !names.empty(); ++i) {
    usleep(20000);
    names = test.RegisteredNames();
  }
  EXPECT_TRUE(names.empty()) << "the server forgot the registration with the client's connection";
  EXPECT_EQ(server.Stop(SIGTERM).exitCode, 0);
}

// A built client: without a server on its command line it connects to the server its extensions
// folder's "SealedServer.xml" names, and ends with a line when that connection is lost; without
// either, headless, it says that it needs a server.
TEST(ClientProgram, ABuiltClientConnectsToItsSealedServerAndEndsWhenTheConnectionIsLost) {
  TempFolder folder;
  std::string structure;
  const uint16_t port = PrepareDemo(folder, &structure);
  const std::string address = "127.0.0.1," + std::to_string(port);
  // The client's program folder: its extensions folder as built, with the sealed server's file.
  const std::string program = folder / "client";
  const std::filesystem::path built = std::filesystem::path(Q9_CLIENT_PROGRAM).parent_path() / "Q9 Extensions";
  std::filesystem::create_directories(program);
  std::filesystem::copy(built, program + "/Q9 Extensions", std::filesystem::copy_options::recursive);
  ServerRun server(folder.Path(), {structure});
  ASSERT_TRUE(server.WaitForOutput("serving on port " + std::to_string(port)));
  const char* saved = std::getenv("Q9_APPLICATION_FOLDER");
  const std::string savedFolder = saved ? saved : "";
  setenv("Q9_APPLICATION_FOLDER", program.c_str(), 1);

  ServerRun unnamed(folder.Path(), {}, Q9_CLIENT_PROGRAM);
  const ServerOutcome refused = unnamed.Wait();
  EXPECT_EQ(refused.exitCode, 2) << "no server named, none sealed, no screen";
  EXPECT_NE(refused.err.find("name the server"), std::string::npos) << refused.err;

  std::ofstream(program + "/Q9 Extensions/SealedServer.xml")
      << "<Core><Network><SelectName>Demo</SelectName></Network><Connection><IPAdress>" << address
      << "</IPAdress></Connection></Core>";
  ServerRun client(folder.Path(), {}, Q9_CLIENT_PROGRAM);
  if (savedFolder.empty()) unsetenv("Q9_APPLICATION_FOLDER");
  else setenv("Q9_APPLICATION_FOLDER", savedFolder.c_str(), 1);
  ASSERT_TRUE(client.Started());
  TestConnection test(address);
  EXPECT_GT(StartupMethodOwner(test), 0) << "the sealed server's database opened and its start-up method ran";
  EXPECT_EQ(test.Semaphore("test done", 1), 0);
  EXPECT_TRUE(client.WaitForOutput("ready"));
  EXPECT_EQ(server.Stop(SIGTERM).exitCode, 0);
  const ServerOutcome ran = client.Wait();
  EXPECT_EQ(ran.exitCode, 0) << ran.err;
  EXPECT_NE(ran.out.find("Q9Client: connected to " + address + "\n"), std::string::npos) << ran.out;
  EXPECT_NE(ran.out.find("Q9Client: the connection to the server was lost\nQ9Client: stopped\n"), std::string::npos)
      << ran.out << ran.err;
}

// Design > Build Application's work on the real client program: the built client, started with no
// argument from its own folder, tells its application and connects to the server it is sealed to;
// with that server gone it says so and ends (on a desktop it offers the connection dialog).
TEST(ClientProgram, AClientBuiltFromTheSettingsConnectsToItsServerAndSaysWhenItIsGone) {
  TempFolder folder;
  std::string structure;
  const uint16_t port = PrepareDemo(folder, &structure);
  std::ofstream(folder / "Shop.xml") << "<BuildInfo><BuildName>Shop</BuildName><BuildIPAdress>127.0.0.1</BuildIPAdress>"
                                     << "<BuildIPPort>" << port << "</BuildIPPort><BuildCurrentVers>4</BuildCurrentVers>"
                                     << "<BuildExtentionFolder>Shop Extensions</BuildExtentionFolder></BuildInfo>";
  const BuildOutcome built = BuildSealedClient(folder / "Shop.xml", Q9_CLIENT_PROGRAM);
  ASSERT_EQ(built.error, 0) << built.message;
  const std::string program = built.clientFolder + "/Shop Client";
  // The extensions folder bears the application's own name; the client finds it by its resource file.
  EXPECT_TRUE(std::filesystem::is_regular_file(built.clientFolder + "/Shop Extensions/SealedServer.xml"));
  EXPECT_FALSE(std::filesystem::exists(built.clientFolder + "/Q9 Extensions"));
  const std::string address = "127.0.0.1," + std::to_string(port);
  const char* saved = std::getenv("Q9_APPLICATION_FOLDER");
  const std::string savedFolder = saved ? saved : "";
  struct Restore {
    std::string value;
    ~Restore() {
      if (value.empty()) unsetenv("Q9_APPLICATION_FOLDER");
      else setenv("Q9_APPLICATION_FOLDER", value.c_str(), 1);
    }
  } restore{savedFolder};
  {
    ServerRun server(folder.Path(), {structure});
    ASSERT_TRUE(server.WaitForOutput("serving on port " + std::to_string(port)));
    // The client alone runs from the built folder, whose extensions folder the server does not share.
    setenv("Q9_APPLICATION_FOLDER", built.clientFolder.c_str(), 1);
    ServerRun client(folder.Path(), {}, program);
    ASSERT_TRUE(client.Started());
    TestConnection test(address);
    EXPECT_GT(StartupMethodOwner(test), 0) << "the sealed server's database opened without a question";
    EXPECT_EQ(test.Semaphore("test done", 1), 0);
    EXPECT_TRUE(client.WaitForOutput("ready"));
    EXPECT_EQ(client.Stop(SIGTERM).exitCode, 0);
    const ServerOutcome ran = client.Wait();
    EXPECT_NE(ran.out.find("Q9Client: the application Shop, version 4, built for the server " + address + "\n"),
              std::string::npos) << ran.out;
    EXPECT_NE(ran.out.find("Q9Client: connected to " + address + "\n"), std::string::npos) << ran.out;
    EXPECT_EQ(server.Stop(SIGTERM).exitCode, 0);
  }
  ServerRun orphan(folder.Path(), {}, program);
  const ServerOutcome gone = orphan.Wait();
  EXPECT_EQ(gone.exitCode, 1) << gone.out << gone.err;
  EXPECT_NE(gone.out.find("Q9Client: the server this application is built for, " + address + ", cannot be reached"),
            std::string::npos) << gone.out << gone.err;
}

// On a desktop (Xvfb here, the SDL2 screen), the client opens its frame window at the place the
// user's profile keeps, and a second copy started in the same program folder hands its argument to
// the first over the folder's socket and ends; the first saves the frame's place as it stops.
constexpr const char* kDesktopScript = R"script(log=first
until_line "ready"
id=$(timeout 20 xdotool search --sync --onlyvisible --name '^Q9Client$' | head -n 1)
xwininfo -id "$id" | grep 'Map State' > "$out/map"
xwd -id "$id" -silent > "$out/frame.xwd"
timeout 20 "$client" "$address" > "$out/second" 2>&1
echo $? > "$out/second-status"
until_line "another copy was started"
kill -TERM "$pid"
while IFS= read -r -t 20 line <&3; do echo "$line" >> "$out/first"; done
wait "$pid"
echo $? > "$out/first-status"
)script";

TEST(ClientProgram, OnADesktopTheFrameWindowIsMappedAtItsSavedPlaceAndASecondCopyHandsOver) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs xvfb)";
  for (const char* tool : {"xdotool", "xwd", "xwininfo"}) ASSERT_TRUE(OnPath(tool)) << tool << " is missing";
  ServedDemo demo;
  ASSERT_TRUE(demo.Serving());
  TestConnection test(demo.address);
  EXPECT_EQ(test.Semaphore("test done", 1), 0) << "the start-up method ends at once";

  TempFolder out;
  std::filesystem::create_directories(out / "config");
  std::ofstream(out / "config/win.ini") << "[Q9_Station]\nMDI=100,50,900,650\n";
  std::ofstream(out / "check.sh") << kDemoClientScriptHead << kDesktopScriptFunctions << kDesktopScript;
  const std::string command = "XDG_DATA_HOME='" + demo.folder.Path() + "' timeout 120 " + XvfbRun() + " -s '-screen 0 1280x1024x24' bash '" +
                              (out / "check.sh") + "' '" + Q9_CLIENT_PROGRAM + "' '" + out.Path() + "' '" + demo.address +
                              "' 2>'" + (out / "xvfb-stderr") + "'";
  const int status = std::system(command.c_str());
  const std::string first = ReadText(out / "first");
  EXPECT_EQ(status, 0) << first << ReadText(out / "stderr") << ReadText(out / "xvfb-stderr");
  EXPECT_NE(first.find("Q9Client: frame window at 100 50 900 650\n"), std::string::npos) << first;
  EXPECT_NE(ReadText(out / "map").find("IsViewable"), std::string::npos) << ReadText(out / "map");
  XwdImage frame;
  ASSERT_TRUE(ReadXwd(out / "frame.xwd", &frame)) << "no dump of the client's window";
  EXPECT_EQ(frame.At(500, 300), 0x00FFFFFFu) << "inside the frame: the window colour";
  EXPECT_EQ(frame.At(50, 300), 0x008080C0u) << "left of the frame: the desktop";

  EXPECT_EQ(ReadText(out / "second-status"), "0\n") << ReadText(out / "second");
  EXPECT_NE(ReadText(out / "second").find("another copy runs in this folder and took the argument"), std::string::npos)
      << ReadText(out / "second");
  EXPECT_EQ(ReadText(out / "second").find("connected"), std::string::npos) << "the second copy opened nothing";
  EXPECT_NE(first.find("another copy was started with " + demo.address), std::string::npos) << first;
  EXPECT_EQ(ReadText(out / "first-status"), "0\n") << first << ReadText(out / "stderr");
  EXPECT_NE(ReadText(out / "config/win.ini").find("MDI=100 50 900 650"), std::string::npos)
      << ReadText(out / "config/win.ini");
  EXPECT_EQ(demo.server.Stop(SIGTERM).exitCode, 0);
}

// The scripts' start on the input form: its place read from the client's lines (x, y), the frame
// window found and focused, and the screen settled before the first input.
constexpr const char* kInputFormOpening = R"script(log=lines
until_line "ready"
place=$(sed -n 's/.*form Customers Input shown at \([0-9]*\) \([0-9]*\)$/\1 \2/p' "$out/lines")
set -- $place
x=$1 y=$2
id=$(timeout 20 xdotool search --sync --onlyvisible --name '^Q9Client$' | head -n 1)
timeout 20 xdotool windowfocus --sync "$id"
settled before
)script";

// On a desktop the client shows the demo's Customers input form in its frame on the first customer;
// a real X click in its Name area and typed keys (a Backspace among them) are entered there, Enter
// saves the record on the server, where a second connection reads the change, a picture of the form
// is saved beside the test program as screenshots/input-form.png, and SIGTERM closes it cleanly.
const std::string kFormScript = std::string(kInputFormOpening) + R"script(xdotool mousemove --window "$id" $((x + 150)) $((y + 52)) click 1
xdotool key --delay 80 End
xdotool type --delay 80 " Ltdx"
xdotool key --delay 80 BackSpace Home
xdotool type --delay 80 "The "
xdotool key --delay 80 KP_Enter
settled after "$out/before.xwd"
kill -TERM "$pid"
while IFS= read -r -t 20 line <&3; do echo "$line" >> "$out/lines"; done
wait "$pid"
echo $? > "$out/status"
)script";

bool WritePng(const XwdImage& image, uint32_t left, uint32_t top, uint32_t width, uint32_t height,
              const std::filesystem::path& path) {
  std::vector<uint8_t> rgb;
  for (uint32_t y = top; y < top + height; ++y)
    for (uint32_t x = left; x < left + width; ++x) {
      const uint32_t pixel = image.At(x, y);
      rgb.insert(rgb.end(), {uint8_t(pixel >> 16), uint8_t(pixel >> 8), uint8_t(pixel)});
    }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = width;
  png.height = height;
  png.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&png, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

// Runs a desktop script for the client under Xvfb, the frame at the saved place given, in a program
// folder of its own: one copy runs per folder, and the frame's test may run beside this one. The
// script's status.
// Documents the client prints without a printer go to out/docs. Each run has a display of its own.
int RunClientScript(const TempFolder& folder, const TempFolder& out, const char* frame, const std::string& script,
                    const std::string& address) {
  std::filesystem::create_directories(out / "config");
  std::filesystem::create_directories(out / "docs");
  std::ofstream(out / "config/win.ini") << "[Q9_Station]\nMDI=" << frame << "\n";
  std::ofstream(out / "client.sh") << kDemoClientScriptHead << kDesktopScriptFunctions << script;
  const std::filesystem::path built = std::filesystem::path(Q9_CLIENT_PROGRAM).parent_path() / "Q9 Extensions";
  std::filesystem::create_directories(out / "program");
  std::filesystem::copy(built, out / "program/Q9 Extensions", std::filesystem::copy_options::recursive);
  const std::string command = "Q9_APPLICATION_FOLDER='" + (out / "program") + "' XDG_DATA_HOME='" + folder.Path() +
                              "' XDG_DOCUMENTS_DIR='" + (out / "docs") + "' timeout 120 " + XvfbRun() +
                              " -s '-screen 0 1280x1024x24' bash '" + (out / "client.sh") +
                              "' '" + Q9_CLIENT_PROGRAM + "' '" + out.Path() + "' '" + address + "' 2>'" +
                              (out / "xvfb-stderr") + "'";
  return std::system(command.c_str());
}

// With a German layout, letters that the US layout has no key for: a real X click in the Name area,
// Tab on to City, which selects its text, and "äéß" typed over it; Enter saves, and the server keeps
// the city in Mac Roman, "Lyon" replaced. The layout has no key for é: the Tools key is given it
// before the typing, as xdotool would bind a spare key only for the moment of its keystroke, which
// a client that reads the key late then finds bound to nothing again.
const std::string kGermanLettersScript = std::string(kInputFormOpening) + R"script(setxkbmap de
xkbcomp -xkb "$DISPLAY" "$out/de.xkb" 2>/dev/null
sed -i 's/key <FK13> *{[^}]*}/key <FK13> { [ eacute, Eacute ] }/' "$out/de.xkb"
grep -q 'key <FK13> { \[ eacute' "$out/de.xkb" || { echo "(no key for e-acute)" >> "$out/lines"; exit 1; }
xkbcomp "$out/de.xkb" "$DISPLAY" 2>/dev/null
xdotool mousemove --window "$id" $((x + 150)) $((y + 52)) click 1
xdotool key --delay 80 Tab
xdotool type --delay 80 "äéß"
settled typed "$out/before.xwd"
xdotool key --delay 80 KP_Enter
settled after "$out/typed.xwd"
kill -TERM "$pid"
while IFS= read -r -t 20 line <&3; do echo "$line" >> "$out/lines"; done
wait "$pid"
echo $? > "$out/status"
)script";

TEST(ClientProgram, OnADesktopGermanLettersTypedOverTheTabbedCityAreSavedAsTyped) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs xvfb)";
  for (const char* tool : {"xdotool", "xwd", "setxkbmap", "xkbcomp"}) ASSERT_TRUE(OnPath(tool)) << tool << " is missing";
  ServedDemo demo;
  ASSERT_TRUE(demo.Serving());
  TestConnection test(demo.address);
  EXPECT_EQ(test.Semaphore("test done", 1), 0) << "the start-up method ends at once";

  TempFolder out;
  const int status = RunClientScript(demo.folder, out, "100,50,900,650", kGermanLettersScript, demo.address);
  const std::string lines = ReadText(out / "lines");
  ASSERT_EQ(status, 0) << lines << ReadText(out / "stderr") << ReadText(out / "xvfb-stderr");
  EXPECT_EQ(ReadText(out / "status"), "0\n") << lines << ReadText(out / "stderr");
  int x = -1, y = -1;
  const size_t at = lines.find("form Customers Input shown at ");
  ASSERT_NE(at, std::string::npos) << lines;
  ASSERT_EQ(std::sscanf(lines.c_str() + at, "form Customers Input shown at %d %d", &x, &y), 2) << lines;
  XwdImage typed;
  ASSERT_TRUE(ReadXwd(out / "typed.xwd", &typed));
  const std::filesystem::path shots = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "screenshots";
  std::filesystem::create_directories(shots);
  EXPECT_TRUE(WritePng(typed, uint32_t(x), uint32_t(y), 320, 180, shots / "german-letters.png"));
  // The first customer's City as the server keeps it: a-umlaut, e-acute and sharp s in Mac Roman.
  const std::vector<uint8_t> stored = test.RecordBytes(1, 0);
  const std::string record(stored.begin(), stored.end());
  std::string shown;
  for (uint8_t b : stored) shown += b >= 0x20 && b < 0x7F ? std::string(1, char(b)) : "\\" + std::to_string(b) + " ";
  EXPECT_NE(record.find("\x8A\x8E\xA7"), std::string::npos) << "the typed city (138 142 167) is saved: " << shown;
  EXPECT_EQ(record.find("Lyon"), std::string::npos) << "the city tabbed into was replaced, not added to: " << shown;
  EXPECT_EQ(demo.server.Stop(SIGTERM).exitCode, 0);
}

TEST(ClientProgram, OnADesktopTheDemosInputFormSavesRealKeysToTheFirstCustomerAndClosesAtSigterm) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs xvfb)";
  for (const char* tool : {"xdotool", "xwd"}) ASSERT_TRUE(OnPath(tool)) << tool << " is missing";
  ServedDemo demo;
  ASSERT_TRUE(demo.Serving());
  TestConnection test(demo.address);
  EXPECT_EQ(test.Semaphore("test done", 1), 0) << "the start-up method ends at once";

  TempFolder out;
  const int status = RunClientScript(demo.folder, out, "100,50,900,650", kFormScript, demo.address);
  const std::string lines = ReadText(out / "lines");
  ASSERT_EQ(status, 0) << lines << ReadText(out / "stderr") << ReadText(out / "xvfb-stderr");
  int x = -1, y = -1;
  const size_t at = lines.find("form Customers Input shown at ");
  ASSERT_NE(at, std::string::npos) << lines;
  ASSERT_EQ(std::sscanf(lines.c_str() + at, "form Customers Input shown at %d %d", &x, &y), 2) << lines;
  XwdImage before, after;
  ASSERT_TRUE(ReadXwd(out / "before.xwd", &before));
  ASSERT_TRUE(ReadXwd(out / "after.xwd", &after));
  // The Name area: form (42, 100)-(62, 300); its text starts at its left.
  const uint32_t left = uint32_t(x + 104), top = uint32_t(y + 45), right = uint32_t(x + 200), bottom = uint32_t(y + 60);
  EXPECT_GT(DarkPixels(before, left, top, right, bottom), 20) << "the first customer's name shows in the Name area";
  EXPECT_GT(DarkPixels(after, left, top, right, bottom), 20) << "the entered name shows in the Name area\n" << ReadText(out / "stderr");
  EXPECT_GT(DarkPixels(after, uint32_t(x + 12), uint32_t(y + 44), uint32_t(x + 60), uint32_t(y + 60)), 10)
      << "the label Name beside it";
  const std::filesystem::path shots = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "screenshots";
  std::filesystem::create_directories(shots);
  EXPECT_TRUE(WritePng(after, uint32_t(x), uint32_t(y), 320, 180, shots / "input-form.png"));
  EXPECT_EQ(ReadText(out / "status"), "0\n") << lines << ReadText(out / "stderr");
  EXPECT_NE(lines.find("Q9Client: stopped"), std::string::npos) << lines << ReadText(out / "stderr");
  // The first customer as the server keeps it, read by another connection once the client ended.
  const std::vector<uint8_t> stored = test.RecordBytes(1, 0);
  const std::string entered = "The Hopper Instruments Ltd";
  EXPECT_NE(std::search(stored.begin(), stored.end(), entered.begin(), entered.end()), stored.end())
      << "the accepted name is saved: " << std::string(stored.begin(), stored.end());
  EXPECT_EQ(demo.server.Stop(SIGTERM).exitCode, 0);
}

// The demo input form's own buttons pressed by real X clicks: a name typed into the first customer
// is saved by Next, which shows the second customer; a name typed there is saved by OK. A second
// connection reads both from the server; screenshots/input-form-buttons.png shows the buttons.
const std::string kButtonsScript = std::string(kInputFormOpening) + R"script(xdotool mousemove --window "$id" $((x + 150)) $((y + 52)) click 1
xdotool key --delay 80 End
xdotool type --delay 80 " One"
xdotool mousemove --window "$id" $((x + 140)) $((y + 288)) click 1
settled moved "$out/before.xwd"
xdotool mousemove --window "$id" $((x + 150)) $((y + 52)) click 1
xdotool key --delay 80 End
xdotool type --delay 80 " Two"
xdotool mousemove --window "$id" $((x + 324)) $((y + 288)) click 1
settled after "$out/moved.xwd"
kill -TERM "$pid"
while IFS= read -r -t 20 line <&3; do echo "$line" >> "$out/lines"; done
wait "$pid"
echo $? > "$out/status"
)script";

TEST(ClientProgram, OnADesktopTheDemosInputFormButtonsSaveAndMoveWithRealClicks) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs xvfb)";
  for (const char* tool : {"xdotool", "xwd"}) ASSERT_TRUE(OnPath(tool)) << tool << " is missing";
  ServedDemo demo;
  ASSERT_TRUE(demo.Serving());
  TestConnection test(demo.address);
  const std::vector<uint8_t> second = test.RecordBytes(1, 1);
  ASSERT_FALSE(second.empty()) << "the demo has a second customer";
  EXPECT_EQ(test.Semaphore("test done", 1), 0) << "the start-up method ends at once";

  TempFolder out;
  const int status = RunClientScript(demo.folder, out, "100,50,900,650", kButtonsScript, demo.address);
  const std::string lines = ReadText(out / "lines");
  ASSERT_EQ(status, 0) << lines << ReadText(out / "stderr") << ReadText(out / "xvfb-stderr");
  int x = -1, y = -1;
  const size_t at = lines.find("form Customers Input shown at ");
  ASSERT_NE(at, std::string::npos) << lines;
  ASSERT_EQ(std::sscanf(lines.c_str() + at, "form Customers Input shown at %d %d", &x, &y), 2) << lines;
  XwdImage after;
  ASSERT_TRUE(ReadXwd(out / "after.xwd", &after));
  EXPECT_GT(DarkPixels(after, uint32_t(x + 300), uint32_t(y + 282), uint32_t(x + 350), uint32_t(y + 296)), 5)
      << "the OK button's title";
  const std::filesystem::path shots = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "screenshots";
  std::filesystem::create_directories(shots);
  EXPECT_TRUE(WritePng(after, uint32_t(x), uint32_t(y), 380, 310, shots / "input-form-buttons.png"));
  EXPECT_EQ(ReadText(out / "status"), "0\n") << lines << ReadText(out / "stderr");
  const auto holds = [](const std::vector<uint8_t>& bytes, const std::string& text) {
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
  };
  const std::vector<uint8_t> first = test.RecordBytes(1, 0), secondAfter = test.RecordBytes(1, 1);
  EXPECT_TRUE(holds(first, "Hopper Instruments One")) << "Next saved the first customer: "
                                                       << std::string(first.begin(), first.end());
  EXPECT_TRUE(holds(secondAfter, " Two")) << "OK saved the second customer: "
                                          << std::string(secondAfter.begin(), secondAfter.end());
  EXPECT_EQ(demo.server.Stop(SIGTERM).exitCode, 0);
}

// User mode's Edit menu over the demo's input form with real X input: the first customer's name is
// selected by Ctrl+A (Select All's command key), cut by Edit > Cut pulled down in the band, and
// pasted by Edit > Paste at the end of the City field (and again with the frame's accelerators,
// Shift+Delete and Shift+Insert); Enter saves the record, which a second
// connection reads from the server. The band's Edit title lies at 37 to 72 of the screen's top row,
// its drop-down below it: Cut from 63, Paste from 99 (18 pixels an item, 8 a separator).
const std::string kEditMenuScript = std::string(kInputFormOpening) + R"script(xdotool mousemove --window "$id" $((x + 150)) $((y + 52)) click 1
xdotool key --delay 80 ctrl+a
settled selected "$out/before.xwd"
xdotool mousemove --window "$id" 50 10 click 1
settled pulled "$out/selected.xwd"
xdotool mousemove --window "$id" 57 72 click 1
settled cut "$out/pulled.xwd"
xdotool mousemove --window "$id" $((x + 150)) $((y + 82)) click 1
xdotool key --delay 80 End
xdotool mousemove --window "$id" 50 10 click 1
settled pulledAgain "$out/cut.xwd"
xdotool mousemove --window "$id" 57 108 click 1
settled pasted "$out/pulledAgain.xwd"
xdotool key --delay 80 KP_Enter
settled saved "$out/pasted.xwd"
kill -TERM "$pid"
while IFS= read -r -t 20 line <&3; do echo "$line" >> "$out/lines"; done
wait "$pid"
echo $? > "$out/status"
)script";

// The same with the frame's accelerators: Shift+Delete cuts, Shift+Insert pastes.
const std::string kEditAcceleratorScript = std::string(kInputFormOpening) + R"script(xdotool mousemove --window "$id" $((x + 150)) $((y + 52)) click 1
xdotool key --delay 80 ctrl+a
settled selected "$out/before.xwd"
xdotool key --delay 80 shift+Delete
settled cut "$out/selected.xwd"
xdotool mousemove --window "$id" $((x + 150)) $((y + 82)) click 1
xdotool key --delay 80 End shift+Insert
settled pasted "$out/cut.xwd"
xdotool key --delay 80 KP_Enter
settled saved "$out/pasted.xwd"
kill -TERM "$pid"
while IFS= read -r -t 20 line <&3; do echo "$line" >> "$out/lines"; done
wait "$pid"
echo $? > "$out/status"
)script";

TEST(ClientProgram, OnADesktopUserModesEditMenuCutsTheNameAndPastesItIntoTheCityWithRealInput) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs xvfb)";
  for (const char* tool : {"xdotool", "xwd"}) ASSERT_TRUE(OnPath(tool)) << tool << " is missing";
  for (const std::string* script : {&kEditMenuScript, &kEditAcceleratorScript}) {
    SCOPED_TRACE(script == &kEditMenuScript ? "the Edit menu" : "the accelerators");
    ServedDemo demo;
    ASSERT_TRUE(demo.Serving());
    TestConnection test(demo.address);
    const std::vector<uint8_t> before = test.RecordBytes(1, 0);
    const std::string name = "Hopper Instruments";
    ASSERT_NE(std::search(before.begin(), before.end(), name.begin(), name.end()), before.end())
        << "the first customer's name: " << std::string(before.begin(), before.end());
    EXPECT_EQ(test.Semaphore("test done", 1), 0) << "the start-up method ends at once";
    TempFolder out;
    const int status = RunClientScript(demo.folder, out, "100,50,900,650", *script, demo.address);
    const std::string lines = ReadText(out / "lines");
    ASSERT_EQ(status, 0) << lines << ReadText(out / "stderr") << ReadText(out / "xvfb-stderr");
    ASSERT_NE(lines.find("user mode shows the structure's menu bar 1"), std::string::npos) << lines;
    EXPECT_EQ(ReadText(out / "status"), "0\n") << lines << ReadText(out / "stderr");
    const std::vector<uint8_t> after = test.RecordBytes(1, 0);
    const std::string shown(after.begin(), after.end());
    EXPECT_NE(shown.find("Lyon" + name), std::string::npos) << "the name pasted after the city: " << shown;
    EXPECT_EQ(shown.find(name), shown.find("Lyon" + name) + 4) << "and nowhere else: " << shown;
    EXPECT_EQ(demo.server.Stop(SIGTERM).exitCode, 0);
  }
}

// The desktop's window made larger with a real X resize: the screen takes the window's size, the
// frame that covered it covers it again and the menu band spans it, and what was drawn stays where
// it was, pixel for pixel (not stretched).
constexpr const char* kResizeScript = R"script(log=lines
until_line "ready"
id=$(timeout 20 xdotool search --sync --onlyvisible --name '^Q9Client$' | head -n 1)
timeout 20 xdotool windowfocus --sync "$id"
settled before
xdotool windowsize "$id" 1100 850
settled resized "$out/before.xwd"
kill -TERM "$pid"
while IFS= read -r -t 20 line <&3; do echo "$line" >> "$out/lines"; done
wait "$pid"
echo $? > "$out/status"
)script";

TEST(ClientProgram, OnADesktopAResizedWindowResizesTheFramesContentInsteadOfStretchingIt) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs xvfb)";
  for (const char* tool : {"xdotool", "xwd"}) ASSERT_TRUE(OnPath(tool)) << tool << " is missing";
  ServedDemo demo;
  ASSERT_TRUE(demo.Serving());
  TestConnection test(demo.address);
  EXPECT_EQ(test.Semaphore("test done", 1), 0) << "the start-up method ends at once";
  TempFolder out;
  const int status = RunClientScript(demo.folder, out, "0,0,1024,768", kResizeScript, demo.address);
  const std::string lines = ReadText(out / "lines");
  ASSERT_EQ(status, 0) << lines << ReadText(out / "stderr") << ReadText(out / "xvfb-stderr");
  XwdImage before, resized;
  ASSERT_TRUE(ReadXwd(out / "before.xwd", &before));
  ASSERT_TRUE(ReadXwd(out / "resized.xwd", &resized));
  ASSERT_EQ(before.width, 1024u);
  ASSERT_EQ(before.height, 768u);
  ASSERT_EQ(resized.width, 1100u);
  ASSERT_EQ(resized.height, 850u);
  // The input form and the band's left part, as they were.
  int32_t moved = 0;
  for (uint32_t y = 0; y < 500; ++y)
    for (uint32_t x = 0; x < 600; ++x) moved += before.At(x, y) != resized.At(x, y);
  EXPECT_EQ(moved, 0) << "pixels of the form that changed: the picture was stretched";
  // The new room: the frame's own colour below and right of where the screen ended, the band on top.
  const uint32_t right = resized.width - 20, bottom = resized.height - 20;
  EXPECT_EQ(resized.At(right, bottom), before.At(1000, 700)) << std::hex << resized.At(right, bottom);
  EXPECT_EQ(resized.At(right, 5), before.At(1000, 5)) << "the menu band spans the new width";
  const std::string saved = ReadText(out / "config/win.ini");
  const std::string place = "MDI=0 0 " + std::to_string(resized.width) + " " + std::to_string(resized.height);
  EXPECT_NE(saved.find(place), std::string::npos) << "the frame's place as it closed: " << saved;
  EXPECT_EQ(ReadText(out / "status"), "0\n") << lines << ReadText(out / "stderr");
  EXPECT_EQ(demo.server.Stop(SIGTERM).exitCode, 0);
}

// The demo's menu bar over its input form: Ctrl+K chooses "All Customers", whose method opens the
// customers' list in the form's own process.
constexpr const char* kMenuScript = R"script(log=lines
until_line "ready"
id=$(timeout 20 xdotool search --sync --onlyvisible --name '^Q9Client$' | head -n 1)
timeout 20 xdotool windowfocus --sync "$id"
settled before
xdotool key --delay 80 ctrl+k
settled listed "$out/before.xwd"
kill -TERM "$pid"
while IFS= read -r -t 20 line <&3; do echo "$line" >> "$out/lines"; done
wait "$pid"
echo $? > "$out/status"
)script";

constexpr uint32_t kListCurrentRowColour = 0xB8D4F8;

TEST(ClientProgram, OnADesktopTheDemosMenuBarOpensTheCustomersListOverTheInputForm) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs xvfb)";
  for (const char* tool : {"xdotool", "xwd"}) ASSERT_TRUE(OnPath(tool)) << tool << " is missing";
  ServedDemo demo;
  ASSERT_TRUE(demo.Serving());
  TestConnection test(demo.address);
  EXPECT_EQ(test.Semaphore("test done", 1), 0) << "the start-up method ends at once";
  TempFolder out;
  const int status = RunClientScript(demo.folder, out, "100,50,900,650", kMenuScript, demo.address);
  const std::string lines = ReadText(out / "lines");
  ASSERT_EQ(status, 0) << lines << ReadText(out / "stderr") << ReadText(out / "xvfb-stderr");
  ASSERT_NE(lines.find("user mode shows the structure's menu bar 1"), std::string::npos) << lines;
  ASSERT_NE(lines.find("form Customers Input shown at "), std::string::npos) << lines;
  XwdImage before, listed;
  ASSERT_TRUE(ReadXwd(out / "before.xwd", &before));
  ASSERT_TRUE(ReadXwd(out / "listed.xwd", &listed));
  // The list's current row is drawn in the selection colour, which the input form does not use.
  const auto highlighted = [](const XwdImage& image) {
    return std::count(image.pixels.begin(), image.pixels.end(), kListCurrentRowColour);
  };
  EXPECT_EQ(highlighted(before), 0) << "no list before the choice";
  EXPECT_GT(highlighted(listed), 2000) << "the list's current row: " << lines;
  EXPECT_EQ(ReadText(out / "status"), "0\n") << lines << ReadText(out / "stderr");
  EXPECT_EQ(demo.server.Stop(SIGTERM).exitCode, 0);
}

// On a desktop a start-up method that selects every customer and asks to modify the selection shows
// the demo's Customers list (its output form) in a window at (40, 40) of the frame's document area;
// with more customers than it shows, real X keys scroll it (Page Down twice) and a real double click
// on a row opens that customer in the input form; its palette's cancel button closes it, Escape the
// list, and the client goes on. Pictures are saved beside the test program as screenshots/list-form*.png.
constexpr const char* kListScript = R"script(log=lines
until_line "connected to"
id=$(timeout 20 xdotool search --sync --onlyvisible --name '^Q9Client$' | head -n 1)
timeout 20 xdotool windowfocus --sync "$id"
x=LIST_X y=LIST_Y
settled top
xdotool mousemove --window "$id" $((x + 120)) $((y + 24 + 11)) click 1
xdotool key --delay 120 Next Next
settled scrolled "$out/top.xwd"
xdotool mousemove --window "$id" $((x + 120)) $((y + 24 + 22 * 2 + 11)) click --repeat 2 --delay 90 1
settled opened "$out/scrolled.xwd"
xdotool mousemove --window "$id" $((x + 20 + 240)) $((y + 20 + 288)) click 1
settled closed "$out/opened.xwd"
xdotool key --delay 150 Escape
until_line "ready"
kill -TERM "$pid"
while IFS= read -r -t 20 line <&3; do echo "$line" >> "$out/lines"; done
wait "$pid"
echo $? > "$out/status"
)script";

TEST(ClientProgram, OnADesktopTheSelectionCommandShowsTheDemosListWhichScrollsAndOpensARowWithRealInput) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs xvfb)";
  for (const char* tool : {"xdotool", "xwd"}) ASSERT_TRUE(OnPath(tool)) << tool << " is missing";
  TempFolder folder;
  std::string structure;
  const uint16_t port = PrepareDemo(folder, &structure, {"#47([1])", "#204([1])"});
  const std::string address = "127.0.0.1," + std::to_string(port);
  ServerRun server(folder.Path(), {structure});
  ASSERT_TRUE(server.WaitForOutput("serving on port " + std::to_string(port)));
  TestConnection test(address);
  // Sixty more customers, copies of the first renamed "Row 01" to "Row 60": more than a window shows.
  std::vector<uint8_t> first = test.SavedRecord(1, 0);
  const std::string name = "Hopper";
  const auto at = std::search(first.begin(), first.end(), name.begin(), name.end());
  ASSERT_NE(at, first.end()) << "the first customer's name in its packed record";
  for (int i = 1; i <= 60; ++i) {
    char row[8];
    std::snprintf(row, sizeof row, "Row %02d", i);
    std::copy_n(row, name.size(), at);
    ASSERT_GE(test.SaveNewRecord(1, first), 0) << row;
  }

  // The list opens inside the frame: from the top left of its document area, which the system places
  // inside the frame's border and below its menu band.
  constexpr int kFrameLeft = 100, kFrameTop = 50;
  TbRect area{};
  VSystem().GetDocumentArea(ToolbarMargins{}, &area);
  const int x = kFrameLeft + area.left + kListWindowLeft, y = kFrameTop + area.top + kListWindowTop;
  std::string script = kListScript;
  script.replace(script.find("LIST_X"), 6, std::to_string(x));
  script.replace(script.find("LIST_Y"), 6, std::to_string(y));
  TempFolder out;
  const std::string frame = std::to_string(kFrameLeft) + "," + std::to_string(kFrameTop) + ",900,750";
  const int status = RunClientScript(folder, out, frame.c_str(), script.c_str(), address);
  const std::string lines = ReadText(out / "lines");
  ASSERT_EQ(status, 0) << lines << ReadText(out / "stderr") << ReadText(out / "xvfb-stderr");
  EXPECT_NE(lines.find("the start-up method ran"), std::string::npos) << "the list ended\n" << lines;
  XwdImage top, scrolled, opened;
  ASSERT_TRUE(ReadXwd(out / "top.xwd", &top));
  ASSERT_TRUE(ReadXwd(out / "scrolled.xwd", &scrolled));
  ASSERT_TRUE(ReadXwd(out / "opened.xwd", &opened));
  // The rows: the Name column of the first rows below the titles (header marker 24, rows of 22).
  const uint32_t left = uint32_t(x + 52), right = uint32_t(x + 228), rows = uint32_t(y + 24), end = uint32_t(y + 24 + 22 * 6);
  EXPECT_GT(DarkPixels(top, left, rows, right, end), 100) << "the first customers' names show";
  EXPECT_GT(DarkPixels(top, uint32_t(x + 50), uint32_t(y + 4), uint32_t(x + 100), uint32_t(y + 20)), 10)
      << "the Name title above the rows";
  EXPECT_GT(ChangedPixels(top, scrolled, left, rows, right, end), 100) << "other rows show after Page Down";
  EXPECT_GT(DarkPixels(scrolled, left, rows, right, end), 100) << "the rows scrolled to show names";
  // The input form's window (20 pixels right of and below the list's) shows the row's record over
  // what was there.
  const uint32_t input = uint32_t(x + 20), inputTop = uint32_t(y + 20);
  EXPECT_GT(ChangedPixels(scrolled, opened, input + 10, inputTop + 10, input + 300, inputTop + 140), 200)
      << "the input form opened";
  const std::filesystem::path shots = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "screenshots";
  std::filesystem::create_directories(shots);
  EXPECT_TRUE(WritePng(top, uint32_t(x), uint32_t(y), 520, 300, shots / "list-form.png"));
  EXPECT_TRUE(WritePng(scrolled, uint32_t(x), uint32_t(y), 520, 300, shots / "list-form-scrolled.png"));
  EXPECT_TRUE(WritePng(opened, 0, 0, 800, 700, shots / "list-form-opened.png"));
  EXPECT_EQ(ReadText(out / "status"), "0\n") << lines << ReadText(out / "stderr");
  EXPECT_NE(lines.find("Q9Client: stopped"), std::string::npos) << lines << ReadText(out / "stderr");
  EXPECT_EQ(server.Stop(SIGTERM).exitCode, 0);
}

// The windows and forms of the demo as a user meets them, each with real X input on the SDL screen:
// the input form's place x y is read from the client's lines, the list opens 40 pixels right of and
// below it (its rows 24 down and 22 high) and a row's input form
// 20 pixels right of and below the list. The menu bar's band lies along the top of the screen.
constexpr int kListLeft = kListWindowLeft, kListTop = kListWindowTop;
constexpr int kRowsTop = 24, kRowHeight = 22, kChildShift = 20;
constexpr int kCustomersMenuLeft = 109, kMenuBandMiddle = 9;

// The end of each script: the client stopped by SIGTERM, its last lines and its status kept.
constexpr const char* kScriptEnd = R"script(kill -TERM "$pid"
while IFS= read -r -t 20 line <&3; do echo "$line" >> "$out/lines"; done
wait "$pid"
echo $? > "$out/status"
)script";

// The script's coordinates: LIST_* and CHILD_* stand for the list's and the row's input form's places.
std::string Placed(std::string script) {
  const std::pair<const char*, std::string> names[] = {
      {"LIST_X", "$((x + " + std::to_string(kListLeft) + "))"},
      {"LIST_Y", "$((y + " + std::to_string(kListTop) + "))"},
      {"CHILD_X", "$((x + " + std::to_string(kListLeft + kChildShift) + "))"},
      {"CHILD_Y", "$((y + " + std::to_string(kListTop + kChildShift) + "))"},
  };
  for (const auto& [name, value] : names)
    for (size_t at = script.find(name); at != std::string::npos; at = script.find(name, at + value.size()))
      script.replace(at, std::strlen(name), value);
  return std::string(kInputFormOpening) + script + kScriptEnd;
}

// What a run of a script over the demo's input form left: its lines, its status and its dumps.
struct FormRun {
  int status = -1;
  std::string lines, stderrText;
  int x = -1, y = -1;  // the input form's place
  bool Shown() const { return x >= 0 && y >= 0; }
};

FormRun RunFormScript(ServedDemo& demo, TempFolder& out, const std::string& script,
                      const char* frame = "100,50,900,650") {
  FormRun run;
  run.status = RunClientScript(demo.folder, out, frame, script, demo.address);
  run.lines = ReadText(out / "lines");
  run.stderrText = ReadText(out / "stderr") + ReadText(out / "xvfb-stderr");
  const size_t at = run.lines.find("form Customers Input shown at ");
  if (at == std::string::npos ||
      std::sscanf(run.lines.c_str() + at, "form Customers Input shown at %d %d", &run.x, &run.y) != 2)
    run.x = run.y = -1;
  return run;
}

bool DesktopTools() {
  return OnPath("xvfb-run") && OnPath("xdotool") && OnPath("xwd");
}

// One click on the frame outside every window leaves the input form in front, and its keys with it.
const std::string kFrameClickScript = Placed(R"script(xdotool mousemove --window "$id" $((x + 600)) $((y + 450)) click 1
settled clicked
xdotool type --delay 80 "7"
settled typed
)script");

TEST(FormWindows, AClickOnTheFrameOutsideEveryWindowLeavesTheFormInFrontAndTakingKeys) {
  if (!DesktopTools()) GTEST_SKIP() << "xvfb-run, xdotool or xwd is missing (scripts/install-deps)";
  ServedDemo demo;
  ASSERT_TRUE(demo.Serving());
  TestConnection test(demo.address);
  EXPECT_EQ(test.Semaphore("test done", 1), 0) << "the start-up method ends at once";
  TempFolder out;
  const FormRun run = RunFormScript(demo, out, kFrameClickScript);
  ASSERT_EQ(run.status, 0) << run.lines << run.stderrText;
  ASSERT_TRUE(run.Shown()) << run.lines;
  XwdImage before, clicked, typed;
  ASSERT_TRUE(ReadXwd(out / "before.xwd", &before));
  ASSERT_TRUE(ReadXwd(out / "clicked.xwd", &clicked));
  ASSERT_TRUE(ReadXwd(out / "typed.xwd", &typed));
  const uint32_t x = uint32_t(run.x), y = uint32_t(run.y);
  EXPECT_GT(DarkPixels(before, x, y, x + 380, y + 300), 1000) << "the form's labels and fields show";
  EXPECT_EQ(ChangedPixels(before, clicked, x, y, x + 380, y + 300), 0) << "the form stays as it was, in front";
  EXPECT_GT(ChangedPixels(clicked, typed, x + 100, y + 12, x + 300, y + 31), 20) << "the key went to the ID field";
  EXPECT_EQ(ReadText(out / "status"), "0\n") << run.lines << run.stderrText;
  EXPECT_EQ(demo.server.Stop(SIGTERM).exitCode, 0);
}

// In a frame at the top of the screen, under the menu band, the input form's title bar shows above
// its content: the frame's band and the user-mode window's caption do not hide it.
TEST(FormWindows, TheInputFormsTitleBarShowsInAFrameUnderTheMenuBand) {
  if (!DesktopTools()) GTEST_SKIP() << "xvfb-run, xdotool or xwd is missing (scripts/install-deps)";
  ServedDemo demo;
  ASSERT_TRUE(demo.Serving());
  TestConnection test(demo.address);
  EXPECT_EQ(test.Semaphore("test done", 1), 0) << "the start-up method ends at once";
  TempFolder out;
  const FormRun run = RunFormScript(demo, out, Placed("settled shown\n"), "0,0,1000,700");
  ASSERT_EQ(run.status, 0) << run.lines << run.stderrText;
  ASSERT_TRUE(run.Shown()) << run.lines;
  XwdImage shown;
  ASSERT_TRUE(ReadXwd(out / "shown.xwd", &shown));
  const uint32_t x = uint32_t(run.x), y = uint32_t(run.y);
  int captionPixels = 0;  // the active title bar's blue, which neither the band nor the caption behind has
  for (uint32_t h = x + 30; h < x + 250; ++h) {
    const uint32_t pixel = shown.At(h, y - 10);
    captionPixels += int(pixel & 0xFF) > int(pixel >> 16 & 0xFF) + 50;
  }
  EXPECT_GT(captionPixels, 150) << "the form's title bar shows above it, at " << run.x << " " << run.y;
  EXPECT_EQ(demo.server.Stop(SIGTERM).exitCode, 0);
}

// Over the list that the bar's "All Customers" opens in the input form's process the bar still
// opens; once the list is ended (Escape, as the demo's list has its Done button below its rows) the
// input form shows its record again, with what was typed in it.
const std::string kListOverFormScript = Placed(R"script(xdotool mousemove --window "$id" $((x + 150)) $((y + 82)) click 1
xdotool key --delay 80 End
xdotool type --delay 80 "XY"
settled typed "$out/before.xwd"
xdotool key --delay 80 ctrl+k
settled listed "$out/typed.xwd"
xdotool mousemove --window "$id" MENU_X MENU_Y click 1
settled menu "$out/listed.xwd"
xdotool key --delay 80 Escape
settled closed "$out/menu.xwd"
xdotool key --delay 80 Escape
settled done "$out/closed.xwd"
)script");

std::string WithMenu(std::string script) {
  const std::pair<const char*, int> names[] = {{"MENU_X", kCustomersMenuLeft}, {"MENU_Y", kMenuBandMiddle}};
  for (const auto& [name, value] : names) script.replace(script.find(name), std::strlen(name), std::to_string(value));
  return script;
}

TEST(FormWindows, TheBarOpensOverTheListAndTheInputFormKeepsItsRecordOnceTheListIsDone) {
  if (!DesktopTools()) GTEST_SKIP() << "xvfb-run, xdotool or xwd is missing (scripts/install-deps)";
  ServedDemo demo;
  ASSERT_TRUE(demo.Serving());
  TestConnection test(demo.address);
  EXPECT_EQ(test.Semaphore("test done", 1), 0) << "the start-up method ends at once";
  TempFolder out;
  const FormRun run = RunFormScript(demo, out, WithMenu(kListOverFormScript));
  ASSERT_EQ(run.status, 0) << run.lines << run.stderrText;
  ASSERT_TRUE(run.Shown()) << run.lines;
  XwdImage typed, listed, menu, done;
  ASSERT_TRUE(ReadXwd(out / "typed.xwd", &typed));
  ASSERT_TRUE(ReadXwd(out / "listed.xwd", &listed));
  ASSERT_TRUE(ReadXwd(out / "menu.xwd", &menu));
  ASSERT_TRUE(ReadXwd(out / "done.xwd", &done));
  const uint32_t x = uint32_t(run.x), y = uint32_t(run.y);
  const uint32_t menuLeft = uint32_t(kCustomersMenuLeft - 40);
  EXPECT_GT(ChangedPixels(listed, menu, menuLeft, 20, menuLeft + 300, 80), 200) << "the Customers menu opened";
  EXPECT_EQ(ChangedPixels(typed, done, x, y, x + 380, y + 300), 0)
      << "the input form shows its record as it was, City typed into";
  EXPECT_EQ(ReadText(out / "status"), "0\n") << run.lines << run.stderrText;
  EXPECT_EQ(demo.server.Stop(SIGTERM).exitCode, 0);
}

// The bar's New Customer, chosen over the input form, opens a new record in the form's process; once
// it is cancelled the input form shows its own record again, as it was before.
const std::string kNewRecordOverFormScript = Placed(R"script(settled before
xdotool key --delay 80 ctrl+n
settled opened "$out/before.xwd"
xdotool key --delay 80 Escape
settled done "$out/opened.xwd"
)script");

TEST(FormWindows, TheInputFormKeepsItsRecordOnceANewRecordOpenedOverItIsCancelled) {
  if (!DesktopTools()) GTEST_SKIP() << "xvfb-run, xdotool or xwd is missing (scripts/install-deps)";
  ServedDemo demo;
  ASSERT_TRUE(demo.Serving());
  TestConnection test(demo.address);
  EXPECT_EQ(test.Semaphore("test done", 1), 0) << "the start-up method ends at once";
  TempFolder out;
  const FormRun run = RunFormScript(demo, out, kNewRecordOverFormScript);
  ASSERT_EQ(run.status, 0) << run.lines << run.stderrText;
  ASSERT_TRUE(run.Shown()) << run.lines;
  XwdImage before, opened, done;
  ASSERT_TRUE(ReadXwd(out / "before.xwd", &before));
  ASSERT_TRUE(ReadXwd(out / "opened.xwd", &opened));
  ASSERT_TRUE(ReadXwd(out / "done.xwd", &done));
  const uint32_t x = uint32_t(run.x), y = uint32_t(run.y);
  EXPECT_GT(ChangedPixels(before, opened, x, y, x + 380, y + 300), 500) << "the new record's window opened over it";
  EXPECT_EQ(ChangedPixels(before, done, x, y, x + 380, y + 300), 0) << "the input form shows its record as it was";
  EXPECT_EQ(ReadText(out / "status"), "0\n") << run.lines << run.stderrText;
  EXPECT_EQ(demo.server.Stop(SIGTERM).exitCode, 0);
}

// A row whose record another connection holds opens in the input form with the record-in-use
// notice, and its fields take no typing.
const std::string kHeldRowScript = Placed(R"script(xdotool key --delay 80 ctrl+k
settled listed "$out/before.xwd"
xdotool mousemove --window "$id" $((LIST_X + 120)) $((LIST_Y + ROW_Y)) click --repeat 2 --delay 90 1
settled opened "$out/listed.xwd"
xdotool key --delay 80 Return
settled told "$out/opened.xwd"
xdotool mousemove --window "$id" $((CHILD_X + 195)) $((CHILD_Y + 51)) click 1
xdotool type --delay 80 "QQ"
settled typed
)script");

TEST(FormWindows, ARowHeldElsewhereOpensWithTheRecordInUseNoticeAndTakesNoTyping) {
  if (!DesktopTools()) GTEST_SKIP() << "xvfb-run, xdotool or xwd is missing (scripts/install-deps)";
  ServedDemo demo;
  ASSERT_TRUE(demo.Serving());
  TestConnection test(demo.address);
  EXPECT_EQ(test.Semaphore("test done", 1), 0) << "the start-up method ends at once";
  constexpr int32_t kSecondCustomer = 1;
  ASSERT_TRUE(test.HoldRecord(1, kSecondCustomer));
  std::string script = kHeldRowScript;
  script.replace(script.find("ROW_Y"), 5, std::to_string(kRowsTop + kRowHeight + kRowHeight / 2));
  TempFolder out;
  const FormRun run = RunFormScript(demo, out, script);
  ASSERT_EQ(run.status, 0) << run.lines << run.stderrText;
  ASSERT_TRUE(run.Shown()) << run.lines;
  XwdImage opened, told, typed;
  ASSERT_TRUE(ReadXwd(out / "opened.xwd", &opened));
  ASSERT_TRUE(ReadXwd(out / "told.xwd", &told));
  ASSERT_TRUE(ReadXwd(out / "typed.xwd", &typed));
  const uint32_t left = uint32_t(run.x + kListLeft + kChildShift), top = uint32_t(run.y + kListTop + kChildShift);
  // Return answered the notice over the form, which stays open with its buttons.
  EXPECT_GT(ChangedPixels(opened, told, left + 65, top + 65, left + 405, top + 160), 300) << "the notice went away";
  EXPECT_EQ(ChangedPixels(opened, told, left + 200, top + 279, left + 360, top + 299), 0) << "the form stays open";
  EXPECT_EQ(ChangedPixels(told, typed, left + 100, top + 42, left + 300, top + 61), 0) << "the Name field took no keys";
  const std::vector<uint8_t> stored = test.RecordBytes(1, kSecondCustomer);
  const std::string record(stored.begin(), stored.end());
  EXPECT_NE(record.find("Mercier"), std::string::npos) << record;
  EXPECT_EQ(record.find("QQ"), std::string::npos) << record;
  const std::filesystem::path shots = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "screenshots";
  std::filesystem::create_directories(shots);
  EXPECT_TRUE(WritePng(opened, shots / "held-row.png"));
  EXPECT_EQ(ReadText(out / "status"), "0\n") << run.lines << run.stderrText;
  EXPECT_EQ(demo.server.Stop(SIGTERM).exitCode, 0);
}

// Cancel on a record whose Since area holds a value that is no date drops it without a word: the
// form shows the record as stored again.
const std::string kCancelScript = Placed(R"script(xdotool mousemove --window "$id" $((x + 150)) $((y + 111)) click 1
xdotool key --delay 80 ctrl+a
xdotool type --delay 80 "1x"
settled typed "$out/before.xwd"
xdotool mousemove --window "$id" $((x + 240)) $((y + 289)) click 1
settled cancelled "$out/typed.xwd"
)script");

TEST(FormWindows, CancelDropsAValueThatIsNoDateWithoutCheckingItAgain) {
  if (!DesktopTools()) GTEST_SKIP() << "xvfb-run, xdotool or xwd is missing (scripts/install-deps)";
  ServedDemo demo;
  ASSERT_TRUE(demo.Serving());
  TestConnection test(demo.address);
  EXPECT_EQ(test.Semaphore("test done", 1), 0) << "the start-up method ends at once";
  TempFolder out;
  const FormRun run = RunFormScript(demo, out, kCancelScript);
  ASSERT_EQ(run.status, 0) << run.lines << run.stderrText;
  ASSERT_TRUE(run.Shown()) << run.lines;
  XwdImage before, cancelled;
  ASSERT_TRUE(ReadXwd(out / "before.xwd", &before));
  ASSERT_TRUE(ReadXwd(out / "cancelled.xwd", &cancelled));
  const uint32_t x = uint32_t(run.x), y = uint32_t(run.y);
  EXPECT_EQ(ChangedPixels(before, cancelled, x, y, x + 380, y + 300), 0) << "the stored record again, no alert";
  EXPECT_EQ(ReadText(out / "status"), "0\n") << run.lines << run.stderrText;
  EXPECT_EQ(demo.server.Stop(SIGTERM).exitCode, 0);
}

// A Since area left with a value that is no date, by Tab and then by a click on Name: each time the
// alert says why, and under it the area shows what was typed on white.
const std::string kTwiceRefusedScript = Placed(R"script(xdotool mousemove --window "$id" $((x + 150)) $((y + 111)) click 1
xdotool key --delay 80 ctrl+a
xdotool type --delay 80 "1x"
settled typed "$out/before.xwd"
xdotool key --delay 80 Tab
settled told "$out/typed.xwd"
xdotool key --delay 80 Return
settled answered "$out/told.xwd"
xdotool mousemove --window "$id" $((x + 150)) $((y + 52)) click 1
settled again "$out/answered.xwd"
xdotool key --delay 80 Return
settled end "$out/again.xwd"
)script");

TEST(FormWindows, ADateRefusedTwiceIsToldTwiceAndItsAreaStaysDrawn) {
  if (!DesktopTools()) GTEST_SKIP() << "xvfb-run, xdotool or xwd is missing (scripts/install-deps)";
  ServedDemo demo;
  ASSERT_TRUE(demo.Serving());
  TestConnection test(demo.address);
  EXPECT_EQ(test.Semaphore("test done", 1), 0) << "the start-up method ends at once";
  TempFolder out;
  const FormRun run = RunFormScript(demo, out, kTwiceRefusedScript);
  ASSERT_EQ(run.status, 0) << run.lines << run.stderrText;
  ASSERT_TRUE(run.Shown()) << run.lines;
  XwdImage typed, told, answered, again;
  for (const auto& [name, image] : {std::pair{"typed", &typed}, {"told", &told}, {"answered", &answered}, {"again", &again}})
    ASSERT_TRUE(ReadXwd(out / (std::string(name) + ".xwd"), image)) << name;
  const uint32_t x = uint32_t(run.x), y = uint32_t(run.y);
  EXPECT_GT(ChangedPixels(typed, told, 0, 0, 1024, 768), 2000) << "the first alert";
  EXPECT_GT(ChangedPixels(answered, again, 0, 0, 1024, 768), 2000) << "the second alert";
  // The inside of the Since area: its two typed characters, the rest white.
  EXPECT_LT(DarkPixels(again, x + 106, y + 104, x + 290, y + 117), 150) << "the area is not drawn black";
  EXPECT_EQ(ReadText(out / "status"), "0\n") << run.lines << run.stderrText;
  EXPECT_EQ(demo.server.Stop(SIGTERM).exitCode, 0);
}

// Escape on the input form drops what was typed, as its Cancel button does: the Name area shows the
// stored name again and the server keeps it.
const std::string kEscapeScript = Placed(R"script(xdotool mousemove --window "$id" $((x + 150)) $((y + 52)) click 1
xdotool key --delay 80 End
xdotool type --delay 80 "ZZZ"
settled typed "$out/before.xwd"
xdotool key --delay 80 Escape
settled escaped "$out/typed.xwd"
)script");

TEST(FormWindows, EscapeDropsWhatWasTypedInTheInputForm) {
  if (!DesktopTools()) GTEST_SKIP() << "xvfb-run, xdotool or xwd is missing (scripts/install-deps)";
  ServedDemo demo;
  ASSERT_TRUE(demo.Serving());
  TestConnection test(demo.address);
  EXPECT_EQ(test.Semaphore("test done", 1), 0) << "the start-up method ends at once";
  TempFolder out;
  const FormRun run = RunFormScript(demo, out, kEscapeScript);
  ASSERT_EQ(run.status, 0) << run.lines << run.stderrText;
  ASSERT_TRUE(run.Shown()) << run.lines;
  XwdImage before, typed, escaped;
  ASSERT_TRUE(ReadXwd(out / "before.xwd", &before));
  ASSERT_TRUE(ReadXwd(out / "typed.xwd", &typed));
  ASSERT_TRUE(ReadXwd(out / "escaped.xwd", &escaped));
  const uint32_t x = uint32_t(run.x), y = uint32_t(run.y);
  // The Name area's text, left of where the typed letters went.
  ASSERT_GT(ChangedPixels(before, typed, x + 100, y + 42, x + 300, y + 61), 20) << "the letters were typed";
  EXPECT_EQ(ChangedPixels(before, escaped, x + 100, y + 42, x + 300, y + 61), 0) << "the stored name shows again";
  EXPECT_EQ(ReadText(out / "status"), "0\n") << run.lines << run.stderrText;
  const std::vector<uint8_t> stored = test.RecordBytes(1, 0);
  const std::string record(stored.begin(), stored.end());
  EXPECT_EQ(record.find("ZZZ"), std::string::npos) << record;
  EXPECT_EQ(demo.server.Stop(SIGTERM).exitCode, 0);
}

// Finding the input form's window in a dump: `pixel DUMP X Y` prints the colour there, `caption DUMP R G
// B` the left, top and right (outside) of the first row holding at least 100 pixels of the colour: the
// title bar of the window in front, which no other window of the frame draws in that colour.
constexpr const char* kCaptionFunctions = R"script(
pixel() {
  python3 - "$@" <<'EOF'
import struct, sys
d = open(sys.argv[1], 'rb').read()
f = struct.unpack('>25I', d[:100])
start, line, lsb = f[0] + f[19] * 12, f[12], f[7] == 0
p = start + int(sys.argv[3]) * line + int(sys.argv[2]) * 4
print(*((d[p + 2], d[p + 1], d[p]) if lsb else (d[p + 1], d[p + 2], d[p + 3])))
EOF
}
caption() {
  python3 - "$@" <<'EOF'
import struct, sys
d = open(sys.argv[1], 'rb').read()
f = struct.unpack('>25I', d[:100])
start, width, height, line, lsb = f[0] + f[19] * 12, f[4], f[5], f[12], f[7] == 0
r, g, b = (int(v) for v in sys.argv[2:5])
want = bytes((b, g, r)) if lsb else bytes((r, g, b))
at = 0 if lsb else 1
for y in range(height):
    row = d[start + y * line:start + y * line + width * 4]
    xs = [x for x in range(width) if row[x * 4 + at:x * 4 + at + 3] == want]
    if len(xs) >= 100:
        print(xs[0], y, xs[-1] + 1)
        sys.exit(0)
sys.exit(1)
EOF
}
)script";

// The input form's window moved, sized and closed by real X input: its title bar dragged by (100, 80)
// in steps, its right border dragged 60 pixels further right, then its close box clicked. The title
// bar's place in each dump says where the window went.
const std::string kWindowFrameScript = std::string(kCaptionFunctions) + kInputFormOpening + R"script(colour=$(pixel "$out/before.xwd" $((x + 40)) $((y - 18)))
echo "caption $colour" >> "$out/lines"
set -- $(caption "$out/before.xwd" $colour)
left=$1 top=$2 right=$3
xdotool mousemove --window "$id" $((left + 60)) $((top + 8)) mousedown 1
for step in 1 2 3 4 5; do
  xdotool mousemove --window "$id" $((left + 60 + step * 20)) $((top + 8 + step * 16))
  sleep 0.05
done
xdotool mouseup 1
settled dragged "$out/before.xwd"
set -- $(caption "$out/dragged.xwd" $colour)
left=$1 top=$2 right=$3
xdotool mousemove --window "$id" $((right + 2)) $((top + 60)) mousedown 1
for step in 1 2 3; do
  xdotool mousemove --window "$id" $((right + 2 + step * 20)) $((top + 60))
  sleep 0.05
done
xdotool mouseup 1
settled sized "$out/dragged.xwd"
set -- $(caption "$out/sized.xwd" $colour)
left=$1 top=$2 right=$3
xdotool mousemove --window "$id" $((left + 12)) $((top + 9)) click 1
settled closed "$out/sized.xwd"
kill -TERM "$pid"
while IFS= read -r -t 20 line <&3; do echo "$line" >> "$out/lines"; done
wait "$pid"
echo $? > "$out/status"
)script";

// The title bar of the window in front: the first row with at least 100 pixels of its colour.
struct CaptionBand {
  int32_t left = -1, top = -1, right = -1;
};

CaptionBand FindCaption(const XwdImage& image, uint32_t colour) {
  for (uint32_t y = 0; y < image.height; ++y) {
    CaptionBand band;
    int32_t count = 0;
    for (uint32_t x = 0; x < image.width; ++x) {
      if ((image.At(x, y) & 0xFFFFFF) != colour) continue;
      if (count++ == 0) band.left = int32_t(x);
      band.right = int32_t(x) + 1;
    }
    if (count >= 100) {
      band.top = int32_t(y);
      return band;
    }
  }
  return CaptionBand{};
}

TEST(FormWindows, OnADesktopTheInputFormIsDraggedSizedAndClosedByRealInput) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs xvfb)";
  for (const char* tool : {"xdotool", "xwd", "python3"}) ASSERT_TRUE(OnPath(tool)) << tool << " is missing";
  ServedDemo demo;
  ASSERT_TRUE(demo.Serving());
  TestConnection test(demo.address);
  EXPECT_EQ(test.Semaphore("test done", 1), 0) << "the start-up method ends at once";

  TempFolder out;
  const int status = RunClientScript(demo.folder, out, "100,50,900,650", kWindowFrameScript, demo.address);
  const std::string lines = ReadText(out / "lines");
  ASSERT_EQ(status, 0) << lines << ReadText(out / "stderr") << ReadText(out / "xvfb-stderr");
  int r = 0, g = 0, b = 0;
  const size_t at = lines.find("caption ");
  ASSERT_NE(at, std::string::npos) << lines;
  ASSERT_EQ(std::sscanf(lines.c_str() + at, "caption %d %d %d", &r, &g, &b), 3) << lines;
  const uint32_t colour = uint32_t(r << 16 | g << 8 | b);
  XwdImage before, dragged, sized, closed;
  for (auto [image, name] : {std::pair{&before, "before"}, {&dragged, "dragged"}, {&sized, "sized"}, {&closed, "closed"}})
    ASSERT_TRUE(ReadXwd(out / (std::string(name) + ".xwd"), image)) << name;
  const CaptionBand first = FindCaption(before, colour), moved = FindCaption(dragged, colour);
  const CaptionBand wider = FindCaption(sized, colour);
  ASSERT_GE(first.top, 0) << "the title bar shows at first";
  EXPECT_EQ(moved.left - first.left, 100) << "the drag moved the window right by the mouse's way";
  EXPECT_EQ(moved.top - first.top, 80) << "and down";
  EXPECT_EQ(moved.right - moved.left, first.right - first.left) << "the drag keeps the size";
  EXPECT_EQ(wider.left, moved.left) << "the right border sizes the window, its left edge stays";
  EXPECT_EQ((wider.right - wider.left) - (moved.right - moved.left), 60) << "wider by the border's way";
  EXPECT_EQ(DarkPixels(sized, uint32_t(wider.right - 40), uint32_t(wider.top + 30), uint32_t(wider.right - 2),
                       uint32_t(wider.top + 120)),
            0)
      << "what the window gained shows the form's background";
  int32_t left = 0;
  for (int32_t x = wider.left; x < wider.right; ++x) left += (closed.At(uint32_t(x), uint32_t(wider.top)) & 0xFFFFFF) == colour;
  EXPECT_LT(left, 10) << "the close box closed the window: its title bar is gone";
  const std::filesystem::path shots = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "screenshots";
  std::filesystem::create_directories(shots);
  EXPECT_TRUE(WritePng(dragged, 0, 0, dragged.width, dragged.height, shots / "window-dragged.png"));
  EXPECT_TRUE(WritePng(sized, 0, 0, sized.width, sized.height, shots / "window-sized.png"));
  EXPECT_EQ(ReadText(out / "status"), "0\n") << lines << ReadText(out / "stderr");
  EXPECT_EQ(demo.server.Stop(SIGTERM).exitCode, 0);
}

// The clipboard shared with another X program (xclip): the Name copied with Ctrl+C in the input form
// is read by xclip as UTF-8, with the desktop's text types offered; a city xclip put there is pasted
// with Ctrl+V into City and saved, its u-umlaut in Mac Roman on the server.
const std::string kClipboardScript = std::string(kInputFormOpening) + R"script(xdotool mousemove --window "$id" $((x + 150)) $((y + 52)) click 1
xdotool key --delay 80 ctrl+a ctrl+c
for n in $(seq 50); do
  xclip -o -selection clipboard > "$out/copied" 2>/dev/null && [ -s "$out/copied" ] && break
  sleep 0.1
done
xclip -o -selection clipboard -t TARGETS > "$out/targets" 2>/dev/null
printf 'Z\303\274rich' | xclip -selection clipboard -i >/dev/null 2>&1
xdotool mousemove --window "$id" $((x + 150)) $((y + 82)) click 1
xdotool key --delay 80 ctrl+a ctrl+v
settled pasted "$out/before.xwd"
xdotool key --delay 80 KP_Enter
settled saved "$out/pasted.xwd"
kill -TERM "$pid"
while IFS= read -r -t 20 line <&3; do echo "$line" >> "$out/lines"; done
wait "$pid"
echo $? > "$out/status"
)script";

TEST(FormWindows, OnADesktopTextIsCopiedToAndPastedFromAnotherProgramThroughTheClipboard) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs xvfb)";
  for (const char* tool : {"xdotool", "xwd", "xclip"}) ASSERT_TRUE(OnPath(tool)) << tool << " is missing";
  ServedDemo demo;
  ASSERT_TRUE(demo.Serving());
  TestConnection test(demo.address);
  EXPECT_EQ(test.Semaphore("test done", 1), 0) << "the start-up method ends at once";

  TempFolder out;
  const int status = RunClientScript(demo.folder, out, "100,50,900,650", kClipboardScript, demo.address);
  const std::string lines = ReadText(out / "lines");
  ASSERT_EQ(status, 0) << lines << ReadText(out / "stderr") << ReadText(out / "xvfb-stderr");
  EXPECT_EQ(ReadText(out / "copied"), "Hopper Instruments") << "xclip reads the copied name";
  const std::string targets = ReadText(out / "targets");
  EXPECT_NE(targets.find("UTF8_STRING"), std::string::npos) << targets;
  EXPECT_NE(targets.find("TEXT"), std::string::npos) << targets;
  EXPECT_EQ(ReadText(out / "status"), "0\n") << lines << ReadText(out / "stderr");
  const std::vector<uint8_t> stored = test.RecordBytes(1, 0);
  const std::string record(stored.begin(), stored.end());
  EXPECT_NE(record.find("Z\x9Frich"), std::string::npos) << "the pasted city is saved: " << record;
  EXPECT_EQ(record.find("Lyon"), std::string::npos) << "in place of the old one: " << record;
  EXPECT_EQ(demo.server.Stop(SIGTERM).exitCode, 0);
}

// Windows > Tile chosen in the band with real X clicks: the input form, the one document window (user
// mode's window behind the forms stays), fills the frame's area. The band's Windows title lies at 205
// to 256 of the screen's top row, after the Designer's Design menu; Tile is the second item of its
// drop-down, from 37 to 55.
const std::string kTileScript = std::string(kCaptionFunctions) + kInputFormOpening + R"script(colour=$(pixel "$out/before.xwd" $((x + 40)) $((y - 18)))
echo "caption $colour" >> "$out/lines"
xdotool mousemove --window "$id" 226 10 click 1
settled pulled "$out/before.xwd"
xdotool mousemove --window "$id" 233 46 click 1
settled tiled "$out/pulled.xwd"
kill -TERM "$pid"
while IFS= read -r -t 20 line <&3; do echo "$line" >> "$out/lines"; done
wait "$pid"
echo $? > "$out/status"
)script";

TEST(FormWindows, OnADesktopWindowsTileFillsTheFramesAreaWithTheInputForm) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs xvfb)";
  for (const char* tool : {"xdotool", "xwd", "python3"}) ASSERT_TRUE(OnPath(tool)) << tool << " is missing";
  ServedDemo demo;
  ASSERT_TRUE(demo.Serving());
  TestConnection test(demo.address);
  EXPECT_EQ(test.Semaphore("test done", 1), 0) << "the start-up method ends at once";

  TempFolder out;
  const int status = RunClientScript(demo.folder, out, "100,50,900,650", kTileScript, demo.address);
  const std::string lines = ReadText(out / "lines");
  ASSERT_EQ(status, 0) << lines << ReadText(out / "stderr") << ReadText(out / "xvfb-stderr");
  int r = 0, g = 0, b = 0;
  const size_t at = lines.find("caption ");
  ASSERT_NE(at, std::string::npos) << lines;
  ASSERT_EQ(std::sscanf(lines.c_str() + at, "caption %d %d %d", &r, &g, &b), 3) << lines;
  const uint32_t colour = uint32_t(r << 16 | g << 8 | b);
  XwdImage before, tiled;
  ASSERT_TRUE(ReadXwd(out / "before.xwd", &before));
  ASSERT_TRUE(ReadXwd(out / "tiled.xwd", &tiled));
  const CaptionBand first = FindCaption(before, colour), filled = FindCaption(tiled, colour);
  ASSERT_GE(first.top, 0) << "the title bar shows at first";
  // The frame lies at (100, 50)-(900, 650); the title bar runs inside the window's one-pixel border.
  EXPECT_EQ(filled.left, 101) << "the tiled window starts at the area's left";
  EXPECT_EQ(filled.right, 899) << "and reaches its right";
  EXPECT_EQ(filled.top, 51) << "its title bar at the area's top";
  const std::filesystem::path shots = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "screenshots";
  std::filesystem::create_directories(shots);
  EXPECT_TRUE(WritePng(tiled, 0, 0, tiled.width, tiled.height, shots / "windows-tiled.png"));
  EXPECT_EQ(ReadText(out / "status"), "0\n") << lines << ReadText(out / "stderr");
  EXPECT_EQ(demo.server.Stop(SIGTERM).exitCode, 0);
}

// File > Labels over the demo's input form, worked by real X input: the File menu opened by a click on
// its title and Labels chosen by keys, the label editor found by its title bar (the active colour
// of the input form's), the Customers table opened in its field list and its Name field (the fourth
// by name) dragged from the list onto the label, where it becomes a field object; the Sheet tab
// clicked, and Print on the sheet page, which asks the print dialog first (nothing is printed until
// Return confirms it), then prints the selection's labels into a PDF in the documents folder.
// screenshots/label-editor.png shows the editor with the field on the label.
// The left of a dialog's title bar (the active colour of the input form's, at least 600 pixels wide
// unless another width is given) and the first row below it.
const std::string kTitleBarFunction = R"script(
titlebar() {
  python3 - "$@" <<'EOF'
import struct, sys
d = open(sys.argv[1], 'rb').read()
f = struct.unpack('>25I', d[:100])
start, width, height, line, lsb = f[0] + f[19] * 12, f[4], f[5], f[12], f[7] == 0
r, g, b = (int(v) for v in sys.argv[2:5])
least = int(sys.argv[5]) if len(sys.argv) > 5 else 600
want = bytes((b, g, r)) if lsb else bytes((r, g, b))
at = 0 if lsb else 1
top = None
for y in range(height):
    row = d[start + y * line:start + y * line + width * 4]
    xs = [x for x in range(width) if row[x * 4 + at:x * 4 + at + 3] == want]
    if len(xs) >= least and top is None:
        top, left = y, xs[0]
    elif top is not None and len(xs) < least // 2:
        print(left, y)
        sys.exit(0)
sys.exit(1)
EOF
}
)script";

const std::string kLabelEditorScript = std::string(kCaptionFunctions) + kTitleBarFunction + kInputFormOpening + R"script(colour=$(pixel "$out/before.xwd" $((x + 40)) $((y - 18)))
xdotool mousemove --window "$id" 20 9 click 1
sleep 0.5
xdotool key --delay 120 Down Down Down Down Down Return
settled editor "$out/before.xwd"
set -- $(titlebar "$out/editor.xwd" $colour)
ex=$1 ey=$2
echo "editor at $ex $ey" >> "$out/lines"
xdotool mousemove --window "$id" $((ex + 19)) $((ey + 38)) click 1
settled opened "$out/editor.xwd"
xdotool mousemove --window "$id" $((ex + 70)) $((ey + 115)) mousedown 1
sleep 0.6
for step in 1 2 3 4 5 6; do
  xdotool mousemove --window "$id" $((ex + 70 + step * 39)) $((ey + 115 + step * 5))
  sleep 0.05
done
sleep 0.3
xdotool mouseup 1
settled dragged "$out/opened.xwd"
xdotool mousemove --window "$id" $((ex + 100)) $((ey + 444)) click 1
settled sheet "$out/dragged.xwd"
xdotool mousemove --window "$id" $((ex + 610)) $((ey + 442)) click 1
settled printdialog "$out/sheet.xwd"
ls "$out/docs/"*.pdf >/dev/null 2>&1 || echo "nothing printed before the print dialog" >> "$out/lines"
xdotool key Return
for n in $(seq 100); do
  pdf=$(ls "$out/docs/"*.pdf 2>/dev/null | head -n 1)
  [ -n "$pdf" ] && break
  sleep 0.1
done
sleep 0.5
[ -n "$pdf" ] && pdftotext "$pdf" "$out/labels.txt"
)script" + kScriptEnd;

TEST(ClientProgram, OnADesktopFileLabelsOpensTheLabelEditorWhoseLabelPrintsWithRealInput) {
  if (!DesktopTools()) GTEST_SKIP() << "xvfb-run, xdotool or xwd is missing (scripts/install-deps)";
  for (const char* tool : {"python3", "pdftotext"}) ASSERT_TRUE(OnPath(tool)) << tool << " is missing";
  ServedDemo demo;
  ASSERT_TRUE(demo.Serving());
  TestConnection test(demo.address);
  EXPECT_EQ(test.Semaphore("test done", 1), 0) << "the start-up method ends at once";
  TempFolder out;
  const int status = RunClientScript(demo.folder, out, "0,0,1100,850", kLabelEditorScript, demo.address);
  const std::string lines = ReadText(out / "lines");
  ASSERT_EQ(status, 0) << lines << ReadText(out / "stderr") << ReadText(out / "xvfb-stderr");
  ASSERT_NE(lines.find("editor at "), std::string::npos) << lines;
  EXPECT_NE(lines.find("nothing printed before the print dialog"), std::string::npos) << lines;
  XwdImage dragged;
  ASSERT_TRUE(ReadXwd(out / "dragged.xwd", &dragged));
  const std::filesystem::path shots = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "screenshots";
  std::filesystem::create_directories(shots);
  EXPECT_TRUE(WritePng(dragged, 0, 0, dragged.width, dragged.height, shots / "label-editor.png"));
  const std::string labels = ReadText(out / "labels.txt");
  EXPECT_NE(labels.find("Hopper Instruments"), std::string::npos)
      << "the first customer's name on a label: " << labels << "\n" << lines << ReadText(out / "stderr");
  EXPECT_EQ(ReadText(out / "status"), "0\n") << lines << ReadText(out / "stderr");
  EXPECT_EQ(demo.server.Stop(SIGTERM).exitCode, 0);
}

// The list the bar's "All Customers" opens over the input form, ended untouched, leaves the form's
// record unchanged: File > Labels then opens the label editor at once. Before, the record given back
// to the form counted as changed and Labels first asked whether to save it.
const std::string kLabelsAfterListScript = std::string(kCaptionFunctions) + kTitleBarFunction + kInputFormOpening + R"script(colour=$(pixel "$out/before.xwd" $((x + 40)) $((y - 18)))
xdotool key --delay 80 ctrl+k
settled listed "$out/before.xwd"
xdotool key --delay 80 Escape
settled done "$out/listed.xwd"
xdotool mousemove --window "$id" 20 9 click 1
sleep 0.5
xdotool key --delay 120 Down Down Down Down Down Return
settled asked "$out/done.xwd"
set -- $(titlebar "$out/asked.xwd" $colour || true)
echo "editor at ${1:-none} ${2:-}" >> "$out/lines"
xdotool key --delay 80 Escape
settled cancelled "$out/asked.xwd"
)script" + kScriptEnd;

TEST(ClientProgram, OnADesktopLabelsAfterAListEndedUntouchedAskNothingAboutTheFormsRecord) {
  if (!DesktopTools()) GTEST_SKIP() << "xvfb-run, xdotool or xwd is missing (scripts/install-deps)";
  ASSERT_TRUE(OnPath("python3")) << "python3 is missing";
  ServedDemo demo;
  ASSERT_TRUE(demo.Serving());
  TestConnection test(demo.address);
  EXPECT_EQ(test.Semaphore("test done", 1), 0) << "the start-up method ends at once";
  TempFolder out;
  const int status = RunClientScript(demo.folder, out, "0,0,1100,850", kLabelsAfterListScript, demo.address);
  const std::string lines = ReadText(out / "lines");
  ASSERT_EQ(status, 0) << lines << ReadText(out / "stderr") << ReadText(out / "xvfb-stderr");
  int ex = -1, ey = -1;
  const size_t at = lines.find("editor at ");
  ASSERT_NE(at, std::string::npos) << lines;
  EXPECT_EQ(std::sscanf(lines.c_str() + at, "editor at %d %d", &ex, &ey), 2)
      << "the label editor's wide title bar, not a question about saving the record: " << lines;
  EXPECT_EQ(ReadText(out / "status"), "0\n") << lines << ReadText(out / "stderr");
  EXPECT_EQ(demo.server.Stop(SIGTERM).exitCode, 0);
}

// With a French layout, accented letters typed into the label editor's one-line text box by real X
// keys ("â" and "ë" by keys xdotool maps for them, "é" by its own key) show with their accents while
// they are typed: the top of the box's text is where it is drawn unfocused (after "Add the text" takes
// the click). Before, a letter from a taller fallback font scrolled the box's one line to its bottom,
// the accents cut off above the box.
const std::string kLabelTextAccentsScript = std::string(kCaptionFunctions) + kTitleBarFunction + kInputFormOpening + R"script(colour=$(pixel "$out/before.xwd" $((x + 40)) $((y - 18)))
setxkbmap fr
xdotool mousemove --window "$id" 20 9 click 1
sleep 0.5
xdotool key --delay 120 Down Down Down Down Down Return
settled editor "$out/before.xwd"
set -- $(titlebar "$out/editor.xwd" $colour)
ex=$1 ey=$2
echo "editor at $ex $ey" >> "$out/lines"
xdotool mousemove --window "$id" $((ex + 100)) $((ey + 418)) click 1
sleep 0.3
xdotool type --delay 100 "Bâle Noël"
xdotool key --delay 100 eacute
settled typed "$out/editor.xwd"
xdotool mousemove --window "$id" $((ex + 365)) $((ey + 418)) click 1
settled added "$out/typed.xwd"
)script" + kScriptEnd;

TEST(ClientProgram, OnADesktopAccentedLettersTypedIntoTheLabelEditorsTextBoxShowAsTyped) {
  if (!DesktopTools()) GTEST_SKIP() << "xvfb-run, xdotool or xwd is missing (scripts/install-deps)";
  for (const char* tool : {"python3", "setxkbmap"}) ASSERT_TRUE(OnPath(tool)) << tool << " is missing";
  ServedDemo demo;
  ASSERT_TRUE(demo.Serving());
  TestConnection test(demo.address);
  EXPECT_EQ(test.Semaphore("test done", 1), 0) << "the start-up method ends at once";
  TempFolder out;
  const int status = RunClientScript(demo.folder, out, "0,0,1100,850", kLabelTextAccentsScript, demo.address);
  const std::string lines = ReadText(out / "lines");
  ASSERT_EQ(status, 0) << lines << ReadText(out / "stderr") << ReadText(out / "xvfb-stderr");
  int ex = -1, ey = -1;
  const size_t at = lines.find("editor at ");
  ASSERT_NE(at, std::string::npos) << lines;
  ASSERT_EQ(std::sscanf(lines.c_str() + at, "editor at %d %d", &ex, &ey), 2) << lines;
  XwdImage typed, added;
  ASSERT_TRUE(ReadXwd(out / "typed.xwd", &typed));
  ASSERT_TRUE(ReadXwd(out / "added.xwd", &added));
  const std::filesystem::path shots = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "screenshots";
  std::filesystem::create_directories(shots);
  EXPECT_TRUE(WritePng(typed, 0, 0, typed.width, typed.height, shots / "label-editor-accents.png"));
  // The first row of the box's inside with text in it, left of the caret: the top of the capitals and
  // of the accents. A row inked from end to end is the box's frame (focused, a ring around it).
  auto firstTextRow = [&](const XwdImage& image) {
    for (int32_t row = 1; row < 15; ++row) {
      int32_t inked = 0;
      for (int32_t column = 3; column < 60; ++column) {
        const uint32_t p = image.At(uint32_t(ex + 10 + column), uint32_t(ey + 410 + row));
        inked += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 500;
      }
      if (inked > 0 && inked < 57) return row;
    }
    return -1;
  };
  const int32_t unfocused = firstTextRow(added), focused = firstTextRow(typed);
  ASSERT_GT(unfocused, 0) << "the text shows in the box after it is added";
  EXPECT_GE(focused, unfocused) << "the text being typed keeps the top of its line, accents and all, in the box";
  EXPECT_EQ(ReadText(out / "status"), "0\n") << lines << ReadText(out / "stderr");
  EXPECT_EQ(demo.server.Stop(SIGTERM).exitCode, 0);
}

// File > Apply Formula over the demo's input form by real X input (the File menu opened by a click on
// its title, its last item chosen by keys, the formula typed and confirmed with Return): the formula
// walks the selection in the form's own process, and the form then shows its record again as stored,
// the City the formula gave beside the Name as it was (before, every area was left empty, and the next
// OK worked on a record no longer loaded). A Name typed into afterwards makes the same choice ask
// first; Escape keeps what was typed and runs nothing.
const std::string kApplyFormulaOverFormScript = std::string(kInputFormOpening) + R"script(xdotool mousemove --window "$id" 20 9 click 1
sleep 0.5
xdotool key --delay 120 Up Return
settled editor "$out/before.xwd"
xdotool type --delay 60 '[Customers]City:="Oslo"'
xdotool key --delay 80 Return
settled applied "$out/editor.xwd"
xdotool mousemove --window "$id" $((x + 150)) $((y + 52)) click 1
xdotool key --delay 80 End
xdotool type --delay 80 "Q"
settled typed "$out/applied.xwd"
xdotool mousemove --window "$id" 20 9 click 1
sleep 0.5
xdotool key --delay 120 Up Return
settled asked "$out/typed.xwd"
xdotool key --delay 80 Escape
settled kept "$out/asked.xwd"
)script" + kScriptEnd;

TEST(ClientProgram, OnADesktopFileApplyFormulaOverTheInputFormShowsItsRecordAgainAndAsksForTypedChanges) {
  if (!DesktopTools()) GTEST_SKIP() << "xvfb-run, xdotool or xwd is missing (scripts/install-deps)";
  ServedDemo demo;
  ASSERT_TRUE(demo.Serving());
  TestConnection test(demo.address);
  EXPECT_EQ(test.Semaphore("test done", 1), 0) << "the start-up method ends at once";
  TempFolder out;
  const FormRun run = RunFormScript(demo, out, kApplyFormulaOverFormScript);
  ASSERT_EQ(run.status, 0) << run.lines << run.stderrText;
  ASSERT_TRUE(run.Shown()) << run.lines;
  XwdImage before, applied, typed, asked, kept;
  for (auto [name, image] : {std::pair{"before", &before}, {"applied", &applied}, {"typed", &typed}, {"asked", &asked},
                             {"kept", &kept}})
    ASSERT_TRUE(ReadXwd(out / (std::string(name) + ".xwd"), image)) << name;
  const uint32_t x = uint32_t(run.x), y = uint32_t(run.y);
  // The Name area and the City area below it, as the other desktop tests find them.
  const uint32_t left = x + 104, right = x + 200, nameTop = y + 45, cityTop = y + 75;
  EXPECT_GT(DarkPixels(applied, left, nameTop, right, nameTop + 15), 20) << "the name still shows";
  EXPECT_EQ(ChangedPixels(before, applied, left, nameTop, right, nameTop + 15), 0) << "the name as it was";
  EXPECT_GT(DarkPixels(applied, left, cityTop, right, cityTop + 15), 10) << "a city shows";
  EXPECT_GT(ChangedPixels(before, applied, left, cityTop, right, cityTop + 15), 10) << "the city the formula gave";
  EXPECT_GT(ChangedPixels(typed, asked, x, y, x + 380, y + 300), 200) << "the question opened over the form";
  EXPECT_EQ(ChangedPixels(typed, kept, x, y, x + 380, y + 300), 0) << "the form as typed into, the question gone";
  EXPECT_EQ(ReadText(out / "status"), "0\n") << run.lines << run.stderrText;
  const std::vector<uint8_t> first = test.RecordBytes(1, 0), second = test.RecordBytes(1, 1);
  const std::string city = "Oslo", typedName = "InstrumentsQ";
  for (const std::vector<uint8_t>* stored : {&first, &second})
    EXPECT_NE(std::search(stored->begin(), stored->end(), city.begin(), city.end()), stored->end())
        << "every customer's city is the formula's: " << std::string(stored->begin(), stored->end());
  EXPECT_EQ(std::search(first.begin(), first.end(), typedName.begin(), typedName.end()), first.end())
      << "the name typed and not saved stays unsaved";
  EXPECT_EQ(demo.server.Stop(SIGTERM).exitCode, 0);
}

// The demo's Find (Ctrl+F on its menu bar) over the input form, by real X input: its dialog takes a
// name, and the list of what it found runs in the form's process, which makes the found customer its
// current record. Once the list is done the form shows that record whole, so a name typed then and
// saved with Enter goes to the found customer and nowhere else (before, the form kept the first
// customer's ID and orders beside the found one's other fields).
const std::string kFindOverFormScript = Placed(R"script(settled before
xdotool key --delay 80 ctrl+f
settled asked "$out/before.xwd"
xdotool type --delay 80 "Mercier"
xdotool key --delay 80 Return
settled listed "$out/asked.xwd"
xdotool key --delay 80 Escape
settled done "$out/listed.xwd"
xdotool mousemove --window "$id" $((x + 150)) $((y + 52)) click 1
xdotool key --delay 80 End
xdotool type --delay 80 "Z"
xdotool key --delay 80 KP_Enter
settled saved "$out/done.xwd"
)script");

TEST(ClientProgram, OnADesktopTheFoundCustomerIsTheOneTheInputFormShowsAndSavesOnceTheListIsDone) {
  if (!DesktopTools()) GTEST_SKIP() << "xvfb-run, xdotool or xwd is missing (scripts/install-deps)";
  ServedDemo demo;
  ASSERT_TRUE(demo.Serving());
  TestConnection test(demo.address);
  EXPECT_EQ(test.Semaphore("test done", 1), 0) << "the start-up method ends at once";
  TempFolder out;
  const FormRun run = RunFormScript(demo, out, kFindOverFormScript);
  ASSERT_EQ(run.status, 0) << run.lines << run.stderrText;
  ASSERT_TRUE(run.Shown()) << run.lines;
  XwdImage before, done;
  ASSERT_TRUE(ReadXwd(out / "before.xwd", &before));
  ASSERT_TRUE(ReadXwd(out / "done.xwd", &done));
  const uint32_t x = uint32_t(run.x), y = uint32_t(run.y);
  // The ID area above the Name, and the rows of the orders' subform.
  EXPECT_GT(ChangedPixels(before, done, x + 104, y + 15, x + 200, y + 30), 10) << "the found customer's own ID shows";
  EXPECT_GT(ChangedPixels(before, done, x + 12, y + 200, x + 360, y + 240), 50) << "the found customer's orders show";
  const std::vector<uint8_t> first = test.RecordBytes(1, 0), second = test.RecordBytes(1, 1);
  const auto holds = [](const std::vector<uint8_t>& bytes, const std::string& text) {
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
  };
  EXPECT_TRUE(holds(second, "Mercier & FilsZ")) << "the found customer took the typed name: "
                                                << std::string(second.begin(), second.end());
  EXPECT_TRUE(holds(first, "Hopper Instruments")) << std::string(first.begin(), first.end());
  EXPECT_FALSE(holds(first, "Mercier")) << "the first customer is left as it was: " << std::string(first.begin(), first.end());
  EXPECT_EQ(ReadText(out / "status"), "0\n") << run.lines << run.stderrText;
  EXPECT_EQ(demo.server.Stop(SIGTERM).exitCode, 0);
}

// File > Import over the demo's input form, worked by real X input: Import chosen by keys in the File
// menu, the dialog found by its title bar, the path of a tab-delimited file typed into its entry
// (Tab takes it), and its second column (a name, which first fit gives the Name field) given City
// by a drag of City from the fields list onto the column's header; OK imports. The first column
// takes ID and the third, whose field went to the second, nothing: the server keeps the new
// customers with their cities and without the third column's text.
const std::string kImportScript = std::string(kCaptionFunctions) + kTitleBarFunction + kInputFormOpening + R"script(colour=$(pixel "$out/before.xwd" $((x + 40)) $((y - 18)))
printf '701\tZelda Quist\tNowhere Zed\r\n702\tYann Quist\tNowhere Yod\r\n' > "$out/customers.txt"
xdotool mousemove --window "$id" 20 9 click 1
sleep 0.5
xdotool key --delay 120 Down Down Down Down Down Down Return
settled dialog "$out/before.xwd"
set -- $(titlebar "$out/dialog.xwd" $colour)
ex=$1 ey=$2
echo "dialog at $ex $ey" >> "$out/lines"
xdotool mousemove --window "$id" $((ex + 300)) $((ey + 19)) click 1
xdotool type --delay 40 "$out/customers.txt"
xdotool key --delay 80 Tab
settled opened "$out/dialog.xwd"
xdotool mousemove --window "$id" $((ex + 60)) $((ey + 158)) mousedown 1
sleep 0.6
for step in 1 2 3 4 5 6; do
  xdotool mousemove --window "$id" $((ex + 60 + step * 46)) $((ey + 158 - step * 5))
  sleep 0.05
done
sleep 0.3
xdotool mouseup 1
settled dragged "$out/opened.xwd"
xdotool mousemove --window "$id" $((ex + 635)) $((ey + 414)) click 1
settled imported "$out/dragged.xwd"
)script" + kScriptEnd;

TEST(ClientProgram, OnADesktopFileImportTakesAFileWithAColumnMappedAgainByADragWithRealInput) {
  if (!DesktopTools()) GTEST_SKIP() << "xvfb-run, xdotool or xwd is missing (scripts/install-deps)";
  ASSERT_TRUE(OnPath("python3")) << "python3 is missing";
  ServedDemo demo;
  ASSERT_TRUE(demo.Serving());
  TestConnection test(demo.address);
  EXPECT_EQ(test.Semaphore("test done", 1), 0) << "the start-up method ends at once";
  TempFolder out;
  const int status = RunClientScript(demo.folder, out, "0,0,1100,850", kImportScript, demo.address);
  const std::string lines = ReadText(out / "lines");
  ASSERT_EQ(status, 0) << lines << ReadText(out / "stderr") << ReadText(out / "xvfb-stderr");
  int ex = -1, ey = -1;
  const size_t at = lines.find("dialog at ");
  ASSERT_NE(at, std::string::npos) << lines;
  ASSERT_EQ(std::sscanf(lines.c_str() + at, "dialog at %d %d", &ex, &ey), 2) << lines;
  XwdImage dragged;
  ASSERT_TRUE(ReadXwd(out / "dragged.xwd", &dragged));
  // The pane's first preview row (form 144 to 160 down, from 170 across) shows the file's first line.
  EXPECT_GT(DarkPixels(dragged, uint32_t(ex + 172), uint32_t(ey + 144), uint32_t(ex + 500), uint32_t(ey + 160)), 40)
      << "the preview shows the first line";
  const std::filesystem::path shots = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "screenshots";
  std::filesystem::create_directories(shots);
  EXPECT_TRUE(WritePng(dragged, 0, 0, dragged.width, dragged.height, shots / "import-dialog.png"));
  EXPECT_EQ(ReadText(out / "status"), "0\n") << lines << ReadText(out / "stderr");
  // The customers as the server keeps them, the new ones after the demo's.
  std::string stored;
  for (int32_t record = 0; record < 200; ++record) {
    const std::vector<uint8_t> bytes = test.RecordBytes(1, record);
    stored.append(bytes.begin(), bytes.end());
  }
  for (const char* name : {"Zelda Quist", "Yann Quist"})
    EXPECT_NE(stored.find(name), std::string::npos) << name << " imported\n" << lines << ReadText(out / "stderr");
  for (const char* city : {"Nowhere Zed", "Nowhere Yod"})
    EXPECT_EQ(stored.find(city), std::string::npos) << city << ": the third column imports nothing once its field went to the second";
  EXPECT_EQ(demo.server.Stop(SIGTERM).exitCode, 0);
}

// The end of field typed as its decimal code with real keys: a file whose fields end with ";" is read
// as three columns once "59" is typed into the delimiter's entry (End and BackSpace empty it, Tab
// takes it), and OK imports each field whole.
const std::string kDelimiterScript = std::string(kCaptionFunctions) + kTitleBarFunction + kInputFormOpening + R"script(colour=$(pixel "$out/before.xwd" $((x + 40)) $((y - 18)))
printf '801;Xena Quist;Elsewhere\r\n802;Wim Quist;Elsewhere\r\n' > "$out/customers.csv"
xdotool mousemove --window "$id" 20 9 click 1
sleep 0.5
xdotool key --delay 120 Down Down Down Down Down Down Return
settled dialog "$out/before.xwd"
set -- $(titlebar "$out/dialog.xwd" $colour)
ex=$1 ey=$2
echo "dialog at $ex $ey" >> "$out/lines"
xdotool mousemove --window "$id" $((ex + 300)) $((ey + 19)) click 1
xdotool type --delay 40 "$out/customers.csv"
xdotool key --delay 80 Tab
settled opened "$out/dialog.xwd"
xdotool mousemove --window "$id" $((ex + 677)) $((ey + 47)) click 1
xdotool key --delay 60 End BackSpace BackSpace BackSpace BackSpace BackSpace
xdotool type --delay 60 "59"
xdotool key --delay 80 Tab
settled typed "$out/opened.xwd"
xdotool mousemove --window "$id" $((ex + 635)) $((ey + 414)) click 1
settled imported "$out/typed.xwd"
)script" + kScriptEnd;

TEST(ClientProgram, OnADesktopTheEndOfFieldTypedAsItsCodeWithRealKeysSplitsTheImportsColumns) {
  if (!DesktopTools()) GTEST_SKIP() << "xvfb-run, xdotool or xwd is missing (scripts/install-deps)";
  ASSERT_TRUE(OnPath("python3")) << "python3 is missing";
  ServedDemo demo;
  ASSERT_TRUE(demo.Serving());
  TestConnection test(demo.address);
  EXPECT_EQ(test.Semaphore("test done", 1), 0) << "the start-up method ends at once";
  TempFolder out;
  const int status = RunClientScript(demo.folder, out, "0,0,1100,850", kDelimiterScript, demo.address);
  const std::string lines = ReadText(out / "lines");
  ASSERT_EQ(status, 0) << lines << ReadText(out / "stderr") << ReadText(out / "xvfb-stderr");
  EXPECT_EQ(ReadText(out / "status"), "0\n") << lines << ReadText(out / "stderr");
  std::string stored;
  for (int32_t record = 0; record < 200; ++record) {
    const std::vector<uint8_t> bytes = test.RecordBytes(1, record);
    stored.append(bytes.begin(), bytes.end());
  }
  for (const char* name : {"Xena Quist", "Wim Quist"})
    EXPECT_NE(stored.find(name), std::string::npos) << name << " imported\n" << lines << ReadText(out / "stderr");
  EXPECT_EQ(stored.find("801;"), std::string::npos) << "the line was split at its semicolons";
  EXPECT_EQ(demo.server.Stop(SIGTERM).exitCode, 0);
}

}  // namespace

namespace {

// The height of the quick-report editor's menu toolbar, above its other bars and its grid.
constexpr uint32_t kMenuToolbarHeight = 19;

// File > Quick Report over the demo's input form by real X input: the File menu opened by a click on
// its title and Quick Report chosen by keys from the menu's end (past the two formula items, Design
// Environment and Quit), the editor found by its title bar, the
// Name field dragged from the editor's field list onto its grid.
const std::string kQuickReportOpening = std::string(kCaptionFunctions) + kInputFormOpening + R"script(colour=$(pixel "$out/before.xwd" $((x + 40)) $((y - 18)))
titlebar() {
  python3 - "$@" <<'EOF'
import struct, sys
d = open(sys.argv[1], 'rb').read()
f = struct.unpack('>25I', d[:100])
start, width, height, line, lsb = f[0] + f[19] * 12, f[4], f[5], f[12], f[7] == 0
r, g, b = (int(v) for v in sys.argv[2:5])
want = bytes((b, g, r)) if lsb else bytes((r, g, b))
at = 0 if lsb else 1
top = None
for y in range(height):
    row = d[start + y * line:start + y * line + width * 4]
    xs = [x for x in range(width) if row[x * 4 + at:x * 4 + at + 3] == want]
    if len(xs) >= 600 and top is None:
        top, left = y, xs[0]
    elif top is not None and len(xs) < 300:
        print(left, y)
        sys.exit(0)
sys.exit(1)
EOF
}
xdotool mousemove --window "$id" 20 9 click 1
sleep 0.5
xdotool key --delay 120 Up Up Up Up Up Return
settled editor "$out/before.xwd"
set -- $(titlebar "$out/editor.xwd" $colour)
ex=$1 ey=$2
echo "editor at $ex $ey" >> "$out/lines"
# The editor's menu toolbar spans the top of its area, above the other bars.
mt=19
xdotool mousemove --window "$id" $((ex + 50)) $((ey + mt + 120 + 20 + 16 + 8)) mousedown 1
sleep 0.6
for step in 1 2 3 4 5; do
  xdotool mousemove --window "$id" $((ex + 50 + step * 50)) $((ey + mt + 164 - step * 6))
  sleep 0.05
done
sleep 0.3
xdotool mouseup 1
settled dragged "$out/editor.xwd"
)script";

// Print on the editor's first toolbar, its print dialog taken by Return (no printer: a PDF in the
// documents folder), then OK.
const std::string kQuickReportPrintAndClose = std::string(R"script(xwd -id "$id" -silent > "$out/unprinted.xwd"
xdotool mousemove --window "$id" $((ex + 315)) $((ey + mt + 46)) click 1
settled job "$out/unprinted.xwd"
xdotool key Return
for n in $(seq 100); do ls "$out"/docs/*.pdf >/dev/null 2>&1 && break; sleep 0.2; done
sleep 1
settled printed
xdotool mousemove --window "$id" $((ex + 761)) $((ey + 516)) click 1
settled closed "$out/printed.xwd"
)script") + kScriptEnd;

// The quick-report script run against the demo, again while its display fails to start.
int RunQuickReportScript(const ServedDemo& demo, const TempFolder& out, const std::string& script) {
  int status = 0;
  for (int attempt = 0; attempt < 5; ++attempt) {
    status = RunClientScript(demo.folder, out, "0,0,1100,850", script, demo.address);
    if (status == 0 || ReadText(out / "xvfb-stderr").find("Xvfb failed to start") == std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::seconds(5));
  }
  return status;
}

// The lines of the PDF the client printed into the documents folder, without their margins; none
// without one.
std::vector<std::string> PrintedLines(const TempFolder& out) {
  std::string pdf;
  for (const auto& entry : std::filesystem::directory_iterator(out / "docs"))
    if (entry.path().extension() == ".pdf") pdf = entry.path();
  std::vector<std::string> lines;
  if (pdf.empty()) return lines;
  if (FILE* pipe = popen(("pdftotext -layout '" + pdf + "' - 2>/dev/null").c_str(), "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) {
      std::string line(buffer);
      while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) line.pop_back();
      const size_t first = line.find_first_not_of(" \f");
      if (first != std::string::npos) lines.push_back(line.substr(first));
    }
    pclose(pipe);
  }
  return lines;
}

// File > Quick Report over the demo's input form, worked by real X input: the File menu opened by a
// click on its title and Quick Report chosen by keys from the menu's end (the third item up, above Quit
// and Design Environment), the editor found by its title bar, the Customers' Name field dragged from
// the editor's field list (below the area's four toolbars) onto its grid, which makes it a selected
// column; Preview on the first toolbar shows the report's page in the editor's place, Escape stops it
// and OK closes the editor.
// screenshots/quick-report-editor.png shows the editor with its column.
const std::string kQuickReportScript = kQuickReportOpening + R"script(xdotool mousemove --window "$id" $((ex + 265)) $((ey + mt + 46)) click 1
settled preview "$out/dragged.xwd"
xdotool key Escape
settled stopped "$out/preview.xwd"
xdotool mousemove --window "$id" $((ex + 761)) $((ey + 516)) click 1
settled closed "$out/stopped.xwd"
)script" + kScriptEnd;

TEST(ClientProgram, OnADesktopFileQuickReportBuildsAReportByDragAndPreviewsItWithRealInput) {
  if (!DesktopTools()) GTEST_SKIP() << "xvfb-run, xdotool or xwd is missing (scripts/install-deps)";
  for (const char* tool : {"python3", "pdftotext"}) ASSERT_TRUE(OnPath(tool)) << tool << " is missing";
  ServedDemo demo;
  ASSERT_TRUE(demo.Serving());
  TestConnection test(demo.address);
  EXPECT_EQ(test.Semaphore("test done", 1), 0) << "the start-up method ends at once";
  TempFolder out;
  // Display 62 is this test's; a test beside it that takes the first free display may hold it a while.
  int status = 0;
  for (int attempt = 0; attempt < 5; ++attempt) {
    status = RunClientScript(demo.folder, out, "0,0,1100,850", kQuickReportScript, demo.address);
    if (status == 0 || ReadText(out / "xvfb-stderr").find("Xvfb failed to start") == std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::seconds(5));
  }
  const std::string lines = ReadText(out / "lines");
  ASSERT_EQ(status, 0) << lines << ReadText(out / "stderr") << ReadText(out / "xvfb-stderr");
  ASSERT_NE(lines.find("editor at "), std::string::npos) << lines;
  XwdImage dragged, preview;
  ASSERT_TRUE(ReadXwd(out / "dragged.xwd", &dragged));
  ASSERT_TRUE(ReadXwd(out / "preview.xwd", &preview));
  EXPECT_NE(dragged.pixels, preview.pixels) << "the preview shows in the editor's place";
  // The column's reference cell is drawn selected: dark pixels right of the grid's header column.
  int32_t dark = 0;
  const size_t at = lines.find("editor at ");
  uint32_t ex = 0, ey = 0;
  ASSERT_EQ(std::sscanf(lines.c_str() + at, "editor at %u %u", &ex, &ey), 2);
  // Below the ruler that tops the grid.
  for (uint32_t y = ey + kMenuToolbarHeight + 138; y < ey + kMenuToolbarHeight + 148; ++y)
    for (uint32_t x = ex + 303; x < ex + 463; ++x) {
      const uint32_t p = dragged.At(x, y);
      dark += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 64;
    }
  EXPECT_GT(dark, 1000) << "the dropped field is a selected column";
  const std::filesystem::path shots = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "screenshots";
  std::filesystem::create_directories(shots);
  EXPECT_TRUE(WritePng(dragged, 0, 0, dragged.width, dragged.height, shots / "quick-report-editor.png"));
  EXPECT_TRUE(WritePng(preview, 0, 0, preview.width, preview.height, shots / "quick-report-preview.png"));
  EXPECT_EQ(ReadText(out / "status"), "0\n") << lines << ReadText(out / "stderr");
  EXPECT_EQ(demo.server.Stop(SIGTERM).exitCode, 0);
}

// The editor worked by real X input as above: the Name field dragged onto the grid, which selects its
// column; Sort up on it gives the report a break level (its subtotal line shows in the grid); Preview
// shows the page and Escape stops it; Print writes the report (no printer: a PDF in the documents
// folder, read back, its names in the sorted order); OK closes the editor.
const std::string kQuickReportBreakScript = kQuickReportOpening + R"script(xdotool mousemove --window "$id" $((ex + 51)) $((ey + 516)) click 1
settled sorted "$out/dragged.xwd"
xdotool mousemove --window "$id" $((ex + 265)) $((ey + mt + 46)) click 1
settled preview "$out/sorted.xwd"
xdotool key Escape
settled stopped "$out/preview.xwd"
)script" + kQuickReportPrintAndClose;

TEST(ClientProgram, OnADesktopTheQuickReportEditorSortsADraggedFieldPreviewsAndPrintsItWithRealInput) {
  if (!DesktopTools()) GTEST_SKIP() << "xvfb-run, xdotool or xwd is missing (scripts/install-deps)";
  for (const char* tool : {"python3", "pdftotext"}) ASSERT_TRUE(OnPath(tool)) << tool << " is missing";
  ServedDemo demo;
  ASSERT_TRUE(demo.Serving());
  TestConnection test(demo.address);
  EXPECT_EQ(test.Semaphore("test done", 1), 0) << "the start-up method ends at once";
  TempFolder out;
  const int status = RunQuickReportScript(demo, out, kQuickReportBreakScript);
  const std::string lines = ReadText(out / "lines");
  const std::filesystem::path shots = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "screenshots";
  std::filesystem::create_directories(shots);
  for (const char* name : {"dragged", "sorted", "preview", "stopped", "printed"}) {
    XwdImage image;
    if (ReadXwd(out / (std::string(name) + ".xwd"), &image))
      WritePng(image, 0, 0, image.width, image.height, shots / ("quick-report-break-" + std::string(name) + ".png"));
  }
  ASSERT_EQ(status, 0) << lines << ReadText(out / "stderr") << ReadText(out / "xvfb-stderr");
  XwdImage dragged, sorted, preview;
  ASSERT_TRUE(ReadXwd(out / "dragged.xwd", &dragged));
  ASSERT_TRUE(ReadXwd(out / "sorted.xwd", &sorted));
  ASSERT_TRUE(ReadXwd(out / "preview.xwd", &preview));
  EXPECT_NE(dragged.pixels, sorted.pixels) << "the sort adds the break's line to the grid";
  EXPECT_NE(sorted.pixels, preview.pixels) << "the preview shows in the editor's place";
  // The printed report: the column's title and the customers' names.
  const std::vector<std::string> names = PrintedLines(out);
  ASSERT_GE(names.size(), 3u) << "the title and at least two names";
  EXPECT_EQ(names[0], "Name") << "the column's title heads the page";
  // Sorted up on the name, the customers print in the order of their names, not of their records.
  std::vector<std::string> printed;
  for (const std::string& name : names)
    if (name == "Atelier Nord" || name == "Hopper Instruments" || name == "Mercier & Fils") printed.push_back(name);
  EXPECT_EQ(printed, (std::vector<std::string>{"Atelier Nord", "Hopper Instruments", "Mercier & Fils"}));
  EXPECT_EQ(ReadText(out / "status"), "0\n") << lines << ReadText(out / "stderr");
  EXPECT_EQ(demo.server.Stop(SIGTERM).exitCode, 0);
}

// The editor worked by real X input as above: the Name field dragged onto the grid; a click on the
// column's title selects it and a second click opens the surface's in-place entry over it, "Client"
// typed there is written into the title at the surface's idle passes; Print writes the report (a PDF
// in the documents folder), whose column is headed by the typed title; OK closes the editor.
const std::string kQuickReportTitleScript = kQuickReportOpening + R"script(xdotool mousemove --window "$id" $((ex + 380)) $((ey + mt + 165)) click 1
sleep 0.8
xdotool mousemove --window "$id" $((ex + 382)) $((ey + mt + 165)) click 1
sleep 0.8
xdotool type --delay 120 "Client"
settled typed "$out/dragged.xwd"
)script" + kQuickReportPrintAndClose;

TEST(ClientProgram, OnADesktopATitleTypedOverInPlaceHeadsThePrintedQuickReportWithRealInput) {
  if (!DesktopTools()) GTEST_SKIP() << "xvfb-run, xdotool or xwd is missing (scripts/install-deps)";
  for (const char* tool : {"python3", "pdftotext"}) ASSERT_TRUE(OnPath(tool)) << tool << " is missing";
  ServedDemo demo;
  ASSERT_TRUE(demo.Serving());
  TestConnection test(demo.address);
  EXPECT_EQ(test.Semaphore("test done", 1), 0) << "the start-up method ends at once";
  TempFolder out;
  const int status = RunQuickReportScript(demo, out, kQuickReportTitleScript);
  const std::string lines = ReadText(out / "lines");
  const std::filesystem::path shots = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "screenshots";
  std::filesystem::create_directories(shots);
  XwdImage typed;
  if (ReadXwd(out / "typed.xwd", &typed))
    WritePng(typed, 0, 0, typed.width, typed.height, shots / "quick-report-title-typed.png");
  ASSERT_EQ(status, 0) << lines << ReadText(out / "stderr") << ReadText(out / "xvfb-stderr");
  const std::vector<std::string> printed = PrintedLines(out);
  ASSERT_FALSE(printed.empty()) << "Print wrote no document";
  EXPECT_EQ(printed[0], "Client") << "the typed title heads the column";
  EXPECT_EQ(ReadText(out / "status"), "0\n") << lines << ReadText(out / "stderr");
  EXPECT_EQ(demo.server.Stop(SIGTERM).exitCode, 0);
}

// The quick-report editor's context menu by real X input: the editor opened and the Name field dragged
// into it as above; a click on the new column's title selects it alone; a right click on the column's
// reference cell selects the column and opens the cell's menu, whose third item, Delete (after Insert
// column and Formula), chosen by keys, takes the column away. Cancel closes the editor.
// screenshots/quick-report-column-deleted.png shows the grid without the column.
const std::string kQuickReportMenuScript = kQuickReportOpening + R"script(xdotool mousemove --window "$id" $((ex + 380)) $((ey + mt + 165)) click 1
settled titled "$out/dragged.xwd"
xdotool mousemove --window "$id" $((ex + 380)) $((ey + mt + 145)) click 3
sleep 0.8
xdotool key --delay 150 Down Down Down Return
settled deleted "$out/titled.xwd"
xdotool mousemove --window "$id" $((ex + 671)) $((ey + 516)) click 1
settled closed "$out/deleted.xwd"
)script" + kScriptEnd;

TEST(ClientProgram, OnADesktopTheQuickReportEditorsContextMenuDeletesTheColumnWithRealInput) {
  if (!DesktopTools()) GTEST_SKIP() << "xvfb-run, xdotool or xwd is missing (scripts/install-deps)";
  ASSERT_TRUE(OnPath("python3"));
  ServedDemo demo;
  ASSERT_TRUE(demo.Serving());
  TestConnection test(demo.address);
  EXPECT_EQ(test.Semaphore("test done", 1), 0) << "the start-up method ends at once";
  TempFolder out;
  int status = 0;
  for (int attempt = 0; attempt < 5; ++attempt) {
    status = RunClientScript(demo.folder, out, "0,0,1100,850", kQuickReportMenuScript, demo.address);
    if (status == 0 || ReadText(out / "xvfb-stderr").find("Xvfb failed to start") == std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::seconds(5));
  }
  const std::string lines = ReadText(out / "lines");
  ASSERT_EQ(status, 0) << lines << ReadText(out / "stderr") << ReadText(out / "xvfb-stderr");
  const size_t at = lines.find("editor at ");
  ASSERT_NE(at, std::string::npos) << lines;
  uint32_t ex = 0, ey = 0;
  ASSERT_EQ(std::sscanf(lines.c_str() + at, "editor at %u %u", &ex, &ey), 2);
  XwdImage dragged, titled, deleted;
  ASSERT_TRUE(ReadXwd(out / "dragged.xwd", &dragged));
  ASSERT_TRUE(ReadXwd(out / "titled.xwd", &titled));
  ASSERT_TRUE(ReadXwd(out / "deleted.xwd", &deleted));
  auto dark = [&](const XwdImage& image, uint32_t top, uint32_t bottom) {
    int32_t n = 0;
    for (uint32_t y = ey + kMenuToolbarHeight + top; y < ey + kMenuToolbarHeight + bottom; ++y)
      for (uint32_t x = ex + 303; x < ex + 463; ++x) {
        const uint32_t p = image.At(x, y);
        n += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 64;
      }
    return n;
  };
  EXPECT_GT(dark(dragged, 138, 148), 1000) << "the dropped field is a selected column";
  EXPECT_LT(dark(titled, 138, 148), 1000) << "the title alone is selected";
  EXPECT_LT(dark(deleted, 138, 148), 100) << "Delete in the context menu takes the column away";
  const std::filesystem::path shots = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "screenshots";
  std::filesystem::create_directories(shots);
  EXPECT_TRUE(WritePng(deleted, 0, 0, deleted.width, deleted.height, shots / "quick-report-column-deleted.png"));
  EXPECT_EQ(ReadText(out / "status"), "0\n") << lines << ReadText(out / "stderr");
  EXPECT_EQ(demo.server.Stop(SIGTERM).exitCode, 0);
}

// The pixels of the first column's title cell (right of the grid's line labels, below its reference
// row) that differ between two dumps of the quick-report editor whose title bar ends at (ex, ey).
int32_t ChangedTitlePixels(const XwdImage& a, const XwdImage& b, uint32_t ex, uint32_t ey) {
  int32_t n = 0;
  for (uint32_t y = ey + kMenuToolbarHeight + 155; y < ey + kMenuToolbarHeight + 176; ++y)
    for (uint32_t x = ex + 245; x < ex + 426; ++x) n += a.At(x, y) != b.At(x, y);
  return n;
}

// The quick-report editor's shortcuts by real X keys: the editor opened and the Name field dragged
// into it as above; a click on the new column's title selects it alone; Ctrl+B draws the title bold,
// Ctrl+B again plain as before. Cancel closes the editor.
// screenshots/quick-report-bold-title.png shows the bold title.
const std::string kQuickReportShortcutScript = kQuickReportOpening + R"script(xdotool mousemove --window "$id" $((ex + 380)) $((ey + mt + 165)) click 1
settled titled "$out/dragged.xwd"
xdotool key --delay 120 ctrl+b
settled bold "$out/titled.xwd"
xdotool key --delay 120 ctrl+b
settled plain "$out/bold.xwd"
xdotool mousemove --window "$id" $((ex + 671)) $((ey + 516)) click 1
settled closed "$out/plain.xwd"
)script" + kScriptEnd;

TEST(ClientProgram, OnADesktopCtrlBInTheQuickReportEditorMakesTheSelectedTitleBoldWithRealKeys) {
  if (!DesktopTools()) GTEST_SKIP() << "xvfb-run, xdotool or xwd is missing (scripts/install-deps)";
  ASSERT_TRUE(OnPath("python3"));
  ServedDemo demo;
  ASSERT_TRUE(demo.Serving());
  TestConnection test(demo.address);
  EXPECT_EQ(test.Semaphore("test done", 1), 0) << "the start-up method ends at once";
  TempFolder out;
  int status = 0;
  for (int attempt = 0; attempt < 5; ++attempt) {
    status = RunClientScript(demo.folder, out, "0,0,1100,850", kQuickReportShortcutScript, demo.address);
    if (status == 0 || ReadText(out / "xvfb-stderr").find("Xvfb failed to start") == std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::seconds(5));
  }
  const std::string lines = ReadText(out / "lines");
  ASSERT_EQ(status, 0) << lines << ReadText(out / "stderr") << ReadText(out / "xvfb-stderr");
  const size_t at = lines.find("editor at ");
  ASSERT_NE(at, std::string::npos) << lines;
  uint32_t ex = 0, ey = 0;
  ASSERT_EQ(std::sscanf(lines.c_str() + at, "editor at %u %u", &ex, &ey), 2);
  XwdImage titled, bold, plain;
  ASSERT_TRUE(ReadXwd(out / "titled.xwd", &titled));
  ASSERT_TRUE(ReadXwd(out / "bold.xwd", &bold));
  ASSERT_TRUE(ReadXwd(out / "plain.xwd", &plain));
  // The pixels of the title's cell that differ between two dumps.
  auto changed = [&](const XwdImage& a, const XwdImage& b) { return ChangedTitlePixels(a, b, ex, ey); };
  EXPECT_GT(changed(titled, bold), 10) << "Ctrl+B redraws the title bold";
  EXPECT_EQ(changed(titled, plain), 0) << "Ctrl+B again draws it as before";
  const std::filesystem::path shots = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "screenshots";
  std::filesystem::create_directories(shots);
  EXPECT_TRUE(WritePng(bold, 0, 0, bold.width, bold.height, shots / "quick-report-bold-title.png"));
  EXPECT_EQ(ReadText(out / "status"), "0\n") << lines << ReadText(out / "stderr");
  EXPECT_EQ(demo.server.Stop(SIGTERM).exitCode, 0);
}

// The cells' context menu by real X input: the editor opened and the Name field dragged into it as
// above; a click on the new column's title selects it alone; a right click on it opens its menu, in
// which the style submenu (the fifth item from the end, above the alignments, the colours, Borders and
// the display formats) is opened by keys and Bold chosen: the title is drawn bold. Cancel closes the
// editor.
const std::string kQuickReportStyleMenuScript = kQuickReportOpening + R"script(xdotool mousemove --window "$id" $((ex + 380)) $((ey + mt + 165)) click 1
settled titled "$out/dragged.xwd"
xdotool mousemove --window "$id" $((ex + 380)) $((ey + mt + 165)) click 3
sleep 0.8
xdotool key --delay 150 Up Up Up Up Up Right Down Return
settled bold "$out/titled.xwd"
xdotool mousemove --window "$id" $((ex + 671)) $((ey + 516)) click 1
settled closed "$out/bold.xwd"
)script" + kScriptEnd;

TEST(ClientProgram, OnADesktopTheTitlesStyleSubmenuMakesItBoldWithRealInput) {
  if (!DesktopTools()) GTEST_SKIP() << "xvfb-run, xdotool or xwd is missing (scripts/install-deps)";
  ASSERT_TRUE(OnPath("python3"));
  ServedDemo demo;
  ASSERT_TRUE(demo.Serving());
  TestConnection test(demo.address);
  EXPECT_EQ(test.Semaphore("test done", 1), 0) << "the start-up method ends at once";
  TempFolder out;
  int status = 0;
  for (int attempt = 0; attempt < 5; ++attempt) {
    status = RunClientScript(demo.folder, out, "0,0,1100,850", kQuickReportStyleMenuScript, demo.address);
    if (status == 0 || ReadText(out / "xvfb-stderr").find("Xvfb failed to start") == std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::seconds(5));
  }
  const std::string lines = ReadText(out / "lines");
  ASSERT_EQ(status, 0) << lines << ReadText(out / "stderr") << ReadText(out / "xvfb-stderr");
  const size_t at = lines.find("editor at ");
  ASSERT_NE(at, std::string::npos) << lines;
  uint32_t ex = 0, ey = 0;
  ASSERT_EQ(std::sscanf(lines.c_str() + at, "editor at %u %u", &ex, &ey), 2);
  XwdImage titled, bold;
  ASSERT_TRUE(ReadXwd(out / "titled.xwd", &titled));
  ASSERT_TRUE(ReadXwd(out / "bold.xwd", &bold));
  EXPECT_GT(ChangedTitlePixels(titled, bold, ex, ey), 10) << "Bold in the style submenu redraws the title bold";
  const std::filesystem::path shots = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "screenshots";
  std::filesystem::create_directories(shots);
  EXPECT_TRUE(WritePng(bold, 0, 0, bold.width, bold.height, shots / "quick-report-style-submenu.png"));
  EXPECT_EQ(ReadText(out / "status"), "0\n") << lines << ReadText(out / "stderr");
  EXPECT_EQ(demo.server.Stop(SIGTERM).exitCode, 0);
}

// The quick-report editor's menu toolbar by real X input: the editor opened and the Name field dragged
// into it as above; a click on the Report menu's button (the first of the row across the top of the
// area) opens its menu; the mouse then slides right along the row, its button up, and over Show (the
// last button) Show's menu is open in place of Report's; its fourth item, Columns bar, chosen by keys
// hides the Columns bar, and the grid moves up into its room. Cancel closes the editor.
// screenshots/quick-report-menu-slid.png shows Show's menu opened by the slide.
const std::string kQuickReportMenuToolbarScript = kQuickReportOpening + R"script(xdotool mousemove --window "$id" $((ex + 38)) $((ey + 44)) click 1
sleep 0.8
xwd -id "$id" -silent > "$out/report.xwd"
for step in 1 2 3 4 5; do
  xdotool mousemove --window "$id" $((ex + 38 + step * 45)) $((ey + 44))
  sleep 0.15
done
sleep 0.8
xwd -id "$id" -silent > "$out/show.xwd"
xdotool key --delay 150 Down Down Down Down Return
settled hidden "$out/show.xwd"
xdotool mousemove --window "$id" $((ex + 671)) $((ey + 516)) click 1
settled closed "$out/hidden.xwd"
)script" + kScriptEnd;

TEST(ClientProgram, OnADesktopTheQuickReportMenuToolbarOpensTheNextMenuAsTheMouseSlidesWithRealInput) {
  if (!DesktopTools()) GTEST_SKIP() << "xvfb-run, xdotool or xwd is missing (scripts/install-deps)";
  ASSERT_TRUE(OnPath("python3"));
  ServedDemo demo;
  ASSERT_TRUE(demo.Serving());
  TestConnection test(demo.address);
  EXPECT_EQ(test.Semaphore("test done", 1), 0) << "the start-up method ends at once";
  TempFolder out;
  const int status = RunQuickReportScript(demo, out, kQuickReportMenuToolbarScript);
  const std::string lines = ReadText(out / "lines");
  const std::filesystem::path shots = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "screenshots";
  std::filesystem::create_directories(shots);
  for (const char* name : {"report", "show", "hidden"}) {
    XwdImage image;
    if (ReadXwd(out / (std::string(name) + ".xwd"), &image))
      WritePng(image, 0, 0, image.width, image.height, shots / ("quick-report-menu-" + std::string(name) + ".png"));
  }
  ASSERT_EQ(status, 0) << lines << ReadText(out / "stderr") << ReadText(out / "xvfb-stderr");
  const size_t at = lines.find("editor at ");
  ASSERT_NE(at, std::string::npos) << lines;
  uint32_t ex = 0, ey = 0;
  ASSERT_EQ(std::sscanf(lines.c_str() + at, "editor at %u %u", &ex, &ey), 2);
  XwdImage dragged, report, show, hidden;
  ASSERT_TRUE(ReadXwd(out / "dragged.xwd", &dragged));
  ASSERT_TRUE(ReadXwd(out / "report.xwd", &report));
  ASSERT_TRUE(ReadXwd(out / "show.xwd", &show));
  ASSERT_TRUE(ReadXwd(out / "hidden.xwd", &hidden));
  // The pixels that differ from the editor before any menu, below a button of the menu toolbar.
  auto opened = [&](const XwdImage& image, uint32_t left) {
    int32_t n = 0;
    for (uint32_t y = ey + 58; y < ey + 80; ++y)
      for (uint32_t x = ex + left; x < ex + left + 90; ++x) n += image.At(x, y) != dragged.At(x, y);
    return n;
  };
  EXPECT_GT(opened(report, 30), 200) << "the click opens the Report menu under its button";
  EXPECT_LT(opened(show, 30), 20) << "sliding away closes the Report menu";
  EXPECT_GT(opened(show, 258), 200) << "over the Show button its menu opens without a click";
  // The Columns bar (the fourth of the bars under the menu toolbar) hidden: what was below it moves
  // up into its row; the menu is gone and the bars above are as before.
  int32_t moved = 0;
  for (uint32_t y = ey + 120; y < ey + 136; ++y)
    for (uint32_t x = ex + 10; x < ex + 200; ++x) moved += hidden.At(x, y) != dragged.At(x, y);
  EXPECT_GT(moved, 300) << "Show > Columns bar hides the Columns bar";
  EXPECT_LT(opened(hidden, 258), 20) << "the choice closes Show's menu";
  EXPECT_EQ(ReadText(out / "status"), "0\n") << lines << ReadText(out / "stderr");
  EXPECT_EQ(demo.server.Stop(SIGTERM).exitCode, 0);
}

// File > Print over the demo's input form, worked by real X input: Print chosen by keys in the File
// menu, the form chooser found by its title bar with the table's output form chosen, the input
// form clicked in its list, then the Customers List (the second form by name, the output form)
// again, whose preview shows, and Print clicked; the page set-up and print dialogs taken as they come
// by Return: the selection prints through that form into a PDF in the documents folder.
// screenshots/print-form-chooser.png shows the chooser with the form's preview.
const std::string kPrintFormChooserScript = std::string(kCaptionFunctions) + kTitleBarFunction + kInputFormOpening + R"script(colour=$(pixel "$out/before.xwd" $((x + 40)) $((y - 18)))
xdotool mousemove --window "$id" 20 9 click 1
sleep 0.5
xdotool key --delay 120 Down Down Down Return
settled chooser "$out/before.xwd"
set -- $(titlebar "$out/chooser.xwd" $colour 300)
cx=$1 cy=$2
echo "chooser at $cx $cy" >> "$out/lines"
xdotool mousemove --window "$id" $((cx + 100)) $((cy + 42)) click 1
settled first "$out/chooser.xwd"
xdotool mousemove --window "$id" $((cx + 100)) $((cy + 60)) click 1
settled picked "$out/first.xwd"
xdotool mousemove --window "$id" $((cx + 410)) $((cy + 276)) click 1
sleep 1
xwd -root -silent > "$out/setup.xwd"
xdotool key Return
sleep 1
xwd -root -silent > "$out/job.xwd"
xdotool key Return
for n in $(seq 100); do
  pdf=$(ls "$out/docs/"*.pdf 2>/dev/null | head -n 1)
  [ -n "$pdf" ] && break
  sleep 0.1
done
sleep 0.5
[ -n "$pdf" ] && pdftotext "$pdf" "$out/printed.txt"
)script" + kScriptEnd;

TEST(ClientProgram, OnADesktopFilePrintPrintsThroughTheFormChosenWithRealInput) {
  if (!DesktopTools()) GTEST_SKIP() << "xvfb-run, xdotool or xwd is missing (scripts/install-deps)";
  for (const char* tool : {"python3", "pdftotext"}) ASSERT_TRUE(OnPath(tool)) << tool << " is missing";
  ServedDemo demo;
  ASSERT_TRUE(demo.Serving());
  TestConnection test(demo.address);
  EXPECT_EQ(test.Semaphore("test done", 1), 0) << "the start-up method ends at once";
  TempFolder out;
  const int status = RunClientScript(demo.folder, out, "0,0,1100,850", kPrintFormChooserScript, demo.address);
  const std::string lines = ReadText(out / "lines");
  ASSERT_EQ(status, 0) << lines << ReadText(out / "stderr") << ReadText(out / "xvfb-stderr");
  int cx = -1, cy = -1;
  const size_t at = lines.find("chooser at ");
  ASSERT_NE(at, std::string::npos) << lines;
  ASSERT_EQ(std::sscanf(lines.c_str() + at, "chooser at %d %d", &cx, &cy), 2) << lines;
  XwdImage picked;
  ASSERT_TRUE(ReadXwd(out / "picked.xwd", &picked));
  const std::filesystem::path shots = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "screenshots";
  std::filesystem::create_directories(shots);
  EXPECT_TRUE(WritePng(picked, 0, 0, picked.width, picked.height, shots / "print-form-chooser.png"));
  EXPECT_GT(DarkPixels(picked, cx + 232, cy + 34, cx + 452, cy + 254), 50) << "the chosen form's preview shows";
  const std::string printed = ReadText(out / "printed.txt");
  EXPECT_NE(printed.find("Hopper Instruments"), std::string::npos)
      << "the first customer's name on the page: " << printed << "\n" << lines << ReadText(out / "stderr");
  EXPECT_EQ(ReadText(out / "status"), "0\n") << lines << ReadText(out / "stderr");
  EXPECT_EQ(demo.server.Stop(SIGTERM).exitCode, 0);
}

}  // namespace

namespace {

// The table chooser over the demo's input form, worked by real X input: Windows > Tables (the band's
// Windows title at 226, its Tables item at 70) opens it at the frame's right with a row per table
// (Customers, then Orders, 25 pixels apart); a click on Orders switches the window to the Orders
// input form on the first order. Text typed into its Item area, then a click on Customers, asks
// whether to save: Escape keeps the window as it was, with the text; asked again, Return saves the
// order and the window shows the Customers input form again.
const std::string kChooserScript = std::string(kInputFormOpening) + R"script(xdotool mousemove --window "$id" 226 10 click 1
settled pulled "$out/before.xwd"
xdotool mousemove --window "$id" 233 70 click 1
settled chooser "$out/pulled.xwd"
xdotool mousemove --window "$id" 945 89 click 1
settled orders "$out/chooser.xwd"
xdotool mousemove --window "$id" $((x + 195)) $((y + 141)) click 1
xdotool key --delay 80 End
xdotool type --delay 80 " Kit"
settled typed "$out/orders.xwd"
xdotool mousemove --window "$id" 945 64 click 1
settled asked "$out/typed.xwd"
xdotool key --delay 80 Escape
settled kept "$out/asked.xwd"
xdotool mousemove --window "$id" 945 64 click 1
settled asked-again "$out/kept.xwd"
xdotool key --delay 80 Return
settled customers "$out/asked-again.xwd"
)script" + kScriptEnd;

TEST(FormWindows, OnADesktopTheTableChooserSwitchesTheInputFormAndAsksBeforeLeavingWhatWasTyped) {
  if (!DesktopTools()) GTEST_SKIP() << "xvfb-run, xdotool or xwd is missing (scripts/install-deps)";
  ServedDemo demo;
  ASSERT_TRUE(demo.Serving());
  TestConnection test(demo.address);
  EXPECT_EQ(test.Semaphore("test done", 1), 0) << "the start-up method ends at once";
  TempFolder out;
  const FormRun run = RunFormScript(demo, out, kChooserScript);
  ASSERT_EQ(run.status, 0) << run.lines << run.stderrText;
  ASSERT_TRUE(run.Shown()) << run.lines;
  std::map<std::string, XwdImage> shot;
  for (const char* name : {"before", "chooser", "orders", "typed", "asked", "kept", "customers"})
    ASSERT_TRUE(ReadXwd(out / (std::string(name) + ".xwd"), &shot[name])) << name;
  const uint32_t x = uint32_t(run.x), y = uint32_t(run.y);
  // The Customers form's order rows lie below the Orders form's last area; its ID area is at the top.
  const auto rows = [&](const char* name) { return DarkPixels(shot[name], x + 20, y + 191, x + 150, y + 200); };
  EXPECT_GT(rows("before"), 100) << "the customer's orders show";
  EXPECT_LT(rows("orders"), 20) << "the Orders form, shorter, shows instead";
  EXPECT_GT(ChangedPixels(shot["chooser"], shot["orders"], x + 100, y + 40, x + 300, y + 150), 100)
      << "the areas show the first order";
  EXPECT_GT(ChangedPixels(shot["orders"], shot["typed"], x + 100, y + 130, x + 300, y + 150), 20) << "typed";
  EXPECT_GT(ChangedPixels(shot["typed"], shot["asked"], 0, 0, 1000, 700), 500) << "the question shows";
  EXPECT_EQ(ChangedPixels(shot["typed"], shot["kept"], x, y, x + 380, y + 210), 0)
      << "declined, the window stays on the order as typed";
  EXPECT_GT(rows("customers"), 100) << "saved, the Customers form shows again";
  EXPECT_EQ(ChangedPixels(shot["before"], shot["customers"], x + 100, y + 30, x + 300, y + 130), 0)
      << "on the first customer, as before";
  EXPECT_EQ(ReadText(out / "status"), "0\n") << run.lines << run.stderrText;
  const std::vector<uint8_t> stored = test.RecordBytes(2, 0);
  const std::string saved = "Oscilloscope Kit";
  EXPECT_NE(std::search(stored.begin(), stored.end(), saved.begin(), saved.end()), stored.end())
      << "the order is saved as typed: " << std::string(stored.begin(), stored.end());
  EXPECT_EQ(demo.server.Stop(SIGTERM).exitCode, 0);
}

}  // namespace
