// FakeServiceManager: what tests put in place of the user's service manager, which they must never
// touch: a unit folder and a control program of the test's own, named by the two settings, and a
// notify socket that receives the notices the program sends.
#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

// The control program writes every call's arguments into "calls" beside it, one a line, then a
// blank line; "is-active" answers 0 only for a unit that has a file "active-<unit>" beside it.
class FakeServiceManager {
 public:
  explicit FakeServiceManager(const std::string& folder) : fFolder(folder) {
    units = folder + "/units";
    control = folder + "/systemctl";
    std::ofstream(control) << "#!/bin/sh\n"
                              "dir=$(dirname \"$0\")\n"
                              "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$dir/calls\"; done\n"
                              "printf '\\n' >> \"$dir/calls\"\n"
                              "if [ \"$3\" = is-active ]; then [ -e \"$dir/active-$5\" ] && exit 0; exit 3; fi\n"
                              "exit 0\n";
    chmod(control.c_str(), 0700);
    setenv("Q9_SERVICE_UNIT_FOLDER", units.c_str(), 1);
    setenv("Q9_SYSTEMCTL", control.c_str(), 1);
  }
  ~FakeServiceManager() {
    unsetenv("Q9_SERVICE_UNIT_FOLDER");
    unsetenv("Q9_SYSTEMCTL");
  }
  FakeServiceManager(const FakeServiceManager&) = delete;
  FakeServiceManager& operator=(const FakeServiceManager&) = delete;

  void SetActive(const std::string& unit, bool active) const {
    const std::string mark = fFolder + "/active-" + unit;
    if (active) std::ofstream(mark) << "";
    else std::remove(mark.c_str());
  }
  std::string Calls() const {
    std::ifstream in(fFolder + "/calls");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::string units;
  std::string control;

 private:
  std::string fFolder;
};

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
  NotifySocket(const NotifySocket&) = delete;
  NotifySocket& operator=(const NotifySocket&) = delete;

  // The notices received until one holds `awaited` (within a bound) and then none comes for a
  // moment (quietMs); without `awaited`, until none comes for that moment.
  std::vector<std::string> Notices(const std::string& awaited = {}, int quietMs = 200) {
    std::vector<std::string> notices;
    bool seen = awaited.empty();
    for (;;) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, seen ? quietMs : 20000) <= 0) return notices;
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
