/*
 * Checks that a task deletes the objects it still owns when it ends, and that deactivating them
 * passes over hidden frames.
 */
#include <gtest/gtest.h>

#include "toolbox/system/tests/PlainTask.h"
#include "toolbox/views/VFrame.h"

namespace {

int gDeleted = 0;
class CountedFrame : public VFrame {
 public:
  ~CountedFrame() override { ++gDeleted; }
  void Activate(bool active) override { activeNow = active; }
  bool activeNow = true;
};

TEST(VTaskRoot, OwnedObjectsDieWithTheTaskUnlessRemoved) {
  gDeleted = 0;
  auto* kept = new CountedFrame;
  {
    PlainTask task;
    auto* shown = new CountedFrame;
    auto* hidden = new CountedFrame;
    hidden->SetVisible(false);
    task.AddOwnedObject(shown);
    task.AddOwnedObject(hidden);
    task.AddOwnedObject(kept);
    task.DeactivateOwnedObjects();
    EXPECT_FALSE(shown->activeNow);
    EXPECT_TRUE(hidden->activeNow) << "only visible frames are deactivated";
    task.RemoveOwnedObject(kept);
    EXPECT_EQ(task.CountOwnedObjects(), 2);
  }
  // The task's scope has ended: shown and hidden are gone, while kept, removed before, is still
  // alive and has to be deleted by the test.
  EXPECT_EQ(gDeleted, 2);
  delete kept;
}

}  // namespace
