#include <gtest/gtest.h>

#include "platform/porting/TbEvents.h"
#include "toolbox/system/VQ9EventQueue.h"

namespace {

int gDeleted = 0;
class CountedEvent : public VQ9Event {
 public:
  explicit CountedEvent(int16_t what) : VQ9Event(TbEventRecord{what, 0, 0, {0, 0}, 0}) {}
  ~CountedEvent() override { ++gDeleted; }
};

TEST(VQ9EventQueue, TheIteratorVisitsAdmittedKindsAndTakesThemOut) {
  gDeleted = 0;
  {
    VQ9EventQueue q;
    for (int16_t what : {int16_t(kTbKeyDown), int16_t(kTbMouseDown), int16_t(40), int16_t(kTbKeyDown), int16_t(23)}) {
      VQ9Event* e = new CountedEvent(what);
      q.Append(e);
      e->Release();
    }
    VQ9EventIterator keys(&q, kTbKeyDownMask | kTbHighLevelEventMask);
    ASSERT_NE(keys.Current(), nullptr);
    EXPECT_EQ(keys.Current()->GetKind(), kTbKeyDown);
    VQ9Event* taken = keys.TakeCurrent();
    EXPECT_EQ(q.Count(), 4);
    EXPECT_EQ(keys.Current()->GetKind(), kTbKeyDown) << "moved on to the next admitted event";
    keys.Next();
    EXPECT_EQ(keys.Current()->GetKind(), 23);
    keys.Next();
    EXPECT_EQ(keys.Current(), nullptr);
    EXPECT_EQ(gDeleted, 0);
    taken->Release();
    EXPECT_EQ(gDeleted, 1) << "the taken event was the caller's";
    VQ9EventIterator all(&q, kTbEveryEvent);
    EXPECT_EQ(all.Current()->GetKind(), kTbMouseDown);
  }
  EXPECT_EQ(gDeleted, 5) << "the queue releases what it holds";
}

}  // namespace
