// Records written ahead of the flush: whatever happens to a record between its write ahead and the
// flush (nothing, a change in place, a move to larger blocks, a deletion), the file holds its last
// state once written and reopened; a block the cache took back is read again from the file, and a
// reader that read its batch before a newer copy was written where it read hands out the newer one.
// What a backup's snapshot writes ahead of its flush: the flush then leaves out the chunks the file
// holds already, and whatever happened between the two, the file holds every record's last state.
// Writes ahead reach the disk as the saves go on: the file's pages the disk has not finished stay
// within a few windows.
#include <algorithm>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "server/engine/DataFileWrites.h"
#include "server/engine/RecordDeletion.h"
#include "server/engine/RecordReader.h"
#include "server/engine/StoredRecord.h"
#include "server/engine/tests/EngineFixture.h"

namespace {

constexpr int32_t kRecords = 300;
constexpr int64_t kSmallWriteAhead = 2048;

std::vector<uint8_t> Version(int32_t i, int32_t version, int32_t length) {
  std::vector<uint8_t> bytes(size_t(length), uint8_t(i * 7 + version));
  std::memcpy(bytes.data(), &i, 4);
  std::memcpy(bytes.data() + 4, &version, 4);
  return bytes;
}

class WriteAheadTest : public EngineFixture {
 protected:
  // Records are written ahead from the cache's own blocks, as the server has them.
  void SetUp() override {
    AllocateCache(true, int64_t(8) << 20);
    EngineFixture::SetUp();
    SetWriteAheadBytes(kSmallWriteAhead);
  }
  void TearDown() override {
    SetWriteAheadBytes(0);
    EngineFixture::TearDown();
  }

  std::vector<int32_t> SaveMany() {
    std::vector<int32_t> numbers;
    for (int32_t i = 0; i < kRecords; ++i) numbers.push_back(SaveNew(1, Version(i, 0, 60)));
    return numbers;
  }
};

enum class After { kNothing, kChangedInPlace, kMovedToLargerBlocks, kDeleted };

TEST_F(WriteAheadTest, TheFileHoldsEachRecordsLastStateWhateverFollowedItsWriteAhead) {
  struct Case {
    const char* name;
    After after;
  };
  const Case kCases[] = {{"nothing", After::kNothing},
                         {"changed in place", After::kChangedInPlace},
                         {"moved to larger blocks", After::kMovedToLargerBlocks},
                         {"deleted", After::kDeleted}};
  for (const Case& c : kCases) {
    TearDown();
    SetUp();
    const std::vector<int32_t> numbers = SaveMany();
    // The first records went out ahead; every third one is then changed as the case says.
    for (int32_t i = 0; i < kRecords / 2; i += 3) {
      const int32_t n = numbers[size_t(i)];
      if (c.after == After::kChangedInPlace) {
        ASSERT_EQ(Modify(1, n, Version(i, 1, 61)), 0) << c.name;
      } else if (c.after == After::kMovedToLargerBlocks) {
        ASSERT_EQ(Modify(1, n, Version(i, 2, 700)), 0) << c.name;
      } else if (c.after == After::kDeleted) {
        ASSERT_TRUE(DeleteRecord(1, n, false, false)) << c.name;
      }
    }
    ASSERT_EQ(FlushCache(), 0) << c.name;
    EXPECT_GT(LastFlushCounts().writtenAhead, kRecords / 3) << c.name << ": records went out before the flush";
    Reopen();
    for (int32_t i = 0; i < kRecords; ++i) {
      const bool touched = i < kRecords / 2 && i % 3 == 0;
      bool loaded = false;
      const std::vector<uint8_t> bytes = Load(1, numbers[size_t(i)], &loaded);
      if (touched && c.after == After::kDeleted) {
        EXPECT_FALSE(loaded) << c.name << ": record " << i << " was deleted";
      } else if (touched && c.after == After::kChangedInPlace) {
        EXPECT_EQ(bytes, Version(i, 1, 61)) << c.name << ": record " << i;
      } else if (touched && c.after == After::kMovedToLargerBlocks) {
        EXPECT_EQ(bytes, Version(i, 2, 700)) << c.name << ": record " << i;
      } else {
        EXPECT_EQ(bytes, Version(i, 0, 60)) << c.name << ": record " << i;
      }
    }
    ExpectAgrees();
  }
}

// With the pool too small for them, records and pages live in ordinary memory: they go out ahead
// of the flush all the same (left to it, a bulk load made the flush grow with every record).
TEST_F(WriteAheadTest, RecordsThePoolCannotHoldGoOutAheadToo) {
  TearDown();
  AllocateCache(true, int64_t(4) << 10);
  EngineFixture::SetUp();
  SetWriteAheadBytes(kSmallWriteAhead);
  constexpr int32_t kMany = 3000;
  std::vector<int32_t> numbers;
  int32_t outside = 0;
  for (int32_t i = 0; i < kMany; ++i) {
    numbers.push_back(SaveNew(1, Version(i, 0, 60)));
    if (TbHandle block = PeekCachedRecord(numbers.back(), 1); block && !IsCacheHandle(block)) ++outside;
  }
  ASSERT_GT(outside, kMany / 2) << "the pool held the records: the case is not made";
  ASSERT_EQ(FlushCache(), 0);
  EXPECT_GT(LastFlushCounts().writtenAhead, kMany * 9 / 10) << "records were left for the flush";
  Reopen();
  for (int32_t i = 0; i < kMany; ++i) EXPECT_EQ(Load(1, numbers[size_t(i)]), Version(i, 0, 60)) << i;
  ExpectAgrees();
}

// A number saved again before its first save went out ahead (the record changed, or deleted and its
// number given to a new record) is listed twice for one block. With the pool too small for the
// records, the block the first entry took left the cache before the second came to it; and a write
// ahead that fell inside the second save took the block that save went on with. Every save is
// kept, and the file checks whole.
TEST_F(WriteAheadTest, ANumberSavedAgainBeforeItWentOutAheadKeepsItsLastSave) {
  enum class Again { kChanged, kDeletedAndTaken };
  struct Case {
    const char* name;
    Again again;
  };
  const Case kCases[] = {{"each changed", Again::kChanged},
                         {"all deleted, their numbers taken by new records", Again::kDeletedAndTaken}};
  constexpr int32_t kMany = 3000;
  // The first saves all wait in the list; the write ahead comes a third of the way through the second.
  constexpr int64_t kWindow = int64_t(kMany) * (kStoredRecordHead + 60) * 4 / 3;
  for (const Case& c : kCases) {
    TearDown();
    AllocateCache(true, int64_t(16) << 10);
    EngineFixture::SetUp();
    SetWriteAheadBytes(kWindow);
    std::vector<int32_t> numbers;
    int32_t outside = 0;
    for (int32_t i = 0; i < kMany; ++i) {
      numbers.push_back(SaveNew(1, Version(i, 0, 60)));
      ASSERT_NE(numbers.back(), kNewRecord) << c.name << ": record " << i;
      if (TbHandle block = PeekCachedRecord(numbers.back(), 1); block && !IsCacheHandle(block)) ++outside;
    }
    ASSERT_GT(outside, kMany / 2) << c.name << ": the pool held the records, the case is not made";
    const uint64_t before = RecordWritesSerial();
    if (c.again == Again::kChanged) {
      for (int32_t i = 0; i < kMany; ++i) ASSERT_EQ(Modify(1, numbers[size_t(i)], Version(i, 1, 60)), 0) << c.name << ": " << i;
    } else {
      for (int32_t i = kMany; i-- > 0;) ASSERT_TRUE(DeleteRecord(1, numbers[size_t(i)], false, false)) << c.name << ": " << i;
      std::vector<int32_t> freed = numbers;
      numbers.clear();
      for (int32_t i = 0; i < kMany; ++i) numbers.push_back(SaveNew(1, Version(i, 1, 60)));
      std::vector<int32_t> taken = numbers;
      std::sort(taken.begin(), taken.end());
      std::sort(freed.begin(), freed.end());
      ASSERT_EQ(taken, freed) << c.name << ": the freed numbers are given again";
    }
    ASSERT_GT(RecordWritesSerial(), before) << c.name << ": nothing went out ahead during the second saves";
    ExpectAgrees();
    Reopen();
    for (int32_t i = 0; i < kMany; ++i) EXPECT_EQ(Load(1, numbers[size_t(i)]), Version(i, 1, 60)) << c.name << ": " << i;
    EXPECT_EQ(CountLiveRecords(1), kMany) << c.name;
    ExpectAgrees();
  }
}

TEST_F(WriteAheadTest, ARecordTheCacheTookBackBeforeTheFlushIsReadFromTheFile) {
  const std::vector<int32_t> numbers = SaveMany();
  CacheFreeMemory(int64_t(1) << 40);
  for (int32_t i = 0; i < kRecords; ++i) EXPECT_EQ(Load(1, numbers[size_t(i)]), Version(i, 0, 60)) << i;
  ASSERT_EQ(FlushCache(), 0);
  Reopen();
  for (int32_t i = 0; i < kRecords; ++i) EXPECT_EQ(Load(1, numbers[size_t(i)]), Version(i, 0, 60)) << i;
}

TEST_F(WriteAheadTest, AReaderHandsOutTheCopyWrittenWhereItReadAnOlderOne) {
  struct Case {
    const char* name;
    bool flushed;  // the records were flushed before the read, their changes after it
  };
  const Case kCases[] = {{"written ahead", false}, {"flushed", true}};
  for (const Case& c : kCases) {
    TearDown();
    SetUp();
    const std::vector<int32_t> numbers = SaveMany();
    if (c.flushed) {
      ASSERT_EQ(FlushCache(), 0);
    }
    CacheFreeMemory(int64_t(1) << 40);
    RecordReader reader(1, numbers.data(), int32_t(numbers.size()));
    const uint8_t* packed = nullptr;
    int32_t length = 0;
    // The first two handed out, the second's batch holds those that follow.
    for (int32_t i = 0; i < 2; ++i) ASSERT_EQ(reader.Next(&packed, &length), numbers[size_t(i)]) << c.name;
    // Every other record after them changes in place and goes to the file, and the cache gives its
    // block back.
    for (int32_t i = 3; i < kRecords; i += 2) ASSERT_EQ(Modify(1, numbers[size_t(i)], Version(i, 1, 60)), 0);
    if (c.flushed) {
      ASSERT_EQ(FlushCache(), 0);
    }
    CacheFreeMemory(int64_t(1) << 40);
    for (int32_t i = 2; i < kRecords; ++i) {
      ASSERT_EQ(reader.Next(&packed, &length), numbers[size_t(i)]) << c.name;
      EXPECT_EQ(std::vector<uint8_t>(packed, packed + length), Version(i, i % 2, 60)) << c.name << ": record " << i;
    }
  }
}

enum class Between { kNothing, kChangedInPlace, kMovedToLargerBlocks, kDeletedAndReplaced, kWrittenAhead };

TEST_F(WriteAheadTest, TheFlushLeavesOutWhatTheFileHoldsAndKeepsEveryRecordsLastState) {
  struct Case {
    const char* name;
    Between between;
    bool leavesOut;  // the flush finds chunks it need not write (a chunk with a change goes again)
  };
  const Case kCases[] = {{"nothing", Between::kNothing, true},
                         {"changed in place", Between::kChangedInPlace, false},
                         {"moved to larger blocks", Between::kMovedToLargerBlocks, false},
                         {"deleted, new records in their place", Between::kDeletedAndReplaced, true},
                         {"records written ahead meanwhile", Between::kWrittenAhead, false}};
  for (const Case& c : kCases) {
    TearDown();
    SetUp();
    SetWriteAheadBytes(0);  // the records stay for the snapshot's write ahead
    std::vector<int32_t> numbers;
    for (int32_t i = 0; i < kRecords; ++i) numbers.push_back(SaveNew(1, Version(i, 0, 60)));
    ASSERT_EQ(WriteEngineChangesAhead(), 0) << c.name;
    std::vector<std::pair<int32_t, std::vector<uint8_t>>> added;
    if (c.between == Between::kWrittenAhead) SetWriteAheadBytes(kSmallWriteAhead);
    for (int32_t i = 0; i < kRecords; i += 3) {
      const int32_t n = numbers[size_t(i)];
      if (c.between == Between::kChangedInPlace || c.between == Between::kWrittenAhead) {
        ASSERT_EQ(Modify(1, n, Version(i, 1, 61)), 0) << c.name;
      } else if (c.between == Between::kMovedToLargerBlocks) {
        ASSERT_EQ(Modify(1, n, Version(i, 2, 700)), 0) << c.name;
      } else if (c.between == Between::kDeletedAndReplaced) {
        ASSERT_TRUE(DeleteRecord(1, n, false, false)) << c.name;
        const std::vector<uint8_t> bytes = Version(kRecords + i, 3, 60);
        added.emplace_back(SaveNew(1, bytes), bytes);
      }
    }
    ASSERT_EQ(FlushCache(), 0) << c.name;
    if (c.leavesOut) EXPECT_GT(LastFlushCounts().leftOut, 0) << c.name << ": nothing was left out";
    Reopen();
    for (int32_t i = 0; i < kRecords; ++i) {
      const bool touched = i % 3 == 0 && c.between != Between::kNothing;
      bool loaded = false;
      const std::vector<uint8_t> bytes = Load(1, numbers[size_t(i)], &loaded);
      if (touched && c.between == Between::kDeletedAndReplaced) {
        continue;  // the number may now be a new record's
      } else if (touched && c.between == Between::kMovedToLargerBlocks) {
        EXPECT_EQ(bytes, Version(i, 2, 700)) << c.name << ": record " << i;
      } else if (touched) {
        EXPECT_EQ(bytes, Version(i, 1, 61)) << c.name << ": record " << i;
      } else {
        EXPECT_EQ(bytes, Version(i, 0, 60)) << c.name << ": record " << i;
      }
    }
    for (const auto& [number, bytes] : added) EXPECT_EQ(Load(1, number), bytes) << c.name << ": new record " << number;
    ExpectAgrees();
  }
}

// A flush that does not follow a snapshot's write ahead writes everything.
TEST_F(WriteAheadTest, AnOrdinaryFlushLeavesNothingOut) {
  SetWriteAheadBytes(0);
  for (int32_t i = 0; i < kRecords; ++i) SaveNew(1, Version(i, 0, 60));
  ASSERT_EQ(WriteEngineChangesAhead(), 0);
  ASSERT_EQ(FlushCache(), 0);
  EXPECT_GT(LastFlushCounts().leftOut, 0);
  for (int32_t i = 0; i < kRecords; ++i) SaveNew(1, Version(i, 4, 60));
  ASSERT_EQ(FlushCache(), 0);
  EXPECT_EQ(LastFlushCounts().leftOut, 0);
  EXPECT_GT(LastFlushCounts().direct, 0);
}

// The kernel's count of a file's pages in memory that are dirty or being written (0 and false
// where the kernel cannot tell).
struct PageCounts {
  uint64_t cached, dirty, writeback, evicted, recentlyEvicted;
};

bool PagesNotOnDisk(int fd, uint64_t* pages) {
#ifdef __NR_cachestat
  const long cachestat = __NR_cachestat;
#else
  const long cachestat = 451;
#endif
  const uint64_t range[2] = {0, 0};  // the whole file
  PageCounts counts{};
  if (syscall(cachestat, fd, range, &counts, 0) != 0) return false;
  *pages = counts.dirty + counts.writeback;
  return true;
}

TEST_F(WriteAheadTest, TheDiskStaysWithinAFewWindowsOfTheWritesAhead) {
  constexpr int64_t kWindow = 32 << 10;
  constexpr int64_t kWindowsAhead = 8;
  SetWriteBackWindowBytes(kWindow);
  const std::filesystem::path path = folder.operator/("Data.Q9D");
  const int fd = open(path.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  uint64_t pages = 0;
  ASSERT_EQ(fdatasync(fd), 0);
  if (!PagesNotOnDisk(fd, &pages)) {
    close(fd);
    SetWriteBackWindowBytes(0);
    GTEST_SKIP() << "the kernel does not count a file's dirty pages";
  }
  const int64_t page = sysconf(_SC_PAGESIZE);
  uint64_t most = 0;
  for (int32_t i = 0; i < 12000; ++i) {
    ASSERT_NE(SaveNew(1, Version(i, 0, 200)), kNewRecord);
    if (i % 100 != 99) continue;
    ASSERT_TRUE(PagesNotOnDisk(fd, &pages));
    most = std::max(most, pages);
    // The windows a save may be ahead of the disk, the one being filled and the chunk that filled
    // the last (here smaller than a window), with room for the file's growth and for chunks of a few
    // records, each dirtying whole pages.
    EXPECT_LE(int64_t(pages) * page, 3 * (kWindowsAhead + 2) * kWindow) << "after " << i + 1 << " records";
  }
  close(fd);
  SetWriteBackWindowBytes(0);
  EXPECT_GT(most, 0u);  // the writes ahead did go out
  ExpectAgrees();
}

// A sync the disk refused is reported by the flush, never passed over: the kernel tells a file's
// failed write-back once, to whichever sync asks first, so a sync made again afterwards would
// find nothing wrong. Both the flush's own syncs and those of the writes ahead between flushes.
TEST_F(WriteAheadTest, ARefusedSyncMakesTheFlushFail) {
  struct Case {
    const char* name;
    bool refusedWhileSaving, refusedWhileFlushing;
  };
  const Case kCases[] = {{"the flush's syncs", false, true}, {"the syncs of the writes ahead", true, false}};
  SetWriteBackWindowBytes(16 << 10);
  int32_t version = 0;
  for (const Case& c : kCases) {
    ++version;
    FailDiskSyncsForTests(c.refusedWhileSaving);
    for (int32_t i = 0; i < 2000; ++i) ASSERT_NE(SaveNew(1, Version(i, version, 200)), kNewRecord) << c.name;
    FailDiskSyncsForTests(c.refusedWhileFlushing);
    EXPECT_EQ(FlushCache(), kEngineIOError) << c.name;
    FailDiskSyncsForTests(false);
    EXPECT_EQ(FlushCache(), 0) << c.name << ": reported once";
  }
  SetWriteBackWindowBytes(0);
  ExpectAgrees();
}

}  // namespace
