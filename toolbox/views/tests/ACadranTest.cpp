// The progress gauge and its window on the headless screen: updates drawn at most once an interval,
// the total kept or changed, titles by kind and temporary titles; the window with its title, its
// thermometer or number and its stop button, whose press raises the interrupt flag unless the
// operation cannot be stopped; the deferred window that a short operation never shows.
#include <gtest/gtest.h>

#include <string>

#include "platform/display/DisplayPixels.h"
#include "platform/display/DisplayScreen.h"
#include "platform/host/HostClock.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbShapes.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/system/InterruptRequest.h"
#include "toolbox/views/ACadran.h"

namespace {

// Turns sixtieths of a second into nanoseconds, rounded up: 10 ticks give 166666667. Rounding down
// would leave the clock just short of the tick.
void AdvanceTicks(uint32_t ticks) { HostClockAdvance((uint64_t(ticks) * 1000000000ull + 59) / 60); }

// The first byte holds the length and the characters follow it.
std::string Text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// A gauge that counts its drawn updates and never yields: no scheduler runs here.
class CountingGauge : public ACadran {
 public:
  explicit CountingGauge(uint32_t options = 0, const unsigned char* text = nullptr, int32_t operationKind = 0)
      : ACadran(text, operationKind, options) {
    SetYields(false);
  }
  int drawn = 0;
  int totalChanges = 0;

 protected:
  // Replaces the drawing with counts, so a test can tell a drawn update from one that was only
  // stored.
  void Update(bool totalChanged) override {
    ++drawn;
    totalChanges += totalChanged ? 1 : 0;
  }
};

// A window gauge that does not yield: a scheduler pass here would move the manual clock on.
class QuietWindowGauge : public ACadran_Ecran {
 public:
  // The last argument is 1 for a thermometer; the counter test below passes 0 to get a number.
  QuietWindowGauge(int32_t operationKind, uint32_t options) : ACadran_Ecran(nullptr, operationKind, options, 1) {
    SetYields(false);
  }
};

class ProgressGauge : public ::testing::Test {
 protected:
  // The manual clock starts at one second and moves on only when told to, which makes the
  // intervals exact. Input, events and the interrupt flag are global, so what an earlier test left
  // is cleared.
  void SetUp() override {
    HostClockUseManualTime(true, 1000000000ull);
    DisplayClearInput();
    TbFlushEvents(kTbEveryEvent, 0);
    InterruptRequested = 0;
  }
  void TearDown() override {
    while (TbWindowPtr w = TbGetWindowList()) TbDisposeWindow(w);
    // The windows are disposed of first, then the input and events are emptied, and the clock goes
    // back to real time last.
    DisplayClearInput();
    TbFlushEvents(kTbEveryEvent, 0);
    InterruptRequested = 0;
    HostClockUseManualTime(false);
  }

  static TbRect Content(const ACadran_Ecran& g) {
    TbRect r{};
    TbGetWindowContentRect(g.Window(), &r);
    return r;
  }
  // Pixels of the window's rectangle (in its coordinates) that are not the background.
  static int Marked(const ACadran_Ecran& g, const TbRect& local) {
    const TbRect c = Content(g);
    // The background is sampled near the bottom left corner of the content, so the count relies on
    // nothing being drawn there.
    const uint32_t background = DisplayGetScreenPixel(c.left + 1, c.bottom - 2);
    int n = 0;
    for (int v = local.top; v < local.bottom; ++v)
      for (int h = local.left; h < local.right; ++h) n += DisplayGetScreenPixel(c.left + h, c.top + v) != background;
    return n;
  }
  static int Reddish(const ACadran_Ecran& g, const TbRect& local) {
    const TbRect c = Content(g);
    int n = 0;
    for (int v = local.top; v < local.bottom; ++v)
      for (int h = local.left; h < local.right; ++h) {
        const uint32_t p = DisplayGetScreenPixel(c.left + h, c.top + v);
        // A pixel counts as red when its red part is above 0xA0 and both others are below 0x60:
        // 0xDD0000 counts, black and white do not.
        n += ((p >> 16) & 0xFF) > 0xA0 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60;
      }
    return n;
  }
  static void ClickStop(const ACadran_Ecran& g) {
    const TbRect c = Content(g);
    const TbRect& b = g.StopButtonRect();
    // The button's rectangle is in window coordinates, so its middle is moved by the content's
    // corner to reach the screen.
    const DisplayPoint at{.v = int16_t(c.top + (b.top + b.bottom) / 2), .h = int16_t(c.left + (b.left + b.right) / 2)};
    // The press and release are only injected here; the gauge meets them at its next update.
    DisplayInjectMouseDown(at);
    DisplayInjectMouseUp(at);
  }
};

// The fields run top, left, bottom, right: rows 2 to 21 over the whole width.
constexpr TbRect kTitleArea{2, 0, 22, ACadran_Ecran::kWindowWidth};

TEST_F(ProgressGauge, UpdatesAreDrawnAtMostOnceAnIntervalUnlessEveryUpdateIsAsked) {
  CountingGauge gauge;
  gauge.Progress(1, 100);  // the first update is due at once
  AdvanceTicks(10);
  gauge.Progress(2, 100);  // 10 ticks later: only stored
  EXPECT_EQ(gauge.drawn, 1) << "two updates 10 ticks apart draw once";
  EXPECT_EQ(gauge.Current(), 2);
  AdvanceTicks(ACadran::kDefaultUpdateTicks);
  gauge.Progress(3, -1);
  EXPECT_EQ(gauge.drawn, 2);
  EXPECT_EQ(gauge.Total(), 100) << "a total of -1 keeps the total";
  AdvanceTicks(ACadran::kDefaultUpdateTicks);
  // The third argument asks for a redraw only, so 50 and 200 must not be stored.
  gauge.Progress(50, 200, true);
  EXPECT_EQ(gauge.drawn, 3) << "a due update is drawn also when only redrawing";
  EXPECT_EQ(gauge.Current(), 3) << "redrawing changes no value";
  EXPECT_EQ(gauge.Total(), 100);
  // Only the first call changed the total, from 0 to 100; neither the -1 nor the redraw counts as
  // a change.
  EXPECT_EQ(gauge.totalChanges, 1);

  // The clock stands still over these five updates, so it is the option that gets each of them
  // drawn.
  CountingGauge every(kCadranEveryUpdate);
  for (int i = 1; i <= 5; ++i) every.Progress(i, 5);
  EXPECT_EQ(every.drawn, 5);
  EXPECT_EQ(every.Flags() & kCadranAlwaysSet, kCadranAlwaysSet);
}

TEST_F(ProgressGauge, TheTitleComesFromTheKindAndATemporaryTitleIsRestored) {
  struct Case {
    int32_t kind;
    const char* title;
  };
  // 0x116 is 256 + 22, so it must give the title of kind 22. Kind 99 has no title and gives an
  // empty one.
  const Case cases[] = {
      {22, "Relating to the one table..."},
      {23, "Relating to the many table..."},
      {20, "Reading the values..."},
      {0x116, "Relating to the one table..."},  // only the low 8 bits count
      {99, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(CountingGauge(0, nullptr, c.kind).Title()), c.title) << c.kind;
  // The leading byte must match the text: 0x0a for the ten characters of "Sorting...".
  static const unsigned char kOwn[] = "\x0a" "Sorting...";
  static const unsigned char kTemporary[] = "\x07" "Step 2!";
  CountingGauge gauge(0, kOwn, 22);
  EXPECT_EQ(Text(gauge.Title()), "Sorting...") << "a given title goes before the kind's";
  gauge.SetTitle(kTemporary);
  EXPECT_EQ(Text(gauge.Title()), "Step 2!");
  EXPECT_TRUE(gauge.Flags() & kCadranTemporaryTitle);
  gauge.RestoreTitle();
  EXPECT_EQ(Text(gauge.Title()), "Sorting...");
  EXPECT_FALSE(gauge.Flags() & kCadranTemporaryTitle);
  // Gives the gauge values other than 0, so that the zeros checked after the restart prove a
  // reset.
  gauge.Progress(5, 10);
  gauge.Restart(nullptr, 23, kCadranDeferred);
  EXPECT_EQ(gauge.Current(), 0);
  EXPECT_EQ(gauge.Total(), 0);
  EXPECT_EQ(Text(gauge.Title()), "Relating to the many table...");
  CountingGauge deferred(kCadranDeferred);
  // Restarting with options 0 must not clear the deferred flag set at construction.
  deferred.Restart(nullptr, 22, 0);
  EXPECT_TRUE(deferred.Flags() & kCadranDeferred) << "an outer deferred gauge stays deferred";
}

// The restore brings back the gauge's own title: not a first temporary title that a second one
// replaced, nor the title a restart replaced.
TEST_F(ProgressGauge, TheRestoreBringsBackTheGaugesOwnTitle) {
  static const unsigned char kOwn[] = "\x0a" "Sorting...";
  static const unsigned char kFirst[] = "\x06" "Step 1";
  static const unsigned char kSecond[] = "\x06" "Step 2";
  static const unsigned char kNext[] = "\x0b" "Relating...";
  CountingGauge twice(0, kOwn, 0);
  twice.SetTitle(kFirst);
  // The second title arrives while the first is showing. Saving the shown title at each call would
  // make the restore bring back "Step 1".
  twice.SetTitle(kSecond);
  EXPECT_EQ(Text(twice.Title()), "Step 2");
  twice.RestoreTitle();
  EXPECT_EQ(Text(twice.Title()), "Sorting...") << "after two temporary titles";
  EXPECT_FALSE(twice.Flags() & kCadranTemporaryTitle);
  CountingGauge restarted(0, kOwn, 0);
  restarted.SetTitle(kFirst);
  // The restart comes while a temporary title is up, so the title saved for it must be replaced as
  // well.
  restarted.Restart(kNext, 0, 0);
  EXPECT_EQ(Text(restarted.Title()), "Relating...");
  restarted.RestoreTitle();
  EXPECT_EQ(Text(restarted.Title()), "Relating...") << "after a restart";
}

TEST_F(ProgressGauge, TheWindowShowsTheTitleTheThermometerAndTheStopButton) {
  // The option to draw every update lets the pixels be compared without moving the clock.
  ACadran_Ecran gauge(nullptr, 22, kCadranEveryUpdate, 1);
  ASSERT_TRUE(gauge.Window()) << "a gauge that is not deferred opens its window at once";
  EXPECT_FALSE(TbIsWindowVisible(gauge.Window())) << "shown at its first update";
  gauge.Progress(25, 100);
  ASSERT_TRUE(TbIsWindowVisible(gauge.Window()));
  const TbRect c = Content(gauge);
  EXPECT_EQ(c.right - c.left, ACadran_Ecran::kWindowWidth);
  EXPECT_EQ(c.bottom - c.top, ACadran_Ecran::kWindowHeight);
  EXPECT_GT(Marked(gauge, kTitleArea), 50) << "the title is drawn";
  EXPECT_GT(Marked(gauge, gauge.StopButtonRect()), 50) << "the stop button is drawn";
  TbRect bar = gauge.GaugeRect();
  // Shrunk by 2 on each side to keep the gauge's edge out of the count, which would spoil the
  // ratio below.
  TbInsetRect(&bar, 2, 2);
  const int quarter = Marked(gauge, bar);
  gauge.Progress(75, 100);
  const int threeQuarters = Marked(gauge, bar);
  EXPECT_GT(quarter, 0);
  // 75 of 100 against 25 of 100 should fill three times as many pixels; 0.3 leaves room for
  // rounding at the edges.
  EXPECT_NEAR(double(threeQuarters) / quarter, 3.0, 0.3) << "the thermometer fills with the value";
}

TEST_F(ProgressGauge, ACounterShowsTheValueAsANumberAndATemporaryTitleIsRed) {
  static const unsigned char kTemporary[] = "\x0a" "Indexing 2";
  ACadran_Ecran gauge(nullptr, 22, kCadranEveryUpdate, 0);
  gauge.Progress(0, 10);
  TbRect number = gauge.GaugeRect();
  number.bottom = int16_t(number.bottom - 5);
  const int narrow = Marked(gauge, number);
  // The value goes far beyond the total of 10 and is still shown with all its digits.
  gauge.Progress(888888, 10);
  EXPECT_GT(Marked(gauge, number), narrow * 3) << "six digits are wider than one";
  EXPECT_EQ(Reddish(gauge, kTitleArea), 0);
  gauge.SetTitle(kTemporary);
  // The colour is checked after an update, which draws the window with the new title.
  gauge.Progress(1, 10);
  EXPECT_GT(Reddish(gauge, kTitleArea), 20) << "a temporary title is drawn in red";
  gauge.RestoreTitle();
  gauge.Progress(2, 10);
  EXPECT_EQ(Reddish(gauge, kTitleArea), 0);
}

TEST_F(ProgressGauge, AClickOnTheStopButtonRaisesTheInterruptFlagUnlessTheOperationCannotStop) {
  struct Case {
    const char* what;
    uint32_t flags;
    uint8_t raised;
  };
  for (const Case k : {Case{"can stop", 0, 1}, Case{"cannot stop", kCadranCannotStop, 0}}) {
    // Cleared in each round, or the flag raised by the first case would fail the second.
    InterruptRequested = 0;
    ACadran_Ecran gauge(nullptr, 22, kCadranEveryUpdate | k.flags, 1);
    // The first update shows the window, which must be on the screen before a click can land in
    // it.
    gauge.Progress(1, 10);
    ClickStop(gauge);
    gauge.Progress(2, 10);  // each update handles one pending event: the press
    EXPECT_EQ(InterruptRequested, k.raised) << k.what;
    // The queue must be empty in both cases: a press that may not stop the operation is consumed
    // too, along with its release.
    EXPECT_EQ(TbQueuedEventCount(), 0) << k.what << ": the click's other events are gone";
  }
  InterruptRequested = 0;
  ACadran_Ecran gauge(nullptr, 22, kCadranEveryUpdate, 1);
  gauge.Progress(1, 10);
  const TbRect c = Content(gauge);
  // 40 down and 5 in from the content's corner: inside the window but off the button.
  DisplayInjectMouseDown({.v = int16_t(c.top + 40), .h = int16_t(c.left + 5)});
  DisplayInjectMouseUp({.v = int16_t(c.top + 40), .h = int16_t(c.left + 5)});
  gauge.Progress(2, 10);
  EXPECT_EQ(InterruptRequested, 0) << "a click beside the button stops nothing";
  ASSERT_EQ(TbPostEvent(kTbHighLevelEvent, kTbCoreEventClass), 0);
  gauge.SetYields(false);  // no scheduler pass takes it here
  gauge.Progress(3, 10);
  // TbEventAvail looks at the queue without removing anything, so it shows that the update left
  // the posted event there.
  TbEventRecord left{};
  EXPECT_TRUE(TbEventAvail(kTbHighLevelEventMask, &left)) << "a quit asked meanwhile is left for the program";
}

TEST_F(ProgressGauge, ADeferredWindowOpensOnlyAfterSixtyTicks) {
  {
    QuietWindowGauge shortWork(22, kCadranDeferred | kCadranEveryUpdate);
    // The updates fall at 0, 10, 20, 30 and 40 ticks and the clock ends at 50, short of the 60
    // that would open the window.
    for (int i = 0; i < 5; ++i) {
      shortWork.Progress(i, 5);
      AdvanceTicks(10);
    }
    EXPECT_EQ(shortWork.Window(), nullptr);
  }
  // Checked after the block, when the short gauge has been destroyed, so its destructor has opened
  // no window either.
  EXPECT_EQ(TbGetWindowList(), nullptr) << "an operation that ends within 60 ticks shows no window";
  QuietWindowGauge longWork(22, kCadranDeferred | kCadranEveryUpdate);
  longWork.Progress(1, 5);
  EXPECT_EQ(longWork.Window(), nullptr);
  // One tick past the limit. Time alone opens nothing here: the window is expected after the
  // update that follows.
  AdvanceTicks(ACadran_Ecran::kDeferredTicks + 1);
  longWork.Progress(2, 5);
  ASSERT_TRUE(longWork.Window());
  EXPECT_TRUE(TbIsWindowVisible(longWork.Window()));
}

}  // namespace
