// Saves while the unwritten changes outgrow the cache: every save either is kept (read back as
// saved, before and after a reopening, with its index keys) or answers an error; an index that
// does not fit the cache is built all the same. The cache is made small so that this runs fast.
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <string>

#include "server/engine/IndexPageStores.h"
#include "server/engine/IndexStorage.h"

#include "server/shell/tests/RecordFormTableFixture.h"
#include "tests/MemoryLimit.h"

namespace {

constexpr int64_t kSmallCache = 256 * 1024;

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM").
int64_t StatusBytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field + ":", 0) == 0) return std::stoll(line.substr(field.size() + 1)) * 1024;
  return -1;
}

// The peak resident size starts again from the present one, memory the program freed given back
// first, so that what a step then uses shows as growth. The allocator's mapping threshold is held at
// its first value: a large block freed earlier in the process (a password hash's memory) raises it,
// and then the step's buffers come from the heap and count against it where they were mapped before.
bool ResetPeakResidentSize() {
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  malloc_trim(0);
  const int fd = open("/proc/self/clear_refs", O_WRONLY);
  if (fd < 0) return false;
  const bool reset = write(fd, "5", 1) == 1;
  close(fd);
  return reset;
}

class RecordsBeyondTheCache : public RecordFormTableFixture {
 protected:
  void SetUp() override {
    RecordFormTableFixture::SetUp();
    MakeItems();
    SetCachePoolSize(kSmallCache);
  }

  ItemRow RandomRow(std::mt19937& random) {
    ItemRow row;
    row.id = int32_t(random() % 5000);
    row.value = double(int32_t(random() % 200000) - 100000) / 16;
    row.name = "item " + std::to_string(random() % 100000);
    return row;
  }

  int32_t AnyRecord(std::mt19937& random) {
    auto it = rows.begin();
    std::advance(it, random() % rows.size());
    return it->first;
  }
};

TEST_F(RecordsBeyondTheCache, RandomSavesChangesAndDeletionsAreKeptWithFewFlushes) {
  std::mt19937 random(33);
  int32_t refused[3] = {};
  for (int32_t step = 0; step < 60000; ++step) {
    const uint32_t choice = random() % 100;
    if (choice < 70 || rows.size() < 10) {
      if (Add(RandomRow(random)) < 0) ++refused[0];
    } else if (choice < 88) {
      const int32_t record = AnyRecord(random);
      ItemRow row = rows.at(record);
      if (random() % 2) row.id = int32_t(random() % 5000);
      if (random() % 2) row.value = -row.value + 1;
      if (random() % 3 == 0) row.name = "item " + std::string(random() % 200, 'x');  // the record moves
      if (Change(record, row) != 0) ++refused[1];
    } else if (choice < 99) {
      if (!Remove(AnyRecord(random))) ++refused[2];
    } else if (random() % 40 == 0) {
      ASSERT_EQ(FlushCache(), 0) << "step " << step;
    }
  }
  EXPECT_EQ(refused[0] + refused[1] + refused[2], 0)
      << "refused: " << refused[0] << " saves of new records, " << refused[1] << " changes, " << refused[2] << " deletions";
  ExpectRecordsAsKept("before the flush");
  ExpectFileAgrees("the flush");
  ExpectRecordsAsKept("after the flush");
  Reopen();
  SetCachePoolSize(kSmallCache);
  ExpectRecordsAsKept("after reopening");
}

TEST_F(RecordsBeyondTheCache, ATableGrowsFarPastTheCacheBeforeItsOnlyFlush) {
  std::mt19937 random(7);
  for (int32_t i = 0; i < 120000; ++i) ASSERT_GE(Add(RandomRow(random)), 0) << "record " << i << ": " << lastError;
  ExpectFileAgrees("the one flush");
  ExpectRecordsAsKept("after the flush");
  Reopen();
  SetCachePoolSize(kSmallCache);
  ExpectRecordsAsKept("after reopening");
}

TEST_F(RecordsBeyondTheCache, AnIndexLargerThanTheCacheIsBuilt) {
  std::mt19937 random(11);
  for (int32_t i = 0; i < 80000; ++i) ASSERT_GE(Add(RandomRow(random)), 0) << "record " << i << ": " << lastError;
  ASSERT_EQ(FlushCache(), 0);
  ASSERT_EQ(BuildFieldIndex(kItems, kValue), 0);
  const int16_t index = UsableFieldIndex(Fields(), kValue);
  ASSERT_GT(index, 0);
  struct Ordered : IndexRecordVisitor {
    RecordFormTableFixture::ItemsByRecord* rows;
    int64_t n = 0, outOfOrder = 0;
    double last = -1e300;
    bool Visit(int32_t record) override {
      const double value = rows->at(record).value;
      if (value < last) ++outOfOrder;
      last = value;
      ++n;
      return true;
    }
  } walk;
  walk.rows = &rows;
  EXPECT_EQ(IndexWalkRange(index, IndexKeyRange{}, walk), 0);
  EXPECT_EQ(walk.n, int64_t(rows.size()));
  EXPECT_EQ(walk.outOfOrder, 0);
  ExpectFileAgrees("after the build");
  Reopen();
  SetCachePoolSize(kSmallCache);
  walk.n = 0;
  walk.last = -1e300;
  EXPECT_EQ(IndexWalkRange(UsableFieldIndex(Fields(), kValue), IndexKeyRange{}, walk), 0);
  EXPECT_EQ(walk.n, int64_t(rows.size())) << "after reopening";
}

// The build's memory stays near the cache size, however large the index: its keys are sorted in
// runs of a bounded size and its pages go to disk as they fill.
TEST_F(RecordsBeyondTheCache, AnIndexManyTimesTheCacheIsBuiltInBoundedMemory) {
  constexpr int32_t kRecords = 300000;
  constexpr int64_t kGrowthBound = int64_t(8) << 20;
  std::mt19937 random(12);
  for (int32_t i = 0; i < kRecords; ++i) {
    ItemRow row;
    row.id = i;
    row.value = double(int32_t(random() % 2000000) - 1000000) / 8;
    row.name = "n";
    ASSERT_GE(Add(row), 0) << "record " << i << ": " << lastError;
  }
  ASSERT_EQ(FlushCache(), 0);
  if (!ResetPeakResidentSize()) GTEST_SKIP() << "the peak resident size cannot be reset here";
  const int64_t before = StatusBytes("VmRSS");
  ASSERT_EQ(BuildFieldIndex(kItems, kValue), 0);
  const int64_t growth = StatusBytes("VmHWM") - before;
  const int16_t index = UsableFieldIndex(Fields(), kValue);
  ASSERT_GT(index, 0);
  IndexShape shape;
  ASSERT_TRUE(IndexShapeOf(index, &shape));
  const int64_t indexBytes = int64_t(IndexRecordOf(index)->pageCount) * shape.pageBytes;
  EXPECT_GT(indexBytes, 16 * kSmallCache) << "the index is to be many times the cache";
  if (kResidentSizeShowsWhatIsKept)
    EXPECT_LT(growth, kGrowthBound) << "peak memory of the build over an index of " << indexBytes << " bytes";

  // Ranges through the index against a scan of the records.
  struct Collect : IndexRecordVisitor {
    std::vector<int32_t> records;
    bool Visit(int32_t record) override {
      records.push_back(record);
      return true;
    }
  };
  auto expectRange = [&](double low, double high, const char* when) {
    std::vector<std::pair<double, int32_t>> scan;
    for (const auto& [record, row] : rows)
      if (row.value >= low && row.value <= high) scan.emplace_back(row.value, record);
    std::sort(scan.begin(), scan.end());
    std::vector<int32_t> expected;
    for (const auto& entry : scan) expected.push_back(entry.second);
    const LangValue lowKey = Real(low), highKey = Real(high);
    IndexKeyRange range;
    range.low = &lowKey;
    range.high = &highKey;
    Collect collect;
    EXPECT_EQ(IndexWalkRange(UsableFieldIndex(Fields(), kValue), range, collect), 0) << when;
    EXPECT_EQ(collect.records, expected) << when << ": [" << low << ", " << high << "]";
  };
  const std::pair<double, double> ranges[] = {{-1e9, 1e9}, {-125000, -124000}, {0, 0.5}, {100.125, 100.125}, {124990, 1e9}};
  for (const auto& [low, high] : ranges) expectRange(low, high, "after the build");
  ExpectFileAgrees("after the build");
  Reopen();
  SetCachePoolSize(kSmallCache);
  for (const auto& [low, high] : ranges) expectRange(low, high, "after reopening");
}

}  // namespace

namespace {

// A table grown with the default cache, flushed now and then as the cache writer would, then read
// back whole, before and after reopening. Records are small and derived from their order, so that
// the test keeps only their numbers.
class TableGrowth : public RecordFormTableFixture {
 protected:
  void SetUp() override {
    RecordFormTableFixture::SetUp();
    MakeItems();
    SetCachePoolSize(kDefaultCacheSize);  // a new database's settings ask for less
  }

  static ItemRow RowOf(int32_t i) {
    ItemRow row;
    row.id = i;
    row.value = double(i) / 4;
    row.name = "r";
    return row;
  }

  void GrowAndReadBack(int32_t count) {
    std::vector<int32_t> numbers;
    numbers.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
      EngineLoadCurrentRecord(kNewRecord, kItems, false, false);
      lastError = SetFields(RowOf(i), nullptr) ? SaveCurrentRecord(kItems, false) : kEngineNoMemory;
      ASSERT_EQ(lastError, 0) << "record " << i << " of " << count;
      numbers.push_back(TableState(kItems)->currentRecord);
      ReleaseCurrentRecord(kItems);
      if ((i + 1) % kFlushEvery == 0) ASSERT_EQ(FlushCache(), 0) << "after record " << i;
    }
    ExpectAllRead(numbers, "before the last flush");
    ExpectFileAgrees("the last flush");
    Reopen();
    SetCachePoolSize(kDefaultCacheSize);
    ExpectAllRead(numbers, "after reopening");
  }

  void ExpectAllRead(const std::vector<int32_t>& numbers, const char* when) {
    EXPECT_EQ(CountLiveRecords(kItems), int32_t(numbers.size())) << when;
    int32_t wrong = 0;
    for (size_t i = 0; i < numbers.size(); ++i) {
      ItemRow read;
      if (Read(numbers[i], &read) && read == RowOf(int32_t(i))) continue;
      if (++wrong <= 5)
        ADD_FAILURE() << when << ": record " << numbers[i] << " reads " << read << ", saved " << RowOf(int32_t(i));
    }
    EXPECT_EQ(wrong, 0) << when << ": records lost or damaged of " << numbers.size();
    EXPECT_EQ(KeyCount(), int64_t(numbers.size())) << when << ": keys of the ID index";
  }

  static constexpr int32_t kFlushEvery = 250000;
};

TEST_F(TableGrowth, ATableGrowsToFourHundredThousandRecordsWithTheDefaultCache) { GrowAndReadBack(400000); }

// Well past the 2.08 million records a table once stopped at; long, so run under the "long" label.
TEST_F(TableGrowth, LONG_ATableGrowsToThreeMillionRecordsWithTheDefaultCache) {
  if (!std::getenv("Q9_LONG_TESTS")) GTEST_SKIP() << "a long test: ctest -L long runs it";
  GrowAndReadBack(3000000);
}

}  // namespace
