// RawPeer: what tests of a real server need to speak to it over a plain socket, below the client
// library: a loopback connection from a given local address, reads bounded in time, the final
// reply's status past the notices, a peer that greets, opens (in either byte order), logs in and
// sends requests, and the processor time a process used (from /proc).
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
// With a thread's id, that thread's alone.
inline long ProcessorTicks(pid_t pid, pid_t thread = 0) {
  const std::string path = "/proc/" + std::to_string(pid) + (thread ? "/task/" + std::to_string(thread) : "") + "/stat";
  std::ifstream in(path);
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
// Its data in *reply when asked.
inline int16_t FinalReplyStatus(int fd, int seconds, std::vector<uint8_t>* reply = nullptr) {
  for (;;) {
    uint8_t head[kHeadBytes];
    if (!ReceiveWithin(fd, head, sizeof head, seconds)) return -1;
    int16_t status = 0;
    int32_t length = 0;
    std::memcpy(&status, head, 2);
    std::memcpy(&length, head + 2, 4);
    std::vector<uint8_t> data(size_t(length > 0 ? length : 0));
    if (length > 0 && !ReceiveWithin(fd, data.data(), data.size(), seconds)) return -1;
    if (status != kReplyChangeNotices && status != kReplyDesignNotices && status != kReplyShutDownNotice) {
      if (reply) *reply = std::move(data);
      return status;
    }
  }
}

// A raw connection to the server, from the local address given.
class RawPeer {
 public:
  explicit RawPeer(uint16_t port, const char* from = "127.0.0.1")
      : fFd(ConnectLoopback(port, from)), fConnected(fFd >= 0) {}
  ~RawPeer() { close(fFd); }
  RawPeer(const RawPeer&) = delete;
  RawPeer& operator=(const RawPeer&) = delete;

  bool Send(const void* data, size_t length) { return send(fFd, data, length, MSG_NOSIGNAL) == ssize_t(length); }
  int Descriptor() const { return fFd; }
  // Exactly `length` bytes within the bound; false when the server closed first or took too long.
  bool Receive(void* data, size_t length, int seconds = 20) { return ReceiveWithin(fFd, data, length, seconds); }
  // True once the server closed the connection (within the bound).
  bool ClosedByServer(int seconds = 20) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    uint8_t scrap[4096];
    for (;;) {
      pollfd p{fFd, POLLIN, 0};
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
      if (left <= 0 || poll(&p, 1, int(left)) != 1) return false;
      if (recv(fFd, scrap, sizeof scrap, 0) <= 0) return true;
    }
  }
  bool Greeted() {
    int16_t status = -1;
    return fConnected && Receive(&status, 2) && status == kGreetingAccepted;
  }
  // The greeting and the exchange of byte order, without the session key. A peer of the other byte
  // order sends its stamp in its order; the server answers with its own in its order.
  bool Opened(bool otherOrder = false, uint32_t* serverStamp = nullptr) {
    if (!Greeted()) return false;
    uint8_t opening[kOpeningBytes] = {};
    uint32_t stamp = kConnectionStamp;
    if (otherOrder) stamp = __builtin_bswap32(stamp);
    std::memcpy(opening, &stamp, 4);
    uint8_t answer[kOpeningBytes];
    if (!Send(opening, sizeof opening) || !Receive(answer, sizeof answer)) return false;
    if (serverStamp) std::memcpy(serverStamp, answer, 4);
    return true;
  }
  bool SendHead(int16_t code, int32_t length) {
    uint8_t head[kHeadBytes];
    std::memcpy(head, &code, 2);
    std::memcpy(head + 2, &length, 4);
    return Send(head, sizeof head);
  }
  // The session as the Designer: the reply's status.
  int16_t LogIn() {
    uint8_t session[kSessionBlockBytes] = {};
    session[kSessionUserName] = 8;
    std::memcpy(session + kSessionUserName + 1, "Designer", 8);
    if (!SendHead(kRequestSessionUser, kSessionBlockBytes) || !Send(session, sizeof session)) return -1;
    return FinalStatus();
  }
  int16_t FinalStatus() { return FinalReplyStatus(fFd, 20); }
  // A request with its data; the final reply's status, and its data in *reply when asked.
  int16_t Request(int16_t code, const std::vector<uint8_t>& data, std::vector<uint8_t>* reply = nullptr) {
    if (!SendHead(code, int32_t(data.size())) || (!data.empty() && !Send(data.data(), data.size()))) return -1;
    return FinalReplyStatus(fFd, 20, reply);
  }

 private:
  int fFd = -1;
  bool fConnected = false;
};

