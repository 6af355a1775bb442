// The list-box commands run by a method outside any form: each is taken by its syntax, changes
// nothing and answers 0, the recorded pairs coming back as 0 in their variables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/commands/tests/CommandFixture.h"

namespace {

class ListBoxCommandsTest : public CommandFixture {};

TEST_F(ListBoxCommandsTest, OutsideAFormTheCommandsDoNothingAndAnswerZero) {
  Outcome o = RunLines({"%DELETE LIST BOX COLUMNS%(*;\"lines\";1;2)", "%DELETE LIST BOX COLUMNS%(*;\"lines\";1)",
                        "vColumns:=%COUNT LIST BOX COLUMNS%(*;\"lines\")",
                        "%SET LIST BOX COLUMN WIDTH%(*;\"lines\";50)", "vWidth:=%GET LIST BOX COLUMN WIDTH%(*;\"lines\")",
                        "%SET LIST BOX ROW HEIGHT%(*;\"lines\";30)", "vHeight:=%GET LIST BOX ROW HEIGHT%(*;\"lines\")",
                        "vOld:=7", "vNew:=8", "%GET LIST BOX ROW MOVE%(*;\"lines\";vOld;vNew)",
                        "vColumn:=7", "vRow:=8", "%GET LIST BOX CLICKED CELL%(*;\"lines\";vColumn;vRow)",
                        "%SHOW LIST BOX GRID LINES%(*;\"lines\";1=1;1=0)", "%SET LIST BOX GRID COLOR%(*;\"lines\";3;1=1;1=1)",
                        "%SELECT LIST BOX ROW%(*;\"lines\";2)", "%SELECT LIST BOX ROW%(*;\"lines\";2;1)",
                        "%INSERT LIST BOX ROW%(*;\"lines\";1)", "%DELETE LIST BOX ROW%(*;\"lines\";1)",
                        "vRows:=%COUNT LIST BOX ROWS%(*;\"lines\")", "vSortable:=%GET LIST BOX PROPERTY%(*;\"lines\";0)"},
                       {"vColumns", "vWidth", "vHeight", "vOld", "vNew", "vColumn", "vRow", "vRows", "vSortable"});
  ASSERT_EQ(o.error, 0);
  for (const char* name : {"vColumns", "vWidth", "vHeight", "vOld", "vNew", "vColumn", "vRow", "vRows", "vSortable"})
    EXPECT_EQ(o.values[name], "0") << name;
}

TEST_F(ListBoxCommandsTest, ARecordedPairIsNotStoredIntoATextVariable) {
  Outcome o = RunLines({"vOld:=\"kept\"", "vNew:=8", "%GET LIST BOX ROW MOVE%(*;\"lines\";vOld;vNew)"}, {"vOld", "vNew"});
  ASSERT_EQ(o.error, 0);
  EXPECT_EQ(o.values["vOld"], "kept");
  EXPECT_EQ(o.values["vNew"], "8") << "neither variable is stored when one is not a number";
}

}  // namespace
