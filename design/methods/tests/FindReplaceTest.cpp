// Find and replace over a method's display text, whose style runs a search steps over: the search in each
// direction with whole words and case, the history of find texts, find again and replace the next
// occurrence from the keys' commands, and replace all as one undo step.
#include <gtest/gtest.h>

#include "design/methods/ME_Find.h"
#include "design/methods/MethodEditorState.h"
#include "design/methods/tests/EditorScreen.h"

namespace {

class FindReplaceTest : public EditorScreen {
 protected:
  static std::u16string U(const char* text) { return TbUtf8ToUtf16(text); }
  std::string Selected() const { return Shown(ME_PlainText(fDocument->GetSelectedText())); }
};

TEST(FindInText, StepsOverStyleRunsAndKeepsToWordsAndCase) {
  // "ab" with a style run between its two letters, then "(x" after a letter, then "Ab".
  const std::u16string text = u"a\x01\x06\x01" u"b c(x Ab";
  static_assert(sizeof(u"a\x01\x06\x01") / sizeof(char16_t) == 5);
  struct Case {
    const char16_t* pattern;
    int16_t direction;
    bool whole, matchCase;
    int32_t from;
    int32_t start;  // -1: not found
  };
  const Case kCases[] = {
      {u"ab", 1, false, false, 0, 0},       // across the run
      {u"ab", 1, false, true, 1, -1},       // "Ab" does not match with case
      {u"ab", 1, false, false, 1, 10},      // without case it does
      {u"(x", 1, true, false, 0, -1},       // a letter stands before the parenthesis
      {u"(x", -1, true, false, 13, 7},      // backwards: the pattern begins with a word break
      {u"b", 1, true, false, 0, -1},        // inside words only
      {u"", 1, false, false, 0, -1},        // an empty pattern is never found
  };
  for (const Case& c : kCases) {
    int32_t start = c.from, end = 0;
    const bool found = FindInText(text, c.pattern, c.direction, c.whole, c.matchCase, &start, &end);
    EXPECT_EQ(found ? start : -1, c.start) << "pattern " << TbUtf16ToUtf8(c.pattern) << " from " << c.from;
  }
}

TEST(FindHistory, ANewTextGoesFirstAndAKnownOneKeepsItsPlace) {
  for (int i = 0; i < 16; ++i) SetFindText(u"t" + std::u16string(1, char16_t(u'a' + i)));
  auto& history = TheMethodEditorState().findHistory;
  ASSERT_EQ(history.size(), kFindHistoryLength) << "at most fifteen";
  EXPECT_EQ(history.front(), u"tp");
  EXPECT_EQ(history.back(), u"tb") << "the oldest went";
  SetFindText(u"tn");
  EXPECT_EQ(history[2], u"tn") << "the third stays third";
}

TEST_F(FindReplaceTest, FindAgainAndReplaceTheNextOccurrenceByTheirCommands) {
  TokenisedMethod(3, "find", {"vA:=1", "vB:=vA+1", "vC:=vA*2"});
  ME_EditorView& view = Open(3);
  SetFindText(U("vA"));
  SetReplaceText(U("vZ"));
  ASSERT_TRUE(view.DoCommand(MenuCommand(kFindMenu, 2)));
  EXPECT_EQ(Selected(), "vA");
  EXPECT_EQ(fDocument->LineOfOffset(fDocument->Selection().start, false), 0);
  view.DoCommand(MenuCommand(kFindMenu, 2));
  EXPECT_EQ(fDocument->LineOfOffset(fDocument->Selection().start, false), 1) << "on from the selection's end";
  view.DoCommand(MenuCommand(kFindMenu, 7));
  EXPECT_EQ(Lines()[1], "vB:=vZ+1") << "the found occurrence is the one replaced";
  view.DoCommand(MenuCommand(kFindMenu, 3));
  EXPECT_EQ(fDocument->LineOfOffset(fDocument->Selection().start, false), 0) << "backwards";
  fDocument->Undo();
  EXPECT_EQ(Lines()[1], "vB:=vA+1");
}

TEST_F(FindReplaceTest, ReplaceAllIsOneUndoStepAndAnEmptyReplacementDeletes) {
  TokenisedMethod(3, "all", {"vA:=1", "vB:=vA+1", "vC:=vA*vA"});
  ME_EditorView& view = Open(3);
  SetFindText(U("vA"));
  SetReplaceText(U("vLong"));
  EXPECT_EQ(ReplaceAll(view), 4);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"vLong:=1", "vB:=vLong+1", "vC:=vLong*vLong"}));
  fDocument->Undo();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"vA:=1", "vB:=vA+1", "vC:=vA*vA"})) << "one step";
  SetFindText(U("+1"));
  TheMethodEditorState().replaceText.clear();
  EXPECT_EQ(ReplaceAll(view), 1);
  EXPECT_EQ(Lines()[1], "vB:=vA");
  SetFindText(U("nowhere"));
  EXPECT_EQ(ReplaceAll(view), 0);
}

TEST_F(FindReplaceTest, TheSearchFieldWrapsAroundToTheStart) {
  TokenisedMethod(3, "field", {"vA:=1", "vB:=2"});
  ME_EditorView& view = Open(3);
  fDocument->SetSelection(fDocument->Lines()[1].start, fDocument->Lines()[1].start);
  EXPECT_TRUE(SearchFromField(view, U("vA")));
  EXPECT_EQ(Selected(), "vA");
  EXPECT_FALSE(SearchFromField(view, U("vQ")));
}

}  // namespace
