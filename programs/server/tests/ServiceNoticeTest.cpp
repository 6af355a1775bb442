// Q9Server under a service manager: the test plays the manager's notify socket and reads what the
// server says: ready only once it serves, stopping when SIGTERM begins the stop sequence.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/DemoOnItsOwnPort.h"
#include "tests/FakeServiceManager.h"
#include "tests/ProgramRun.h"
#include "tests/TempFolder.h"

namespace {

TEST(ServiceNotices, TheServerSaysReadyOnceItServesAndStoppingWhenTheStopBegins) {
  TempFolder folder;
  const std::string path = folder.Path() + "/notify";
  NotifySocket manager(path);
  ASSERT_TRUE(manager.bound);
  setenv("NOTIFY_SOCKET", path.c_str(), 1);
  std::vector<std::string> beforeServing, afterStop;
  unsetenv("NOTIFY_SOCKET");
  const uint16_t port = MakeDemoOnItsOwnPort(folder.Path());
  ASSERT_NE(port, 0);
  setenv("NOTIFY_SOCKET", path.c_str(), 1);
  {
    ServerRun server(folder.Path(), {});
    unsetenv("NOTIFY_SOCKET");
    ASSERT_TRUE(server.Started());
    const bool served = server.WaitForOutput("serving on port");
    beforeServing = manager.Notices(served ? "READY=1" : "");
    const ServerOutcome outcome = server.Stop(SIGTERM);
    afterStop = manager.Notices("STOPPING=1");
    ASSERT_TRUE(served) << outcome.out << outcome.err;
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  }
  ASSERT_EQ(beforeServing.size(), 1u);
  EXPECT_NE(beforeServing[0].find("READY=1"), std::string::npos) << beforeServing[0];
  EXPECT_NE(beforeServing[0].find("STATUS=serving on port " + std::to_string(port)), std::string::npos) << beforeServing[0];
  ASSERT_EQ(afterStop.size(), 1u);
  EXPECT_NE(afterStop[0].find("STOPPING=1"), std::string::npos) << afterStop[0];
}

// Started with "-s" by the manager for a database the File menu installed: the server reports
// starting, then serving once its port listens; the manager's stop (SIGTERM) goes through the
// service's mailbox to the server's quit, which reports stopping and, at its end, stopped.
TEST(ServiceNotices, StartedAsTheInstalledServiceTheServerReportsEachStateOfItsRun) {
  TempFolder folder;
  const std::string path = folder.Path() + "/notify";
  NotifySocket manager(path);
  ASSERT_TRUE(manager.bound);
  unsetenv("NOTIFY_SOCKET");
  ASSERT_NE(MakeDemoOnItsOwnPort(folder.Path()), 0);
  const std::string structure = folder.Path() + "/q9/Demo/Demo.Q9B";
  // Only a fake control program is named: nothing may reach the user's own manager.
  FakeServiceManager fake(folder.Path());
  ASSERT_EQ(mkdir(fake.units.c_str(), 0700), 0);
  {
    std::ofstream unit(fake.units + "/Q9S-test.service");
    unit << "ExecStart=" << Q9_SERVER_PROGRAM << " -s " << structure << "\n";
  }
  setenv("NOTIFY_SOCKET", path.c_str(), 1);
  std::vector<std::string> beforeServing, afterStop;
  ServerOutcome outcome;
  bool served = false;
  {
    ServerRun server(folder.Path(), {"-s", structure});
    unsetenv("NOTIFY_SOCKET");
    ASSERT_TRUE(server.Started());
    served = server.WaitForOutput("serving on port");
    beforeServing = manager.Notices(served ? "READY=1" : "");
    outcome = server.Stop(SIGTERM);
    afterStop = manager.Notices("STATUS=stopped");
  }
  ASSERT_TRUE(served) << outcome.out << outcome.err;
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  EXPECT_NE(outcome.out.find("running as the service Q9S-"), std::string::npos) << outcome.out << outcome.err;
  ASSERT_EQ(beforeServing.size(), 2u);
  EXPECT_EQ(beforeServing[0], "STATUS=starting");
  EXPECT_NE(beforeServing[1].find("READY=1"), std::string::npos) << beforeServing[1];
  ASSERT_EQ(afterStop.size(), 2u);
  EXPECT_EQ(afterStop[0], "STOPPING=1\nSTATUS=stopping");
  EXPECT_EQ(afterStop[1], "STATUS=stopped");
}

}  // namespace
