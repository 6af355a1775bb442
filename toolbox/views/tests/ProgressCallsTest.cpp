// The progress of a process's long operation: the first level makes the process's gauge and its
// window, a nested level only gives it a new title and kind, the outermost end deletes it and
// closes the window keeping its place; updates reach the gauge, 64-bit totals halved to fit.
#include <gtest/gtest.h>

#include <string>

#include "platform/display/DisplayScreen.h"
#include "platform/host/HostClock.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/graphics/ProgressHooks.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/views/ACadran.h"
#include "toolbox/views/ProgressCalls.h"

namespace {

// The first byte gives the length, so no closing zero is looked for.
std::string Text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// Puts a process record of its own in gCurrentTaskUser, so the gauge and nesting can be read from
// fProcess, and sets the host clock to manual time. The count of running levels and the window
// list outlive a test, so TearDown empties both.
class ProgressCalls : public ::testing::Test {
 protected:
  void SetUp() override {
    HostClockUseManualTime(true, 1000000000ull);
    DisplayClearInput();
    TbFlushEvents(kTbEveryEvent, 0);
    fSaved = gCurrentTaskUser;
    gCurrentTaskUser = &fProcess;
  }
  void TearDown() override {
    while (RunningProgressCount() > 0) EndProgress();
    // Done after the open levels are ended, since they belong to fProcess, and before fProcess
    // goes away with the fixture.
    gCurrentTaskUser = fSaved;
    while (TbWindowPtr w = TbGetWindowList()) TbDisposeWindow(w);
    TbFlushEvents(kTbEveryEvent, 0);
    HostClockUseManualTime(false);
  }
  // Null when there is no gauge and also when it is not an ACadran_Ecran. The process record owns
  // the gauge, so the pointer is good only until the outermost EndProgress.
  ACadran_Ecran* Gauge() { return dynamic_cast<ACadran_Ecran*>(fProcess.fProgress.gauge.get()); }

  taskuser fProcess;
  taskuser* fSaved = nullptr;
};

TEST_F(ProgressCalls, NestedLevelsShareTheProcesssWindowClosedAtTheOutermostEnd) {
  static const unsigned char kOuter[] = "\x07" "Sorting";
  // The length is a literal of its own because a hex escape takes as many hex digits as follow:
  // written together, the C of Comparing would become part of the number.
  static const unsigned char kInner[] = "\x09" "Comparing";
  BeginProgressSimple(kOuter, 0);
  ACadran_Ecran* gauge = Gauge();
  ASSERT_NE(gauge, nullptr);
  ASSERT_NE(gauge->Window(), nullptr) << "a level not deferred opens its window";
  EXPECT_TRUE(fProcess.fProgress.windowOpen);
  UpdateProgress(5, 10);
  EXPECT_TRUE(TbIsWindowVisible(gauge->Window()));
  // Asks for a deferred window while the outer level's window is already open, so the flag has to
  // be dropped.
  BeginProgress(kInner, 22, kCadranDeferred, 255);
  EXPECT_EQ(Gauge(), gauge) << "a nested level keeps the gauge";
  EXPECT_EQ(Text(gauge->Title()), "Comparing");
  EXPECT_EQ(gauge->Total(), 0) << "restarted";
  EXPECT_FALSE(gauge->Flags() & kCadranDeferred) << "the open window is not deferred";
  SetProgressTitle(kOuter);
  EXPECT_EQ(Text(gauge->Title()), "Sorting");
  // Goes back to the title the running level began with, not to the outer level's.
  RestoreProgressTitle();
  EXPECT_EQ(Text(gauge->Title()), "Comparing");
  EXPECT_EQ(fProcess.fProgress.nesting, 2);
  EXPECT_EQ(RunningProgressCount(), 2);
  EndProgress();
  // The first end only takes the nesting from 2 to 1. After the next one gauge points to a deleted
  // object, so the later checks use the process record instead.
  EXPECT_EQ(Gauge(), gauge);
  EndProgress();
  EXPECT_EQ(fProcess.fProgress.gauge, nullptr);
  EXPECT_EQ(TbGetWindowList(), nullptr) << "the window is closed with the gauge";
  EXPECT_FALSE(fProcess.fProgress.windowOpen);
  const TbRect& kept = fProcess.fProgress.lastWindowRect;
  EXPECT_EQ(kept.right - kept.left, ACadran_Ecran::kWindowWidth) << "its place is kept for the next window";
}

TEST_F(ProgressCalls, UpdatesReachTheGaugeAndBigTotalsAreHalvedUntilTheyFit) {
  BeginProgress(nullptr, 22, kCadranEveryUpdate | kCadranDeferred, 255);
  ASSERT_NE(Gauge(), nullptr);
  struct Case {
    int64_t current;
    int64_t total;
    int32_t shownCurrent;
    int32_t shownTotal;
  };
  // Both values are halved together, which keeps their ratio: 2^32 needs two halvings to fit 32
  // signed bits, giving 2^30, and the current 2^31 becomes 2^29 with it. INT32_MAX just fits and
  // passes unchanged.
  const Case cases[] = {
      {5, 10, 5, 10},
      {int64_t(1) << 31, int64_t(1) << 32, 1 << 29, 1 << 30},
      {3, INT32_MAX, 3, INT32_MAX},
  };
  for (const Case& c : cases) {
    UpdateProgress64(c.current, c.total);
    EXPECT_EQ(Gauge()->Current(), c.shownCurrent) << c.total;
    EXPECT_EQ(Gauge()->Total(), c.shownTotal) << c.total;
  }
  UpdateProgress(7, -1);
  EXPECT_EQ(Gauge()->Total(), INT32_MAX) << "-1 keeps the total";
  EndProgress();
  // With no process there is no record to hold a gauge, but begin and end must still balance in
  // the shared count.
  gCurrentTaskUser = nullptr;
  BeginProgressSimple(nullptr, 1);
  EXPECT_EQ(RunningProgressCount(), 1) << "without a process only the count goes up";
  EndProgress();
  EXPECT_EQ(RunningProgressCount(), 0);
  gCurrentTaskUser = &fProcess;
}

}  // namespace
