/*
 * Checks two process services: which process may change the cursor over a window, and that a quit
 * asked for inside a process ends the whole program. The cursor test spawns two processes and
 * makes each current in turn from outside. The quit test starts the scheduler itself inside the
 * death test's child, so the exit doesn't end the test runner.
 */
#include "toolbox/system/tests/SchedulerFixture.h"

#include "platform/display/DisplayScreen.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProgramKind.h"
#include "platform/porting/TbCursor.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbResources.h"
#include "tests/TestResourceFiles.h"
#include "toolbox/system/VQ9Event.h"

namespace {

using SchedulerServices = SchedulerFixture;

TEST_F(SchedulerServices, ACursorIsSetOnlyOverTheCurrentProcesssWindow) {
  int16_t a = SpawnLanguage([] { for (;;) YieldToScheduler(); });
  int16_t b = SpawnLanguage([] { for (;;) YieldToScheduler(); });
  // The window made next is b's because b is the current process while it is created.
  SetCurrentProcessForContext(b);
  TbRect r{100, 100, 300, 300};
  TbNewCWindow(nullptr, &r, nullptr, true, 0, kTbInFrontOfAll, false, 0);
  SetCurrentProcessForContext(0);
  TbCursor arrow{}, beam{};
  TbSetCursor(&arrow);
  DisplayMoveMouse({.v = 150, .h = 150});
  SetCurrentProcessForContext(a);
  TbSetCursor(&beam);
  SetCurrentProcessForContext(0);
  EXPECT_EQ(TbGetCurrentCursor(), &arrow) << "process a may not change the cursor over b's window";
  SetCurrentProcessForContext(b);
  TbSetCursor(&beam);
  SetCurrentProcessForContext(0);
  EXPECT_EQ(TbGetCurrentCursor(), &beam);
}

TEST(QuitFromProcess, TheProgramEndsFromInsideAProcess) {
  EXPECT_EXIT(
      {
        InitSchedulerSettings();
        SchedulerFixture::Spawn([] { QuitFromProcess(); });
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
