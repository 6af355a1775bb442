// What a backup's snapshot writes ahead of its flush: the flush then leaves out the chunks the file
// holds already, and whatever happened between the two (nothing, a change, a move, a deletion and
// new records taking the freed blocks, records written ahead meanwhile), the file holds every
// record's last state once written and reopened.
#include "server/engine/DataFileWrites.h"
#include "server/engine/RecordDeletion.h"
#include "server/engine/tests/EngineFixture.h"

namespace {

constexpr int32_t kRecords = 300;
constexpr int64_t kSmallWriteAhead = 2048;

std::vector<uint8_t> Version(int32_t i, int32_t version, int32_t length) {
  std::vector<uint8_t> bytes(size_t(length), uint8_t(i * 5 + version));
  std::memcpy(bytes.data(), &i, 4);
  std::memcpy(bytes.data() + 4, &version, 4);
  return bytes;
}

class SnapshotWriteAheadTest : public EngineFixture {
 protected:
  void SetUp() override {
    AllocateCache(true, int64_t(8) << 20);
    EngineFixture::SetUp();
  }
  void TearDown() override {
    SetWriteAheadBytes(0);
    EngineFixture::TearDown();
  }
};

enum class Between { kNothing, kChangedInPlace, kMovedToLargerBlocks, kDeletedAndReplaced, kWrittenAhead };

TEST_F(SnapshotWriteAheadTest, TheFlushLeavesOutWhatTheFileHoldsAndKeepsEveryRecordsLastState) {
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
TEST_F(SnapshotWriteAheadTest, AnOrdinaryFlushLeavesNothingOut) {
  for (int32_t i = 0; i < kRecords; ++i) SaveNew(1, Version(i, 0, 60));
  ASSERT_EQ(WriteEngineChangesAhead(), 0);
  ASSERT_EQ(FlushCache(), 0);
  EXPECT_GT(LastFlushCounts().leftOut, 0);
  for (int32_t i = 0; i < kRecords; ++i) SaveNew(1, Version(i, 4, 60));
  ASSERT_EQ(FlushCache(), 0);
  EXPECT_EQ(LastFlushCounts().leftOut, 0);
  EXPECT_GT(LastFlushCounts().direct, 0);
}

}  // namespace
