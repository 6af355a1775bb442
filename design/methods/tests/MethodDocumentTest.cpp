// The method document over a real structure: methods written by the tokeniser are loaded as display text
// with their indentation, edited line by line with the tokeniser's normal form, undone and redone, saved
// back as tokens that a process then runs, and refused with the line and its reason when a line cannot be
// stored; a method changed behind the document's back is reported, not overwritten.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/methods/ME_Document.h"
#include "design/methods/ME_MethodPrefs.h"
#include "design/methods/MethodEditorTexts.h"
#include "design/methods/tests/TokeniserFixture.h"
#include "language/core/MethodCode.h"
#include "language/core/MethodCodeServices.h"
#include "platform/porting/TbTextConversion.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/streams/PseudoResources.h"

namespace {

class MethodDocumentTest : public TokeniserFixture {
 protected:
  void SetUp() override {
    TokeniserFixture::SetUp();
    SetAlertsAllowed(false);
  }

  static std::u16string U(const std::string& utf8) { return TbUtf8ToUtf16(utf8); }
  // The document's lines as plain UTF-8, non-breaking spaces shown as "_".
  static std::vector<std::string> Lines(const ME_Document& d) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < d.LineCount(); ++i) out.push_back(Shown(ME_PlainText(d.GetLineText(i, false))));
    return out;
  }
  static std::vector<int16_t> Indents(const ME_Document& d) {
    std::vector<int16_t> out;
    for (const ME_Line& l : d.Lines()) out.push_back(l.indent);
    return out;
  }
  // Every record's start is its line's first unit.
  static void ExpectRecordsCoverText(const ME_Document& d) {
    const std::u16string& text = d.Text();
    ASSERT_EQ(d.Lines()[0].start, 0);
    for (int32_t i = 1; i < d.LineCount(); ++i) {
      const int32_t start = d.Lines()[size_t(i)].start;
      ASSERT_GT(start, 0) << "line " << i;
      ASSERT_EQ(text[size_t(start - 1)], kLineEnd) << "line " << i << " starts after a line end";
    }
    int32_t ends = 0;
    for (char16_t c : text) ends += c == kLineEnd;
    EXPECT_EQ(ends + 1, d.LineCount()) << "one record per line";
  }
  // The caret's place in the plain text of its line: the characters before it.
  static std::string BeforeCaret(const ME_Document& d) {
    const int32_t line = d.LineOfOffset(d.Selection().start, false);
    const int32_t start = d.Lines()[size_t(line)].start;
    return Shown(ME_PlainText(d.Text().substr(size_t(start), size_t(d.Selection().start - start))));
  }
  void Type(ME_Document& d, const std::string& utf8) {
    for (char16_t c : U(utf8)) d.InsertTyped(std::u16string(1, c == u'\n' ? kLineEnd : c));
  }
  void PlaceCaret(ME_Document& d, int32_t line, int32_t visibleChars) {
    int32_t at = d.Lines()[size_t(line)].start;
    const std::u16string& t = d.Text();
    for (int32_t n = 0; n < visibleChars;) {
      if (ME_IsRunStart(t, size_t(at))) at += kRunLength;
      else ++at, ++n;
    }
    d.EndTypingRun();
    d.SetSelection(at, at);
  }

  static constexpr int16_t kNumber = 7;
  const std::vector<std::string> kBlocks = {"If (vA=1)", "vB:=2", "Else", "vB:=3", "End if", "vC:=vB"};
};

TEST_F(MethodDocumentTest, ALoadedMethodShowsItsLinesIndentedByTheirBlocks) {
  TokenisedMethod(kNumber, "blocks", kBlocks);
  ME_Document d(nullptr, nullptr, false);
  ASSERT_TRUE(d.Load(kNumber));
  EXPECT_EQ(d.Name(), "blocks") << "the name comes from the method list";
  EXPECT_TRUE(d.IsLocked()) << "a local structure never refuses the lock";
  EXPECT_EQ(Lines(d), (std::vector<std::string>{"If (vA=1)", "vB:=2", "Else ", "vB:=3", "End if ", "vC:=vB"}));
  EXPECT_EQ(Indents(d), (std::vector<int16_t>{0, 1, 0, 1, 0, 0}));
  EXPECT_TRUE(d.Lines()[0].opensBlock && d.Lines()[2].opensBlock && !d.Lines()[1].opensBlock);
  ExpectRecordsCoverText(d);
}

// Code cut short: the error alert names the method by its number (a line where alerts are not shown).
TEST_F(MethodDocumentTest, AMethodWhoseCodeIsCutShortIsReportedByItsNumber) {
  TokenisedMethod(kNumber, "cut", {"vA:=1"});
  // The rectangle, a count of one line, then a line said to hold 40 bytes that holds 2.
  const std::vector<uint8_t> cut = {0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 40, 0, 1, 2};
  Replace(kMethodCodeType, kNumber, cut);
  ME_Document d(nullptr, nullptr, false);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(d.Load(kNumber));
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("The method could not be loaded. Number: " + std::to_string(kNumber) + " (200)"),
            std::string::npos)
      << said;
}

// Code in the flowchart form (a positive count: boxes, not lines) is not opened as lines: the editor
// says so (an alert where alerts are shown), and the method stays as it is, its lock given back.
TEST_F(MethodDocumentTest, AFlowchartMethodIsNotOpenedAsLinesAndStaysAsItIs) {
  TokenisedMethod(kNumber, "chart", {"vA:=1"});
  // The rectangle, a count of one box, then one box record of 20 bytes.
  std::vector<uint8_t> chart = {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 20, 0};
  for (uint8_t b = 1; b <= 20; ++b) chart.push_back(b);
  Replace(kMethodCodeType, kNumber, chart);
  ME_Document d(nullptr, nullptr, false);
  EXPECT_FALSE(d.Load(kNumber));
  EXPECT_NE(MethodEditorText(kTextFlowchartMethod).find("is a flowchart"), std::string::npos) << "what the editor says";
  EXPECT_TRUE(d.HadLoadError());
  EXPECT_FALSE(d.IsLocked()) << "the lock is given back";
  TbHandle kept = GetPseudoResource(kMethodCodeType, kNumber, false);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(std::vector<uint8_t>(*kept, *kept + TbGetHandleSize(kept)), chart) << "the flowchart is left whole";
  // The explorer's read-only preview shows none of it as lines either.
  ME_Document preview(nullptr, nullptr, true);
  EXPECT_FALSE(preview.Load(kNumber));
  EXPECT_TRUE(preview.Text().empty());
}

TEST_F(MethodDocumentTest, AMethodWithoutLinesHasOneEmptyLine) {
  TokenisedMethod(kNumber, "empty", {});
  ME_Document d(nullptr, nullptr, false);
  ASSERT_TRUE(d.Load(kNumber));
  EXPECT_EQ(d.LineCount(), 1);
  EXPECT_TRUE(d.Text().empty());
  EXPECT_EQ(d.Save(), kSaveNothingToDo) << "nothing changed, nothing written";
}

TEST_F(MethodDocumentTest, ALineTypedInLowerCaseTakesItsNormalFormWhenItEnds) {
  TokenisedMethod(kNumber, "typed", {""});
  ME_Document d(nullptr, nullptr, false);
  ASSERT_TRUE(d.Load(kNumber));
  Type(d, "vl:=length(\"abc\")");
  EXPECT_EQ(Lines(d)[0], "vl:=length(\"abc\")") << "the line being typed keeps its text";
  Type(d, "\n");
  EXPECT_EQ(Lines(d), (std::vector<std::string>{"vl:=LENGTH(\"abc\")", ""}));
  EXPECT_EQ(d.LineOfOffset(d.Selection().start, false), 1) << "the caret is on the new line";
  ExpectRecordsCoverText(d);
}

TEST_F(MethodDocumentTest, TheCaretStaysAfterTheCharacterItFollowedThroughTheNormalForm) {
  TokenisedMethod(kNumber, "caret", {"vA:=1"});
  ME_Document d(nullptr, nullptr, false);
  ASSERT_TRUE(d.Load(kNumber));
  PlaceCaret(d, 0, 5);
  d.Paste(U(" + length(vT)"), kUndoPaste);
  EXPECT_EQ(Lines(d)[0], "vA:=1+LENGTH(vT)");
  EXPECT_EQ(BeforeCaret(d), "vA:=1+LENGTH(vT)");
  PlaceCaret(d, 0, 2);
  d.Paste(U("b"), kUndoPaste);
  EXPECT_EQ(BeforeCaret(d), "vAb") << "the caret follows the pasted letter";
}

// A text whose closing quote is still to come stays open while the caret is on its line, whatever
// put the characters there: the normal form closes it only once the line is finished.
TEST_F(MethodDocumentTest, ATextStillOpenOnTheCaretsLineIsNotClosedByAPasteOrADeletion) {
  struct Case {
    const char* typed;    // typed on the empty line
    int32_t caretBack;    // then the caret moved this many characters left, on the same line
    const char* pasted;   // then this pasted
    const char* shown;    // the line after the paste
    const char* before;   // the line's characters before the caret
    const char* finish;   // typed next
    const char* done;     // the line then (in its normal form when a line end ended it)
  };
  const Case kCases[] = {
      {"vT:=\"", 0, "Hello", "vT:=\"Hello", "vT:=\"Hello", " world\"\n", "vT:=\"Hello world\""},
      {"vA:=Length(\")", 1, "abc", "vA:=Length(\"abc)", "vA:=Length(\"abc", "\"", "vA:=Length(\"abc\")"},
      {"vT:=\"a\"+\"", 0, "b\\\"", "vT:=\"a\"+\"b\\\"", "vT:=\"a\"+\"b\\\"", "c\"\n", "vT:=\"a\"+\"b\\\"c\""},
  };
  for (const Case& c : kCases) {
    TokenisedMethod(kNumber, "open", {});
    ME_Document d(nullptr, nullptr, false);
    ASSERT_TRUE(d.Load(kNumber));
    Type(d, c.typed);
    PlaceCaret(d, 0, int32_t(U(c.typed).size()) - c.caretBack);
    d.Paste(U(c.pasted), kUndoPaste);
    EXPECT_EQ(Lines(d)[0], c.shown) << c.typed;
    EXPECT_EQ(BeforeCaret(d), c.before) << c.typed;
    Type(d, c.finish);
    EXPECT_EQ(Lines(d)[0], c.done) << c.typed;
  }
  // A deletion that takes the closing quote away leaves the text open too.
  TokenisedMethod(kNumber, "open", {"vT:=\"ab\""});
  ME_Document d(nullptr, nullptr, false);
  ASSERT_TRUE(d.Load(kNumber));
  PlaceCaret(d, 0, 7);
  d.DeleteRangeTyped(d.Selection().start, d.Selection().start + 1);
  EXPECT_EQ(Lines(d)[0], "vT:=\"ab");
  Type(d, "c\"\n");
  EXPECT_EQ(Lines(d)[0], "vT:=\"abc\"");
  // A finished line still takes its normal form at once.
  PlaceCaret(d, 0, 9);
  d.Paste(U("+length(\"d\")"), kUndoPaste);
  EXPECT_EQ(Lines(d)[0], "vT:=\"abc\"+LENGTH(\"d\")");
}

TEST_F(MethodDocumentTest, TypingUndoneAndRedoneGivesBackEachState) {
  TokenisedMethod(kNumber, "undo", {"vA:=1", "vB:=2"});
  ME_Document d(nullptr, nullptr, false);
  ASSERT_TRUE(d.Load(kNumber));
  const std::vector<std::string> before = Lines(d);
  PlaceCaret(d, 1, 5);
  Type(d, "+3");
  const std::vector<std::string> typed = Lines(d);
  EXPECT_EQ(typed[1], "vB:=2+3");
  d.Undo();
  EXPECT_EQ(Lines(d), before);
  EXPECT_EQ(BeforeCaret(d), "vB:=2") << "the caret goes back where typing began";
  d.Redo();
  EXPECT_EQ(Lines(d), typed);
  d.Undo();
  EXPECT_EQ(Lines(d), before) << "undo, redo, undo on the last line";
  ExpectRecordsCoverText(d);
}

TEST_F(MethodDocumentTest, TypingAMoveAndTypingAgainAreTwoUndoSteps) {
  TokenisedMethod(kNumber, "steps", {"vA:=1"});
  ME_Document d(nullptr, nullptr, false);
  ASSERT_TRUE(d.Load(kNumber));
  PlaceCaret(d, 0, 5);
  Type(d, "2");
  PlaceCaret(d, 0, 6);
  Type(d, "3");
  EXPECT_EQ(Lines(d)[0], "vA:=123");
  d.Undo();
  EXPECT_EQ(Lines(d)[0], "vA:=12");
  d.Undo();
  EXPECT_EQ(Lines(d)[0], "vA:=1");
  Type(d, "x");
  d.Redo();
  EXPECT_EQ(Lines(d)[0], "vA:=1x") << "a new edit cleared the redo list";
}

TEST_F(MethodDocumentTest, DeletingWholeLinesAndUndoingRestoresThemWithTheirRecords) {
  TokenisedMethod(kNumber, "lines", kBlocks);
  ME_Document d(nullptr, nullptr, false);
  ASSERT_TRUE(d.Load(kNumber));
  const std::vector<std::string> before = Lines(d);
  const std::vector<ME_Line> records = d.Lines();
  d.SetSelection(d.Lines()[1].start, d.Lines()[3].start);
  d.DeleteSelection(true, kUndoDeletion);
  EXPECT_EQ(Lines(d), (std::vector<std::string>{"If (vA=1)", "vB:=3", "End if ", "vC:=vB"}));
  EXPECT_EQ(Indents(d), (std::vector<int16_t>{0, 1, 0, 0}));
  ExpectRecordsCoverText(d);
  d.Undo();
  EXPECT_EQ(Lines(d), before);
  ASSERT_EQ(d.LineCount(), int32_t(records.size()));
  for (size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(d.Lines()[i].indent, records[i].indent) << "line " << i;
    EXPECT_EQ(d.Lines()[i].opensBlock, records[i].opensBlock) << "line " << i;
  }
  d.Redo();
  EXPECT_EQ(Lines(d).size(), 4u);
}

TEST_F(MethodDocumentTest, ADeletionEndingAtALineStartJoinsTheTwoLines) {
  TokenisedMethod(kNumber, "join", {"vA:=1", "+2"});
  ME_Document d(nullptr, nullptr, false);
  ASSERT_TRUE(d.Load(kNumber));
  d.SetSelection(d.Lines()[1].start - 1, d.Lines()[1].start);
  d.DeleteSelection(true, kUndoDeletion);
  EXPECT_EQ(Lines(d), (std::vector<std::string>{"vA:=1+2"}));
  ExpectRecordsCoverText(d);
}

TEST_F(MethodDocumentTest, CollapsingABlockHidesItsDeeperLinesAndExpandingKeepsNestedOnesCollapsed) {
  TokenisedMethod(kNumber, "fold", {"If (vA=1)", "If (vB=1)", "vC:=1", "End if", "vD:=1", "End if", "vE:=1"});
  ME_Document d(nullptr, nullptr, false);
  ASSERT_TRUE(d.Load(kNumber));
  d.ToggleBlock(1, false);
  d.ToggleBlock(0, false);
  std::vector<int> visible;
  for (const ME_Line& l : d.Lines()) visible.push_back(l.visible);
  EXPECT_EQ(visible, (std::vector<int>{1, 0, 0, 0, 0, 1, 1})) << "up to the first line not deeper than the block";
  d.ToggleBlock(0, false);
  visible.clear();
  for (const ME_Line& l : d.Lines()) visible.push_back(l.visible);
  EXPECT_EQ(visible, (std::vector<int>{1, 1, 0, 1, 1, 1, 1})) << "the nested block stays collapsed";
  d.ToggleBlock(0, false);
  d.ToggleBlock(0, true);
  visible.clear();
  for (const ME_Line& l : d.Lines()) visible.push_back(l.visible);
  EXPECT_EQ(visible, (std::vector<int>(7, 1))) << "recursion opens them all";
}

TEST_F(MethodDocumentTest, ABlockLineThatNoLongerOpensABlockShowsItsHiddenLines) {
  TokenisedMethod(kNumber, "unblock", {"While (vA<1)", "vA:=vA+1", "End while"});
  ME_Document d(nullptr, nullptr, false);
  ASSERT_TRUE(d.Load(kNumber));
  d.ToggleBlock(0, false);
  ASSERT_FALSE(d.Lines()[1].visible);
  d.SetSelection(0, d.Lines()[0].start + int32_t(d.GetLineText(0, false).size()));
  d.Paste(U("vA:=0"), kUndoPaste);
  EXPECT_TRUE(d.Lines()[1].visible) << "no line stays hidden under a line that opens no block";
}

// Outside text is taken line by line: control characters dropped, every line end form one line end,
// invalid UTF-8 marked with U+FFFD, and a line too long for the tokeniser kept as typed with its reason.
TEST_F(MethodDocumentTest, BadPastedTextIsTakenOrMarkedLineByLine) {
  TokenisedMethod(kNumber, "paste", {""});
  ME_Document d(nullptr, nullptr, false);
  ASSERT_TRUE(d.Load(kNumber));
  d.Paste(ME_Utf8ToText("vA:=1\r\nvB:=2\nvC:=3\x0C\x01\x02\x03\x04\x05\rvD:=4"), kUndoPaste);
  EXPECT_EQ(Lines(d), (std::vector<std::string>{"vA:=1", "vB:=2", "vC:=3", "vD:=4"}));
  ExpectRecordsCoverText(d);
  const std::u16string& text = d.Text();
  for (size_t i = 0; i < text.size(); ++i) {
    if (ME_IsRunStart(text, i)) {
      i += kRunLength - 1;
      continue;
    }
    ASSERT_FALSE(text[i] < 32 && text[i] != kLineEnd) << "a control unit at " << i;
  }
  struct Case {
    std::string pasted;
    int32_t line;        // the line the save refuses
    size_t shownLength;  // of that line's text
  };
  const std::string huge = "vE:=\"" + std::string(1 << 20, 'x') + "\"";
  const Case kCases[] = {
      {"vF:=\"\xC3\x28\"\xFF", 5, 9},              // invalid UTF-8: each bad byte marked
      {"vG:=\"\xE2\x82\"", 5, 8},                     // a sequence cut short
      {huge, 5, huge.size()},                         // a megabyte line, kept whole
  };
  for (const Case& c : kCases) {
    d.SetSelection(int32_t(d.Text().size()), int32_t(d.Text().size()));
    d.Paste(ME_Utf8ToText("\r" + c.pasted + "\rvZ:=0"), kUndoPaste);
    ASSERT_EQ(d.LineCount(), 6) << c.line;
    EXPECT_EQ(ME_PlainText(d.GetLineText(c.line - 1, false)).size(), c.shownLength);
    EXPECT_EQ(Lines(d)[5], "vZ:=0") << "the lines after it are taken";
    EXPECT_EQ(d.Save(), kSaveUnreadableLine);
    EXPECT_EQ(d.UnreadableLine().line, c.line);
    EXPECT_NE(d.ErrorText().find("Line " + std::to_string(c.line)), std::string::npos) << d.ErrorText();
    EXPECT_TRUE(d.IsDirty()) << "nothing was stored";
    d.Undo();
    ASSERT_EQ(d.LineCount(), 4);
  }
  EXPECT_EQ(d.Save(), kSaveDone);
}

TEST_F(MethodDocumentTest, ASavedMethodRunsInItsNewVersion) {
  TokeniserFixture::TokenisedMethod(kNumber, "test", {"vResult:=1"});
  EXPECT_EQ(Run("test", {"vResult"}).values["vResult"], "1");
  {
    ME_Document d(nullptr, nullptr, false);
    ASSERT_TRUE(d.Load(kNumber));
    PlaceCaret(d, 0, 10);
    Type(d, "+41\n");
    Type(d, "vResult:=vResult*2");
    ASSERT_EQ(d.Save(), kSaveDone);
    EXPECT_FALSE(d.IsDirty());
  }
  EXPECT_EQ(Run("test", {"vResult"}).values["vResult"], "84") << "the process runs what was saved";
  ME_Document again(nullptr, nullptr, false);
  ASSERT_TRUE(again.Load(kNumber));
  EXPECT_EQ(Lines(again), (std::vector<std::string>{"vResult:=1+41", "vResult:=vResult*2"}));
}

TEST_F(MethodDocumentTest, AMethodChangedBehindTheDocumentIsReportedBeforeItIsReplaced) {
  TokenisedMethod(kNumber, "test", {"vResult:=1"});
  ME_Document d(nullptr, nullptr, false);
  ASSERT_TRUE(d.Load(kNumber));
  Type(d, "vMine:=0\n");
  TokenisedMethod(kNumber, "test", {"vResult:=2"});
  EXPECT_EQ(d.Save(), kSaveChangedOnServer);
  EXPECT_FALSE(d.ErrorText().empty());
  EXPECT_EQ(Run("test", {"vResult"}).values["vResult"], "2") << "the other version is still stored";
  EXPECT_EQ(d.Save(), kSaveDone) << "saved again on purpose, it replaces the other version";
  EXPECT_EQ(Run("test", {"vResult", "vMine"}).values["vMine"], "0");
}

TEST_F(MethodDocumentTest, CommentLinesAndTheSnappedCaret) {
  TokenisedMethod(kNumber, "comments", {"`a comment", "vA:=1", ""});
  ME_Document d(nullptr, nullptr, false);
  ASSERT_TRUE(d.Load(kNumber));
  EXPECT_TRUE(d.IsCommentLine(0)) << "after the run of its comment token and its spaces";
  EXPECT_FALSE(d.IsCommentLine(1));
  EXPECT_TRUE(d.IsCommentLine(2)) << "an empty line counts as one";
  d.SetSelection(d.Lines()[0].start, d.Lines()[1].start);
  EXPECT_FALSE(d.SelectionHasCodeLine()) << "a selection ending at a line's start leaves that line out";
  d.SetSelection(d.Lines()[0].start, d.Lines()[1].start + 1);
  EXPECT_TRUE(d.SelectionHasCodeLine());
  const int32_t s = d.Lines()[1].start;
  ASSERT_TRUE(ME_IsRunStart(d.Text(), size_t(s)));
  EXPECT_EQ(d.SnapOffset(s + 1), d.Lines()[2].start - 1) << "inside a run: the end of the line";
  EXPECT_EQ(d.SnapOffset(s + kRunLength), s + kRunLength) << "at a visible character: kept";
}

TEST_F(MethodDocumentTest, AStoredWindowRectangleIsReadBackAtLeastItsMinimumSize) {
  TokenisedMethod(kNumber, "rect", {"vA:=1"});
  ME_Document d(nullptr, nullptr, false);
  ASSERT_TRUE(d.Load(kNumber));
  const int16_t small[4] = {40, 50, 200, 300};
  d.SaveWindowRect(small);
  int16_t read[4] = {};
  ASSERT_TRUE(d.LoadWindowRect(read));
  EXPECT_EQ(read[0], 40);
  EXPECT_EQ(read[1], 50);
  EXPECT_EQ(read[2] - read[0], 350);
  EXPECT_EQ(read[3] - read[1], 380);
}

TEST_F(MethodDocumentTest, ExportedTextHasNoRunsAndNoLineEndAfterTheLastLine) {
  TokenisedMethod(kNumber, "export", {"vA:=1", "`note"});
  ME_Document d(nullptr, nullptr, false);
  ASSERT_TRUE(d.Load(kNumber));
  EXPECT_EQ(d.ExportText(), "vA:=1\r\n\xCA\xCA`note");
}

}  // namespace

namespace {

// A method's properties stored in its entry of the method list: a name another method has is refused
// (the rest stored), a published method's name must suit a web service, the action URL bit is kept.
TEST_F(MethodDocumentTest, MethodPropertiesAreStoredInTheMethodListWithTheirRefusals) {
  TokenisedMethod(1, "first", {"vA:=1"});
  TokenisedMethod(2, "second", {"vA:=2"});
  struct Case {
    MethodProperties given;
    int16_t outcome;
    MethodProperties stored;
  };
  const Case kCases[] = {
      {{"renamed", true, false, false, true, 2, 1}, kPropertiesStored, {"renamed", true, false, false, true, 2, 1}},
      {{"second", false, false, false, false}, kPropertiesNameTaken, {"renamed", false, false, false, false}},
      // Refused as a service's name, while the changed owner group is stored.
      {{"2pub", false, true, true, false, 3, -1}, kPropertiesNotAServiceName, {"renamed", false, false, false, false, 3, -1}},
      {{"published", false, true, true, false}, kPropertiesStored, {"published", false, true, true, false}},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(StoreMethodProperties(1, c.given), c.outcome) << c.given.name;
    MethodProperties read;
    ASSERT_TRUE(ReadMethodProperties(1, &read));
    EXPECT_EQ(read.name, c.stored.name) << c.given.name;
    EXPECT_EQ(read.hidden, c.stored.hidden) << c.given.name;
    EXPECT_EQ(read.webService, c.stored.webService) << c.given.name;
    EXPECT_EQ(read.wsdl, c.stored.wsdl) << c.given.name;
    EXPECT_EQ(read.notActionUrl, c.stored.notActionUrl) << c.given.name;
    EXPECT_EQ(read.ownerGroup, c.stored.ownerGroup) << c.given.name;
    EXPECT_EQ(read.accessGroup, c.stored.accessGroup) << c.given.name;
  }
  EXPECT_EQ(StoreMethodProperties(9, MethodProperties{"x"}), kPropertiesNotFound);
  ME_Document d(nullptr, nullptr, false);
  ASSERT_TRUE(d.Load(1));
  EXPECT_EQ(d.Name(), "published") << "the language's list follows";
}

}  // namespace

namespace {

// The comment toggle comments the lines a selection touches, or uncomments them when all are comments,
// as one undo step.
TEST_F(MethodDocumentTest, TheCommentToggleCommentsOrUncommentsTheSelectedLines) {
  TokenisedMethod(kNumber, "toggle", {"vA:=1", "vB:=2", "vC:=3"});
  ME_Document d(nullptr, nullptr, false);
  ASSERT_TRUE(d.Load(kNumber));
  d.SetSelection(d.Lines()[0].start + 1, d.Lines()[2].start);
  d.ToggleComment();
  EXPECT_EQ(Lines(d), (std::vector<std::string>{"__`vA:=1", "__`vB:=2", "vC:=3"}));
  EXPECT_TRUE(d.IsCommentLine(0) && d.IsCommentLine(1));
  d.ToggleComment();
  EXPECT_EQ(Lines(d), (std::vector<std::string>{"vA:=1", "vB:=2", "vC:=3"}));
  d.Undo();
  EXPECT_EQ(Lines(d), (std::vector<std::string>{"__`vA:=1", "__`vB:=2", "vC:=3"})) << "one step each";
}

// Swapping assignments exchanges the two sides of each selected line's first assignment, keeps a
// trailing comment last, leaves other lines alone, and is one undo step.
TEST_F(MethodDocumentTest, SwappingAssignmentsExchangesTheSidesOfEachSelectedLine) {
  struct Case {
    std::string line, swapped;
  };
  const std::vector<Case> cases = {
      {"vA:=vB", "vB:=vA"},
      {"vA:=vB+1", "vB+1:=vA"},
      {"vA:=vB  `keep ` this", "vB:=vA  `keep ` this"},
      {"ALERT(\"x\")", "ALERT(\"x\")"},
      {"`vA:=vB", "`vA:=vB"},
  };
  for (const Case& c : cases) {
    TokenisedMethod(kNumber, "swap", {c.line});
    ME_Document d(nullptr, nullptr, false);
    ASSERT_TRUE(d.Load(kNumber));
    const std::string before = Lines(d)[0];
    d.SetSelection(0, 0);
    const bool changed = d.SwapSelectedAssignments();
    EXPECT_EQ(changed, c.line != c.swapped) << c.line;
    if (changed) {
      TokenisedMethod(kNumber + 1, "expected", {c.swapped});
      ME_Document e(nullptr, nullptr, false);
      ASSERT_TRUE(e.Load(kNumber + 1));
      EXPECT_EQ(Lines(d), Lines(e)) << c.line;
      d.Undo();
    }
    EXPECT_EQ(Lines(d)[0], before) << c.line;
  }
}

// Every line the selection touches is swapped, in one undo step that restores the selection.
TEST_F(MethodDocumentTest, SwappingAssignmentsCoversTheSelectedLinesInOneStep) {
  TokenisedMethod(kNumber, "swaps", {"If (vA=1)", "vB:=vC", "vD:=vE", "End if", "vF:=vG"});
  ME_Document d(nullptr, nullptr, false);
  ASSERT_TRUE(d.Load(kNumber));
  const std::vector<std::string> before = Lines(d);
  d.SetSelection(d.Lines()[0].start, d.Lines()[2].start + 2);
  const ME_Selection selection = d.Selection();
  ASSERT_TRUE(d.SwapSelectedAssignments());
  std::vector<std::string> expected = before;
  expected[1] = before[1].substr(0, before[1].size() - 6) + "vC:=vB";
  expected[2] = before[2].substr(0, before[2].size() - 6) + "vE:=vD";
  EXPECT_EQ(Lines(d), expected);
  EXPECT_EQ(Indents(d)[1], 1) << "the block keeps its indentation";
  d.Undo();
  EXPECT_EQ(Lines(d), before);
  EXPECT_EQ(d.Selection().start, selection.start);
  EXPECT_EQ(d.Selection().end, selection.end);
}

// Selecting the enclosing text grows the selection from the string or the parentheses around it to
// the block of lines around it, and Shift's return walks the steps back; an edit forgets them.
TEST_F(MethodDocumentTest, SelectingTheEnclosingTextGrowsStepByStepAndReturns) {
  TokenisedMethod(kNumber, "enclose", {"vZ:=0", "If (vA=1)", "vB:=LENGTH(\"abc\")+(vC*(vD+1))", "End if", "vY:=0"});
  ME_Document d(nullptr, nullptr, false);
  ASSERT_TRUE(d.Load(kNumber));
  // The offset of a line's plain column where a text is found, plus a shift.
  const auto at = [&](int32_t line, const std::string& found, int32_t shift) {
    const std::u16string& text = d.Text();
    const std::u16string plain = ME_PlainText(d.GetLineText(line, false));
    const int32_t column = int32_t(plain.find(U(found))) + shift;
    size_t i = size_t(d.Lines()[size_t(line)].start);
    for (int32_t seen = 0;; ++i) {
      while (ME_IsRunStart(text, i)) i += kRunLength;
      if (seen++ == column) return int32_t(i);
    }
  };
  const auto selected = [&] { return Shown(ME_PlainText(d.GetSelectedText())); };
  d.SetSelection(at(2, "abc", 1), at(2, "abc", 1));
  ASSERT_TRUE(d.SelectEnclosing(false));
  EXPECT_EQ(selected(), "\"abc\"") << "the string under the caret";
  ASSERT_TRUE(d.SelectEnclosing(false));
  EXPECT_EQ(selected(), "(\"abc\")") << "then its parentheses";
  d.SetSelection(at(2, "vD", 1), at(2, "vD", 1));
  for (const char* step : {"(vD+1)", "(vC*(vD+1))"}) {
    ASSERT_TRUE(d.SelectEnclosing(false)) << step;
    EXPECT_EQ(selected(), step);
  }
  ASSERT_TRUE(d.SelectEnclosing(false));
  EXPECT_EQ(d.Selection().start, d.Lines()[1].start) << "then the block's lines";
  EXPECT_EQ(d.LineOfOffset(d.Selection().end, false), 3);
  EXPECT_EQ(selected().substr(0, 9), "If (vA=1)");
  EXPECT_FALSE(d.SelectEnclosing(false)) << "nothing encloses the outer block";
  ASSERT_TRUE(d.SelectEnclosing(true));
  EXPECT_EQ(selected(), "(vC*(vD+1))");
  ASSERT_TRUE(d.SelectEnclosing(true));
  EXPECT_EQ(selected(), "(vD+1)");
  d.SetSelection(at(4, "0", 0), at(4, "0", 1));
  d.InsertTyped(u"7");
  EXPECT_FALSE(d.SelectEnclosing(true)) << "the edit cleared the steps";
}

// The block check finds the first line whose block is wrong and names what it expected.
TEST_F(MethodDocumentTest, TheBlockCheckFindsTheFirstWrongLine) {
  struct Case {
    std::vector<std::string> lines;
    int32_t wrongLine;
    const char* says;
  };
  const Case kCases[] = {
      {{"If (vA=1)", "vB:=1", "End if"}, -1, ""},
      {{"If (vA=1)", "End while"}, 1, "End if"},
      {{"vA:=1", "End for"}, 1, "For"},
      {{"While (vA<1)", "vA:=vA+1"}, 1, "End while"},
      {{"Else"}, 0, "Else"},
  };
  for (const Case& c : kCases) {
    TokenisedMethod(kNumber, "blocks", c.lines);
    ME_Document d(nullptr, nullptr, false);
    ASSERT_TRUE(d.Load(kNumber));
    EXPECT_EQ(d.CheckMethod(), c.wrongLine) << c.lines.back();
    EXPECT_NE(d.ErrorText().find(c.says), std::string::npos) << d.ErrorText();
  }
}

}  // namespace
