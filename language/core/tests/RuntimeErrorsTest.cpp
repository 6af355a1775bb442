// The pending runtime error and the process window stack.
#include <gtest/gtest.h>

#include "language/core/ProcessWindowStack.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/tests/LanguageFixture.h"
#include "platform/porting/TbWindows.h"

namespace {

class RuntimeErrors : public LanguageFixture {};

// Each code is raised in a language process of its own, so a pending error from one pass cannot
// hide the next.
TEST_F(RuntimeErrors, NegativeCodesAreKeptAsTheyAre) {
  // The original folded -10 into 1010, -1000 into 2000 (the abort command's code) and -9001 into
  // 10001 ("already reported").
  for (int16_t code : {int16_t(-10), int16_t(-1000), int16_t(-9001), int16_t(-32000)}) {
    int16_t seen = 0;
    // The pending error is read while the process still runs and carried out in a captured
    // variable, to be compared once the process is done.
    RunInProcess([&](LanguageTask*) {
      ShowRuntimeError(code, 0, nullptr, -1, nullptr, 0);
      seen = PendingRuntimeError();
    });
    EXPECT_EQ(seen, code);
  }
}

// The second call finds 53 pending and leaves it there: 54 is dropped, so the error reported is
// the one that came first.
TEST_F(RuntimeErrors, TheFirstPendingErrorStays) {
  int16_t seen = 0;
  RunInProcess([&](LanguageTask*) {
    ShowRuntimeError(53, 0, nullptr, -1, nullptr, 0);
    ShowRuntimeError(54, 0, nullptr, -1, nullptr, 0);
    seen = PendingRuntimeError();
  });
  EXPECT_EQ(seen, 53);
}

TEST_F(RuntimeErrors, AnErrorMethodReadsANegativeCode) {
  AddMethod(1, "Catch", {"caught:=ERROR"});
  // Command 155 names Catch as the error method and command 3 raises -10. Catch copies ERROR, and
  // the value of after shows that Main goes on with its next line.
  AddMethod(2, "Main", {"#155(\"Catch\")", "#3(-10)", "after:=1"});
  Outcome o = Run("Main", {"caught", "after"});
  EXPECT_EQ(o.values["caught"], "-10");
  EXPECT_EQ(o.values["after"], "1");
}

// Levels count from 1 at the bottom, so windows[1] is level 2. Closing to level 2 takes away
// levels 3 and 2 and leaves one window, which becomes the drawing window again.
TEST_F(RuntimeErrors, StackedWindowsCloseFromTheTopDownToALevel) {
  RunInProcess([](LanguageTask* task) {
    TbRect bounds{40, 40, 140, 240};
    TbWindowPtr windows[3];
    for (TbWindowPtr& w : windows) {
      w = TbNewWindow(nullptr, &bounds, reinterpret_cast<const unsigned char*>("\x01w"), true, 0, kTbInFrontOfAll,
                      false, 0);
      // A failed ASSERT returns from the lambda, not from the test body.
      ASSERT_NE(w, nullptr);
      ASSERT_TRUE(StackProcessWindow(w, 0, 0));
    }
    EXPECT_EQ(task->windowCount, 3);
    EXPECT_EQ(FindStackedWindow(windows[1]), 2);
    EXPECT_EQ(DrawingWindow(), windows[2]);
    EXPECT_TRUE(IsTopStackedWindow(windows[2]));
    CloseStackedWindows(2);
    EXPECT_EQ(task->windowCount, 1);
    EXPECT_EQ(DrawingWindow(), windows[0]);
    EXPECT_EQ(FindStackedWindow(windows[2]), 0);
    CloseStackedWindows(5);
    EXPECT_EQ(task->windowCount, 1) << "no such level";
    CloseStackedWindows(1);
    EXPECT_EQ(task->windowCount, 0);
    EXPECT_EQ(task->currentWindow, nullptr);
  });
}

}  // namespace
