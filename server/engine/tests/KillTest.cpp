// A writer process (fork) creates, changes and deletes records in batches and acknowledges each
// batch once the cache is written, through a pipe; it is killed (SIGKILL) at random moments. After
// each kill the data file must open, its address tables and bitmaps must agree, and its records
// must be exactly those of the last acknowledged batch or of the one after it: every write of the
// changes is all or nothing.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <random>

#include "server/engine/DataFileLayout.h"
#include "server/engine/DataFileSegments.h"
#include "server/engine/DataFileWrites.h"
#include "server/engine/RecordDeletion.h"
#include "server/engine/tests/EngineFixture.h"
#include "server/engine/tests/FileBytes.h"

namespace {

constexpr int32_t kCreatedPerBatch = 40;
constexpr int32_t kChangedPerBatch = 8;
constexpr int32_t kTrials = 32;
constexpr int32_t kMaxBatches = 100000;

// A record's contents name it: its id, its version (the batch that wrote it), its length.
std::vector<uint8_t> Contents(int32_t id, int32_t version) {
  const int32_t length = 16 + (id * 7 + version * 13) % 300;
  std::vector<uint8_t> bytes(static_cast<size_t>(length));
  std::memcpy(bytes.data(), &id, 4);
  std::memcpy(bytes.data() + 4, &version, 4);
  std::memcpy(bytes.data() + 8, &length, 4);
  for (int32_t i = 12; i < length; ++i) bytes[size_t(i)] = uint8_t(id * 31 + version * 17 + i);
  return bytes;
}

bool Decode(const std::vector<uint8_t>& bytes, int32_t* id, int32_t* version) {
  if (bytes.size() < 16) return false;
  std::memcpy(id, bytes.data(), 4);
  std::memcpy(version, bytes.data() + 4, 4);
  return bytes == Contents(*id, *version);
}

using Live = std::map<int32_t, int32_t>;  // id -> version

// What batch b does to the live records (the same rule in the writer and in the check).
struct Batch {
  std::vector<int32_t> created, changed, deleted;
};

Batch PlanOf(int32_t b, const Live& live) {
  Batch batch;
  for (int32_t i = 0; i < kCreatedPerBatch; ++i) batch.created.push_back(b * kCreatedPerBatch + i);
  if (b > 0) {
    const int32_t known = b * kCreatedPerBatch;
    for (int32_t j = 0; j < kChangedPerBatch; ++j) {
      const int32_t id = (b * 17 + j * 29) % known;
      if (live.count(id)) batch.changed.push_back(id);
    }
    const int32_t gone = (b * 31 + 7) % known;
    if (live.count(gone) && std::find(batch.changed.begin(), batch.changed.end(), gone) == batch.changed.end())
      batch.deleted.push_back(gone);
  }
  return batch;
}

void Apply(int32_t b, Live& live) {
  const Batch batch = PlanOf(b, live);
  for (int32_t id : batch.created) live[id] = b;
  for (int32_t id : batch.changed) live[id] = b;
  for (int32_t id : batch.deleted) live.erase(id);
}

Live ExpectedAfter(int32_t lastBatch) {
  Live live;
  for (int32_t b = 0; b <= lastBatch; ++b) Apply(b, live);
  return live;
}

class KillTest : public EngineFixture {
 protected:
  // The live records as the file holds them (id -> version, and id -> record number); false when
  // a record is not whole.
  bool Scan(Live* live, std::map<int32_t, int32_t>* numbers) {
    const TableDirectoryEntry* e = DirectoryEntry(1);
    for (int32_t record = 0; e && record < e->slots; ++record) {
      int32_t size = 0;
      if (GetRecordAddress(record, 1, &size) < 0) continue;
      int32_t id = 0, version = 0;
      if (!Decode(Load(1, record), &id, &version)) return false;
      (*live)[id] = version;
      if (numbers) (*numbers)[id] = record;
    }
    return true;
  }

  // In the writer: batch b's changes, made to the live records (the writer ends at a failure).
  void MakeBatch(int32_t b, Live& live, std::map<int32_t, int32_t>& numbers) {
    const Batch batch = PlanOf(b, live);
    for (int32_t id : batch.created) {
      const int32_t n = SaveNew(1, Contents(id, b));
      if (n < 0) _exit(4);
      numbers[id] = n;
    }
    for (int32_t id : batch.changed)
      if (Modify(1, numbers[id], Contents(id, b)) != 0) _exit(5);
    for (int32_t id : batch.deleted)
      if (!DeleteRecord(1, numbers[id], false, false)) _exit(6);
    Apply(b, live);
  }

  [[noreturn]] void Writer(int32_t firstBatch, int ack) {
    if (OpenDataFile(spec, false) != 0) _exit(2);
    Live live;
    std::map<int32_t, int32_t> numbers;
    if (!Scan(&live, &numbers)) _exit(3);
    for (int32_t b = firstBatch; b < kMaxBatches; ++b) {
      MakeBatch(b, live, numbers);
      if (FlushCacheNow(true) != 0) _exit(7);
      if (write(ack, &b, sizeof b) != ssize_t(sizeof b)) _exit(8);
    }
    _exit(0);
  }

  void KillAtRandomMoments();

  // A child process running `body` with the writing end of a pipe; its number (-1 when none could
  // be made), the reading end in `readEnd`.
  template <typename Body>
  pid_t StartChild(int* readEnd, Body body) {
    int pipes[2];
    if (pipe(pipes) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
      close(pipes[0]);
      body(pipes[1]);
      _exit(0);
    }
    close(pipes[1]);
    *readEnd = pipes[0];
    return child;
  }
};

void KillTest::KillAtRandomMoments() {
  ASSERT_EQ(CloseDataFile(), 0);
  std::mt19937 random(20261219);
  int32_t durable = -1;  // the last batch the file holds
  int32_t recovered = 0;
  int32_t completed = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int32_t trial = 0; trial < kTrials; ++trial) {
    int answers = -1;
    const pid_t child = StartChild(&answers, [&](int ack) { Writer(durable + 1, ack); });
    ASSERT_GE(child, 0);
    int32_t acknowledged = durable;
    // Every other trial counts its moment from the writer's first acknowledged batch, so that a
    // loaded machine, where opening and the first flush take long, still kills during later batches.
    const auto wait = std::chrono::milliseconds(5 + random() % 60);
    const bool afterFirstBatch = (trial & 1) != 0;
    auto deadline = std::chrono::steady_clock::now() + (afterFirstBatch ? std::chrono::milliseconds(60000) : wait);
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pollfd p{answers, POLLIN, 0};
      if (poll(&p, 1, int(left.count())) <= 0) break;
      int32_t b;
      if (read(answers, &b, sizeof b) != ssize_t(sizeof b)) break;
      if (afterFirstBatch && acknowledged == durable) deadline = std::chrono::steady_clock::now() + wait;
      acknowledged = b;
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    for (int32_t b; read(answers, &b, sizeof b) == ssize_t(sizeof b);) acknowledged = b;
    close(answers);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << WEXITSTATUS(status);

    DataFileOpening opening;
    ASSERT_EQ(OpenDataFile(spec, false, &opening), 0) << "trial " << trial;
    EXPECT_EQ(opening.state, 0) << "a cut write is completed at open";
    if (opening.writeCompleted) ++completed;
    ExpectAgrees();
    Live live;
    ASSERT_TRUE(Scan(&live, nullptr)) << "a record is not whole after trial " << trial;
    if (live == ExpectedAfter(acknowledged)) {
      durable = acknowledged;
    } else {
      ASSERT_EQ(live, ExpectedAfter(acknowledged + 1)) << "trial " << trial << ": neither batch " << acknowledged
                                                       << " nor the next";
      durable = acknowledged + 1;
      ++recovered;
    }
    ASSERT_EQ(CloseDataFile(), 0);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("kill test: %d trials in %.2f s, %d batches durable; %d kills after a write that was not acknowledged, "
              "%d writes cut short and completed at open\n",
              kTrials, seconds, durable + 1, recovered, completed);
  EXPECT_GE(durable + 1, kTrials / 2) << "every trial timed from the first batch got one through";
}

TEST_F(KillTest, EveryAcknowledgedBatchSurvivesAKillAtAnyMoment) { KillAtRandomMoments(); }

// Records written ahead of each flush, a few at a time (from the cache's blocks, as the server keeps
// them), so that kills fall among those writes too, and among the waits for the disk behind them.
TEST_F(KillTest, EveryAcknowledgedBatchSurvivesAKillAmongWritesAhead) {
  AllocateCache(true, int64_t(8) << 20);
  SetWriteAheadBytes(1024);
  SetWriteBackWindowBytes(4096);
  KillAtRandomMoments();
  SetWriteBackWindowBytes(0);
  SetWriteAheadBytes(0);
}

// A writer killed once its blocks are in place, before the end of its write (its blocks to disk,
// the header back to its normal state, the journal emptied; held here so that the kill lands there),
// leaves a header saying that a write is in progress beside a sealed journal: the opening completes
// it, and a read-only opening finds the file holding the journal's every block and opens it as it is.
TEST_F(KillTest, AnAnsweredBatchWhoseWriteHadNotEndedSurvivesAKill) {
  // The first batch makes the records the second changes in place, through the journal.
  for (int32_t b = 0; b < 2; ++b) {
    ASSERT_EQ(CloseDataFile(), 0);
    int answers = -1;
    const pid_t child = StartChild(&answers, [&](int ack) {
      if (OpenDataFile(spec, false) != 0) _exit(2);
      Live live;
      std::map<int32_t, int32_t> numbers;
      if (!Scan(&live, &numbers)) _exit(3);
      MakeBatch(b, live, numbers);
      HoldWriteEndsForTests(true);
      if (FlushCacheNow(true) != 0) _exit(7);
      if (write(ack, &b, sizeof b) != ssize_t(sizeof b)) _exit(8);
      for (;;) pause();
    });
    ASSERT_GE(child, 0);
    int32_t answered = -1;
    pollfd p{answers, POLLIN, 0};
    ASSERT_EQ(poll(&p, 1, 60000), 1);
    ASSERT_EQ(read(answers, &answered, sizeof answered), ssize_t(sizeof answered));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(answers);
    ASSERT_EQ(answered, b);
    const std::vector<char> onDisk = ReadFileBytes(folder.operator/("Data.Q9D"));
    ASSERT_GT(onDisk.size(), size_t(kDataFileStateAt));
    EXPECT_EQ(uint8_t(onDisk[kDataFileStateAt]), kDataFileStateCacheWrite) << "batch " << b;

    // Its blocks are all in place: a read-only opening reads the batch, and writes nothing.
    ASSERT_EQ(OpenDataFile(spec, true), 0) << "batch " << b;
    EXPECT_EQ(DataFileHeaderInMemory().state, kDataFileStateNone);
    Live seen;
    ASSERT_TRUE(Scan(&seen, nullptr));
    EXPECT_EQ(seen, ExpectedAfter(b)) << "batch " << b;
    ASSERT_EQ(CloseDataFile(), 0);
    EXPECT_EQ(ReadFileBytes(folder.operator/("Data.Q9D")), onDisk);

    DataFileOpening opening;
    ASSERT_EQ(OpenDataFile(spec, false, &opening), 0);
    EXPECT_TRUE(opening.writeCompleted) << "batch " << b;
    EXPECT_EQ(DataFileHeaderInMemory().state, kDataFileStateNone);
    ExpectAgrees();
    Live live;
    ASSERT_TRUE(Scan(&live, nullptr));
    EXPECT_EQ(live, ExpectedAfter(b)) << "batch " << b;
  }
}

// Once a write of the changes is answered, the file on disk is in its normal state and its journal
// empty, as a backup's copy of it must be.
TEST_F(KillTest, AnAnsweredWriteLeavesTheFileInItsNormalState) {
  for (int32_t id = 0; id < 50; ++id) ASSERT_GE(SaveNew(1, Contents(id, 0)), 0);
  ASSERT_EQ(FlushCache(), 0);
  for (int32_t record = 0; record < 50; record += 5) ASSERT_EQ(Modify(1, record, Contents(record, 1)), 0);
  ASSERT_EQ(FlushCache(), 0);
  ASSERT_GT(LastFlushCounts().journaled, 0);
  HoldDataFileWrites(true);
  const std::vector<char> data = ReadFileBytes(folder.operator/("Data.Q9D"));
  const std::vector<char> journal = ReadFileBytes(folder.operator/("Data.Q9W"));
  HoldDataFileWrites(false);
  ASSERT_GT(data.size(), size_t(kDataFileStateAt));
  EXPECT_EQ(uint8_t(data[kDataFileStateAt]), kDataFileStateNone);
  ASSERT_GE(journal.size(), size_t(4));
  EXPECT_EQ(std::vector<char>(journal.begin(), journal.begin() + 4), std::vector<char>(4, 0));
}

}  // namespace
