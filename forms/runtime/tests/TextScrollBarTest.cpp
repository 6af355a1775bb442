// Text areas with a vertical scroll bar on the headless screen: a text variable whose entry settings
// ask for the bar shows it at the area's right, its arrows, track, thumb and the wheel scroll the
// wrapped lines, and while the text is typed in the bar follows the editor's lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "forms/runtime/FormDrawing.h"
#include "forms/runtime/TextScrollBars.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject_Control.h"
#include "forms/runtime/VFormWindow.h"
#include "forms/runtime/tests/FormTestEntry.h"
#include "platform/display/DisplayScreen.h"
#include "platform/host/HostDrawing.h"
#include "platform/porting/TbGWorld.h"
#include "platform/porting/TbQuickDraw.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/text/VFrameTextEdit.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/views/tests/WindowScreen.h"

namespace {

constexpr ObjectRect kArea{10, 10, 70, 160};

LangValue Text(const std::string& s) {
  LangValue v;
  v.tag = kLangText;
  v.text.length = int16_t(s.size());
  v.text.handle = s.empty() ? nullptr : NewMemHandle(int32_t(s.size()));
  if (!s.empty()) std::memcpy(*v.text.handle, s.data(), s.size());
  return v;
}

std::string Lines(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += (i > 1 ? "\r" : "") + std::string("Line ") + std::to_string(i);
  return s;
}

class TextScrollBarTest : public WindowScreen {
 protected:
  void TearDown() override {
    delete window;
    WindowScreen::TearDown();
  }
  void Open(const std::string& text, bool bar = true, bool sideways = false) {
    unsigned char name[32] = "\x06vNotes";
    LangValue value = Text(text);
    context.variables.SetVariableConverting(name, value, true, true);
    DisposeValue(value);
    auto form = EmptyForm(1, 220, 120);
    // An area before it takes the focus as the form opens: the notes are drawn, not edited.
    auto first = ActiveRecord(kActiveEnterable, ObjectRect{90, 10, 110, 160}, "vOther", "other");
    first->flags = kRecordFlagFocusable | kRecordFlagTab;
    form->pages[1].push_back(std::move(first));
    auto record = ActiveRecord(kActiveEnterable, kArea, "vNotes", "notes");
    record->flags = kRecordFlagFocusable | kRecordFlagTab;
    EntryControls entry;
    entry.verticalScrollBar = bar;
    entry.horizontalScrollBar = sideways;
    record->entry = entry;
    form->pages[1].push_back(std::move(record));
    form->LinkChains();
    context.SetForm(std::move(form), 1);
    window = new VFormWindow(&task, &context, 40, 40, "Notes");
    window->GetView()->GetScreenPosition(&sx, &sy);
    notes = dynamic_cast<VFormObject_Control*>(context.FindFormObjectByName("notes"));
    ASSERT_NE(notes, nullptr);
    Draw();
  }
  std::vector<COLORREF> Draw() {
    window->GetView()->Invalidate(kRedrawNow);
    HDC dc = TbGetPortHDCOf(&window->GetMacWindow()->port);
    std::vector<COLORREF> out;
    for (int16_t y = kArea.top; y < kArea.bottom; ++y)
      for (int16_t x = kArea.left; x < kArea.right; ++x) out.push_back(GetPixel(dc, x, y));
    return out;
  }
  DisplayPoint Screen(int16_t v, int16_t h) const { return {.v = int16_t(sy + v), .h = int16_t(sx + h)}; }
  void ClickAt(int16_t v, int16_t h) { Click(int16_t(sx + h), int16_t(sy + v)); }
  int32_t First() const { return notes->TextScrollPosition().first; }
  int32_t Most() const { return notes->TextScrollPosition().most; }
  // The bar's arrows and the track between them, in form coordinates.
  static constexpr int16_t kBarH = kArea.right - 8, kUpV = kArea.top + 4, kDownV = kArea.bottom - 4;
  static constexpr int16_t kPageUpV = kArea.top + kFormBarWidth, kPageDownV = kArea.bottom - kFormBarWidth - 1;

  EntryTestContext context;
  VFormWindow* window = nullptr;
  VFormObject_Control* notes = nullptr;
  int32_t sx = 0, sy = 0;
};

TEST_F(TextScrollBarTest, TheBarIsShownOnlyWhenTheSettingsAskForIt) {
  Open(Lines(12), false);
  EXPECT_FALSE(notes->HasTextScrollBar());
  const std::vector<COLORREF> plain = Draw();
  delete window;
  window = nullptr;
  Open(Lines(12));
  EXPECT_TRUE(notes->HasTextScrollBar());
  EXPECT_NE(Draw(), plain);
  EXPECT_EQ(First(), 0);
  EXPECT_GT(Most(), 5) << "twelve lines, a page of " << notes->TextScrollPosition().page;
  EXPECT_EQ(Most(), 12 - notes->TextScrollPosition().page);
}

TEST_F(TextScrollBarTest, AnEmptyTextHasNoLinesToScroll) {
  Open(std::string());
  EXPECT_EQ(Most(), 0);
  ClickAt(kDownV, kBarH);
  EXPECT_EQ(First(), 0);
}

// Widths are measured in the font the counts use, so that the cases do not hang on one font's metrics.
TEST_F(TextScrollBarTest, TheLinesATextWrapsIntoAreCounted) {
  const TbRect one{0, 0, 1, 1};
  TbGWorldPtr world = nullptr;
  ASSERT_EQ(TbNewGWorld(&world, 32, &one, nullptr, nullptr, 0), 0);
  TbSetPort(&world->port);
  VPainter painter(TbGetPortHDCOf(TbGetPort()), false);
  SetTextFont(painter, 0, 12, 0);
  const auto width = [&](const char* text) { return int16_t(TextWidth(painter, text) + 0.5f); };
  const int16_t twoWords = width("aaaa bbbb "), fourLetters = width("xxxx");
  TbSetPort(nullptr);
  TbDisposeGWorld(world);

  struct Case {
    const char* what;
    std::string text;
    int16_t width;
    int32_t lines;
  };
  const Case cases[] = {
      {"an empty text", "", 200, 0},
      {"one line", "one line", 200, 1},
      {"words wrapped two to a line", "aaaa bbbb cccc dddd eeee", twoWords, 3},
      {"a word longer than the width", "xxxxxxxxxxxx", fourLetters, 3},
      {"a return and a line feed are one break", "one\r\ntwo", 200, 2},
      {"a return alone", "one\rtwo\rthree", 200, 3},
      {"a trailing return leaves an empty last line", "one\r", 200, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CountTextLines(c.text, ObjectRect{0, 0, 100, c.width}, 0, 12, 0), c.lines) << c.what;
}

TEST_F(TextScrollBarTest, TheRangeFollowsAValueChangedSinceTheTextWasDrawn) {
  Open(Lines(12));
  const int32_t page = notes->TextScrollPosition().page;
  EXPECT_EQ(Most(), 12 - page);
  unsigned char name[32] = "\x06vNotes";
  LangValue value = Text(Lines(20));
  context.variables.SetVariableConverting(name, value, true, true);
  DisposeValue(value);
  EXPECT_EQ(Most(), 20 - page) << "a method gave the area more lines before it was drawn again";
  ClickAt(kPageDownV, kBarH);
  ClickAt(kPageDownV, kBarH);
  EXPECT_EQ(First(), std::min(2 * page, 20 - page)) << "the track scrolls within the new range";
}

// The arrows move a line, the track a page, stopping at either end; the drawn text moves with them.
TEST_F(TextScrollBarTest, TheArrowsAndTheTrackScrollTheLinesWithinTheRange) {
  Open(Lines(12));
  const std::vector<COLORREF> top = Draw();
  ClickAt(kUpV, kBarH);
  EXPECT_EQ(First(), 0) << "up at the first line does nothing";
  ClickAt(kDownV, kBarH);
  EXPECT_EQ(First(), 1);
  EXPECT_NE(Draw(), top) << "the text moved up a line";
  const int32_t page = notes->TextScrollPosition().page;
  ClickAt(kPageDownV, kBarH);  // the track below the thumb
  EXPECT_EQ(First(), std::min(1 + page, Most()));
  for (int i = 0; i < 5; ++i) ClickAt(kPageDownV, kBarH);
  EXPECT_EQ(First(), Most()) << "page down stops at the last page";
  ClickAt(kDownV, kBarH);
  EXPECT_EQ(First(), Most());
  ClickAt(kPageUpV, kBarH);  // the track above the thumb
  EXPECT_EQ(First(), Most() - page);
  EXPECT_EQ(context.GetFocusObject(), nullptr) << "the bar takes no focus";
}

TEST_F(TextScrollBarTest, TheWheelAndTheThumbScrollToo) {
  Open(Lines(12));
  DisplayInjectWheel(Screen(30, 40), -2);
  Deliver();
  EXPECT_EQ(First(), 2);
  DisplayInjectWheel(Screen(30, 40), 5);
  Deliver();
  EXPECT_EQ(First(), 0) << "up past the start stops at the first line";
  // The thumb dragged to the bottom of the track shows the last page.
  int16_t thumbTop = 0, thumbBottom = 0;
  const ObjectRect bar{kArea.top, int16_t(kArea.right - kFormBarWidth), kArea.bottom, kArea.right};
  VerticalBarThumb(bar, notes->TextScrollPosition(), &thumbTop, &thumbBottom);
  DisplayInjectMouseDown(Screen(int16_t(thumbTop + 1), kBarH));
  Deliver();
  EXPECT_TRUE(notes->WantsMouseStillDown());
  DisplayInjectMouseUp(Screen(int16_t(kArea.bottom + 30), kBarH));
  Deliver();
  EXPECT_EQ(First(), Most());
  EXPECT_FALSE(notes->WantsMouseStillDown());
}

// Typing new lines at the end grows the range, and the bar shows the editor's first line.
TEST_F(TextScrollBarTest, TypingKeepsTheBarInStepWithTheEditor) {
  Open(Lines(2));
  EXPECT_EQ(Most(), 0);
  ClickAt(30, 40);
  ASSERT_EQ(context.GetFocusObject(), notes);
  VFrameTextEdit* editor = notes->GetTextEditor();
  ASSERT_NE(editor, nullptr);
  editor->SetSelection(1000, 1000);
  for (int i = 3; i <= 10; ++i) {
    Key(13, 0x24);
    for (char c : "Line " + std::to_string(i)) Key(uint8_t(c), 0);
  }
  EXPECT_EQ(editor->GetLineCount(), 10);
  const BarPosition typed = notes->TextScrollPosition();
  EXPECT_EQ(typed.most, 10 - typed.page);
  EXPECT_EQ(typed.first, editor->FirstVisibleLine());
  EXPECT_GT(typed.first, 0) << "the editor scrolled to the caret";
  ClickAt(kUpV, kBarH);
  EXPECT_EQ(First(), typed.first - 1);
  EXPECT_EQ(editor->FirstVisibleLine(), typed.first - 1) << "the bar scrolls the editor";
}

std::string Notes(const unsigned char* name, VQ9Variables& variables) {
  LangValue value;
  if (!variables.GetVariable(name, value)) return std::string();
  const uint8_t* chars = nullptr;
  int32_t length = 0;
  if (!LangValueText(value, &chars, &length)) return std::string();
  return std::string(reinterpret_cast<const char*>(chars), size_t(length));
}

// A text area holds more than a short string: a long text is shown, typed on and stored whole, as a
// text, when the area is left; a short one stays what it was.
TEST_F(TextScrollBarTest, TextsLongerThanAShortStringAreTypedAndStoredWhole) {
  const unsigned char name[32] = "\x06vNotes";
  const struct {
    size_t length;
    size_t typed;
  } cases[] = {{600, 5}, {250, 10}, {31990, 20}};
  for (const auto& c : cases) {
    delete window;
    window = nullptr;
    std::string text;
    for (size_t i = 0; i < c.length; ++i) text.push_back(i % 40 == 39 ? ' ' : char('a' + i % 26));
    Open(text);
    ClickAt(30, 40);
    ASSERT_EQ(context.GetFocusObject(), notes);
    if (VFrameTextEdit* editor = notes->GetTextEditor()) editor->SetSelection(40000, 40000);
    for (size_t i = 0; i < c.typed; ++i) Key('z', 0);
    ClickAt(100, 40);  // the other area
    ASSERT_NE(context.GetFocusObject(), notes);
    const std::string stored = Notes(name, context.variables);
    const size_t expected = std::min<size_t>(c.length + c.typed, 32000);
    EXPECT_EQ(stored.size(), expected) << c.length;
    EXPECT_EQ(stored.substr(0, c.length), text.substr(0, std::min(c.length, expected))) << c.length;
    EXPECT_EQ(stored.substr(c.length), std::string(expected - c.length, 'z')) << "typed at the end, up to a text's length";
  }
}

// Lines as long as the area is wide: with both bars they are not wrapped, so the vertical range is
// their count; the horizontal bar's arrows, track and thumb scroll them sideways within the widest.
TEST_F(TextScrollBarTest, AHorizontalBarScrollsUnwrappedLinesSideways) {
  std::string text;
  for (int i = 1; i <= 12; ++i) text += (i > 1 ? "\r" : "") + std::string("Line ") + std::to_string(i) + std::string(60, 'w');
  Open(text, true, true);
  ASSERT_TRUE(notes->HasHorizontalTextBar());
  EXPECT_EQ(Most(), 12 - notes->TextScrollPosition().page) << "one line per paragraph";
  const BarPosition start = notes->HorizontalTextPosition();
  EXPECT_EQ(start.first, 0);
  EXPECT_GT(start.most, 100) << "sixty wide letters run past the area";
  const std::vector<COLORREF> left = Draw();
  const int16_t barV = kArea.bottom - 4;
  ClickAt(barV, int16_t(kArea.right - kFormBarWidth - 4));  // the right arrow, left of the corner
  EXPECT_EQ(notes->HorizontalTextPosition().first, 10);
  EXPECT_NE(Draw(), left) << "the text moved left";
  ClickAt(barV, int16_t(kArea.left + 4));  // the left arrow
  EXPECT_EQ(notes->HorizontalTextPosition().first, 0);
  ClickAt(barV, int16_t(kArea.left + 4));
  EXPECT_EQ(notes->HorizontalTextPosition().first, 0) << "left at the start does nothing";
  EXPECT_EQ(Draw(), left);
  // The thumb dragged past the right end shows the ends of the lines.
  int16_t thumbLeft = 0, thumbRight = 0;
  HorizontalBarThumb(ObjectRect{int16_t(kArea.bottom - kFormBarWidth), kArea.left, kArea.bottom, int16_t(kArea.right - kFormBarWidth)},
                     notes->HorizontalTextPosition(), &thumbLeft, &thumbRight);
  DisplayInjectMouseDown(Screen(barV, int16_t(thumbLeft + 1)));
  Deliver();
  EXPECT_TRUE(notes->WantsMouseStillDown());
  DisplayInjectMouseUp(Screen(barV, int16_t(kArea.right + 30)));
  Deliver();
  EXPECT_EQ(notes->HorizontalTextPosition().first, start.most);
  EXPECT_EQ(First(), 0) << "the vertical bar stayed";
  EXPECT_EQ(context.GetFocusObject(), nullptr) << "the bars take no focus";
  // Being typed in, the lines do not wrap either.
  ClickAt(30, 40);
  ASSERT_EQ(context.GetFocusObject(), notes);
  if (VFrameTextEdit* editor = notes->GetTextEditor()) EXPECT_EQ(editor->GetLineCount(), 12);
}

// Typing past the right edge of an unwrapped line: the editor follows the caret sideways and the
// horizontal bar shows where it went; the bar's arrows then move the editor's text.
TEST_F(TextScrollBarTest, TypingPastTheRightEdgeScrollsSidewaysAndTheBarFollows) {
  Open("Short", false, true);
  ClickAt(30, 40);
  ASSERT_EQ(context.GetFocusObject(), notes);
  VFrameTextEdit* editor = notes->GetTextEditor();
  ASSERT_NE(editor, nullptr);
  editor->SetSelection(1000, 1000);
  EXPECT_EQ(notes->HorizontalTextPosition().first, 0);
  for (int i = 0; i < 60; ++i) Key('w', 0);
  const BarPosition typed = notes->HorizontalTextPosition();
  EXPECT_GT(typed.most, 100) << "the line runs past the area";
  EXPECT_GT(typed.first, 0) << "the bar follows the editor to the caret";
  EXPECT_EQ(typed.first, editor->GetHorizontalScroll());
  const int16_t barV = kArea.bottom - 4;
  ClickAt(barV, int16_t(kArea.left + 4));  // the left arrow
  ASSERT_EQ(context.GetFocusObject(), notes) << "the bar keeps the focus where it was";
  EXPECT_EQ(notes->HorizontalTextPosition().first, typed.first - 10);
  EXPECT_EQ(editor->GetHorizontalScroll(), typed.first - 10) << "the bar scrolls the editor";
  editor->SetSelection(0, 0);
  Key(uint8_t('a'), 0);
  EXPECT_EQ(notes->HorizontalTextPosition().first, 0) << "typing at the start scrolls back";
}

}  // namespace
