// The virtual structure that a method's titles define, as plug-ins read it through the call-back:
// the user's numbering (911) counts, numbers and names tables and fields through it, and the four
// translations go both ways, with their errors; without titles nothing changes.
#include <gtest/gtest.h>

#include <string>

#include "language/callback/CallBackHooks.h"
#include "language/commands/CommandsHooks.h"
#include "language/commands/DisplayLists.h"
#include "language/commands/tests/CommandFixture.h"
#include "language/commands/tests/ShippedSyntax.h"
#include "language/core/LanguageCoreHooks.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/SelectionSelectorCodes.h"
#include "toolbox/values/VEngine.h"

namespace {

std::string Text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

class VirtualStructureSelectors : public CommandFixture {
 protected:
  void SetUp() override {
    InitPseudoResources();
    InstallLanguageCoreHooks();
    InstallCommandsHooks();
    InstallCallBackHooks();
    shipped_syntax::Prepare();
    CommandFixture::SetUp();
  }
  void TearDown() override {
    DisposeDisplayLists();
    CommandFixture::TearDown();
  }
  // Cities shown first as "Towns", then People as "Humans" with two of its fields, Age before Name.
  void DefineTitles() {
    const Outcome o = RunLines({"%DECLARE TEXT ARRAY%(t;2)", "t{1}:=\"Towns\"", "t{2}:=\"Humans\"",
                                "%DECLARE LONG ARRAY%(n;2)", "n{1}:=2", "n{2}:=1", "%SET TABLE TITLES%(t;n)",
                                "%DECLARE TEXT ARRAY%(f;2)", "f{1}:=\"Years\"", "f{2}:=\"Who\"",
                                "%DECLARE LONG ARRAY%(g;2)", "g{1}:=2", "g{2}:=1", "%SET FIELD TITLES%([1];f;g)"},
                               {});
    ASSERT_EQ(o.error, 0);
  }
  static EngineBlock Call(int16_t selector, int16_t table, int16_t field, int32_t mode = 0) {
    EngineBlock block;
    block.table = table;
    block.field = field;
    block.fourth = mode;
    VEngine::GetCallBack()(selector, &block);
    return block;
  }
};

TEST_F(VirtualStructureSelectors, TheTranslationsGoBothWaysThroughTheTitles) {
  DefineTitles();
  struct Case {
    int16_t selector, table, field;
    int16_t error, answerTable, answerField;
  } const kCases[] = {
      {kSelVirtualToRealTable, 1, 0, 0, 2, 0},
      {kSelVirtualToRealTable, 2, 0, 0, 1, 0},
      {kSelVirtualToRealTable, 3, 0, kEngineBadTable, 3, 0},  // the log is not in the virtual structure
      {kSelVirtualToRealField, 2, 1, 0, 1, 2},                // Humans' first field is Age
      {kSelVirtualToRealField, 2, 3, kEngineBadField, 1, 3},  // the table is translated all the same
      {kSelVirtualToRealField, 1, 2, 0, 2, 2},                // Towns has no field titles: its own numbers
      {kSelRealToVirtualTable, 1, 0, 0, 2, 0},
      {kSelRealToVirtualTable, 3, 0, kEngineBadTable, 3, 0},
      {kSelRealToVirtualTable, 9, 0, kEngineBadTable, 9, 0},
      {kSelRealToVirtualField, 1, 1, 0, 2, 2},                // Name is Humans' second field
      {kSelRealToVirtualField, 1, 3, kEngineBadField, 2, 3},  // Salary is left out
      {kSelRealToVirtualField, 1, 513, kEngineBadField, 2, 513},
      {kSelRealToVirtualField, 2, 2, 0, 1, 2},
  };
  for (const Case& c : kCases) {
    const EngineBlock b = Call(c.selector, c.table, c.field);
    const std::string at = std::to_string(c.selector) + " " + std::to_string(c.table) + "," + std::to_string(c.field);
    EXPECT_EQ(b.error, c.error) << at;
    EXPECT_EQ(b.table, c.answerTable) << at;
    EXPECT_EQ(b.field, c.answerField) << at;
  }
}

TEST_F(VirtualStructureSelectors, TheUsersNumberingCountsAndNamesThroughTheTitles) {
  EXPECT_EQ(Call(kSelCountTables, 0, 0, kUserStructure).first, 3) << "without titles: every table";
  DefineTitles();
  EXPECT_EQ(Call(kSelCountTables, 0, 0, kUserStructure).first, 2);
  EXPECT_EQ(Call(kSelCountTables, 0, 0, 0).first, 3) << "the structure's own numbering";
  EXPECT_EQ(Call(kSelCountFields, 2, 0, kUserStructure).first, 2) << "Humans' titled fields";
  EXPECT_EQ(Text(Call(kSelGetTableProperties, 1, 0, kUserStructure).text), "Towns");
  EXPECT_EQ(Text(Call(kSelGetTableProperties, 1, 0, 0).text), "People");
  EXPECT_EQ(Text(Call(kSelGetFieldProperties, 2, 1, kUserStructure).text), "Years");
  EXPECT_EQ(Call(kSelGetFieldProperties, 2, 1, kUserStructure).first, kFieldLong) << "Age's type";
  EXPECT_EQ(Call(kSelGetFieldProperties, 2, 3, kUserStructure).error, kEngineBadField);
  EXPECT_EQ(Text(Call(kSelGetFieldProperties, 1, 1, 0).text), "Name");
}

}  // namespace
