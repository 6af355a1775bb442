// CannedPeer: a real peer on loopback that answers each connection with a canned reply and keeps
// what it was asked.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Answers the n-th connection with replies[n] (the last one again after them) and records each
// request's head and body.
class CannedPeer {
 public:
  // Port 0: one the system picks.
  explicit CannedPeer(std::vector<std::string> replies, uint16_t port = 0) : fReplies(std::move(replies)) {
    fListener = socket(AF_INET, SOCK_STREAM, 0);
    const int reuse = 1;
    setsockopt(fListener, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fListener, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(fListener, 8);
    socklen_t size = sizeof a;
    getsockname(fListener, reinterpret_cast<sockaddr*>(&a), &size);
    fPort = ntohs(a.sin_port);
    fThread = std::thread([this] { Serve(); });
  }
  ~CannedPeer() {
    fStop = true;
    fThread.join();
    close(fListener);
  }
  uint16_t Port() const { return fPort; }
  std::vector<std::string> Requests() {
    std::lock_guard<std::mutex> lock(fMutex);
    return fRequests;
  }

 private:
  void Serve() {
    for (size_t n = 0; !fStop;) {
      pollfd p{fListener, POLLIN, 0};
      if (poll(&p, 1, 50) != 1) continue;
      const int c = accept(fListener, nullptr, nullptr);
      if (c < 0) continue;
      std::string request;
      char buffer[65536];
      // The head, then as much body as it announces.
      for (;;) {
        const size_t end = request.find("\r\n\r\n");
        if (end != std::string::npos) {
          const size_t length = request.find("Content-Length: ");
          const size_t want = length == std::string::npos ? 0 : std::stoul(request.substr(length + 16));
          if (request.size() >= end + 4 + want) break;
        }
        pollfd q{c, POLLIN, 0};
        if (poll(&q, 1, 5000) != 1) break;
        const ssize_t got = read(c, buffer, sizeof buffer);
        if (got <= 0) break;
        request.append(buffer, size_t(got));
      }
      {
        std::lock_guard<std::mutex> lock(fMutex);
        fRequests.push_back(request);
      }
      const std::string& reply = fReplies[std::min(n++, fReplies.size() - 1)];
      for (size_t at = 0; at < reply.size();) {
        const ssize_t sent = send(c, reply.data() + at, reply.size() - at, MSG_NOSIGNAL);
        if (sent <= 0) break;
        at += size_t(sent);
      }
      close(c);
    }
  }
  std::vector<std::string> fReplies;
  int fListener = -1;
  uint16_t fPort = 0;
  std::atomic<bool> fStop{false};
  std::mutex fMutex;
  std::vector<std::string> fRequests;
  std::thread fThread;
};
