// Hierarchical lists built, read, changed, sorted and copied by a method: items and their references,
// lines and the selection, sublists opened and closed, a parent found; a reference of no live list
// raises runtime error 68 whatever the command.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "language/commands/tests/CommandFixture.h"
#include "toolbox/dialogs/ChoiceLists.h"
#include "toolbox/grids/HierLists.h"

namespace {

// The toolbox writes the text with its length in the first byte and the characters after it,
// without a terminator. The 256 bytes hold the longest such text, 255 characters, and the string
// is built from the counted length: "fig" arrives as 3, f, i, g.
std::string TextOf(HierItem item) {
  unsigned char text[256];
  GetHierListItemText(item, text);
  return std::string(reinterpret_cast<char*>(text + 1), text[0]);
}

// The visible lines as "text#reference".
std::string Lines(HierList* list) {
  // The line table is brought up to date before lineCount is read, so the loop goes over the lines
  // as the method left them and not over an earlier count.
  UpdateHierListLines(list);
  std::string out;
  // Lines count from 1 and the last one is lineCount itself. An empty list runs no turn and gives
  // an empty string.
  for (int32_t line = 1; line <= list->lineCount; ++line) {
    HierItem item = GetHierListLineItem(list, line);
    // The space goes in front of every item but the first, so two items give "pear#1 apple#2" with
    // nothing trailing, and the expected strings can be compared whole.
    out += (out.empty() ? "" : " ") + TextOf(item) + "#" + std::to_string(GetHierListItemReference(item));
  }
  return out;
}

// Lists a method makes outlive its run, since the method's variables hold only reference numbers.
// A test therefore hands the references it wants cleaned up to Keep, and TearDown disposes the
// lists behind them even when an assertion ended the test early.
class HierListCommandsTest : public CommandFixture {
 protected:
  // Each reference is looked up again here instead of a pointer being held, so a reference that no
  // longer leads to a list is passed over. The lists go before the base fixture is torn down.
  void TearDown() override {
    for (uint32_t reference : fReferences)
      if (HierList* list = HierListFromReference(reference)) {
        // Disposing releases what the list holds but not the HierList object itself, hence the
        // delete after it. The order matters, because disposing still needs the object.
        DisposeHierList(list);
        delete list;
      }
    CommandFixture::TearDown();
  }
  // Takes a variable's value as RunLines prints it, a decimal number, and returns the list or null
  // when no live list has that reference. The reference is recorded in either case, which does no
  // harm as TearDown checks it again. std::stoul throws on a text without a number, so the tests
  // first assert that the method ran without error.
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
  // An assertion rather than an expectation: after an error the values might hold no references,
  // and Keep would have nothing to convert.
  ASSERT_EQ(o.error, 0);
  HierList* list = Keep(o.values["list"]);
  Keep(o.values["fruit"]);
  ASSERT_NE(list, nullptr);
  // The item with reference 1 got a new text and a new reference in one call, stone#1 becoming
  // rock#5, and kept its place at the top.
  EXPECT_EQ(Lines(list), "rock#5 fruit#2 apple#11 pear#12 clay#4 wood#3");
  // Four outer items and the two of the open sublist make 6. The count with the star is the same
  // here because nothing is hidden; a closed sublist would make the two differ, as the test of
  // saved lists shows.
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

// Three items go in as pear, apple, fig. The ascending sort puts apple first, the descending one
// leaves pear, fig, apple. Item 3, fig, is then selected, and the star calls read it and delete
// it. The copy is taken between the two steps, so it still counts 3 items when the list is down to
// 2.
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
  // Only the list is kept for TearDown; the method disposes the copy itself.
  HierList* list = Keep(o.values["list"]);
  EXPECT_EQ(o.values["first"], "2") << "ascending: apple";
  EXPECT_EQ(o.values["down"], "1") << "descending: pear";
  EXPECT_EQ(o.values["chosen"], "3");
  EXPECT_EQ(o.values["after"], "2");
  EXPECT_EQ(o.values["copied"], "3");
  EXPECT_EQ(Lines(list), "pear#1 apple#2");
  // The variable still holds the copy's old number after the disposal. Looking that number up must
  // give null, which shows that the list behind it is gone and not merely emptied.
  EXPECT_EQ(HierListFromReference(uint32_t(std::stoul(o.values["copy"]))), nullptr) << "the copy was disposed";
}

// The reference array is deliberately one shorter than the text array: elements 1 and 2 take 70
// and 80, and element 3, without a partner, takes its own number 3. The arrays back and backRefs
// are never declared, so the command that reads the list has to make them.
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
  // The four values set for item 80 were 0, 1, 0 and 255, in the order enterable, style, icon,
  // colour. The 0 comes back as a boolean, which prints as "false".
  EXPECT_EQ(o.values["enterable"], "false");
  EXPECT_EQ(o.values["style"], "1");
  EXPECT_EQ(o.values["colour"], "255");
  EXPECT_EQ(o.values["n"], "3");
  EXPECT_EQ(o.values["second"], "green");
  // The third reference was not in the array that filled the list. Reading 3 back shows that the
  // number was stored with the item and not just displayed.
  EXPECT_EQ(o.values["third"], "3");
}

TEST_F(HierListCommandsTest, ListPropertiesAreSetAndReadBack) {
  struct Case {
    std::string set;
    std::string expected;  // appearance icon height double-click multiple editable
  };
  // Each call sets a longer or shorter run of properties, and those left out keep their defaults.
  // An icon of 0 stands for the icon of the appearance, 140 for appearance 1 and 138 for
  // appearance 2; an appearance of 0 gives 2, and a negative height gives 0. So (list;1;0;18)
  // reads back as 1, 140 and 18 with the three switches untouched.
  const std::vector<Case> cases = {
      {"", "2 138 0 true false false"},
      {"(list;1)", "1 140 0 true false false"},
      {"(list;2)", "2 138 0 true false false"},
      {"(list;1;0;18)", "1 140 18 true false false"},
      {"(list;2;500;24;1;1;1)", "2 500 24 true true true"},
      {"(list;0;0;-5;0;0;0)", "2 138 0 false false false"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = {"list:=%NEW HIERARCHICAL LIST%"};
    // The empty case sends no set command at all, so what is read back is the state of a list just
    // made.
    if (!c.set.empty()) lines.push_back("%SET HIERARCHICAL LIST PROPERTIES%" + c.set);
    lines.push_back("%GET HIERARCHICAL LIST PROPERTIES%(list;look;icon;height;twice;many;edit)");
    Outcome o = RunLines(lines, {"list", "look", "icon", "height", "twice", "many", "edit"});
    ASSERT_EQ(o.error, 0) << c.set;
    HierList* list = Keep(o.values["list"]);
    ASSERT_NE(list, nullptr);
    // The six values are joined into one string, so a failure shows all the properties side by
    // side with the call that set them.
    EXPECT_EQ(o.values["look"] + " " + o.values["icon"] + " " + o.values["height"] + " " + o.values["twice"] + " " +
                  o.values["many"] + " " + o.values["edit"],
              c.expected)
        << c.set;
  }
}

// The first 31 characters of the name are "Colours of the garden in spring". The list is saved
// under the long name and loaded first by the short one, then by the long one, so both saving and
// loading have to cut alike. Between the two loads an item is deleted and the list saved again,
// which tells a replaced list from a second one of the same name.
TEST_F(HierListCommandsTest, AListSavedByNameLoadsBackWithItsTreeAndProperties) {
  const std::string longName = "Colours of the garden in spring and summer";  // cut to 31 characters
  Outcome o = RunLines(
      {"sub:=%NEW HIERARCHICAL LIST%", "%APPEND HIERARCHICAL ITEM%(sub;\"rose\";21)",
       "list:=%NEW HIERARCHICAL LIST%", "%APPEND HIERARCHICAL ITEM%(list;\"red\";1;sub;1)",
       "%APPEND HIERARCHICAL ITEM%(list;\"blue\";2)", "%SET HIERARCHICAL LIST PROPERTIES%(list;2;600;20;0;0;1)",
       "%SAVE HIERARCHICAL LIST%(list;\"" + longName + "\")",
       "back:=%LOAD HIERARCHICAL LIST%(\"" + longName.substr(0, 31) + "\")", "all:=%COUNT HIERARCHICAL ITEMS%(back;*)",
       "%GET HIERARCHICAL LIST PROPERTIES%(back;look;icon;height;twice;many;edit)",
       "%DELETE HIERARCHICAL ITEM%(list;2)", "%SAVE HIERARCHICAL LIST%(list;\"" + longName + "\")",
       "again:=%LOAD HIERARCHICAL LIST%(\"" + longName + "\")", "fewer:=%COUNT HIERARCHICAL ITEMS%(again;*)",
       "none:=%LOAD HIERARCHICAL LIST%(\"No such list\")"},
      {"sub", "list", "back", "again", "all", "icon", "height", "edit", "fewer", "none"});
  ASSERT_EQ(o.error, 0);
  Keep(o.values["list"]);
  HierList* back = Keep(o.values["back"]);
  HierList* again = Keep(o.values["again"]);
  ASSERT_NE(back, nullptr);
  ASSERT_NE(again, nullptr);
  EXPECT_NE(back, again) << "each load makes a new list";
  // The sublist of red was open when the list was saved, yet rose does not show here. It did come
  // back, as the count of all items, 3, proves: red, rose and blue, of which two are visible.
  EXPECT_EQ(Lines(back), "red#1 blue#2") << "stored lists come back closed";
  EXPECT_EQ(o.values["all"], "3");
  EXPECT_EQ(o.values["icon"], "600");
  EXPECT_EQ(o.values["height"], "20");
  EXPECT_EQ(o.values["edit"], "true");
  // After blue is deleted the list holds red and rose, hence 2. Had the first save still been
  // found, the count would be 3.
  EXPECT_EQ(o.values["fewer"], "2") << "saving under a known name replaces the stored list";
  EXPECT_EQ(o.values["none"], "0") << "no list of that name";
  // A name with its length in front: the byte 31 and then 31 characters, which fill the array
  // exactly. No terminator is copied, and the length byte is what ends the name.
  unsigned char name[32] = {31};
  std::memcpy(name + 1, longName.data(), 31);
  EXPECT_NE(FindChoiceListIdByName(name), kNoChoiceList) << "the index keeps the name's first 31 characters";
}

TEST_F(HierListCommandsTest, AReferenceOfNoLiveListRaisesError68) {
  // Reference 0 and a number that no list was given stand for the dead references. The remaining
  // parameters are of the right kind, so the reference is what the error is about.
  const std::vector<std::string> commands = {
      "%APPEND HIERARCHICAL ITEM%(0;\"a\";1)", "%COUNT HIERARCHICAL ITEMS%(12345)",
      "%SELECT HIERARCHICAL LINE%(0;1)",       "%SORT HIERARCHICAL LIST%(0)",
      "%COPY HIERARCHICAL LIST%(0)",            "%FIND HIERARCHICAL LINE%(0;1)",
      "%SAVE HIERARCHICAL LIST%(0;\"name\")",   "%SET HIERARCHICAL LIST PROPERTIES%(0;1)",
      "%GET HIERARCHICAL LIST PROPERTIES%(0;a)",
  };
  for (const std::string& command : commands) {
    // COUNT, COPY and FIND are functions and need a place for their answer, so they become
    // "x:=%COPY HIERARCHICAL LIST%(0)" and the like, while the other commands run as they stand. A
    // new function added to the table must be recognised here too.
    const std::string line = command.find(":=") == std::string::npos && command.find("COUNT") == std::string::npos &&
                                     command.find("COPY") == std::string::npos && command.find("FIND") == std::string::npos
                                 ? command
                                 : "x:=" + command;
    // Each command runs in a method of its own, so the error seen belongs to that command and
    // cannot come from one before it.
    Outcome o = RunLines({line}, {});
    EXPECT_EQ(o.error, 68) << line;
  }
  // A disposed list is no live list either.
  Outcome o = RunLines({"list:=%NEW HIERARCHICAL LIST%", "%DISPOSE HIERARCHICAL LIST%(list)",
                        "%APPEND HIERARCHICAL ITEM%(list;\"a\";1)"},
                       {"list"});
  // The variable keeps its number after the disposal, so the append is given a reference that was
  // valid one line earlier.
  EXPECT_EQ(o.error, 68);
}


// The selection read back: the selected line or, with the star last, its reference; an array gets
// the one selected item, or every selected item of a list that allows several, in list order.
TEST_F(HierListCommandsTest, TheSelectionIsReadAsLinesOrReferences) {
  Outcome o = RunLines({"list:=%NEW HIERARCHICAL LIST%", "%APPEND HIERARCHICAL ITEM%(list;\"a\";11)",
                        "%APPEND HIERARCHICAL ITEM%(list;\"b\";12)", "%APPEND HIERARCHICAL ITEM%(list;\"c\";13)",
                        "none:=%HIERARCHICAL SELECTION%(list)", "%SELECT HIERARCHICAL LINE%(list;2)",
                        "line:=%HIERARCHICAL SELECTION%(list)", "ref:=%HIERARCHICAL SELECTION%(list;*)",
                        "%DECLARE LONG ARRAY%(lines;0)", "%HIERARCHICAL SELECTION%(list;lines)",
                        "count:=%ARRAY SIZE%(lines)", "first:=lines{1}", "%DECLARE LONG ARRAY%(refs;0)",
                        "%HIERARCHICAL SELECTION%(list;refs;*)", "firstRef:=refs{1}"},
                       {"list", "none", "line", "ref", "count", "first", "firstRef"});
  ASSERT_EQ(o.error, 0);
  HierList* list = Keep(o.values["list"]);
  ASSERT_NE(list, nullptr);
  const struct {
    const char* variable;
    const char* value;
  } kOne[] = {{"none", "0"}, {"line", "2"}, {"ref", "12"}, {"count", "1"}, {"first", "2"}, {"firstRef", "12"}};
  for (const auto& c : kOne) EXPECT_EQ(o.values[c.variable], c.value) << c.variable;

  SetHierListMultiSelectAllowed(list, true);
  SetHierListMultiSelectActive(list, true);
  MoveHierListSelectionMark(list, 0, 3);
  // Copied before o is assigned the next outcome, which no longer holds this variable. The number
  // is written into the next method's lines, which have no variable with the list in it.
  const std::string ref = o.values["list"];
  o = RunLines({"%DECLARE LONG ARRAY%(lines;0)", "%HIERARCHICAL SELECTION%(" + ref + ";lines)",
                "count:=%ARRAY SIZE%(lines)", "first:=lines{1}", "second:=lines{2}", "%DECLARE LONG ARRAY%(refs;0)",
                "%HIERARCHICAL SELECTION%(" + ref + ";refs;*)", "secondRef:=refs{2}"},
               {"count", "first", "second", "secondRef"});
  ASSERT_EQ(o.error, 0);
  EXPECT_EQ(o.values["count"], "2") << "lines 2 and 3 are selected";
  EXPECT_EQ(o.values["first"], "2");
  EXPECT_EQ(o.values["second"], "3");
  EXPECT_EQ(o.values["secondRef"], "13");
  EXPECT_EQ(RunLines({"x:=%HIERARCHICAL SELECTION%(0)"}, {}).error, 68) << "no live list";
}

// Lines and references named by an integer or long array are marked beside the line or item given,
// when the list allows several; any other array, or a list that allows one, keeps the one selection.
TEST_F(HierListCommandsTest, ArraysOfLinesOrReferencesMarkSeveralItems) {
  // The sublist goes in closed, so the list starts with four lines: a, b, c and d. Reference 21
  // lies hidden under b until something opens it.
  const std::vector<std::string> build = {
      "list:=%NEW HIERARCHICAL LIST%", "sub:=%NEW HIERARCHICAL LIST%", "%APPEND HIERARCHICAL ITEM%(sub;\"x\";21)",
      "%APPEND HIERARCHICAL ITEM%(list;\"a\";11)", "%APPEND HIERARCHICAL ITEM%(list;\"b\";12;sub;0)",
      "%APPEND HIERARCHICAL ITEM%(list;\"c\";13)", "%APPEND HIERARCHICAL ITEM%(list;\"d\";14)"};
  const struct {
    const char* name;
    bool several;
    std::vector<std::string> lines;
    const char* selected;  // the lines marked, as the selection command reads them
    const char* anchor;
  } kCases[] = {
      {"lines in an integer array", true,
       {"%DECLARE INTEGER ARRAY%(these;2)", "these{1}:=1", "these{2}:=4", "%SELECT HIERARCHICAL LINE%(list;3;these)"},
       "1 3 4", "3"},
      {"lines out of range are passed over", true,
       {"%DECLARE LONG ARRAY%(these;2)", "these{1}:=9", "these{2}:=-1", "%SELECT HIERARCHICAL LINE%(list;2;these)"},
       "2", "2"},
      {"a real array is no list of lines", true,
       {"%DECLARE REAL ARRAY%(these;1)", "these{1}:=1", "%SELECT HIERARCHICAL LINE%(list;3;these)"}, "3", "3"},
      {"one selection only", false,
       {"%DECLARE LONG ARRAY%(these;1)", "these{1}:=1", "%SELECT HIERARCHICAL LINE%(list;3;these)"}, "3", "3"},
      {"references open their parents", true,
       {"%DECLARE LONG ARRAY%(these;2)", "these{1}:=21", "these{2}:=14", "%SELECT HIERARCHICAL ITEM%(list;11;these)"},
       "1 3 5", "1"},
      {"an unknown reference is passed over", true,
       {"%DECLARE LONG ARRAY%(these;1)", "these{1}:=99", "%SELECT HIERARCHICAL ITEM%(list;13;these)"}, "3", "3"},
  };
  for (const auto& c : kCases) {
    std::vector<std::string> lines = build;
    // The fifth value after the list allows several selected items. It has to be set before the
    // case's own lines, as they make the selection.
    if (c.several) lines.push_back("%SET HIERARCHICAL LIST PROPERTIES%(list;0;0;0;0;1)");
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    // One call gives two answers, the anchor as its result and the marked lines in an array that
    // the command makes.
    lines.insert(lines.end(), {"anchor:=%HIERARCHICAL SELECTION%(list;marked)", "n:=%ARRAY SIZE%(marked)"});
    Outcome o = RunLines(lines, {"list", "sub", "anchor", "n"});
    ASSERT_EQ(o.error, 0) << c.name;
    HierList* list = Keep(o.values["list"]);
    Keep(o.values["sub"]);
    ASSERT_NE(list, nullptr) << c.name;
    std::string marked;
    // The marks are read from the list itself, line by line, so they check the selecting command
    // without relying on the command that reads the selection.
    for (int32_t line = 1; line <= list->lineCount; ++line)
      if (IsHierListLineSelected(line, list)) marked += (marked.empty() ? "" : " ") + std::to_string(line);
    EXPECT_EQ(marked, c.selected) << c.name;
    EXPECT_EQ(o.values["anchor"], c.anchor) << c.name;
    // The number of marked lines is taken from the spaces between them: "1 3 4" has two, so 3.
    // This holds because every case leaves at least one line marked; an empty string would also
    // count as 1.
    EXPECT_EQ(o.values["n"], std::to_string(std::count(marked.begin(), marked.end(), ' ') + 1)) << c.name;
  }
}

// The selection stored into a variable still undefined makes it a long array; a text array is no
// place for it and keeps its elements.
TEST_F(HierListCommandsTest, TheSelectionGoesOnlyIntoANumericArray) {
  Outcome o = RunLines({"list:=%NEW HIERARCHICAL LIST%", "%APPEND HIERARCHICAL ITEM%(list;\"a\";11)",
                        "%APPEND HIERARCHICAL ITEM%(list;\"b\";12)", "%SELECT HIERARCHICAL LINE%(list;2)",
                        "%HIERARCHICAL SELECTION%(list;fresh;*)", "n:=%ARRAY SIZE%(fresh)", "first:=fresh{1}",
                        "%DECLARE TEXT ARRAY%(words;1)", "words{1}:=\"kept\"", "%HIERARCHICAL SELECTION%(list;words)",
                        "word:=words{1}"},
                       {"list", "n", "first", "word"});
  ASSERT_EQ(o.error, 0);
  Keep(o.values["list"]);
  EXPECT_EQ(o.values["n"], "1");
  EXPECT_EQ(o.values["first"], "12");
  EXPECT_EQ(o.values["word"], "kept");
}

}  // namespace
