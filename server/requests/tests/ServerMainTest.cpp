// The server's main loop with its system processes: their entries and kinds, the listener's order
// (the window ready, the database open, the start-up method, then the publication), and the end.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "app/network/NetworkOptions.h"
#include "tests/LoopbackPort.h"

#include "server/requests/ClientConnections.h"
#include "server/requests/ServerListener.h"
#include "server/requests/ServerMain.h"
#include "server/requests/ServerProcessRecord.h"
#include "server/requests/ServerShellServices.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "platform/porting/TbTime.h"
#include "toolbox/system/LanguageProcesses.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/ServerListenerState.h"

namespace {

std::string gTrace;
bool gOpens = true;

int32_t KindOf(int16_t process) {
  const int16_t record = FindRecordOfProcess(process);
  taskuser* t = record ? FullRecordAt(record) : nullptr;
  return t ? t->fKindCode : 0;
}

// Its first slice runs while it is being made: its kind is there from its second one.
void Window() {
  YieldToScheduler();
  gTrace += "window:" + std::to_string(CurrentProcessNumber()) + "/" + std::to_string(KindOf(CurrentProcessNumber())) + " ";
  gServerRun.windowReady = 1;
  gTrace += "ready ";
  while (gTrace.find("quit") == std::string::npos) YieldToScheduler();
  gServerRun.quitFlag = 1;
  for (;;) YieldToScheduler();
}

bool Open() {
  gTrace += "open:" + std::to_string(CurrentProcessNumber()) + "/" + std::to_string(KindOf(CurrentProcessNumber())) + " ";
  return gOpens;
}

void StartupMethod() { gTrace += "startup "; }

void Publish(uint16_t, int32_t reason) {
  gTrace += reason == 0 ? "publish " : "refused:" + std::to_string(reason) + " ";
  if (reason == 0) Installed<ServerShellServices>().requestServerQuit(0);
}

void Quit(int16_t preset) { gTrace += "quit" + std::to_string(preset) + " "; }

class ServerMainTest : public ::testing::Test {
 protected:
  void SetUp() override { gTrace.clear(); }
  void TearDown() override {
    WithdrawServerConnections();
    gServerListener = ServerListenerState{};
    InstallHook<ServerShellServices>(ServerShellServices{});
    DisposeSchedulerTables();
  }
};

TEST_F(ServerMainTest, TheListenerOpensOnceTheWindowIsReadyAndPublishesOnlyAfterTheStartUpMethod) {
  gOpens = true;
  SetNetworkOption(kNetOptionPort, FreeLoopbackPort());
  InstallHook<ServerShellServices>(ServerShellServices{
      .serverWindowProcess = Window,
      .chooseAndOpenDatabase = Open,
      .runServerStartupMethod = StartupMethod,
      .publishServer = Publish,
      .requestServerQuit = Quit,
  });
  EXPECT_EQ(RunServer(), 0);
  EXPECT_EQ(gTrace, "window:1/-8 ready open:2/-10 startup publish quit0 ");
  EXPECT_EQ(gServerRun.published, 1);
}

// Another program holds the port: the server is not published, the shell is told why, and the
// server ends with its own status.
TEST_F(ServerMainTest, APortThatCannotBeTakenIsReportedWithItsReasonAndEndsTheServerWithStatus3) {
  gOpens = true;
  const int holder = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_ANY);
  ASSERT_EQ(bind(holder, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
  ASSERT_EQ(listen(holder, 1), 0);
  socklen_t size = sizeof at;
  getsockname(holder, reinterpret_cast<sockaddr*>(&at), &size);
  SetNetworkOption(kNetOptionPort, ntohs(at.sin_port));
  InstallHook<ServerShellServices>(ServerShellServices{
      .serverWindowProcess = Window,
      .chooseAndOpenDatabase = Open,
      .runServerStartupMethod = StartupMethod,
      .publishServer = Publish,
      .requestServerQuit = Quit,
  });
  EXPECT_EQ(RunServer(), kNoPortExitCode);
  close(holder);
  EXPECT_EQ(gTrace, "window:1/-8 ready open:2/-10 startup refused:" + std::to_string(EADDRINUSE) + " quit0 ");
  EXPECT_EQ(gServerRun.published, 0);
}

TEST_F(ServerMainTest, WithoutADatabaseNothingIsPublishedAndTheServerEndsWithStatus1) {
  gOpens = false;
  InstallHook<ServerShellServices>(ServerShellServices{
      .serverWindowProcess = Window,
      .chooseAndOpenDatabase = Open,
      .runServerStartupMethod = StartupMethod,
      .publishServer = Publish,
      .requestServerQuit = Quit,
  });
  EXPECT_EQ(RunServer(), kNoDatabaseExitCode);
  EXPECT_EQ(gTrace, "window:1/-8 ready open:2/-10 quit0 ");
  EXPECT_EQ(gServerRun.published, 0);
}

TEST_F(ServerMainTest, WithoutTheShellTheDefaultWindowQuitsWhenTheListenerAsks) {
  EXPECT_EQ(RunServer(), kNoDatabaseExitCode) << "the default opening opens nothing";
  EXPECT_EQ(gServerRun.quitFlag, 1);
  EXPECT_EQ(gServerRun.startupFinished, 0) << "no start-up method without a database";
}

int gClientSocket = -1;

// Connects a client once the server is published and pauses its process, as the end of the server
// window does with clients still busy; then the main loop ends.
void CacheWriterStandIn() {
  for (;;) YieldToScheduler();
}

void WindowWithAPausedClient() {
  static const unsigned char kName[] = "\x05" "Cache";
  NewLanguageProcess(CacheWriterStandIn, 1, 64 * 1024, kName);  // the cache writer's place
  gServerRun.windowReady = 1;
  const uint32_t start = TbTickCount();
  while (!gServerRun.published && TbTickCount() - start < 600) YieldToScheduler();
  gClientSocket = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  at.sin_port = htons(uint16_t(GetNetworkOption(kNetOptionPort)));
  if (connect(gClientSocket, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0) {
    while (ServerClientProcesses().empty() && TbTickCount() - start < 600) YieldToScheduler();
    for (int16_t n : ServerClientProcesses()) PauseProcess(n);
  }
  gServerRun.quitFlag = 1;
  for (;;) YieldToScheduler();
}

void PublishAndStay(uint16_t, int32_t reason) {
  if (reason == 0) gServerRun.published = 1;
}

// A client process still there at the end is ended by force: its connection closed and its record
// gone, so that a server restarting in place keeps nothing of it.
TEST_F(ServerMainTest, AClientProcessLeftAtTheEndLosesItsConnectionAndItsRecord) {
  gOpens = true;
  SetNetworkOption(kNetOptionPort, FreeLoopbackPort());
  InstallHook<ServerShellServices>(ServerShellServices{
      .serverWindowProcess = WindowWithAPausedClient,
      .chooseAndOpenDatabase = Open,
      .runServerStartupMethod = StartupMethod,
      .publishServer = PublishAndStay,
      .requestServerQuit = Quit,
  });
  EXPECT_EQ(RunServer(), 0);
  ASSERT_GE(gClientSocket, 0);
  EXPECT_TRUE(ServerClientProcesses().empty()) << "the client's record is forgotten";
  const timeval bound{5, 0};  // a connection left open fails the test rather than hanging it
  setsockopt(gClientSocket, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
  char bytes[64];
  ssize_t got = 0;
  // The greeting may come first; then the end of the connection.
  do {
    got = recv(gClientSocket, bytes, sizeof bytes, 0);
  } while (got > 0);
  EXPECT_EQ(got, 0) << "the server closed the connection";
  close(gClientSocket);
  gClientSocket = -1;
}

}  // namespace
