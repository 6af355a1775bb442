// The server's answers leave from threads of their own while its one thread serves the next
// client: many clients asking at once each get their own answers, whole and in order; a client
// killed in the middle of a request or before reading its answers costs the others nothing; a
// client that reads slowly holds only its own process and, once it reads, gets everything.
#include "server/requests/tests/TestServer.h"

#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "tests/RawPeer.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int16_t kTable = 1;

// A record's text, told apart by its number and long enough to take many segments.
std::string Text(int32_t n, size_t length) {
  std::string text = "record " + std::to_string(n) + ":";
  while (text.size() < length) text += char('a' + (text.size() * 7 + size_t(n)) % 26);
  return text;
}

std::vector<uint8_t> LoadRequest(int32_t record) { return Fields().W(kTable).L(record).W(1).bytes; }

std::string Contents(const std::vector<uint8_t>& data) {
  Reply r;
  r.data = data;
  return r.Contents();
}

// The records made on the server, their texts kept to compare the answers with.
struct Records {
  std::vector<int32_t> numbers;
  std::vector<std::string> texts;
};

Records Make(const TestServer& server, int count, size_t length) {
  Records made;
  TestClient maker;
  if (maker.Open(server) != 0 || maker.Session("Designer") != 0) return made;
  for (int i = 0; i < count; ++i) {
    made.texts.push_back(Text(i, length));
    made.numbers.push_back(maker.Create(kTable, made.texts.back()));
  }
  return made;
}

// The processor ticks of the server's threads but its main one: those that send its answers.
long SendingThreadTicks(pid_t pid) {
  long ticks = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
    const pid_t id = pid_t(std::stol(task.path().filename().string()));
    if (id != pid) ticks += ProcessorTicks(pid, id);
  }
  return ticks;
}

// What a client got where it differs from what it asked for; empty when every answer was right.
std::string Mismatch(int i, int16_t status, const std::vector<uint8_t>& reply, const std::string& expected) {
  const std::string got = Contents(reply);
  if (status == 0 && got == expected) return "";
  size_t at = 0;
  while (at < got.size() && at < expected.size() && got[at] == expected[at]) ++at;
  return "answer " + std::to_string(i) + ": status " + std::to_string(status) + ", " + std::to_string(reply.size()) +
         " bytes, text of " + std::to_string(got.size()) + " (expected " + std::to_string(expected.size()) +
         ") differing from byte " + std::to_string(at) + ", begins \"" + got.substr(0, 24) + "\"";
}

// One request after the other, each answer checked against the record asked.
std::string RoundTrips(RawPeer& peer, const Records& records, int first, int count) {
  for (int i = 0; i < count; ++i) {
    const size_t k = size_t((first + i) % int(records.numbers.size()));
    std::vector<uint8_t> reply;
    const int16_t status = peer.Request(kRequestLoadRecord, LoadRequest(records.numbers[k]), &reply);
    const std::string wrong = Mismatch(i, status, reply, records.texts[k]);
    if (!wrong.empty()) return wrong;
  }
  return "";
}

// Pipelined: every request sent, then every answer read and checked in order.
std::string Pipelined(RawPeer& peer, const Records& records, int first, int count) {
  for (int i = 0; i < count; ++i) {
    const std::vector<uint8_t> data = LoadRequest(records.numbers[size_t((first + i) % int(records.numbers.size()))]);
    if (!peer.SendHead(kRequestLoadRecord, int32_t(data.size())) || !peer.Send(data.data(), data.size()))
      return "request " + std::to_string(i) + " not sent";
  }
  for (int i = 0; i < count; ++i) {
    const size_t k = size_t((first + i) % int(records.numbers.size()));
    std::vector<uint8_t> reply;
    const int16_t status = FinalReplyStatus(peer.Descriptor(), 60, &reply);
    const std::string wrong = Mismatch(i, status, reply, records.texts[k]);
    if (!wrong.empty()) return wrong;
  }
  return "";
}

TEST(AnswerThreads, SixteenClientsAskingAtOnceEachGetTheirOwnAnswersWholeAndInOrder) {
  constexpr int kClients = 16;
  TestServer server;
  ASSERT_TRUE(server.started);
  // Small answers and answers of many segments, asked one by one and many at once.
  struct Case {
    const char* what;
    size_t length;
    bool pipelined;
  };
  const Case cases[] = {{"small, one by one", 40, false},
                        {"small, many at once", 40, true},
                        {"large, one by one", 200000, false},
                        {"large, many at once", 200000, true}};
  for (const Case& c : cases) {
    const Records records = Make(server, 8, c.length);
    ASSERT_EQ(records.numbers.size(), 8u) << c.what;
    std::vector<std::string> wrong(kClients);
    std::vector<std::thread> clients;
    for (int n = 0; n < kClients; ++n)
      clients.emplace_back([&, n] {
        RawPeer peer(server.port);
        if (!peer.Opened()) {
          wrong[size_t(n)] = "not connected";
          return;
        }
        if (const int16_t status = peer.LogIn(); status != 0) {
          wrong[size_t(n)] = "log-in answered " + std::to_string(status);
          return;
        }
        const int count = c.length > 1000 ? 20 : 300;
        wrong[size_t(n)] = c.pipelined ? Pipelined(peer, records, n, count) : RoundTrips(peer, records, n, count);
      });
    for (std::thread& t : clients) t.join();
    for (int n = 0; n < kClients; ++n) EXPECT_EQ(wrong[size_t(n)], "") << c.what << ", client " << n;
  }
  EXPECT_GT(SendingThreadTicks(server.pid), 0) << "with many clients the answers left from the sending threads";
  EXPECT_EQ(server.Stop(), 0);
}

TEST(AnswerThreads, AClientKilledInTheMiddleOfARequestOrBeforeReadingItsAnswersCostsTheOthersNothing) {
  TestServer server;
  ASSERT_TRUE(server.started);
  const Records records = Make(server, 4, 300000);
  ASSERT_EQ(records.numbers.size(), 4u);
  // Each victim is a process of its own, killed where the case says.
  enum class Where { kHalfAHead, kHalfTheData, kAnswersUnread };
  const Where cases[] = {Where::kHalfAHead, Where::kHalfTheData, Where::kAnswersUnread};
  RawPeer other(server.port);
  ASSERT_TRUE(other.Opened());
  ASSERT_EQ(other.LogIn(), 0);
  for (const Where where : cases) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t victim = fork();
    if (victim == 0) {
      RawPeer peer(server.port);
      bool ok = peer.Opened() && peer.LogIn() == 0;
      const std::vector<uint8_t> data = LoadRequest(records.numbers[0]);
      if (where == Where::kHalfAHead) ok = ok && peer.Send("\x0b\x00\x08", 3);
      if (where == Where::kHalfTheData) ok = ok && peer.SendHead(kRequestLoadRecord, 8) && peer.Send(data.data(), 4);
      if (where == Where::kAnswersUnread)
        for (int i = 0; i < 30 && ok; ++i)
          ok = peer.SendHead(kRequestLoadRecord, int32_t(data.size())) && peer.Send(data.data(), data.size());
      const char byte = ok ? 'y' : 'n';
      if (write(ready[1], &byte, 1) != 1) _exit(2);
      pause();
      _exit(0);
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    EXPECT_EQ(byte, 'y');
    if (where == Where::kAnswersUnread) usleep(200000);  // the server has begun to answer
    kill(victim, SIGKILL);
    waitpid(victim, nullptr, 0);
    EXPECT_EQ(RoundTrips(other, records, 0, 20), "") << "the other client is served after the kill";
  }
  // Every victim's process has ended: only the other client and a new one are connected.
  RawPeer late(server.port);
  ASSERT_TRUE(late.Opened());
  ASSERT_EQ(late.LogIn(), 0);
  EXPECT_EQ(RoundTrips(late, records, 1, 10), "");
  EXPECT_EQ(server.Stop(), 0);
}

TEST(AnswerThreads, AClientThatReadsSlowlyHoldsOnlyItselfAndGetsEveryAnswerOnceItReads) {
  TestServer server;
  ASSERT_TRUE(server.started);
  const Records records = Make(server, 4, 250000);
  ASSERT_EQ(records.numbers.size(), 4u);
  // Others keep asking while the slow client's answers are made, so that its answers are queued
  // for the threads as well as sent by the server's own thread.
  std::atomic<bool> stop{false};
  std::atomic<int> failed{0}, trips{0};
  std::vector<std::thread> busy;
  for (int n = 0; n < 3; ++n)
    busy.emplace_back([&, n] {
      RawPeer peer(server.port);
      if (!peer.Opened() || peer.LogIn() != 0) {
        ++failed;
        return;
      }
      while (!stop.load()) {
        failed += !RoundTrips(peer, records, n, 1).empty();
        ++trips;
      }
    });
  RawPeer slow(server.port);
  ASSERT_TRUE(slow.Opened());
  ASSERT_EQ(slow.LogIn(), 0);
  // Twenty megabytes of answers asked for and left unread: far more than the sockets and a queue hold.
  constexpr int kAsked = 80;
  for (int i = 0; i < kAsked; ++i) {
    const std::vector<uint8_t> data = LoadRequest(records.numbers[size_t(i % 4)]);
    ASSERT_TRUE(slow.SendHead(kRequestLoadRecord, int32_t(data.size())) && slow.Send(data.data(), data.size()));
  }
  const int tripsBefore = trips.load();
  const auto start = Clock::now();
  while (trips.load() < tripsBefore + 100 && Clock::now() - start < std::chrono::seconds(20)) usleep(10000);
  EXPECT_GE(trips.load(), tripsBefore + 100) << "the others are served while the slow client reads nothing";
  stop = true;
  for (std::thread& t : busy) t.join();
  EXPECT_EQ(failed.load(), 0);
  // While the slow client reads nothing its process sleeps: the server uses next to no processor.
  const long idleBefore = ProcessorTicks(server.pid);
  const auto idleFrom = Clock::now();
  while (Clock::now() - idleFrom < std::chrono::seconds(1)) poll(nullptr, 0, 100);
  EXPECT_LT(ProcessorTicks(server.pid) - idleBefore, sysconf(_SC_CLK_TCK) / 4) << "the waiting answers cost nothing";
  // Now the slow client reads: every answer, whole and in order.
  for (int i = 0; i < kAsked; ++i) {
    std::vector<uint8_t> reply;
    ASSERT_EQ(FinalReplyStatus(slow.Descriptor(), 60, &reply), 0) << "answer " << i;
    EXPECT_EQ(Contents(reply), records.texts[size_t(i % 4)]) << "answer " << i;
  }
  EXPECT_EQ(RoundTrips(slow, records, 2, 5), "");
  EXPECT_EQ(server.Stop(), 0);
}

}  // namespace
