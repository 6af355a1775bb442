// Q9Server under a service manager: the test plays the manager's notify socket and reads what the
// server says: ready only once it serves, stopping when SIGTERM begins the stop sequence.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/DemoOnItsOwnPort.h"
#include "tests/ProgramRun.h"
#include "tests/TempFolder.h"

namespace {

// A datagram socket bound at `path`, as the service manager's notify socket.
class NotifySocket {
 public:
  explicit NotifySocket(const std::string& path) {
    fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    bound = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~NotifySocket() {
    if (fd >= 0) close(fd);
  }
  // The notices received until one holds `awaited` (within a bound) and then none comes for a
  // moment; without `awaited`, until none comes for a moment.
  std::vector<std::string> Notices(const std::string& awaited = {}) {
    std::vector<std::string> notices;
    bool seen = awaited.empty();
    for (;;) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, seen ? 200 : 20000) <= 0) return notices;
      char buffer[4096];
      const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) return notices;
      notices.emplace_back(buffer, size_t(n));
      if (notices.back().find(awaited) != std::string::npos) seen = true;
    }
  }
  int fd = -1;
  bool bound = false;
};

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
  const std::string units = folder.Path() + "/units";
  ASSERT_EQ(mkdir(units.c_str(), 0700), 0);
  {
    std::ofstream unit(units + "/Q9S-test.service");
    unit << "ExecStart=" << Q9_SERVER_PROGRAM << " -s " << structure << "\n";
  }
  // Only a fake control program is named: nothing may reach the user's own manager.
  setenv("Q9_SERVICE_UNIT_FOLDER", units.c_str(), 1);
  setenv("Q9_SYSTEMCTL", (folder.Path() + "/no-systemctl").c_str(), 1);
  setenv("NOTIFY_SOCKET", path.c_str(), 1);
  std::vector<std::string> beforeServing, afterStop;
  ServerOutcome outcome;
  bool served = false;
  {
    ServerRun server(folder.Path(), {"-s", structure});
    unsetenv("NOTIFY_SOCKET");
    unsetenv("Q9_SERVICE_UNIT_FOLDER");
    unsetenv("Q9_SYSTEMCTL");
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
