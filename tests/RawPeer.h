// RawPeer: what tests of a real server need to speak to it over a plain socket, below the client
// library: a loopback connection from a given local address, reads bounded in time, the final
// reply's status past the notices, and the processor time a process used (from /proc).
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/network/ClientServerProtocol.h"

// The processor time the process used so far, user and system, in clock ticks.
inline long ProcessorTicks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  long ticks = 0;
  for (int i = 3; fields >> field && i <= 15; ++i)
    if (i >= 14) ticks += std::stol(field);
  return ticks;
}

// A blocking socket connected to the loopback port from the local address given; -1 when not.
inline int ConnectLoopback(uint16_t port, const char* from = "127.0.0.1") {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  inet_pton(AF_INET, from, &local.sin_addr);
  bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) return fd;
  close(fd);
  return -1;
}

// Exactly `length` bytes within the bound; false when the peer closed first or took too long.
inline bool ReceiveWithin(int fd, void* data, size_t length, int seconds) {
  using Clock = std::chrono::steady_clock;
  auto* at = static_cast<uint8_t*>(data);
  const auto end = Clock::now() + std::chrono::seconds(seconds);
  while (length > 0) {
    pollfd p{fd, POLLIN, 0};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0 || poll(&p, 1, int(left)) != 1) return false;
    const ssize_t n = recv(fd, at, length, 0);
    if (n <= 0) return false;
    at += n;
    length -= size_t(n);
  }
  return true;
}

// The final reply's status, past the notices sent before it; -1 when none came within the bound.
inline int16_t FinalReplyStatus(int fd, int seconds) {
  for (;;) {
    uint8_t head[kHeadBytes];
    if (!ReceiveWithin(fd, head, sizeof head, seconds)) return -1;
    int16_t status = 0;
    int32_t length = 0;
    std::memcpy(&status, head, 2);
    std::memcpy(&length, head + 2, 4);
    std::vector<uint8_t> data(size_t(length > 0 ? length : 0));
    if (length > 0 && !ReceiveWithin(fd, data.data(), data.size(), seconds)) return -1;
    if (status != kReplyChangeNotices && status != kReplyDesignNotices && status != kReplyShutDownNotice)
      return status;
  }
}
