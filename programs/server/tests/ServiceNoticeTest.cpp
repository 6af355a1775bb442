// Q9Server under a service manager: the test plays the manager's notify socket and reads what the
// server says: ready only once it serves, stopping when SIGTERM begins the stop sequence.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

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
  // The demo's port may be held for a moment by another test's server: the run is made again.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  for (bool served = false; !served;) {
    ServerRun server(folder.Path(), {});
    ASSERT_TRUE(server.Started());
    served = server.WaitForOutput("serving on port");
    beforeServing = manager.Notices(served ? "READY=1" : "");
    const ServerOutcome outcome = server.Stop(SIGTERM);
    afterStop = manager.Notices(served ? "STOPPING=1" : "");
    if (!served && outcome.err.find("Address already in use") != std::string::npos &&
        std::chrono::steady_clock::now() < end) {
      EXPECT_TRUE(beforeServing.empty()) << "no ready notice from a server that does not serve";
      continue;
    }
    ASSERT_TRUE(served) << outcome.out << outcome.err;
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  }
  unsetenv("NOTIFY_SOCKET");
  ASSERT_EQ(beforeServing.size(), 1u);
  EXPECT_NE(beforeServing[0].find("READY=1"), std::string::npos) << beforeServing[0];
  EXPECT_NE(beforeServing[0].find("STATUS=serving on port 19813"), std::string::npos) << beforeServing[0];
  ASSERT_EQ(afterStop.size(), 1u);
  EXPECT_NE(afterStop[0].find("STOPPING=1"), std::string::npos) << afterStop[0];
}

}  // namespace
