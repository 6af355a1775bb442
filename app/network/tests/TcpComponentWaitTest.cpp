// An operation that waits inside a language process keeps its connection while the component takes
// many others meanwhile.
#include "toolbox/system/tests/SchedulerFixture.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/network/NetComponentCall.h"
#include "app/network/NetworkState.h"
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

}  // namespace
