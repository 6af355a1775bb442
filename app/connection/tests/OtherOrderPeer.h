// OtherOrderPeer: a server end on a loopback port, in a thread of the test program, that speaks the
// wire as a machine of the other byte order does: it greets, answers the opening with its stamp in
// its own order, reads each request's head and data in its order and answers with the replies a
// test scripts. It checks the client's side of the framing and the conversion by templates.
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/network/ClientServerProtocol.h"
#include "app/network/WireOrder.h"

struct PeerRequest {
  int16_t code = 0;
  std::vector<uint8_t> data;  // as they arrived, in the peer's order
};

struct PeerReply {
  int16_t status = 0;
  std::vector<uint8_t> data;  // in the peer's order
  bool refused = false;
  bool raw = false;           // the data alone, outside the framing
  size_t answerBytes = 0;     // read from the client after it (kept in `answers`)
};

class OtherOrderPeer {
 public:
  // answer: the replies for a request (interim ones first, the final last).
  using Answer = std::function<std::vector<PeerReply>(const PeerRequest&)>;

  explicit OtherOrderPeer(Answer answer, bool reversed = true, uint32_t stamp = kConnectionStamp)
      : fAnswer(std::move(answer)), fReversed(reversed), fStamp(stamp) {
    fListener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fListener, reinterpret_cast<sockaddr*>(&at), sizeof at);
    socklen_t size = sizeof at;
    getsockname(fListener, reinterpret_cast<sockaddr*>(&at), &size);
    port = ntohs(at.sin_port);
    listen(fListener, 4);
    fThread = std::thread([this] { Run(); });
  }
  ~OtherOrderPeer() {
    shutdown(fListener, SHUT_RDWR);
    close(fListener);
    if (fClient >= 0) shutdown(fClient, SHUT_RDWR);
    fThread.join();
    if (fClient >= 0) close(fClient);
  }

  std::string Address() const { return "127.0.0.1:" + std::to_string(port); }

  uint16_t port = 0;
  std::vector<PeerRequest> received;
  std::vector<std::vector<uint8_t>> answers;  // the client's answers to raw messages
  std::atomic<int> requests{0};

 private:
  bool ReadAll(void* p, size_t n) {
    auto* b = static_cast<uint8_t*>(p);
    while (n > 0) {
      const ssize_t r = recv(fClient, b, n, 0);
      if (r <= 0) return false;
      b += r;
      n -= size_t(r);
    }
    return true;
  }
  bool WriteAll(const void* p, size_t n) { return send(fClient, p, n, MSG_NOSIGNAL) == ssize_t(n); }

  void Run() {
    fClient = accept(fListener, nullptr, nullptr);
    if (fClient < 0) return;
    const int16_t greeting = kGreetingAccepted;
    uint8_t opening[kOpeningBytes];
    if (!WriteAll(&greeting, 2) || !ReadAll(opening, kOpeningBytes)) return;
    uint8_t answer[kOpeningBytes] = {};
    WriteWire<uint32_t>(answer, fStamp, fReversed);
    if (!WriteAll(answer, kOpeningBytes)) return;
    for (;;) {
      uint8_t head[kHeadBytes];
      if (!ReadAll(head, kHeadBytes)) return;
      const WireHead h = ReadHead(head, fReversed);
      PeerRequest request{h.word, std::vector<uint8_t>(size_t(h.length))};
      if (!ReadAll(request.data.data(), request.data.size())) return;
      received.push_back(request);
      ++requests;
      for (const PeerReply& r : fAnswer(request)) {
        uint8_t out[kHeadBytes];
        WriteHead(out, {r.status, r.refused ? kRefusedReplyLength : int32_t(r.data.size())}, fReversed);
        if ((!r.raw && !WriteAll(out, kHeadBytes)) || !WriteAll(r.data.data(), r.data.size())) return;
        std::vector<uint8_t> answer(r.answerBytes);
        if (!ReadAll(answer.data(), answer.size())) return;
        if (!answer.empty()) answers.push_back(answer);
      }
    }
  }

  Answer fAnswer;
  bool fReversed;
  uint32_t fStamp;
  int fListener = -1;
  int fClient = -1;
  std::thread fThread;
};
