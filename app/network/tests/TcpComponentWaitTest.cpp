// An operation that waits inside a language process keeps its connection while the component takes
// many others meanwhile.
#include "toolbox/system/tests/SchedulerFixture.h"

#include <arpa/inet.h>
#include <poll.h>
#include <time.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "app/network/NetComponentCall.h"
#include "app/network/NetworkComponents.h"
#include "app/network/NetworkState.h"
#include "app/network/TcpComponent.h"
#include "platform/host/HostClock.h"
#include "tests/LoopbackPort.h"
#include "tests/RawPeer.h"
#include "toolbox/system/ProgramKind.h"

namespace {

using TcpComponentWait = SchedulerFixture;

// The component listens on the port; false when it cannot.
bool Publish(uint16_t port) {
  NetParamBlock option;
  option.operation = kNetSetOption;
  option.optionKey = kNetOptionPort;
  option.optionValue = port;
  NetComponentCall(&option, 1);
  NetParamBlock publish;
  publish.operation = kNetPublish;
  return NetComponentCall(&publish, 1) == 0;
}

int32_t Open(uint16_t port) {
  NetAddress where{INADDR_LOOPBACK, port};
  NetParamBlock open;
  open.operation = kNetOpenConnection;
  open.data = &where;
  return NetComponentCall(&open, 1) == 0 ? open.connection : 0;
}

TEST_F(TcpComponentWait, AWaitingReceiveKeepsItsConnectionWhileOthersAreMade) {
  uint16_t port = 0;
  for (uint16_t p = 48000; p < 48100 && port == 0; ++p)
    if (Publish(p)) port = p;
  ASSERT_NE(port, 0);
  const int32_t client = Open(port);
  int32_t words[2] = {};
  for (int i = 0; i < 1000 && PollServerConnection(words) != 0; ++i) usleep(1000);
  static int32_t server = 0;
  server = words[0];
  ASSERT_GT(server, 0);
  static std::string got;
  static int32_t result = 1;
  got.clear();
  result = 1;
  SpawnLanguage([] {
    char buffer[5] = {};
    result = NetReceiveBytes(1, server, buffer, 5);
    got.assign(buffer, 5);
  });
  std::vector<int32_t> others;  // both ends of each, taken one after the other
  for (int i = 0; i < 100; ++i) {
    others.push_back(Open(port));
    for (int k = 0; k < 1000 && PollServerConnection(words) != 0; ++k) usleep(1000);
    others.push_back(words[0]);
    RunSchedulerPass(true);
  }
  ASSERT_EQ(NetSendBytes(1, client, "hello", 5), 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (result == 1 && std::chrono::steady_clock::now() < deadline) RunSchedulerPass(true);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(got, "hello");
  for (int32_t c : others) NetCloseConnection(1, c);
  NetCloseConnection(1, client);
  NetCloseConnection(1, server);
  NetParamBlock withdraw;
  withdraw.operation = kNetWithdraw;
  NetComponentCall(&withdraw, 1);
}

// A process sleeps until its connection has data, as a server's process waits for a request.
void SleepUntilData(int32_t connection) {
  int32_t word = 1;
  if (NetWatchConnection(1, connection, &word) != 0 || word == 0) return;
  const int16_t self = CurrentProcessNumber();
  ProcessTableEntry(self)->ioWait = &word;
  YieldToScheduler();
  ProcessTableEntry(self)->ioWait = nullptr;
}

// Two server processes each wait for their long queue to shrink. One of them is woken, by a wake
// meant for neither, and is yet to run when the other's queue empties: the word that woke it is
// then also the other's, and taking it must not leave the other asleep until its deadline.
TEST_F(TcpComponentWait, AWakeForOneWaitingQueueIsNotLostWhenAnotherWaiterTakesTheWord) {
  HostClockUseManualTime(false);  // the processes' deadlines are real: a lost wake shows as a wait
  SetProgramIsServer(true);
  const uint16_t port = FreeLoopbackPort();
  ASSERT_TRUE(Publish(port));
  // A and B send; the starts of A's sender and of the one that reads for A are told by C and D.
  enum { A, B, C, D, kPairs };
  static int32_t server[kPairs];
  static int client[kPairs];
  int32_t words[2] = {};
  for (int k = 0; k < kPairs; ++k) {
    client[k] = ConnectLoopback(port);
    ASSERT_GE(client[k], 0);
    server[k] = 0;
    for (int i = 0; i < 1000 && PollServerConnection(words) != 0; ++i) usleep(1000);
    server[k] = words[0];
    ASSERT_GT(server[k], 0);
  }
  static TcpOutbox* outbox[2];
  for (int k : {A, B}) {
    outbox[k] = TheNetworkState().tcp.connections[size_t(server[k] - 1)].outbox.get();
    ASSERT_TRUE(outbox[k]);
  }
  // Far more than a queue may hold before its process waits, and than the sockets take.
  static std::vector<uint8_t> bytes;
  bytes.assign(8u << 20, 0x5a);
  static int32_t result[2];
  static int16_t sender[2];
  result[A] = result[B] = 1;
  // Run in this order in one pass once woken together: A's sender begins to wait, A's queue is
  // emptied, then B's sender, woken with them, looks at its queue again.
  sender[A] = SpawnLanguage([] {
    SleepUntilData(server[C]);
    result[A] = NetSendBytes(1, server[A], bytes.data(), int32_t(bytes.size()));
  });
  SpawnLanguage([] {
    SleepUntilData(server[D]);
    std::vector<uint8_t> scrap(1 << 16);
    for (size_t got = 0; got < bytes.size();) {
      const ssize_t n = recv(client[A], scrap.data(), scrap.size(), 0);
      if (n <= 0) break;
      got += size_t(n);
    }
    while (!TcpOutboxIdle(*outbox[A])) usleep(1000);
  });
  sender[B] = SpawnLanguage([] { result[B] = NetSendBytes(1, server[B], bytes.data(), int32_t(bytes.size())); });
  ASSERT_LT(sender[A], sender[B]);
  ASSERT_TRUE(PassUntil([] { return outbox[B]->waited.load() && ProcessTableEntry(sender[B])->flagWait; }));
  Passes(3);
  ASSERT_EQ(result[A], 1);
  // A wake meant for neither, as another queue's would be, and the two starts, seen at once.
  const uint64_t one = 1;
  ASSERT_EQ(write(TcpSendProgressDescriptor(), &one, sizeof one), ssize_t(sizeof one));
  ASSERT_EQ(send(client[C], "c", 1, 0), 1);
  ASSERT_EQ(send(client[D], "d", 1, 0), 1);
  const auto start = std::chrono::steady_clock::now();
  while (result[A] == 1 && std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) RunSchedulerPass(true);
  EXPECT_EQ(result[A], 0) << "the process whose queue emptied went on";
  // B's peer goes: its queue fails and its process is let go.
  close(client[B]);
  const auto end = std::chrono::steady_clock::now();
  while (result[B] == 1 && std::chrono::steady_clock::now() - end < std::chrono::seconds(10)) RunSchedulerPass(true);
  EXPECT_NE(result[B], 1);
  for (int k = 0; k < kPairs; ++k) {
    if (k != B) close(client[k]);
    NetCloseConnection(1, server[k]);
  }
  NetParamBlock withdraw;
  withdraw.operation = kNetWithdraw;
  NetComponentCall(&withdraw, 1);
  SetProgramIsServer(false);
}

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// One byte from a raw peer within the time, or -1; with passes of the scheduler meanwhile when a
// server's answer is awaited (its pass wakes the sending threads).
int ByteWithin(int fd, int milliseconds, bool passes = false) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  pollfd p{fd, POLLIN, 0};
  uint8_t byte = 0;
  do {
    if (passes) RunSchedulerPass(true);
    if (poll(&p, 1, passes ? 1 : milliseconds) == 1) return recv(fd, &byte, 1, 0) == 1 ? byte : -1;
  } while (std::chrono::steady_clock::now() < until);
  return -1;
}

// Server processes sleeping on their connections wake for their own data only, in any order, and
// each answer leaves though the sending threads are woken once a pass, not once an answer; a
// connection closed while it is waited on wakes its process, a new one that takes its descriptor
// is not woken by it; and a server with nothing to do sleeps.
TEST_F(TcpComponentWait, SleepingProcessesWakeForTheirOwnDataAndTheirAnswersLeave) {
  HostClockUseManualTime(false);  // the sleeps are real: a server left alone must cost nothing
  SetProgramIsServer(true);
  // The component's idle work in the scheduler's passes, as the programs register it.
  static const NetworkComponent kComponent{TcpIdle, nullptr, nullptr, TcpKeepsAwake};
  const NetworkServices saved = Installed<NetworkServices>();
  InstallHook<NetworkServices>(NetworkComponentServices());
  RegisterNetworkComponent(&kComponent);
  const uint16_t port = FreeLoopbackPort();
  ASSERT_TRUE(Publish(port));
  constexpr int kClients = 12;
  static std::array<int32_t, kClients + 1> server;
  static std::array<int, kClients + 1> client, woke, got;
  int32_t words[2] = {};
  auto accept = [&](int k) {
    client[k] = ConnectLoopback(port);
    server[k] = 0;
    for (int i = 0; i < 1000 && PollServerConnection(words) != 0; ++i) usleep(1000);
    server[k] = words[0];
    woke[k] = 0;
    got[k] = -1;
  };
  // Each answers every byte with the byte plus one, until its peer goes.
  auto serve = [](int k) {
    SpawnLanguage([k] {
      for (;;) {
        SleepUntilData(server[k]);
        ++woke[k];
        uint8_t byte = 0;
        if (NetReceiveBytes(1, server[k], &byte, 1) != 0) break;
        got[k] = byte;
        const uint8_t answer = uint8_t(byte + 1);
        if (NetSendBytes(1, server[k], &answer, 1) != 0) break;
      }
      got[k] = -2;
    });
  };
  for (int k = 0; k < kClients; ++k) {
    accept(k);
    ASSERT_GE(client[k], 0);
    ASSERT_GT(server[k], 0);
    serve(k);
  }
  Passes(5);
  const int order[] = {7, 2, 11, 0, 5, 9};
  for (int k : order) ASSERT_EQ(send(client[k], "A", 1, 0), 1);
  ASSERT_TRUE(PassUntil([&] {
    for (int k : order)
      if (got[k] != 'A') return false;
    return true;
  }));
  for (int k = 0; k < kClients; ++k) {
    const bool sent = std::find(std::begin(order), std::end(order), k) != std::end(order);
    EXPECT_EQ(woke[k], sent ? 1 : 0) << k;
    if (!sent) continue;
    // Well within the second a sending thread waits before it looks for work by itself.
    EXPECT_EQ(ByteWithin(client[k], 500, true), 'B') << k;
  }
  // Its peer gone, a process wakes and ends; the next connection may take the same descriptor.
  close(client[4]);
  ASSERT_TRUE(PassUntil([&] { return got[4] == -2; }));
  NetCloseConnection(1, server[4]);
  accept(kClients);
  ASSERT_GT(server[kClients], 0);
  serve(kClients);
  Passes(5);
  EXPECT_EQ(woke[kClients], 0);
  // Left alone, the server sleeps between its passes.
  const auto start = std::chrono::steady_clock::now();
  const double before = ThreadSeconds();
  while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(400)) RunSchedulerPass(true);
  EXPECT_LT(ThreadSeconds() - before, 0.08) << "an idle server's passes";
  EXPECT_EQ(woke[kClients], 0);
  ASSERT_EQ(send(client[kClients], "x", 1, 0), 1);
  ASSERT_TRUE(PassUntil([&] { return got[kClients] == 'x'; }));
  EXPECT_EQ(ByteWithin(client[kClients], 500, true), 'y');
  for (int k = 0; k <= kClients; ++k) {
    if (k == 4) continue;
    close(client[k]);
  }
  PassUntil([&] {
    for (int k = 0; k <= kClients; ++k)
      if (got[k] != -2) return false;
    return true;
  });
  for (int k = 0; k <= kClients; ++k)
    if (k != 4) NetCloseConnection(1, server[k]);
  NetParamBlock withdraw;
  withdraw.operation = kNetWithdraw;
  NetComponentCall(&withdraw, 1);
  UnregisterNetworkComponent(&kComponent);
  InstallHook<NetworkServices>(saved);
  SetProgramIsServer(false);
}

// Outside any process nothing else would wake the sending threads: an answer queued there leaves
// at once.
TEST_F(TcpComponentWait, AnAnswerQueuedOutsideAProcessLeavesAtOnce) {
  SetProgramIsServer(true);
  const uint16_t port = FreeLoopbackPort();
  ASSERT_TRUE(Publish(port));
  int peer[2] = {};
  int32_t connection[2] = {};
  int32_t words[2] = {};
  for (int k = 0; k < 2; ++k) {
    peer[k] = ConnectLoopback(port);
    for (int i = 0; i < 1000 && PollServerConnection(words) != 0; ++i) usleep(1000);
    connection[k] = words[0];
    ASSERT_GT(connection[k], 0);
  }
  for (uint8_t round = 0; round < 3; ++round) {
    for (int k = 0; k < 2; ++k) {
      const uint8_t byte = uint8_t('a' + round * 2 + k);
      ASSERT_EQ(NetSendBytes(1, connection[k], &byte, 1), 0);
    }
    for (int k = 0; k < 2; ++k) EXPECT_EQ(ByteWithin(peer[k], 500), 'a' + round * 2 + k);
  }
  for (int k = 0; k < 2; ++k) {
    close(peer[k]);
    NetCloseConnection(1, connection[k]);
  }
  NetParamBlock withdraw;
  withdraw.operation = kNetWithdraw;
  NetComponentCall(&withdraw, 1);
  SetProgramIsServer(false);
}

}  // namespace
