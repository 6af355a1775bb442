// A damaged index answers its damage, never a hang: a leaf chain that loops, an inner page that is
// its own child and a page that claims more entries than it holds each stop the queries on the
// field with the damaged-index error, and the check of the data file reports the index. The check
// itself takes time and memory in proportion to the file, whatever the file claims: a record whose
// entry claims 2 GB, an index that claims every page number it could have.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <functional>

#include "server/engine/IndexPageStores.h"
#include "server/engine/Queries.h"
#include "server/records/QueryCriteria.h"
#include "server/engine/Selections.h"
#include "server/engine/tests/FileBytes.h"
#include "server/engine/tests/TypedTableFixture.h"
#include "server/index/IndexTree.h"

namespace {

using namespace test_records;

// Where a page of the tree keeps its kind, entry count and link (the next leaf, or an inner page's
// first child).
constexpr int32_t kKindOffset = 2, kCountOffset = 4, kLinkOffset = 8;
constexpr uint8_t kInnerKind = 2;

int64_t PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

class DamagedIndexTest : public TypedTableFixture {
 protected:
  // Enough rows for a tree of several levels on the number field.
  void SetUp() override {
    TypedTableFixture::SetUp();
    AddRows(3000, 21);
    ASSERT_TRUE(IndexShapeOf(indexes[kNumber], &shape));
  }

  // Changes one page of the number index in place, as damage on disk would leave it.
  void Damage(const std::function<void(DataFileIndexPages&, int32_t root, uint8_t* leftLeaf, int32_t leftLeafPage)>& how) {
    DataFileIndexPages pages(indexes[kNumber], shape);
    int32_t page = pages.Root();
    ASSERT_GE(page, 0);
    const int32_t root = page;
    for (int depth = 0; depth < 16; ++depth) {
      TbHandle h = pages.Page(page);
      ASSERT_NE(h, nullptr);
      if (uint8_t((*h)[kKindOffset]) != kInnerKind) break;
      std::memcpy(&page, *h + kLinkOffset, 4);
    }
    TbHandle leaf = pages.Page(page);
    ASSERT_NE(leaf, nullptr);
    how(pages, root, reinterpret_cast<uint8_t*>(*leaf), page);
    ASSERT_EQ(FlushCache(), 0);
    Reopen();
  }

  // A query on the number field that walks its index from the first leaf: it ends, reports the
  // damage, and whatever it selected holds only records that match.
  void ExpectQueryReportsDamage(const char* what) {
    CurrentEngineProcess().pendingError = 0;
    CriterionLine line;
    line.table = 1;
    line.field = kNumber;
    line.kind = kFieldLong;
    line.op = kQueryGreaterOrEqual;
    line.value = Long(-1000);
    RunQuery(1, {line}, false);
    EXPECT_EQ(PendingEngineError(), kEngineDamagedIndex) << what;
    CurrentEngineProcess().pendingError = 0;
    const DataFileVerification v = VerifyDataFile(false);
    EXPECT_GT(v.damagedIndexes, 0) << what << ": the check reports the index";
    EXPECT_FALSE(v.Agrees()) << what;
  }

  IndexShape shape;
};

TEST_F(DamagedIndexTest, ADamagedTreeStopsItsQueriesWithTheDamage) {
  struct Case {
    const char* what;
    std::function<void(DataFileIndexPages&, int32_t, uint8_t*, int32_t)> damage;
  };
  const Case kCases[] = {
      {"a leaf linked to itself",
       [](DataFileIndexPages& pages, int32_t, uint8_t* leaf, int32_t page) {
         std::memcpy(leaf + kLinkOffset, &page, 4);
         pages.PageChanged(page, pages.Page(page));
       }},
      {"an inner page that is its own first child",
       [](DataFileIndexPages& pages, int32_t root, uint8_t*, int32_t) {
         TbHandle h = pages.Page(root);
         std::memcpy(*h + kLinkOffset, &root, 4);
         pages.PageChanged(root, h);
       }},
      {"a leaf that claims more entries than it holds",
       [](DataFileIndexPages& pages, int32_t, uint8_t* leaf, int32_t page) {
         const int16_t count = 30000;
         std::memcpy(leaf + kCountOffset, &count, 2);
         pages.PageChanged(page, pages.Page(page));
       }},
  };
  ASSERT_EQ(CloseDataFile(), 0);
  const std::string data = folder / "Data.Q9D";
  const std::vector<char> sound = ReadFileBytes(data);
  for (const Case& c : kCases) {
    WriteFileBytes(data, sound);  // each case damages the sound file
    ASSERT_EQ(OpenDataFile(spec, false), 0);
    Damage(c.damage);
    ExpectQueryReportsDamage(c.what);
    ASSERT_EQ(CloseDataFile(), 0);
  }
}

TEST_F(DamagedIndexTest, AFlippedByteInAWrittenIndexPageIsFoundWhenItIsRead) {
  ASSERT_EQ(FlushCache(), 0);
  DataFileIndexPages pages(indexes[kNumber], shape);
  const int32_t root = pages.Root();
  int32_t size = 0;
  const int32_t address = GetIndexPageAddress(root, indexes[kNumber], &size);
  ASSERT_GT(size, 64);
  ASSERT_EQ(CloseDataFile(), 0);
  {
    FILE* f = std::fopen((folder / "Data.Q9D").c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    const long at = long(AddressOffset(address)) + 40;  // among the keys of the root page
    std::fseek(f, at, SEEK_SET);
    const int byte = std::fgetc(f);
    std::fseek(f, at, SEEK_SET);
    std::fputc(byte ^ 0x10, f);
    std::fclose(f);
  }
  ASSERT_EQ(OpenDataFile(spec, false), 0);
  ExpectQueryReportsDamage("a flipped key byte");
}

TEST_F(DamagedIndexTest, TheCheckOfAFileThatClaimsTooMuchTakesWhatTheFileHolds) {
  ASSERT_EQ(FlushCache(), 0);
  int32_t size = 0;
  const int32_t record = rows.begin()->first;
  const int32_t address = GetRecordAddress(record, 1, &size);
  ASSERT_GE(address, 0);
  ASSERT_EQ(SetRecordAddress(record, 1, address, 2000000000), 0);
  IndexRecord* index = IndexRecordOf(indexes[kName]);
  index->topTable = kIndexDamagedAddressLimit;  // its page table gone
  index->pageCount = kMaxIndexPageNumber;
  MarkIndexRecordChanged(indexes[kName]);
  ASSERT_EQ(FlushCache(), 0);
  Reopen();
  const int64_t peakBefore = PeakKilobytes();
  const auto start = std::chrono::steady_clock::now();
  const DataFileVerification v = VerifyDataFile(true);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GT(v.outOfRange, 0) << "the record's claimed size runs past its segment";
  EXPECT_GT(v.damagedRecords, 0);
  EXPECT_GT(v.damagedIndexes, 0) << "the index's pages have no table";
  EXPECT_LT(PeakKilobytes() - peakBefore, 256 * 1024) << "no allocation of what the entry claims";
  EXPECT_LT(seconds, 20.0) << "the check reads what the file holds, not one read per claimed page";
}

}  // namespace
