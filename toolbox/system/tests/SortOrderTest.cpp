// The sort order chosen at start-up and at the opening of a database: the program's 'TRI2' 3 (or
// none when it names none), the structure's when asked, and none while texts are of a double-byte
// script.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "tests/TestResourceFiles.h"
#include "toolbox/system/SortTableSelection.h"
#include "toolbox/values/TextComparisonTables.h"

namespace {

class SortOrder : public ResourceFilesFixture {
 protected:
  void TearDown() override {
    LanguageTextTables().doubleByteScript = false;
    ResourceFilesFixture::TearDown();
  }
  void ProgramTable(int16_t number) {
    TbHandle h = TbNewHandle(2);
    std::memcpy(*h, &number, 2);
    TbAddResource(h, TbFourCC("TRI2"), 3, nullptr);
  }
};

TEST_F(SortOrder, TheProgramsTableIsCurrentFromTheStartUnlessItNamesNone) {
  struct Case {
    int16_t programTable;
    bool doubleByte;
    int16_t current;
  } const kCases[] = {{1234, false, 1234}, {0, false, 0}, {1234, true, 0}};
  int n = 0;
  for (const Case& c : kCases) {
    CreateAndOpen("program" + std::to_string(++n) + ".rsr");
    ProgramTable(c.programTable);
    LanguageTextTables().doubleByteScript = c.doubleByte;
    InitSortOrder();
    EXPECT_EQ(CurrentSortTable(), c.current) << n;
    EXPECT_EQ(SelectSortOrder(false), c.doubleByte ? 0 : c.programTable) << n;
    EXPECT_EQ(CurrentSortTable(), c.doubleByte ? 0 : c.programTable) << n;
  }
}

TEST_F(SortOrder, WithoutTheResourceTheBuiltInOrderIsCurrent) {
  CreateAndOpen("empty.rsr");
  InitSortOrder();
  EXPECT_EQ(CurrentSortTable(), kDefaultSortTableNumber);
}

}  // namespace
