// The caret and the mouse of the editor view on the headless screen: the caret blinks on the screen at
// the caret blink time, a drag below the view scrolls it while the selection follows, a double click
// takes a word with the process variables' "<>" inside it.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <thread>

#include "design/methods/CStaticWordBreak.h"
#include "design/methods/tests/EditorScreen.h"
#include "platform/display/DisplayPixels.h"
#include "platform/porting/TbTime.h"
#include "platform/porting/TbUserSettings.h"
#include "toolbox/grids/tests/InputScript.h"

namespace {

// Drives the editor view with clicks, drags, keys and null events, then checks the screen pixels
// and the document's selection. Screen turns view positions into the screen points that the mouse
// helpers and the pixel test need. The caret changes only as events are delivered, so the tests
// send null events themselves and wait in real time for the blink. A method must be tokenised and
// opened before the helpers run, as they read fView.
class EditorCaretMouseTest : public EditorScreen {
 protected:
  // The scroll origin is subtracted, so positions count from the top of the content: with the view
  // at 100 and scrolled by 40, y 60 lands at 120.
  DisplayPoint Screen(int32_t x, int32_t y) const {
    int32_t sx = 0, sy = 0, ox = 0, oy = 0;
    fView->GetScreenPosition(&sx, &sy);
    fView->GetScrollOrigin(&ox, &oy);
    return DisplayPoint{.v = int16_t(sy + y - oy), .h = int16_t(sx + x - ox)};
  }
  // The caret's column on the screen holds dark pixels.
  bool CaretShown() const {
    // Samples three neighbouring columns at half the caret's height, which allows for one pixel of
    // difference in where the line is drawn. A pixel is dark when red, green and blue are each
    // below 80.
    const ME_Caret& caret = fView->Caret();
    int dark = 0;
    for (int32_t dx = -1; dx <= 1; ++dx) {
      const DisplayPoint p = Screen(caret.X() + dx, caret.Y() + caret.Height() / 2);
      const uint32_t pixel = DisplayGetScreenPixel(p.h, p.v);
      dark += ((pixel >> 16) & 0xFF) < 80 && ((pixel >> 8) & 0xFF) < 80 && (pixel & 0xFF) < 80;
    }
    return dark > 0;
  }
  void Null() {
    TbEventRecord event{};
    event.what = kTbNullEvent;
    DeliverTaskEvent(&fTask, event);
  }
  // Null events until the caret's next change is due, then one more.
  void WaitForBlink() {
    // The due time is kept before waiting. The unsigned difference read as signed stays right when
    // the tick counter wraps: now 0xFFFFFFFE and due 2 give -4, so it still waits. The guard ends
    // the wait after 400 sleeps of 5 ms, about two seconds, if the time never comes.
    const uint32_t due = fView->Caret().nextBlink;
    for (int guard = 0; guard < 400 && int32_t(TbTickCount() - due) < 0; ++guard) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    Null();
  }
};

TEST_F(EditorCaretMouseTest, TheCaretBlinksAtTheCaretTimeAndStaysOnWhileTyping) {
  TokenisedMethod(3, "blink", {"vA:=1", "vB:=2"});
  ME_EditorView& view = Open(3);
  Click(500, view.LineHeight() / 2);
  Null();
  ASSERT_TRUE(view.Caret().on);
  EXPECT_EQ(view.Caret().Y(), 0);
  EXPECT_TRUE(CaretShown()) << "drawn after the click";
  const uint32_t first = TbTickCount();
  WaitForBlink();
  EXPECT_FALSE(view.Caret().on);
  EXPECT_FALSE(CaretShown()) << "drawn a second time in exclusive-or, the caret is gone";
  // One tick is allowed because first is read after the click and the drawing, when the caret's
  // period has already begun.
  EXPECT_GE(int32_t(TbTickCount() - first), int32_t(TbGetCaretTime()) - 1) << "not before the caret time";
  WaitForBlink();
  EXPECT_TRUE(view.Caret().on);
  EXPECT_TRUE(CaretShown());
  // A third wait leaves the caret off again; otherwise the key could not be seen to turn it on.
  WaitForBlink();
  ASSERT_FALSE(CaretShown());
  Type("x");
  Null();
  EXPECT_TRUE(view.Caret().on) << "a key turns the caret on again";
  EXPECT_TRUE(CaretShown());
}

TEST_F(EditorCaretMouseTest, ADragBelowTheViewScrollsItAndTheSelectionFollows) {
  std::vector<std::string> lines;
  for (int i = 0; i < 80; ++i) lines.push_back("vA:=" + std::to_string(i));
  TokenisedMethod(3, "scroll", lines);
  ME_EditorView& view = Open(3);
  const int32_t visible = view.GetHeight() / view.LineHeight();
  // One and a half line heights down is the middle of the second line, index 1, which the anchor
  // check below expects.
  const DisplayPoint press = Screen(view.GetTextLeft() + 4, view.LineHeight() + view.LineHeight() / 2);
  const DisplayPoint below = Screen(200, view.GetHeight() + 8);
  std::deque<DisplayPoint> path;
  // The column alternates by one pixel so that each step is a real move. 200 steps of 2 ms last at
  // least 0.4 s, time for several scrolls.
  for (int i = 0; i < 200; ++i) path.push_back(DisplayPoint{.v = below.v, .h = int16_t(below.h + (i % 2))});
  const auto began = std::chrono::steady_clock::now();
  // The mouse moves a little every two milliseconds, below the view.
  PressAndDragThrough(&fTask, press, path, [] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); });
  // Elapsed time in ticks of a sixtieth of a second, measured and not assumed, so a slow run
  // raises the ceiling below: 0.4 s is 24 ticks and allows 24 / 4 + 2 = 8 lines.
  const double ticks = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count() * 60;
  int32_t ox = 0, oy = 0;
  view.GetScrollOrigin(&ox, &oy);
  EXPECT_GT(oy, 0) << "the view scrolled down";
  EXPECT_EQ(oy % view.LineHeight(), 0) << "by whole lines";

  EXPECT_GE(oy / view.LineHeight(), 2) << "again and again";
  EXPECT_LE(oy / view.LineHeight(), int32_t(ticks / 4) + 2) << "at most once every four ticks";
  const ME_Selection& sel = fDocument->Selection();
  EXPECT_EQ(fDocument->LineOfOffset(sel.start, false), 1) << "the press's line stays the anchor";
  EXPECT_GT(fDocument->LineOfOffset(sel.end, true), visible) << "the selection reaches the scrolled-in lines";
  // A downward drag moves only the end, so the start still equals the anchor.
  EXPECT_EQ(sel.anchorStart, sel.start);
}

TEST_F(EditorCaretMouseTest, ADragWithinTheViewSelectsByCharactersAsTheMouseMoves) {
  TokenisedMethod(3, "select", {"vAlpha:=1", "vBeta:=2", "vGamma:=3"});
  ME_EditorView& view = Open(3);
  std::vector<int32_t> seen;
  int32_t start = 0, top = 0;
  view.RectFromPosition(0, false, &start, &top);
  const DisplayPoint press = Screen(start + 1, view.LineHeight() / 2);
  // The first point lies past the end of line one and the second past the end of line two, so the
  // selection takes both lines whole and the third stays out.
  PressAndDragThrough(&fTask, press,
                      {Screen(500, view.LineHeight() / 2), Screen(500, view.LineHeight() + view.LineHeight() / 2)},
                      [&] { seen.push_back(fDocument->Selection().end); });
  ASSERT_GE(seen.size(), 2u);

  EXPECT_EQ(Shown(ME_PlainText(fDocument->GetSelectedText())), "vAlpha:=1\rvBeta:=2");
  EXPECT_LT(seen[1], seen.back()) << "the selection grew while the button was held";
}

TEST_F(EditorCaretMouseTest, ADoubleClickTakesTheWordWithItsInterprocessMark) {
  TokenisedMethod(3, "words", {"<>total:=vA+1"});
  ME_EditorView& view = Open(3);
  // Inside "total", past the style run that opens the line.
  int32_t x = 0, top = 0;
  const std::u16string& text = fDocument->Text();
  // Style runs sit among the characters and take kRunLength positions each, so they are skipped
  // before each character is counted, several in a row if need be. The break comes before the
  // loop's increment, leaving at on the fifth plain character, inside "total".
  size_t at = 0;
  for (int seen = 0;; ++at) {
    while (ME_IsRunStart(text, at)) at += kRunLength;
    if (seen++ == 4) break;
  }
  view.RectFromPosition(int32_t(at), false, &x, &top);
  // Two clicks in two ticks: the system counts a second press of the same tick as the same one.
  Click(x + 1, view.LineHeight() / 2);
  // 40 ms is a little over two ticks of about 16.7 ms, so the second press falls in a later tick.
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
  Click(x + 1, view.LineHeight() / 2);
  EXPECT_EQ(Shown(ME_PlainText(fDocument->GetSelectedText())), "◊total") << "\"<>\" read as the mark";
  EXPECT_TRUE(CStaticWordBreak::Get().IsWordBreak(u' '));
  EXPECT_TRUE(CStaticWordBreak::Get().IsWordBreak(u'+'));
  EXPECT_FALSE(CStaticWordBreak::Get().IsWordBreak(u'_'));
  EXPECT_FALSE(CStaticWordBreak::Get().IsWordBreak(u'\u00E9')) << "an accented letter of the Macintosh set";
  EXPECT_FALSE(CStaticWordBreak::Get().IsWordBreak(u'\u4E2D')) << "without the table a wide character is a word's";
}

}  // namespace
