// LoopbackPort: a TCP port of the loopback address that is free now, for a test's own server.
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <random>
#include <string>

#include "tests/ReservedNumbers.h"

namespace loopback_port_detail {

inline bool Binds(uint16_t port, uint16_t* bound) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_port = htons(port);
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool ok = bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0;
  socklen_t size = sizeof at;
  ok = ok && getsockname(fd, reinterpret_cast<sockaddr*>(&at), &size) == 0;
  close(fd);
  if (ok) *bound = ntohs(at.sin_port);
  return ok;
}

// Tests run side by side pick from the same range: a port one of them chose may not be bound by
// its server yet when another checks it.
inline bool Reserves(uint16_t port) { return ReserveNumber("/tmp/q9-test-ports", port); }

}  // namespace loopback_port_detail

// A port below the kernel's range for outgoing connections, chosen at random: a port the kernel
// hands out may be taken by another test's connection before this test's server binds it.
inline uint16_t FreeLoopbackPort() {
  int low = 32768, high = 60999;
  std::ifstream("/proc/sys/net/ipv4/ip_local_port_range") >> low >> high;
  uint16_t port = 0;
  if (low > 21000) {
    static std::mt19937 pick{std::random_device{}()};
    std::uniform_int_distribution<int> among(20000, low - 1);
    for (int attempt = 0; attempt < 64; ++attempt)
      if (loopback_port_detail::Binds(uint16_t(among(pick)), &port) && loopback_port_detail::Reserves(port))
        return port;
  }
  return loopback_port_detail::Binds(0, &port) ? port : 0;
}
