// The help-tip window on the headless screen: where it shows, its colour, that it never takes the
// front, and what the event filter does with it at each kind of event.
#include <gtest/gtest.h>

#include <string>

#include "platform/host/HostClock.h"
#include "platform/host/HostDrawing.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbTime.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/views/HelpTip.h"
#include "toolbox/views/tests/WindowScreen.h"

namespace {

// The division truncates to 16666666 ns, just short of a sixtieth of a second, so n such steps
// could pass only n - 1 ticks; with the extra nanosecond, 60 steps make 1000000020 ns.
constexpr uint64_t kTick = 1000000000ull / 60 + 1;  // a little over, so that n of them pass n ticks

class HelpTipTest : public WindowScreen {
 protected:
  // A tip's corner is read in the current port, so the window's port is made current before a test
  // shows one.
  void SetUp() override {
    WindowScreen::SetUp();
    window = Shown(50, 60, 300, 200);
    TbSetPort(&window->GetMacWindow()->port);
  }
  // Builds a length-prefixed string, so the text must fit in 255 bytes. With h and v left at 0 the
  // tip is placed from the mouse instead of a corner.
  void Show(const std::string& text, TbRect area = TbRect{0, 0, 100, 200}, int16_t h = 0, int16_t v = 0) {
    unsigned char p[256] = {uint8_t(text.size())};
    text.copy(reinterpret_cast<char*>(p + 1), text.size());
    ShowHelpTip(p, area, h, v);
  }
  // Needs a shown tip, because it reads the window out of the current state; callers assert
  // HelpTipShown() first.
  static TbRect TipRect() {
    TbRect r{};
    TbGetWindowContentRect(CurrentHelpTipState().window, &r);
    return r;
  }
  // Calls the filter directly, without the event queue. The result is the kind left for the
  // caller: the same kind means the event passes on, kTbNullEvent means the filter took it.
  static int16_t Filter(int16_t what, uint32_t message = 0) {
    TbEventRecord event{};
    event.what = what;
    event.message = message;
    return HelpTipEventFilter(&event);
  }
  VWindow* window = nullptr;
};

TEST_F(HelpTipTest, ATipShowsBelowRightOfTheMouseInItsColourAndNeverTakesTheFront) {
  DisplayMoveMouse({.v = 100, .h = 120});
  Show("Sorts by name");
  ASSERT_TRUE(HelpTipShown());
  const TbRect r = TipRect();
  EXPECT_EQ(r.left, 120 + kHelpTipMouseOffset);
  EXPECT_EQ(r.top, 100 + kHelpTipMouseOffset);
  EXPECT_GT(r.right - r.left, 20);
  EXPECT_GT(r.bottom - r.top, 5);
  EXPECT_EQ(TbFrontWindow(), window->GetMacWindow()) << "the tip window became the front window";
  EXPECT_TRUE(TbIsWindowHilited(window->GetMacWindow()));
  TbPort* tipPort = &CurrentHelpTipState().window->port;
  EXPECT_EQ(GetPixel(TbGetPortHDCOf(tipPort), 0, 0), RGB(0xFC, 0xFC, 0xA0));
  // Where the glyphs fall depends on the font, so any one pure black pixel counts, and both loops
  // stop at the first.
  bool inked = false;
  for (int16_t x = 0; x < r.right - r.left && !inked; ++x)
    for (int16_t y = 0; y < r.bottom - r.top && !inked; ++y)
      inked = GetPixel(TbGetPortHDCOf(tipPort), x, y) == RGB(0, 0, 0);
  EXPECT_TRUE(inked) << "no text drawn in the tip";
  EXPECT_EQ(TbGetPort(), &window->GetMacWindow()->port) << "the caller's port was not given back";
}

// The corner is local to the window's port, so the expected place is the window's screen position
// plus 30 and 40, with no mouse offset added.
TEST_F(HelpTipTest, AGivenCornerPlacesTheTipThereInTheCurrentPort) {
  Show("Here", TbRect{0, 0, 100, 200}, 30, 40);
  ASSERT_TRUE(HelpTipShown());
  int32_t x = 0, y = 0;
  window->GetScreenPosition(&x, &y);
  EXPECT_EQ(TipRect().left, x + 30);
  EXPECT_EQ(TipRect().top, y + 40);
}

TEST_F(HelpTipTest, NoTipWhileTipsAreOffTheButtonIsDownOrAnotherIsShown) {
  SetHelpTipsEnabled(false);
  Show("Off");
  EXPECT_FALSE(HelpTipShown());
  // Tips must be on again here, or the refusal below would prove nothing about the pressed button.
  SetHelpTipsEnabled(true);
  DisplayInjectMouseDown({.v = 70, .h = 70});
  Show("Pressed");
  EXPECT_FALSE(HelpTipShown());
  DisplayInjectMouseUp({.v = 70, .h = 70});
  Deliver();
  Show("First");
  // A second request is ignored while a tip is up; it neither replaces the first text nor queues
  // behind it.
  Show("Second");
  ASSERT_TRUE(HelpTipShown());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(CurrentHelpTipState().text + 1), CurrentHelpTipState().text[0]),
            "First");
}

// Each kind hides the tip yet comes back unchanged, so the input still reaches its target. The
// next round's Show works at once although the delay is already set: ShowHelpTip does not enforce
// that wait itself.
TEST_F(HelpTipTest, PressesKeysAndWheelTurnsHideTheTipAndTheNextWaits45Ticks) {
  for (int16_t what : {int16_t(kTbMouseDown), int16_t(kTbKeyDown), int16_t(kTbAutoKey), int16_t(kTbOsEvt), int16_t(39)}) {
    Show("Tip");
    ASSERT_TRUE(HelpTipShown()) << what;
    EXPECT_EQ(Filter(what), what);
    EXPECT_FALSE(HelpTipShown()) << "kind " << what << " left the tip";
    EXPECT_EQ(CurrentHelpTipState().delay, kHelpTipDelayAfterInput) << what;
  }
  Show("Tip");
  EXPECT_EQ(Filter(kTbMouseUp), kTbMouseUp);
  EXPECT_TRUE(HelpTipShown()) << "a release hid the tip";
}

TEST_F(HelpTipTest, TheTipGoesWhenTheMouseLeavesItsAreaAndAfterItsLife) {
  DisplayMoveMouse({.v = 100, .h = 120});
  Show("Tip", TbRect{0, 0, 100, 200});
  Filter(kTbNullEvent);
  EXPECT_TRUE(HelpTipShown()) << "the mouse is still in the area";
  EXPECT_EQ(CurrentHelpTipState().delay, 0u) << "the next tip must follow at once";
  DisplayMoveMouse({.v = 300, .h = 400});
  Filter(kTbNullEvent);
  EXPECT_FALSE(HelpTipShown()) << "the mouse left the area";
  EXPECT_EQ(CurrentHelpTipState().restPoint.h, -1000);

  DisplayMoveMouse({.v = 100, .h = 120});
  MouseRestedForTip();  // the owner's look at the resting mouse before it asks for its tip
  Show("Tip", TbRect{0, 0, 100, 200});
  // One tick past the life: 301 steps, about 5.02 seconds on the manual clock, while the mouse
  // stays inside the area.
  HostClockAdvance((kHelpTipLife + 1) * kTick);
  Filter(kTbNullEvent);
  EXPECT_FALSE(HelpTipShown()) << "the tip outlived its 300 ticks";
  // 200 ticks is far more than the 45 asked for after input, so this refusal comes from the
  // unmoved mouse and not from a delay still running.
  HostClockAdvance(200 * kTick);
  EXPECT_FALSE(MouseRestedForTip()) << "tips stay away until the mouse moves";
  DisplayMoveMouse({.v = 101, .h = 120});
  // The first look after a move only notes the new position and answers false; a later look that
  // finds the mouse still there answers true. Both calls are needed, in this order.
  EXPECT_FALSE(MouseRestedForTip());
  HostClockAdvance(2 * kTick);
  EXPECT_TRUE(MouseRestedForTip()) << "a move ends the suppression";
}

TEST_F(HelpTipTest, TheSchedulersEventsPassTheFilter) {
  Show("Tip");
  ASSERT_TRUE(HelpTipShown());
  DisplayInjectKeyDown('a', 0);
  // Other events may be fetched before the key, hence several tries; the limit of ten keeps a
  // failure from hanging the test.
  for (int guard = 0; guard < 10 && HelpTipShown(); ++guard) FetchAndRouteEvent(0);
  EXPECT_FALSE(HelpTipShown()) << "a key fetched by the scheduler left the tip up";
}

// The message names the window to update. Only the tip's own update is consumed; one for another
// window must pass, or that window would not be redrawn.
TEST_F(HelpTipTest, TheTipWindowsUpdateIsDrawnAndTaken) {
  Show("Tip");
  ASSERT_TRUE(HelpTipShown());
  EXPECT_EQ(Filter(kTbUpdateEvt, TbWindowToMessage(CurrentHelpTipState().window)), kTbNullEvent);
  EXPECT_EQ(Filter(kTbUpdateEvt, TbWindowToMessage(window->GetMacWindow())), kTbUpdateEvt)
      << "another window's update was taken";
}

TEST_F(HelpTipTest, TheTipIsMovedOntoTheScreenBelowTheMenuBar) {
  const int16_t right = int16_t(DisplayGetScreenBounds().right), bottom = int16_t(DisplayGetScreenBounds().bottom);
  struct Case {
    TbRect in;
    TbRect out;
  };
  // Sides run top, left, bottom, right, and the size is kept. An overhang of 50 at the right moves
  // the tip 50 left, one of 10 at the bottom moves it 10 up, and a tip at top 5, left -30 goes to
  // 20 and 0.
  const Case kCases[] = {
      {{100, 100, 120, 200}, {100, 100, 120, 200}},
      {{100, int16_t(right - 50), 120, int16_t(right + 50)}, {100, int16_t(right - 100), 120, right}},
      {{int16_t(bottom - 10), 100, int16_t(bottom + 10), 200}, {int16_t(bottom - 20), 100, bottom, 200}},
      {{5, -30, 25, 70}, {20, 0, 40, 100}},
  };
  for (const Case& c : kCases) {
    TbRect r = c.in;
    PlaceTipOnScreen(TbPoint{0, 0}, &r);
    EXPECT_EQ(r.top, c.out.top) << c.in.top << "," << c.in.left;
    EXPECT_EQ(r.left, c.out.left) << c.in.top << "," << c.in.left;
    EXPECT_EQ(r.bottom, c.out.bottom) << c.in.top << "," << c.in.left;
    EXPECT_EQ(r.right, c.out.right) << c.in.top << "," << c.in.left;
  }
}

TEST_F(HelpTipTest, ALongTextBreaksIntoLinesAtMost400PixelsWide) {
  std::string text;
  // 30 times 5 characters makes 150 bytes, which still fits the length byte.
  for (int i = 0; i < 30; ++i) text += "word ";
  unsigned char p[256] = {uint8_t(text.size())};
  text.copy(reinterpret_cast<char*>(p + 1), text.size());
  int16_t width = 0, height = 0, oneWidth = 0, oneHeight = 0;
  MeasureTipText(p, &width, &height);
  const unsigned char one[] = {4, 'w', 'o', 'r', 'd'};
  MeasureTipText(one, &oneWidth, &oneHeight);
  EXPECT_LE(width, kHelpTipMaxWidth);
  // The lower bound catches lines broken far too early, and the height check below demands at
  // least two lines.
  EXPECT_GT(width, kHelpTipMaxWidth / 2);
  EXPECT_GE(height, 2 * oneHeight);
}

}  // namespace
