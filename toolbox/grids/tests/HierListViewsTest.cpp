// Views keep expanded states of their own over the items of the list they show; copies are
// independent trees; the multiple selection lives in the items' marks while it is active; the
// type-ahead finds, on one level, the first text that does not sort before what was typed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolbox/grids/HierLists.h"

namespace {

// Builds a counted string: the length in byte 0, the characters from byte 1, with no terminator.
// The text may have at most 255 characters, because the length has one byte and the array 256.
// "pear" gives 4, 'p', 'e', 'a', 'r', and the bytes behind stay unset.
struct PString {
  unsigned char bytes[256];
  explicit PString(const std::string& s) {
    bytes[0] = uint8_t(s.size());
    std::copy(s.begin(), s.end(), bytes + 1);
  }
};

std::string Text(HierItem item) {
  // 256 bytes hold the longest counted string there can be, so the buffer fits whatever limit the
  // list was made with.
  unsigned char t[256];
  GetHierListItemText(item, t);
  return std::string(reinterpret_cast<char*>(t + 1), t[0]);
}

std::vector<std::string> Lines(HierList* list) {
  // The lines are brought up to date first, so a test sees the effect of its last change and not
  // the lines built before it. Line numbers run from 1 to lineCount inclusive.
  UpdateHierListLines(list);
  std::vector<std::string> out;
  for (int32_t line = 1; line <= list->lineCount; ++line) out.push_back(Text(GetHierListLineItem(list, line)));
  return out;
}

HierItem Top(HierList* list, const std::string& text) { return AppendHierListTopItem(list, PString(text).bytes, 0); }
HierItem Child(HierList* list, HierItem parent, const std::string& text) {
  return AppendHierListChild(list, parent, PString(text).bytes, 0);
}

// The source holds four items: fruit with apple and pear, then nuts. The view starts with one item
// of its own, "proxy", and is attached once the source is filled.
class HierListViews : public ::testing::Test {
 protected:
  void SetUp() override {
    InitHierList(&source, false, 31);
    fruit = Top(&source, "fruit");
    Child(&source, fruit, "apple");
    Child(&source, fruit, "pear");
    Top(&source, "nuts");
    InitHierList(&view, false, 31);
    Top(&view, "proxy");
    AttachHierListView(&source, &view);
  }
  void TearDown() override {
    // The view goes before the list it shows. One test disposes the source in its body, so this
    // pair also runs with a source that is already disposed.
    DisposeHierList(&view);
    DisposeHierList(&source);
  }
  HierList source, view;
  HierItem fruit = nullptr;
};

TEST_F(HierListViews, AViewShowsTheSourcesItemsWithItsOwnExpandedStates) {
  EXPECT_EQ(Lines(&view), (std::vector<std::string>{"fruit", "nuts"})) << "the proxy itself is not shown";
  SetHierListItemExpanded(fruit, &view, true);
  EXPECT_EQ(Lines(&view), (std::vector<std::string>{"fruit", "apple", "pear", "nuts"}));
  // Both lists show the same item handle, so this line would gain apple and pear if the expanded
  // state were kept in the item instead of in the view.
  EXPECT_EQ(Lines(&source), (std::vector<std::string>{"fruit", "nuts"})) << "the source keeps fruit collapsed";
  EXPECT_FALSE(IsHierListItemExpanded(fruit, &source));
  // The colour is held per view as well: 5 through the view, while the source still answers -1,
  // its value for an item without a colour.
  SetHierListItemColour(fruit, &view, 5);
  EXPECT_EQ(GetHierListItemColour(fruit, &view), 5);
  EXPECT_EQ(GetHierListItemColour(fruit, &source), -1);
  EXPECT_EQ(GetHierListItemDepth(GetHierListLineItem(&view, 2), &view), 1);
}

TEST_F(HierListViews, ItemsAddedToTheSourceReachTheViewAndSortingRebuildsIt) {
  SetHierListItemExpanded(fruit, &view, true);
  // Builds the view's lines before the source changes, so that what follows is tested on a view
  // already in use.
  Lines(&view);
  HierItem cherry = Child(&source, fruit, "cherry");
  // The answer is an index into the view's table of states, so 0 is a hit and -1 means that there
  // is none.
  EXPECT_GE(FindHierListViewState(cherry, &view, nullptr), 0) << "the view has a state for the new item";
  EXPECT_EQ(FindHierListViewState(cherry, &source, nullptr), -1) << "a source without a table keeps none";
  Lines(&source);
  EXPECT_EQ(view.needsRebuild, 1) << "a rebuild of the source marks its views";
  // False sorts descending, and the levels below are sorted too: nuts before fruit, then pear,
  // cherry, apple. Fruit stays expanded in the view although its place changed.
  SortHierList(&source, false);
  EXPECT_EQ(Lines(&view), (std::vector<std::string>{"nuts", "fruit", "pear", "cherry", "apple"}));
  RemoveHierListItem(&source, cherry, true);
  EXPECT_EQ(Lines(&view), (std::vector<std::string>{"nuts", "fruit", "pear", "apple"}));
}

TEST_F(HierListViews, DisposingTheViewLeavesTheSourceAndTheSourcesEndEmptiesTheView) {
  HierList other;
  InitHierList(&other, false, 31);
  Top(&other, "proxy");
  AttachHierListView(&source, &other);
  // Two views now show the source, and one of them goes. The count of 4 takes in apple and pear,
  // which are hidden while fruit is collapsed.
  DisposeHierList(&other);
  EXPECT_TRUE(IsValidHierList(&source));
  EXPECT_EQ(CountHierListItems(&source), 4);
  DisposeHierList(&source);
  EXPECT_EQ(view.viewStates, nullptr) << "the view shows a list that is gone no more";
  EXPECT_TRUE(Lines(&view).empty());
}

TEST(HierListCopy, TheCopyIsAnIndependentTreeAndAttachedListsBecomePlainChildren) {
  HierList source, attached, copy;
  InitHierList(&source, false, 31);
  InitHierList(&attached, false, 31);
  InitHierList(&copy, false, 31);
  // The attached list is a local variable here. This flag keeps the source from disposing of it
  // together with the item that carries it.
  source.keepSubLists = 1;
  HierItem a = Top(&source, "a");
  Child(&source, a, "a1");
  HierItem b = Top(&source, "b");
  Top(&attached, "b1");
  AttachHierListToItem(b, &attached);
  Top(&copy, "old");
  CopyHierList(&source, &copy);
  // Four are a, a1, b and b1: "old" was replaced, and the item of the attached list was copied as
  // a child of b.
  EXPECT_EQ(CountHierListItems(&copy), 4);
  EXPECT_EQ(Text(GetHierListItemByRef(&copy, 0, false)), "b") << "the last top item of the copy";
  HierItem copiedB = GetHierListLastTopItem(&copy);
  EXPECT_NE(copiedB, b);
  ASSERT_NE(GetHierListItemChildren(copiedB), nullptr);
  // An item is a handle, so it is dereferenced once to reach its record. A null subList shows that
  // b1 hangs on the item itself and not on a list the copy would share.
  EXPECT_EQ(reinterpret_cast<HierListItem*>(*copiedB)->subList, nullptr) << "plain children";
  // Changing the source after the copy shows that the texts were copied; a shared item would read
  // "changed" in both trees.
  SetHierListItemText(&source, a, PString("changed").bytes);
  EXPECT_EQ(Text(copy.firstItem), "a");
  DisposeHierList(&attached);
  DisposeHierList(&source);
  EXPECT_EQ(CountHierListItems(&copy), 4) << "the copy outlives the source";
  DisposeHierList(&copy);
}

TEST(HierListSelection, MarksHoldTheMultipleSelectionWhileItIsActive) {
  HierList list;
  InitHierList(&list, false, 31);
  for (const char* t : {"one", "two", "three", "four"}) Top(&list, t);
  SetHierListMultiSelectAllowed(&list, true);
  UpdateHierListLines(&list);
  EXPECT_TRUE(IsHierListMultiSelectAllowed(&list));
  ASSERT_TRUE(SelectHierListItem(&list, GetHierListLineItem(&list, 2), false, nullptr));
  EXPECT_EQ(GetHierListFirstMarkedLine(&list), 2) << "inactive: the selected line";
  SetHierListMultiSelectActive(&list, true);
  MoveHierListSelectionMark(&list, 0, 4);
  EXPECT_TRUE(IsHierListLineSelected(2, &list));
  EXPECT_TRUE(IsHierListLineSelected(4, &list));
  EXPECT_FALSE(IsHierListLineSelected(3, &list));
  EXPECT_EQ(GetHierListFirstMarkedLine(&list), 2);
  SelectAllHierListLines(&list);
  for (int32_t line = 1; line <= 4; ++line) EXPECT_TRUE(IsHierListLineSelected(line, &list)) << line;
  MoveHierListSelectionMark(&list, 2, 0);
  EXPECT_EQ(GetHierListMarkedSelectedLine(&list), 2) << "some line is marked: the anchor";
  EXPECT_EQ(GetHierListFirstMarkedLine(&list), 1);
  SetHierListMultiSelectActive(&list, false);
  EXPECT_FALSE(IsHierListLineSelected(1, &list)) << "leaving clears the marks";
  EXPECT_TRUE(IsHierListLineSelected(2, &list)) << "the single selection is the anchor";
  EXPECT_EQ(Text(GetHierListSelectionNeighbour(&list)), "three");
  ASSERT_TRUE(SelectHierListItem(&list, GetHierListLineItem(&list, 4), false, nullptr));
  EXPECT_EQ(Text(GetHierListSelectionNeighbour(&list)), "three") << "after the last line: the one before";
  DisposeHierList(&list);
}

// The winner is the least text in sorting order that is not before the typed one, wherever it
// stands in the list. For "b" both berries and banana qualify; banana sorts first and wins
// although berries was appended first. Case is ignored, so "BE" finds berries.
TEST(HierListTypeAhead, TheFirstTextNotBeforeTheTypedOneOnTheCurrentLevelWins) {
  HierList list;
  InitHierList(&list, false, 31);
  HierItem berries = Top(&list, "berries");
  Child(&list, berries, "cranberry");
  Child(&list, berries, "blueberry");
  Top(&list, "Apple");
  Top(&list, "cherry");
  Top(&list, "banana");
  struct Case {
    const char* typed;
    HierItem current;
    const char* expected;  // null: no line
  };
  // No current item means that the search runs over the top level.
  HierItem top = nullptr;
  const Case kCases[] = {
      {"b", top, "banana"},     {"BE", top, "berries"},  {"ch", top, "cherry"},
      {"a", top, "Apple"},      {"zz", top, nullptr},    {"c", berries, "cherry"},  // collapsed: its own level
  };
  for (const Case& c : kCases) {
    PString typed(c.typed);
    // The search reads what was typed from a state shared by all lists, so the test writes it
    // there directly. The added 1 is for the length byte.
    std::copy(typed.bytes, typed.bytes + typed.bytes[0] + 1, HierListTypeAhead().text);
    const int32_t line = FindHierListTypeAheadLine(&list, c.current);
    EXPECT_EQ(line ? Text(GetHierListLineItem(&list, line)) : std::string("(none)"),
              c.expected ? c.expected : "(none)")
        << c.typed;
  }
  SetHierListItemExpanded(berries, &list, true);
  PString typed("c");
  std::copy(typed.bytes, typed.bytes + 2, HierListTypeAhead().text);
  const int32_t line = FindHierListTypeAheadLine(&list, berries);
  EXPECT_EQ(Text(GetHierListLineItem(&list, line)), "cranberry") << "an expanded item: the level of its children";
  // The selected item decides the level searched. Berries is expanded by now, so "c" is looked for
  // among its children and cherry on the top level is passed over.
  ASSERT_TRUE(SelectHierListItem(&list, berries, false, nullptr));
  EXPECT_TRUE(TypeAheadHierList(&list));
  EXPECT_EQ(Text(GetHierListSelectedItem(&list)), "cranberry");
  EXPECT_EQ(list.selectionEvent, 1);
  PString none("zz");
  std::copy(none.bytes, none.bytes + 3, HierListTypeAhead().text);
  EXPECT_FALSE(TypeAheadHierList(&list)) << "nothing sorts after every text: the selection stays";
  EXPECT_EQ(Text(GetHierListSelectedItem(&list)), "cranberry");
  // The typed text outlives the list, so it is reset; otherwise "zz" would still be there for the
  // next test in this process.
  HierListTypeAhead() = HierTypeAhead{};
  DisposeHierList(&list);
}

}  // namespace
