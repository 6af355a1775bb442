// A table emptied by removing its whole selection and then filled with many more records than it
// held: every record saved comes back, and the data file checks whole before and after reopening.
#include "language/commands/tests/CommandFixture.h"
#include "server/engine/DataFileVerification.h"
#include "server/index/CacheWriter.h"

namespace {

class RefillAfterRemovalTest : public CommandFixture {
 protected:
  void ExpectFileWhole(const char* when) {
    ASSERT_EQ(FlushCache(), 0) << when;
    const DataFileVerification v = VerifyDataFile(true);
    EXPECT_TRUE(v.Agrees()) << when << ": " << v.firstProblem << " (outside " << v.outOfRange << ", twice "
                            << v.namedTwice << ", not marked " << v.notMarked << ", unnamed " << v.markedUnnamed
                            << ", chains " << v.brokenChains << ", damaged " << v.damagedRecords << ", indexes "
                            << v.damagedIndexes << ")";
  }

  // Saves count people aged 1 to count into the people table.
  static std::vector<std::string> Fill(const std::string& count) {
    return {"For($i;1;" + count + ")", "%NEW CURRENT RECORD%([1])", "[1:1]:=\"P\"+%TO TEXT%($i)", "[1:2]:=$i",
            "%STORE CURRENT RECORD%([1])", "End for"};
  }

  // The count, the size of the whole table, and the sum of the ages walked through it.
  static std::vector<std::string> Census() {
    return {"count:=%RECORD COUNT%([1])", "%SELECT WHOLE TABLE%([1])", "size:=%SELECTION SIZE%([1])", "sum:=0",
            "For($i;1;size)", "sum:=sum+[1:2]", "%SELECTION STEP FORWARD%([1])", "End for"};
  }
};

TEST_F(RefillAfterRemovalTest, ManyMoreRecordsThanWereRemovedAllComeBack) {
  struct Case {
    int removed;
    int added;
  } cases[] = {{100, 1000}, {10000, 100000}};
  for (const Case& c : cases) {
    std::vector<std::string> lines = Fill(std::to_string(c.removed));
    lines.insert(lines.end(), {"%SELECT WHOLE TABLE%([1])", "%REMOVE SELECTION RECORDS%([1])",
                               "left:=%RECORD COUNT%([1])"});
    const std::vector<std::string> fill = Fill(std::to_string(c.added));
    lines.insert(lines.end(), fill.begin(), fill.end());
    const std::vector<std::string> census = Census();
    lines.insert(lines.end(), census.begin(), census.end());
    lines.insert(lines.begin(), {"%SELECT WHOLE TABLE%([1])", "%REMOVE SELECTION RECORDS%([1])"});
    Outcome o = RunLines(lines, {"left", "count", "size", "sum"});
    const std::string added = std::to_string(c.added);
    const std::string sum = std::to_string(int64_t(c.added) * (c.added + 1) / 2);
    EXPECT_EQ(o.error, 0) << c.removed;
    EXPECT_EQ(o.values["left"], "0") << c.removed;
    EXPECT_EQ(o.values["count"], added) << c.removed;
    EXPECT_EQ(o.values["size"], added) << c.removed;
    EXPECT_EQ(o.values["sum"], sum) << c.removed;
    ExpectFileWhole("before reopening");

    ASSERT_EQ(CloseDataFile(), 0);
    ASSERT_EQ(OpenDataFile(fDataSpec, false), 0);
    ExpectFileWhole("after reopening");
    Outcome again = RunLines(Census(), {"count", "size", "sum"});
    EXPECT_EQ(again.error, 0) << c.removed;
    EXPECT_EQ(again.values["count"], added) << c.removed;
    EXPECT_EQ(again.values["size"], added) << c.removed;
    EXPECT_EQ(again.values["sum"], sum) << c.removed;
  }
}

}  // namespace
