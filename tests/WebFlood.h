// WebFlood: many keep-alive connections asking a web server for one path as fast as it answers, from
// a thread of their own over poll: each sends its request, reads the reply to its end (by its
// Content-Length) and sends the next. Counts the replies; a connection the server ends is opened
// again.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

class WebFlood {
 public:
  WebFlood(uint16_t port, int connections, const std::string& path)
      : fPort(port), fRequest("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"), fPeers(size_t(connections)) {
    fThread = std::thread([this] { Run(); });
  }
  ~WebFlood() {
    fStop = true;
    fThread.join();
    for (Peer& p : fPeers)
      if (p.fd >= 0) close(p.fd);
  }
  WebFlood(const WebFlood&) = delete;
  WebFlood& operator=(const WebFlood&) = delete;

  int64_t Replies() const { return fReplies.load(); }

 private:
  struct Peer {
    int fd = -1;
    std::string input;
  };

  void Open(Peer& p) {
    if (p.fd >= 0) close(p.fd);
    p.input.clear();
    p.fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(fPort);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int on = 1;
    setsockopt(p.fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    if (connect(p.fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 ||
        send(p.fd, fRequest.data(), fRequest.size(), MSG_NOSIGNAL) != ssize_t(fRequest.size())) {
      close(p.fd);
      p.fd = -1;
    }
  }

  // Replies whole in the peer's input are taken, each followed by the next request.
  bool TakeReplies(Peer& p) {
    for (;;) {
      const size_t end = p.input.find("\r\n\r\n");
      if (end == std::string::npos) return true;
      const size_t field = p.input.find("Content-Length: ");
      if (field == std::string::npos || field > end) return false;
      const size_t length = size_t(std::strtoul(p.input.c_str() + field + 16, nullptr, 10));
      if (p.input.size() < end + 4 + length) return true;
      p.input.erase(0, end + 4 + length);
      ++fReplies;
      if (send(p.fd, fRequest.data(), fRequest.size(), MSG_NOSIGNAL) != ssize_t(fRequest.size())) return false;
    }
  }

  void Run() {
    for (Peer& p : fPeers) Open(p);
    std::vector<pollfd> fds(fPeers.size());
    char piece[65536];
    while (!fStop) {
      for (size_t i = 0; i < fPeers.size(); ++i) fds[i] = pollfd{fPeers[i].fd, POLLIN, 0};
      if (poll(fds.data(), fds.size(), 50) <= 0) continue;
      for (size_t i = 0; i < fPeers.size(); ++i) {
        if (fds[i].revents == 0) continue;
        Peer& p = fPeers[i];
        const ssize_t n = recv(p.fd, piece, sizeof piece, MSG_DONTWAIT);
        if (n > 0) p.input.append(piece, size_t(n));
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR) || !TakeReplies(p)) Open(p);
      }
    }
  }

  uint16_t fPort;
  std::string fRequest;
  std::vector<Peer> fPeers;
  std::atomic<bool> fStop{false};
  std::atomic<int64_t> fReplies{0};
  std::thread fThread;
};
