// The list-box commands run by a method outside any form: each is taken by its syntax, changes
// nothing and answers 0, the recorded pairs coming back as 0 in their variables.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "language/commands/FormObjectCommands.h"
#include "language/commands/tests/CommandFixture.h"
#include "toolbox/values/ArrayLayouts.h"
#include "toolbox/values/VEngine.h"

namespace {

class ListBoxCommandsTest : public CommandFixture {};

TEST_F(ListBoxCommandsTest, OutsideAFormTheCommandsDoNothingAndAnswerZero) {
  // The variables of the two recorded pairs start at 7 and 8, so a 0 in them proves that the
  // command stored it. The calls also cover the optional last parameter, as with one and two
  // columns to delete or a row selected with and without a mode.
  Outcome o = RunLines({"%INSERT LIST BOX COLUMN%(*;\"lines\";1;\"cNew\";aNew;\"hNew\";vNew)",
                        "%DELETE LIST BOX COLUMNS%(*;\"lines\";1;2)", "%DELETE LIST BOX COLUMNS%(*;\"lines\";1)",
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
  // A runtime error would end the method early and leave later variables unassigned, so the values
  // are looked at only when there was none.
  ASSERT_EQ(o.error, 0);
  for (const char* name : {"vColumns", "vWidth", "vHeight", "vOld", "vNew", "vColumn", "vRow", "vRows", "vSortable"})
    EXPECT_EQ(o.values[name], "0") << name;
}

TEST_F(ListBoxCommandsTest, ARecordedPairIsNotStoredIntoATextVariable) {
  // Only vOld has the wrong kind. vNew could take a number, yet it keeps its 8 instead of becoming
  // 0, which shows that the pair is stored whole or not at all.
  Outcome o = RunLines({"vOld:=\"kept\"", "vNew:=8", "%GET LIST BOX ROW MOVE%(*;\"lines\";vOld;vNew)"}, {"vOld", "vNew"});
  ASSERT_EQ(o.error, 0);
  EXPECT_EQ(o.values["vOld"], "kept");
  EXPECT_EQ(o.values["vNew"], "8") << "neither variable is stored when one is not a number";
}

TEST_F(ListBoxCommandsTest, OutsideAFormTheColumnArraysAreLeftAsTheyWere) {
  // The text in vNames would be lost if the command made an array of it; the other five variables
  // are never assigned and not examined.
  Outcome o = RunLines({"vNames:=\"kept\"", "%GET LIST BOX ARRAYS%(*;\"lines\";vNames;vHeaders;vArrays;vVariables;vShown;vPictures)"},
                       {"vNames"});
  ASSERT_EQ(o.error, 0);
  EXPECT_EQ(o.values["vNames"], "kept");
}

std::string Pascal(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// Writes the length byte and the characters without a closing zero and without checking the room,
// so the target needs one byte more than the text: 32 for 31 characters.
void SetPascal(unsigned char* out, const std::string& text) {
  out[0] = uint8_t(text.size());
  text.copy(reinterpret_cast<char*>(out + 1), text.size());
}

// Each column one element of each array: names cut to 31 characters, pointers to the variables in
// their scopes or empty, the visibility.
TEST(ListBoxColumnArrays, EachColumnGivesOneElementOfEachArray) {
  // The first column has both names and both variables, the second little more than a name, so one
  // run covers filled and empty elements. Visibility is set only for the second; the first is
  // expected to be visible by default.
  std::vector<ListBoxColumnEntry> columns(2);
  SetPascal(columns[0].columnName, "cKeys");
  SetPascal(columns[0].headerName, "hKeys");
  SetPascal(columns[0].columnVariable, "keys");
  // The two scopes differ so that a mix-up of the column's and the header's variable would show.
  columns[0].columnScope = 1;
  SetPascal(columns[0].headerVariable, "sortKeys");
  columns[0].headerScope = 2;
  SetPascal(columns[1].columnName, std::string(31, 'x'));
  columns[1].visible = false;
  LangValue arrays[6];
  ASSERT_TRUE(MakeListBoxColumnArrays(columns, arrays));
  // The order is fixed: column names, header names, pointers to the column variables, pointers to
  // the header variables, visibility, and a last pointer array that stays empty here.
  const uint8_t kinds[6] = {kLangStringArray, kLangStringArray, kLangPointerArray, kLangPointerArray,
                            kLangBooleanArray, kLangPointerArray};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(arrays[i].tag, kinds[i]) << "array " << i;
    EXPECT_EQ(+arrays[i].array.count, 2) << "array " << i;
  }
  // 31 characters and the length byte make 32.
  EXPECT_GE(ArrayElementSize(arrays[0]), 32) << "strings of 32";
  // Elements count from 1, so element 1 belongs to columns[0] and element 2 to columns[1].
  auto name = [&](int a, int i) { return Pascal(reinterpret_cast<const unsigned char*>(ArrayElementAddress(arrays[a], i))); };
  auto pointer = [&](int a, int i) {
    PointerRecord r;
    // Copying the bytes out means the element's address need not be aligned for a PointerRecord.
    std::memcpy(&r, ArrayElementAddress(arrays[a], i), sizeof r);
    return r;
  };
  EXPECT_EQ(name(0, 1), "cKeys");
  EXPECT_EQ(name(1, 1), "hKeys");
  EXPECT_EQ(name(0, 2), std::string(31, 'x'));
  EXPECT_EQ(name(1, 2), "");
  const PointerRecord column = pointer(2, 1), header = pointer(3, 1), none = pointer(2, 2), picture = pointer(5, 1);
  EXPECT_EQ(column.kind, kPointerKindVariable);
  EXPECT_EQ(column.scope, 1);
  EXPECT_EQ(Pascal(column.name), "keys");
  EXPECT_EQ(+column.element, -1);
  EXPECT_EQ(header.scope, 2);
  EXPECT_EQ(Pascal(header.name), "sortKeys");
  EXPECT_EQ(none.name[0], 0) << "a column without an array gives the empty pointer";
  EXPECT_EQ(picture.name[0], 0);
  EXPECT_TRUE(VEngine::GetArrayBoolean(arrays[4], 1));
  EXPECT_FALSE(VEngine::GetArrayBoolean(arrays[4], 2));
  // The arrays belong to the caller once made, so each is released here, after the last look into
  // them.
  for (LangValue& a : arrays) DisposeValue(a);
}

}  // namespace
