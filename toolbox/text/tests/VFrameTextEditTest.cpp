#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "platform/display/DisplayPixels.h"
#include "platform/display/DisplayScreen.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/text/CTxtWinHost.h"
#include "toolbox/text/NativeTextEdit.h"
#include "toolbox/text/SpellCheckRun.h"
#include "toolbox/text/VFrameTextEdit.h"
#include "toolbox/text/VFrameTextEditSpellCheck.h"
#include "toolbox/text/tests/SpellingInTempFolder.h"
#include "toolbox/values/VText.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/tests/ControlScreen.h"

namespace {

constexpr uint32_t kMultiLineEditor = kTextEditMultiLine | kTextEditAutoVScroll | kTextEditWantReturn |
                                      kTextEditEnabled | kTextEditVisible | kTextEditWordWrap | kTextEditRichText;
enum : uint8_t { kCodeLeft = 0x7B, kCodeRight = 0x7C, kCodeHome = 0x73, kCodeReturn = 36 };

std::string Narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }

class VFrameTextEditTest : public ControlScreen {
 protected:
  VFrameTextEdit* Editor(uint32_t options = kMultiLineEditor) {
    const VRect place(10, 10, 200, 80);
    return new VFrameTextEdit(host, options, &place, nullptr);
  }
  std::string TextOf(VFrameTextEdit* editor) {
    VText text;
    editor->GetText(text, 0, -1);
    std::u16string chars;
    for (int32_t n = 1; n <= text.GetLength(); ++n) chars.push_back(text.GetUniChar(n));
    return Narrow(chars);
  }
  void Type(const char* text) {
    for (const char* p = text; *p; ++p) Key(uint8_t(*p), 0);
    Deliver();
  }
  void Focus(VFrameTextEdit* editor) {
    const DisplayPoint at = At(*editor, 5, 5);
    Click(at.h, at.v);
    Deliver();
  }
  // How many pixels of the editor's area (between the columns given) are dark (text drawn).
  int DarkPixels(VFrameTextEdit* editor, int fromX = 0, int toX = -1) {
    editor->Invalidate(kRedrawNow);
    Deliver();
    int dark = 0;
    for (int y = 0; y < editor->GetHeight(); ++y)
      for (int x = fromX; x < (toX < 0 ? editor->GetWidth() : toX); ++x) {
        const DisplayPoint at = At(*editor, x, y);
        uint32_t p = DisplayGetScreenPixel(at.h, at.v);
        if (((p >> 16) & 0xFF) < 100 && ((p >> 8) & 0xFF) < 100 && (p & 0xFF) < 100) ++dark;
      }
    return dark;
  }
  // The first column and row of the editor's area with a dark pixel, {-1, -1} when none.
  std::pair<int, int> FirstDark(VFrameTextEdit* editor) {
    editor->Invalidate(kRedrawNow);
    Deliver();
    int column = -1, row = -1;
    for (int y = 0; y < editor->GetHeight(); ++y)
      for (int x = 0; x < editor->GetWidth(); ++x) {
        const DisplayPoint at = At(*editor, x, y);
        uint32_t p = DisplayGetScreenPixel(at.h, at.v);
        if (((p >> 16) & 0xFF) >= 100 || ((p >> 8) & 0xFF) >= 100 || (p & 0xFF) >= 100) continue;
        if (column < 0 || x < column) column = x;
        if (row < 0) row = y;
      }
    return {column, row};
  }
};

TEST_F(VFrameTextEditTest, TypedLinesAreEditedAndUndoneWithTheKeysAndTheMouse) {
  VFrameTextEdit* editor = Editor();
  ASSERT_TRUE(editor->GetNativeEdit()->HasHost()) << "the text services were loaded";
  Focus(editor);
  ASSERT_TRUE(editor->IsFocused());
  Type("hello");
  Key(13, kCodeReturn);
  Type("world");
  EXPECT_EQ(TextOf(editor), "hello\rworld");
  EXPECT_EQ(editor->GetLineCount(), 2);
  EXPECT_EQ(editor->fModified, 1);
  // Shift+Left twice selects "ld"; typing replaces it.
  Key(0, kCodeLeft, kDisplayShiftKey);
  Key(0, kCodeLeft, kDisplayShiftKey);
  Deliver();
  int32_t first = 0, last = 0;
  editor->GetSelection(&first, &last);
  EXPECT_EQ(first, 9);
  EXPECT_EQ(last, 11);
  Type("k");
  EXPECT_EQ(TextOf(editor), "hello\rwork");
  editor->SendMessage(nullptr, 1, 0);  // Undo
  EXPECT_EQ(TextOf(editor), "hello\rworld") << "undo brings back exactly what was there";
  editor->Redo();
  EXPECT_EQ(TextOf(editor), "hello\rwork");
  // A click at the start of the first line places the caret there.
  const DisplayPoint start = At(*editor, 1, 3);
  Click(start.h, start.v);
  Deliver();
  editor->GetSelection(&first, &last);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 0);
  EXPECT_GT(DarkPixels(editor), 30) << "the text is drawn";
}

// The edit takes the porting layer's presses and releases at their global points: a press places the
// caret, a Shift press extends the selection, a held button drags it; other kinds of event are not its.
TEST_F(VFrameTextEditTest, PortingLayerMouseEventsPlaceExtendAndDragTheSelection) {
  VFrameTextEdit* editor = Editor();
  editor->InsertText(u"hello world", 0);
  Focus(editor);
  const int32_t pastTheEnd = std::min(150, editor->GetWidth() - 4);
  auto event = [&](int16_t what, int32_t x, uint16_t modifiers) {
    const DisplayPoint at = At(*editor, x, 8);
    TbEventRecord e{};
    e.what = what;
    e.where = TbPoint{at.v, at.h};
    e.modifiers = modifiers;
    return e;
  };
  auto selection = [&] {
    int32_t first = 0, last = 0;
    editor->GetSelection(&first, &last);
    return std::pair{first, last};
  };
  EXPECT_TRUE(editor->HandleMouseEvent(event(kTbMouseDown, 1, 0)));
  EXPECT_TRUE(editor->HandleMouseEvent(event(kTbMouseUp, 1, 0)));
  EXPECT_EQ(selection(), std::pair(0, 0)) << "a press at the left edge puts the caret before the text";
  EXPECT_TRUE(editor->HandleMouseEvent(event(kTbMouseDown, pastTheEnd, kTbShiftKey)));
  EXPECT_TRUE(editor->HandleMouseEvent(event(kTbMouseUp, pastTheEnd, 0)));
  EXPECT_EQ(selection(), std::pair(0, 11)) << "Shift extends the selection to the press";
  EXPECT_FALSE(editor->HandleMouseEvent(event(kTbKeyDown, 1, 0)));
  EXPECT_FALSE(editor->HandleMouseEvent(event(kTbNullEvent, 1, 0)));
  EXPECT_EQ(selection(), std::pair(0, 11)) << "events other than presses and releases change nothing";
  // The button held after a press: the selection follows the mouse until it is released.
  DisplayInjectMouseDown(At(*editor, 1, 8));
  DisplayInput press{};
  ASSERT_TRUE(DisplayTakeInput(&press));
  {
    ScriptedMouse mouse({At(*editor, pastTheEnd / 2, 8), At(*editor, pastTheEnd, 8)});
    EXPECT_TRUE(editor->HandleMouseEvent(event(kTbMouseDown, 1, 0)));
  }
  EXPECT_FALSE(DisplayIsButtonDown());
  EXPECT_EQ(selection(), std::pair(0, 11)) << "the drag selected the whole line";
  Deliver();
}

// Returns break lines: each paragraph starts a line, clicks and arrows move between them, and a final
// Return opens an empty last line, however many paragraphs there are.
TEST_F(VFrameTextEditTest, ReturnsBreakLinesOfAManyParagraphText) {
  VFrameTextEdit* editor = Editor();
  editor->SetMaxLength(1 << 20);
  std::u16string text;
  for (int n = 0; n < 3000; ++n) text += u"line " + std::u16string(1, char16_t(u'a' + n % 26)) + u"\r";
  editor->InsertText(text, 0);
  EXPECT_EQ(editor->GetLineCount(), 3001) << "3000 lines and the empty one after the last Return";
  Focus(editor);
  editor->SetSelection(0, 0);
  Key(0, 0x7D);  // Down
  Deliver();
  int32_t first = 0, last = 0;
  editor->GetSelection(&first, &last);
  EXPECT_EQ(first, 7) << "Down goes to the start of the second line";
  editor->SetSelection(int32_t(text.size()), int32_t(text.size()));
  Key(0, 0x7B);  // Left, over the last Return
  Deliver();
  editor->GetSelection(&first, &last);
  EXPECT_EQ(first, int32_t(text.size()) - 1);
  editor->ScrollToSelection(false);
  EXPECT_GT(editor->FirstVisibleChar(), 20000) << "the view followed the caret to the end";
  editor->SelectAll();
  editor->Clear();
  editor->InsertText(u"a\r\rb", 0);
  EXPECT_EQ(editor->GetLineCount(), 3) << "two Returns in a row leave an empty line between";
}

TEST_F(VFrameTextEditTest, CutCopyAndPasteGoThroughTheClipboard) {
  VFrameTextEdit* editor = Editor();
  Focus(editor);
  Type("abc def");
  editor->SetSelection(4, 7);
  editor->Copy();
  editor->SetSelection(0, 0);
  editor->Paste();
  EXPECT_EQ(TextOf(editor), "defabc def");
  editor->SetSelection(0, 3);
  editor->Cut();
  EXPECT_EQ(TextOf(editor), "abc def");
  EXPECT_TRUE(editor->GetEditState() & 16) << "paste possible";
}

// The password font keeps the text from the clipboard: a selection offers neither cut nor copy, and
// asked anyway they leave the clipboard and the text as they were.
TEST_F(VFrameTextEditTest, APasswordIsNeitherCutNorCopied) {
  VFrameTextEdit* editor = Editor(kTextEditEnabled | kTextEditVisible);
  Focus(editor);
  Type("plain");
  editor->SelectAll();
  editor->Copy();
  editor->SetText(VText(), 0);
  editor->SetFontNumber(kPasswordFontNumber, 0);
  Type("secret");
  editor->SelectAll();
  EXPECT_EQ(editor->GetEditState() & (4 | 8), 0) << "no cut, no copy";
  EXPECT_EQ(editor->GetEditState() & 32, 32) << "clear stays";
  editor->Copy();
  editor->Cut();
  EXPECT_EQ(TextOf(editor), "secret") << "the cut was refused";
  editor->SetSelection(6, 6);
  editor->Paste();
  EXPECT_EQ(TextOf(editor), "secretplain") << "the clipboard kept the plain text";
}

TEST_F(VFrameTextEditTest, OptionBitsMapOntoTheEditsOptions) {
  VFrameTextEdit* editor = Editor(kTextEditEnabled | kTextEditVisible);
  editor->SetOption(0x2000, 1);
  EXPECT_EQ(editor->GetOption(0x2000), 1) << "the bit without option reads 1";
  EXPECT_EQ(editor->GetOption(3), 0) << "not a single bit";
  editor->SetOption(0x2, 1);
  EXPECT_EQ(editor->GetOption(0x2), 0) << "a scroll bar needs several lines";
  editor->SetFontNumber(102, 0);
  EXPECT_EQ(editor->GetOption(kTextEditPassword), 1);
  editor->SetFontNumber(3, 0);
  EXPECT_EQ(editor->GetOption(kTextEditPassword), 0);
  {
    VNoDrawFrameTextEdit outer(editor);
    {
      VNoDrawFrameTextEdit inner(editor);
    }
    EXPECT_EQ(editor->GetOption(kTextEditNoRedraw), 1) << "the inner scope restores the outer state";
  }
  EXPECT_EQ(editor->GetOption(kTextEditNoRedraw), 0);
}

// The scroll bars, the bar on the left and the reading order are the edit's window style, which
// their options answer; right-to-left reading starts the text at the right; drag and drop allowed is
// the services' disable-drag property turned round.
TEST_F(VFrameTextEditTest, ScrollBarReadingOrderAndDragOptionsReachTheEdit) {
  VFrameTextEdit* editor = Editor(kTextEditEnabled | kTextEditVisible | kTextEditMultiLine);
  CTxtWinHost* host = editor->GetNativeEdit()->Host();
  ASSERT_NE(host, nullptr);
  struct Case {
    uint32_t bit;
    int32_t answer;  // what the option reads when on
    std::function<bool()> onInHost;
  } const kCases[] = {
      {0x2, int32_t(WS_VSCROLL), [&] { return (host->GetStyle() & WS_VSCROLL) != 0; }},
      {0x8, int32_t(WS_HSCROLL), [&] { return (host->GetStyle() & WS_HSCROLL) != 0; }},
      {0x20, int32_t(WS_EX_LEFTSCROLLBAR), [&] { return (host->GetExStyle() & WS_EX_LEFTSCROLLBAR) != 0; }},
      {0x100, int32_t(WS_EX_RIGHT | WS_EX_RTLREADING),
       [&] {
         BIDIOPTIONS bidi{sizeof(BIDIOPTIONS), 0, 0};
         host->Send(EM_GETBIDIOPTIONS, 0, TxParam(&bidi));
         return (bidi.wEffects & kBidiRightToLeft) != 0 && (host->GetExStyle() & WS_EX_RTLREADING) != 0;
       }},
      {kTextEditDragDrop, 1, [&] { return !host->GetBit(TXTBIT_DISABLEDRAG); }},
  };
  for (const Case& c : kCases) {
    editor->SetOption(c.bit, 1);
    EXPECT_EQ(editor->GetOption(c.bit), c.answer) << std::hex << c.bit;
    EXPECT_TRUE(c.onInHost()) << std::hex << c.bit;
    editor->SetOption(c.bit, 0);
    EXPECT_EQ(editor->GetOption(c.bit), 0) << std::hex << c.bit;
    EXPECT_FALSE(c.onInHost()) << std::hex << c.bit;
  }
  // One line only: the scroll bars go with the lines.
  editor->SetOption(0x2, 1);
  editor->SetOption(0x8, 1);
  editor->SetOption(kTextEditMultiLine, 0);
  EXPECT_EQ(editor->GetOption(0x2) | editor->GetOption(0x8), 0);
  EXPECT_EQ(host->GetStyle() & (WS_VSCROLL | WS_HSCROLL), 0u);
  editor->SetOption(0x2, 1);
  EXPECT_EQ(editor->GetOption(0x2), 0) << "a scroll bar needs several lines";
}

// A sunken border moves the text in by the inset the system font's cell gives: half its average width
// from the left, a quarter of its height from the top.
TEST_F(VFrameTextEditTest, ASunkenBorderMovesTheTextInByTheSystemFontsCell) {
  VFrameTextEdit* plain = Editor(kTextEditEnabled | kTextEditVisible);
  VFrameTextEdit* sunken = Editor(kTextEditEnabled | kTextEditVisible | kTextEditSunken);
  sunken->SetPosition(10, 120, kRedrawNone);
  VText text;
  text.FromUniCString(u"HHH");
  plain->SetText(text, 0);
  sunken->SetText(text, 0);
  RECT inset{};
  sunken->GetNativeEdit()->Host()->TxGetViewInset(&inset);
  ASSERT_GT(inset.left, 0);
  ASSERT_GT(inset.top, 0);
  const auto [plainX, plainY] = FirstDark(plain);
  const auto [sunkenX, sunkenY] = FirstDark(sunken);
  ASSERT_GE(plainX, 0);
  EXPECT_EQ(sunkenX - plainX, inset.left);
  EXPECT_EQ(sunkenY - plainY, inset.top);
}

// A text read right to left starts at the editor's right edge.
TEST_F(VFrameTextEditTest, RightToLeftReadingStartsTheTextAtTheRight) {
  VFrameTextEdit* editor = Editor(kTextEditEnabled | kTextEditVisible);
  VText text;
  text.FromUniCString(u"abc");
  editor->SetText(text, 0);
  const int third = editor->GetWidth() / 3;
  EXPECT_GT(DarkPixels(editor, 0, third), 0);
  EXPECT_EQ(DarkPixels(editor, 2 * third), 0);
  editor->SetOption(0x100, 1);
  EXPECT_EQ(DarkPixels(editor, 0, third), 0);
  EXPECT_GT(DarkPixels(editor, 2 * third), 0);
  editor->SetOption(0x100, 0);
  EXPECT_GT(DarkPixels(editor, 0, third), 0);
}

TEST_F(VFrameTextEditTest, StylesOfAPartlyBoldSelectionAreMixed) {
  VFrameTextEdit* editor = Editor();
  VText text;
  text.FromUniCString(u"bold plain");
  editor->SetText(text, 0);
  editor->SetSelection(0, 4);
  editor->SetBold(true, 1);
  editor->SetSelection(0, 10);
  int16_t value = 7;
  EXPECT_EQ(editor->GetBold(&value, 1), 1);
  EXPECT_EQ(value, 7) << "a mixed state leaves the value";
  editor->SetSelection(0, 4);
  EXPECT_EQ(editor->GetBold(&value, 1), 0);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(editor->GetBold(&value, 5), 0);
  EXPECT_EQ(value, 0) << "an unknown scope";
}

TEST_F(VFrameTextEditTest, BadTextIsCleanedAndLimited) {
  VFrameTextEdit* editor = Editor(kTextEditEnabled | kTextEditVisible);  // one line
  VText text;
  text.FromUniCString(u"one\rtwo");
  editor->SetText(text, 0);
  EXPECT_EQ(TextOf(editor), "one") << "a one-line text ends at its first line break";
  editor->SetMaxLength(5);
  text.FromUniCString(u"abcdefgh");
  editor->SetText(text, 0);
  EXPECT_EQ(TextOf(editor), "abcde");
  std::u16string withSurrogates = u"x\xD83D\xDE00y";
  editor->SetMaxLength(100);
  editor->InsertText(withSurrogates, 0);
  EXPECT_EQ(editor->GetLineCount(), 1);
}

TEST_F(VFrameTextEditTest, DropsGoToTheOwnerOrIntoTheText) {
  VFrameTextEdit* editor = Editor();
  VText text;
  text.FromUniCString(u"ab");
  editor->SetText(text, 0);
  const char rtf[] = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\b dropped\\b0 }";
  EXPECT_TRUE(editor->GetNativeEdit()->Drop(reinterpret_cast<const uint8_t*>(rtf), int32_t(sizeof rtf - 1), 1, POINT{0, 0}));
  EXPECT_EQ(TextOf(editor), "droppedab") << "without a handler the text goes in";
  static std::string taken;
  editor->SetDropHandler(
      [](VFrameTextEdit*, VFrameTextEdit*, VFrameTextEditDropInfo* info, int32_t) {
        VText t;
        info->GetText(t);
        taken.clear();
        for (int32_t n = 1; n <= t.GetLength(); ++n) taken.push_back(char(t.GetUniChar(n)));
        return true;
      },
      0);
  const char plain[] = "zz";
  editor->GetNativeEdit()->Drop(reinterpret_cast<const uint8_t*>(plain), 2, 3, POINT{0, 0});
  EXPECT_EQ(taken, "zz");
  EXPECT_EQ(TextOf(editor), "droppedab") << "the owner took the drop";
  VFrameTextEditDropInfo empty;
  empty.SetData(nullptr, 0, 2);
  VText none;
  empty.GetText(none);
  EXPECT_EQ(none.GetLength(), 0);
}

}  // namespace

namespace {

// Text and files dropped on the screen reach the text-edit frame under the point, as SDL2 hands
// them over: the text goes in where it was dropped, a file as its path; a read-only frame and a
// drop beside every frame change nothing.
class TextDropTest : public VFrameTextEditTest {};

TEST_F(TextDropTest, DroppedTextAndFilesGoInWhereTheyLand) {
  VFrameTextEdit* editor = Editor();
  editor->InsertText(u"ab", 0);
  DisplayInjectDrop(At(*editor, 150, 5), kDisplayDropText, "dropped");
  Deliver();
  EXPECT_EQ(TextOf(editor), "abdropped") << "after the text, where it was dropped";
  DisplayInjectDrop(At(*editor, 150, 5), kDisplayDropFile, "/tmp/x y.txt");
  Deliver();
  EXPECT_EQ(TextOf(editor), "abdropped/tmp/x y.txt") << "a file as its path";
  editor->Undo();
  EXPECT_EQ(TextOf(editor), "abdropped") << "a drop is undone as one change";
  DisplayInjectDrop(At(*editor, 150, 5), kDisplayDropText, "caf\xC3\xA9");
  Deliver();
  EXPECT_EQ(editor->GetNativeEdit()->GetTextLength(3), 13) << "UTF-8 comes in as its characters";

  VFrameTextEdit* locked = Editor();
  locked->SetPosition(10, 120, kRedrawNone);
  locked->SetOption(kTextEditReadOnly, 1);
  DisplayInjectDrop(At(*locked, 5, 5), kDisplayDropText, "nothing");
  Deliver();
  EXPECT_EQ(TextOf(locked), "");
  // Beside every frame: taken and forgotten.
  DisplayInjectDrop(At(*editor, 300, 250), kDisplayDropText, "lost");
  Deliver();
  uint8_t kind = 0;
  std::string text;
  EXPECT_FALSE(DisplayTakeDrop(1, &kind, &text));
  EXPECT_EQ(TextOf(editor).find("lost"), std::string::npos);
}

// Rich text dropped from another program is what the edit reads, before the plain text that came
// with it (that is for the areas that cannot read rich text).
TEST_F(TextDropTest, DroppedRichTextIsReadBeforeItsPlainText) {
  VFrameTextEdit* editor = Editor();
  editor->InsertText(u"ab", 0);
  DisplayInjectRichDrop(At(*editor, 150, 5), "plain only", "{\\rtf1\\ansi {\\b bold} rest}");
  Deliver();
  EXPECT_EQ(TextOf(editor), "abbold rest");
  DisplayInjectRichDrop(At(*editor, 150, 5), "no rich text", "");
  Deliver();
  EXPECT_EQ(TextOf(editor), "abbold restno rich text");

  VFrameTextEdit* locked = Editor();
  locked->SetPosition(10, 120, kRedrawNone);
  locked->SetOption(kTextEditReadOnly, 1);
  DisplayInjectRichDrop(At(*locked, 5, 5), "x", "{\\rtf1 nothing}");
  Deliver();
  EXPECT_EQ(TextOf(locked), "") << "a read-only frame takes no rich text either";
}

}  // namespace

namespace {

// The frame as the text of a spell check: the run stops at each reported word with it selected in
// the frame, and a change goes into the frame's text; a character beyond the library's 8-bit set
// keeps the positions of the words after it.
TEST_F(VFrameTextEditTest, ASpellCheckWalksTheFramesOwnTextAndChangesItInPlace) {
  SpellingInTempFolder spelling;
  ASSERT_TRUE(spelling.loaded);
  VFrameTextEdit* editor = Editor();
  VText text;
  text.FromUniCString(u"The \u20ac quikc fox jmups.");
  editor->SetText(text, kTextReplaceAll);
  editor->fModified = 0;
  auto* client = new VFrameTextEditSpellCheckerCom(editor);
  {
    VNLSAPISpellChecker run(client);
    ASSERT_TRUE(run.Prepare());
    ASSERT_TRUE(run.NextError());
    EXPECT_EQ(run.CurrentWord(), "quikc");
    int32_t first = 0, last = 0;
    editor->GetSelection(&first, &last);
    EXPECT_EQ(first, 6);
    EXPECT_EQ(last, 11) << "the word found is selected in the frame";
    run.Change("quick");
    ASSERT_TRUE(run.NextError());
    EXPECT_EQ(run.CurrentWord(), "jmups");
    run.Change("jumps");
    EXPECT_FALSE(run.NextError());
  }
  client->ReleaseRef();
  VText after;
  editor->GetText(after, 0, -1);
  EXPECT_EQ(after.GetUniChar(5), u'\u20ac') << "the euro sign stays where it was";
  EXPECT_EQ(TextOf(editor).substr(5), " quick fox jumps.");
  EXPECT_EQ(editor->fModified, 1);
  EXPECT_EQ(editor->GetOption(kTextEditKeepSelection), 0);
}

}  // namespace

// A one-line box shorter than its line shows the line centred, wherever the caret goes: the top of
// the capitals and the accents stay in view, as the bottom of the letters does.
TEST_F(VFrameTextEditTest, AOneLineBoxShorterThanItsLineShowsTheLineCentred) {
  const VRect place(10, 10, 200, 6);
  VFrameTextEdit* editor = new VFrameTextEdit(host, kTextEditEnabled | kTextEditVisible, &place, nullptr);
  ASSERT_TRUE(editor->GetNativeEdit()->HasHost());
  Focus(editor);
  ASSERT_TRUE(editor->IsFocused());
  Type("B\x89le");
  int32_t width = 0, lineHeight = 0;
  editor->GetNativeEdit()->GetTextExtent(&width, &lineHeight);
  ASSERT_GT(lineHeight, editor->GetHeight() + 4) << "the line is taller than the box";
  const int32_t over = lineHeight - editor->GetHeight();
  for (int step = 0; step < 2; ++step) {
    int32_t h = 0, v = 0;
    editor->GetNativeEdit()->GetScrollPosition(&h, &v);
    EXPECT_NEAR(v, over / 2, 2) << "the line is centred, not scrolled to its bottom (step " << step << ")";
    editor->GetNativeEdit()->SetScrollPosition(0, lineHeight);
    Type("x");
  }
}
