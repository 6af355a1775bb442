// Hierarchical lists built, read, changed, sorted and copied by a method: items and their references,
// lines and the selection, sublists opened and closed, a parent found; a reference of no live list
// raises runtime error 68 whatever the command.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/commands/tests/CommandFixture.h"
#include "toolbox/grids/HierLists.h"

namespace {

std::string TextOf(HierItem item) {
  unsigned char text[256];
  GetHierListItemText(item, text);
  return std::string(reinterpret_cast<char*>(text + 1), text[0]);
}

// The visible lines as "text#reference".
std::string Lines(HierList* list) {
  UpdateHierListLines(list);
  std::string out;
  for (int32_t line = 1; line <= list->lineCount; ++line) {
    HierItem item = GetHierListLineItem(list, line);
    out += (out.empty() ? "" : " ") + TextOf(item) + "#" + std::to_string(GetHierListItemReference(item));
  }
  return out;
}

class HierListCommandsTest : public CommandFixture {
 protected:
  void TearDown() override {
    for (uint32_t reference : fReferences)
      if (HierList* list = HierListFromReference(reference)) {
        DisposeHierList(list);
        delete list;
      }
    CommandFixture::TearDown();
  }
  HierList* Keep(const std::string& value) {
    const uint32_t reference = uint32_t(std::stoul(value));
    fReferences.push_back(reference);
    return HierListFromReference(reference);
  }
  std::vector<uint32_t> fReferences;
};

TEST_F(HierListCommandsTest, AMethodBuildsReadsAndChangesAList) {
  Outcome o = RunLines({"fruit:=%NEW HIERARCHICAL LIST%", "%APPEND HIERARCHICAL ITEM%(fruit;\"apple\";11)",
                        "%APPEND HIERARCHICAL ITEM%(fruit;\"pear\";12)", "list:=%NEW HIERARCHICAL LIST%",
                        "%APPEND HIERARCHICAL ITEM%(list;\"stone\";1)", "%APPEND HIERARCHICAL ITEM%(list;\"fruit\";2;fruit;1)",
                        "%APPEND HIERARCHICAL ITEM%(list;\"wood\";3)",
                        "%INSERT HIERARCHICAL ITEM%(list;3;\"clay\";4)", "lines:=%COUNT HIERARCHICAL ITEMS%(list)",
                        "all:=%COUNT HIERARCHICAL ITEMS%(list;*)", "%SELECT HIERARCHICAL LINE%(list;3)",
                        "%GET HIERARCHICAL LINE%(list;*;ref;text;sub;open)", "parent:=%HIERARCHICAL ITEM PARENT%(list;*)",
                        "line:=%FIND HIERARCHICAL LINE%(list;12)", "%SET HIERARCHICAL ITEM%(list;1;\"rock\";5)",
                        "%GET HIERARCHICAL LINE%(list;99;none;nothing)"},
                       {"fruit", "list", "lines", "all", "ref", "text", "sub", "open", "parent", "line", "none", "nothing"});
  ASSERT_EQ(o.error, 0);
  HierList* list = Keep(o.values["list"]);
  Keep(o.values["fruit"]);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Lines(list), "rock#5 fruit#2 apple#11 pear#12 clay#4 wood#3");
  EXPECT_EQ(o.values["lines"], "6") << "the sublist shows open";
  EXPECT_EQ(o.values["all"], "6");
  EXPECT_EQ(o.values["ref"], "11") << "line 3 is apple";
  EXPECT_EQ(o.values["text"], "apple");
  EXPECT_EQ(o.values["sub"], "0");
  EXPECT_EQ(o.values["parent"], "2");
  EXPECT_EQ(o.values["line"], "4");
  EXPECT_EQ(o.values["none"], "0") << "a line beyond the last gives reference 0";
  EXPECT_EQ(o.values["nothing"], "");
}

TEST_F(HierListCommandsTest, SortingSelectingDeletingAndCopying) {
  Outcome o = RunLines({"list:=%NEW HIERARCHICAL LIST%", "%APPEND HIERARCHICAL ITEM%(list;\"pear\";1)",
                        "%APPEND HIERARCHICAL ITEM%(list;\"apple\";2)", "%APPEND HIERARCHICAL ITEM%(list;\"fig\";3)",
                        "%SORT HIERARCHICAL LIST%(list)", "%GET HIERARCHICAL LINE%(list;1;first)",
                        "%SORT HIERARCHICAL LIST%(list;<)", "%GET HIERARCHICAL LINE%(list;1;down)",
                        "%SELECT HIERARCHICAL ITEM%(list;3)", "%GET HIERARCHICAL LINE%(list;*;chosen)",
                        "copy:=%COPY HIERARCHICAL LIST%(list)", "%DELETE HIERARCHICAL ITEM%(list;*)",
                        "after:=%COUNT HIERARCHICAL ITEMS%(list)", "copied:=%COUNT HIERARCHICAL ITEMS%(copy)",
                        "%DISPOSE HIERARCHICAL LIST%(copy)"},
                       {"list", "copy", "first", "down", "chosen", "after", "copied"});
  ASSERT_EQ(o.error, 0);
  HierList* list = Keep(o.values["list"]);
  EXPECT_EQ(o.values["first"], "2") << "ascending: apple";
  EXPECT_EQ(o.values["down"], "1") << "descending: pear";
  EXPECT_EQ(o.values["chosen"], "3");
  EXPECT_EQ(o.values["after"], "2");
  EXPECT_EQ(o.values["copied"], "3");
  EXPECT_EQ(Lines(list), "pear#1 apple#2");
  EXPECT_EQ(HierListFromReference(uint32_t(std::stoul(o.values["copy"]))), nullptr) << "the copy was disposed";
}

TEST_F(HierListCommandsTest, ArraysFillListsAndListsFillArrays) {
  Outcome o = RunLines({"%DECLARE TEXT ARRAY%(names;3)", "names{1}:=\"red\"", "names{2}:=\"green\"", "names{3}:=\"blue\"",
                        "%DECLARE LONG ARRAY%(refs;2)", "refs{1}:=70", "refs{2}:=80", "list:=%NEW HIERARCHICAL LIST%",
                        "%APPEND HIERARCHICAL ITEM%(list;\"old\";1)", "%ARRAY TO HIERARCHICAL LIST%(names;list;refs)",
                        "filled:=OK", "%SET HIERARCHICAL ITEM PROPERTIES%(list;80;0;1;0;255)",
                        "%GET HIERARCHICAL ITEM PROPERTIES%(list;80;enterable;style;icon;colour)",
                        "%HIERARCHICAL LIST TO ARRAY%(list;back;backRefs)", "n:=%ARRAY SIZE%(back)",
                        "second:=back{2}", "third:=backRefs{3}"},
                       {"list", "filled", "enterable", "style", "colour", "n", "second", "third"});
  ASSERT_EQ(o.error, 0);
  HierList* list = Keep(o.values["list"]);
  EXPECT_EQ(Lines(list), "red#70 green#80 blue#3") << "the old item went; a missing reference is the element's number";
  EXPECT_EQ(o.values["filled"], "1");
  EXPECT_EQ(o.values["enterable"], "false");
  EXPECT_EQ(o.values["style"], "1");
  EXPECT_EQ(o.values["colour"], "255");
  EXPECT_EQ(o.values["n"], "3");
  EXPECT_EQ(o.values["second"], "green");
  EXPECT_EQ(o.values["third"], "3");
}

TEST_F(HierListCommandsTest, AReferenceOfNoLiveListRaisesError68) {
  const std::vector<std::string> commands = {
      "%APPEND HIERARCHICAL ITEM%(0;\"a\";1)", "%COUNT HIERARCHICAL ITEMS%(12345)",
      "%SELECT HIERARCHICAL LINE%(0;1)",       "%SORT HIERARCHICAL LIST%(0)",
      "%COPY HIERARCHICAL LIST%(0)",            "%FIND HIERARCHICAL LINE%(0;1)",
  };
  for (const std::string& command : commands) {
    const std::string line = command.find(":=") == std::string::npos && command.find("COUNT") == std::string::npos &&
                                     command.find("COPY") == std::string::npos && command.find("FIND") == std::string::npos
                                 ? command
                                 : "x:=" + command;
    Outcome o = RunLines({line}, {});
    EXPECT_EQ(o.error, 68) << line;
  }
  // A disposed list is no live list either.
  Outcome o = RunLines({"list:=%NEW HIERARCHICAL LIST%", "%DISPOSE HIERARCHICAL LIST%(list)",
                        "%APPEND HIERARCHICAL ITEM%(list;\"a\";1)"},
                       {"list"});
  EXPECT_EQ(o.error, 68);
}


}  // namespace
