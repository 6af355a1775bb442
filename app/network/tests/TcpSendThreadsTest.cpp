// The outboxes and the threads that send them, over real loopback connections: the bytes leave
// whole and in their order to a peer that reads slowly, a queue left on a closed connection still
// reaches the peer before the close, and a peer that has gone or takes nothing fails its outbox
// without holding the others.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "app/network/NetworkState.h"
#include "app/network/TcpSendThreads.h"
#include "tests/RawPeer.h"

namespace {

using Clock = std::chrono::steady_clock;

// Both ends of a loopback connection: the sending end non-blocking, as the component's are.
struct Pair {
  int sender = -1;
  int reader = -1;
  Pair() {
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof at;
    if (bind(listener, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 || listen(listener, 1) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&at), &size) != 0) {
      close(listener);
      return;
    }
    reader = ConnectLoopback(ntohs(at.sin_port));
    sender = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    close(listener);
  }
  ~Pair() {
    if (reader >= 0) close(reader);
  }
};

// The bytes of piece n: its number in every byte, so that a piece lost, doubled or moved shows.
std::vector<uint8_t> Piece(size_t n) {
  const size_t sizes[] = {1, 6, 100, 4096, 70000, 300000};
  return std::vector<uint8_t>(sizes[n % 6], uint8_t(n * 31 + 7));
}

// Reads until the peer closes (*closed then) or the bound passes, pausing now and then as a slow
// reader does.
std::vector<uint8_t> ReadAll(int fd, bool slowly, bool* closed = nullptr, int seconds = 20) {
  std::vector<uint8_t> got;
  if (closed) *closed = false;
  uint8_t buffer[65536];
  const auto end = Clock::now() + std::chrono::seconds(seconds);
  for (int reads = 0; Clock::now() < end; ++reads) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) != 1) continue;
    const ssize_t n = recv(fd, buffer, slowly ? 4096 : sizeof buffer, 0);
    if (n <= 0) {
      if (closed) *closed = n == 0;
      break;
    }
    got.insert(got.end(), buffer, buffer + n);
    if (slowly && reads % 64 == 0) usleep(2000);
  }
  return got;
}

bool WaitFor(const std::function<bool()>& done, int seconds) {
  const auto end = Clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    if (Clock::now() >= end) return false;
    usleep(1000);
  }
  return true;
}

class TcpSendThreads : public ::testing::Test {
 protected:
  void TearDown() override { ResetNetworkState(); }
};

TEST_F(TcpSendThreads, ManyPiecesReachASlowReaderWholeAndInOrderAndTheLastCloseWaitsForThem) {
  struct Case {
    const char* what;
    bool slowly;
    bool closeAtOnce;  // the connection closed right after the last piece is queued
  };
  const Case cases[] = {{"a reader keeping up", false, false},
                        {"a slow reader", true, false},
                        {"closed with everything still queued", true, true}};
  for (const Case& c : cases) {
    Pair pair;
    ASSERT_GE(pair.sender, 0);
    const auto outbox = NewTcpOutbox(pair.sender, std::chrono::seconds(30));
    std::vector<uint8_t> expected, got;
    bool closed = false;
    std::thread reader([&] { got = ReadAll(pair.reader, c.slowly, &closed); });
    size_t most = 0;
    for (size_t n = 0; n < 600; ++n) {
      const std::vector<uint8_t> piece = Piece(n);
      expected.insert(expected.end(), piece.begin(), piece.end());
      size_t queued = 0;
      ASSERT_TRUE(TcpQueueSend(outbox, piece.data(), piece.size(), &queued)) << c.what;
      most = std::max(most, queued);
      // As a process would, the queue is let shrink when it has grown past its bound.
      if (queued > kTcpOutboxMostBytes)
        ASSERT_TRUE(WaitFor([&] { return TcpQueuedBytes(*outbox) < kTcpOutboxWakeBytes; }, 30)) << c.what;
    }
    if (c.closeAtOnce) {
      TcpCloseOutbox(outbox);
    } else {
      ASSERT_TRUE(WaitFor([&] { return TcpOutboxIdle(*outbox); }, 30)) << c.what;
      TcpCloseOutbox(outbox);
    }
    reader.join();
    EXPECT_GT(most, size_t(0)) << c.what;
    EXPECT_FALSE(outbox->failed.load()) << c.what;
    ASSERT_EQ(got.size(), expected.size()) << c.what;
    EXPECT_TRUE(got == expected) << c.what << ": the bytes differ";
    EXPECT_TRUE(closed) << c.what << ": the close follows the last byte";
    EXPECT_TRUE(TcpFinishSends(5000)) << c.what;
  }
  EXPECT_GE(TcpSendThreadCount(), 1);
}

TEST_F(TcpSendThreads, APeerThatLeavesOrTakesNothingFailsItsOutboxAndTheOthersGoOn) {
  struct Case {
    const char* what;
    bool leaves;  // else it stays and reads nothing
  };
  for (const Case& c : {Case{"a peer that leaves", true}, Case{"a peer that reads nothing", false}}) {
    Pair gone, other;
    ASSERT_GE(gone.sender, 0);
    ASSERT_GE(other.sender, 0);
    const auto failing = NewTcpOutbox(gone.sender, std::chrono::seconds(1));
    const auto fine = NewTcpOutbox(other.sender, std::chrono::seconds(30));
    if (c.leaves) {
      close(gone.reader);
      gone.reader = -1;
    }
    const std::vector<uint8_t> block(1 << 20, 0x5A);
    // Far more than the sockets hold, so that the peer that takes nothing blocks its outbox.
    for (int i = 0; i < 12 && !failing->failed.load(); ++i) TcpQueueSend(failing, block.data(), block.size(), nullptr);
    EXPECT_TRUE(WaitFor([&] { return failing->failed.load(); }, 10)) << c.what;
    EXPECT_FALSE(TcpQueueSend(failing, block.data(), 10, nullptr)) << c.what << ": a failed outbox takes nothing";
    EXPECT_EQ(TcpQueuedBytes(*failing), 0u) << c.what;
    // The other connection's bytes still leave meanwhile.
    std::vector<uint8_t> got;
    std::thread reader([&] { got = ReadAll(other.reader, false); });
    ASSERT_TRUE(TcpQueueSend(fine, block.data(), block.size(), nullptr));
    ASSERT_TRUE(WaitFor([&] { return TcpOutboxIdle(*fine); }, 10)) << c.what;
    TcpCloseOutbox(fine);
    reader.join();
    EXPECT_EQ(got.size(), block.size()) << c.what;
    TcpCloseOutbox(failing);
    EXPECT_TRUE(TcpFinishSends(5000)) << c.what;
  }
}

// A child forked after its parent's threads began to send (as a forked server is) has a copy of
// their pool but not the threads: its own outboxes are sent by threads of its own.
TEST_F(TcpSendThreads, AChildForkedAfterTheParentSentSendsFromThreadsOfItsOwn) {
  {
    Pair pair;
    ASSERT_GE(pair.sender, 0);
    const auto outbox = NewTcpOutbox(pair.sender, std::chrono::seconds(5));
    ASSERT_TRUE(TcpQueueSend(outbox, "parent", 6, nullptr));
    ASSERT_TRUE(WaitFor([&] { return TcpOutboxIdle(*outbox); }, 10));
    TcpCloseOutbox(outbox);
  }
  ASSERT_GE(TcpSendThreadCount(), 1);
  const pid_t child = fork();
  if (child == 0) {
    Pair pair;
    const auto outbox = NewTcpOutbox(pair.sender, std::chrono::seconds(5));
    const std::vector<uint8_t> block(3 << 20, 0x33);
    bool queued = TcpQueueSend(outbox, block.data(), block.size(), nullptr);
    TcpCloseOutbox(outbox);
    bool closed = false;
    const std::vector<uint8_t> got = ReadAll(pair.reader, false, &closed, 10);
    _exit(queued && closed && got == block ? 0 : 1);
  }
  int status = -1;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's bytes all left, then its close";
}

}  // namespace
