// BenchPorts: a loopback port for a bench's server. Chosen below the kernel's range for outgoing
// connections: a port the kernel hands out may be given to one of the bench's own client
// connections before the server binds it.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <random>

inline bool BindsNow(uint16_t port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_port = htons(port);
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0;
  close(fd);
  return bound;
}

inline uint16_t FreePort() {
  int low = 32768, high = 60999;
  std::ifstream("/proc/sys/net/ipv4/ip_local_port_range") >> low >> high;
  static std::mt19937 pick{std::random_device{}()};
  if (low > 21000) {
    std::uniform_int_distribution<int> among(20000, low - 1);
    for (int attempt = 0; attempt < 64; ++attempt)
      if (const auto port = uint16_t(among(pick)); BindsNow(port)) return port;
  }
  return 0;
}
