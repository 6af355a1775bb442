// A window owned by a language process, drawn from the update events its event loop takes: the
// scheduler keeps a window's updates in an update record, and a paint that does not take that record
// leaves the window due for drawing again, so the process would get an update at every turn.
#include <gtest/gtest.h>

#include "platform/porting/TbWindows.h"
#include "toolbox/system/ProcessEventCalls.h"
#include "toolbox/system/tests/PlainTask.h"
#include "toolbox/system/tests/SchedulerFixture.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/TaskWindowEvents.h"
#include "toolbox/views/VWindow.h"

namespace {

constexpr uint32_t kSleepTicks = 6;
constexpr int kMostUpdates = 50;  // far more than one window needs: the loop gives up rather than spin

class TaskWindowUpdate : public SchedulerFixture {};

TEST_F(TaskWindowUpdate, APaintTakesTheUpdateSoTheProcessGetsNoFurtherUpdates) {
  int updates = 0, turns = 0;
  bool stop = false, ended = false;
  const int16_t owner = SpawnLanguage([&] {
    PlainTask task;
    auto* window = new VWindow(&task, kWindowDocument, true, true, true);
    window->SetPosition(40, 60, kRedrawNone);
    window->SetSize(200, 120, kRedrawNone);
    window->SetVisible(true);
    while (!stop && updates < kMostUpdates) {
      TbEventRecord event{};
      ++turns;
      if (!WaitNextProcessEvent(kTbEveryEvent, &event, kSleepTicks)) continue;
      if (event.what == kTbUpdateEvt && TbWindowFromMessage(event.message) == window->GetMacWindow()) {
        ++updates;
        PaintWindowUpdate(window);
      } else {
        DeliverTaskEvent(&task, event);
      }
    }
    delete window;
    ended = true;
  });
  ASSERT_GT(owner, 0);
  ASSERT_TRUE(PassUntil([&] { return updates > 0; })) << "the new window is drawn once";
  const int turnsAtFirst = turns;
  ASSERT_TRUE(PassUntil([&] { return turns > turnsAtFirst + 20; }, 200));
  EXPECT_EQ(updates, 1) << "a painted window is not due again";
  stop = true;
  EXPECT_TRUE(PassUntil([&] { return ended; }, 200)) << "the process ends when asked";
}

}  // namespace
