/*
 * Fills a queue with events of mixed kinds and walks it with iterators that admit only the kinds
 * in a mask, taking events out on the way. Events are counted by reference: the queue holds one
 * reference to each event in it, and taking an event passes that reference to the caller, who must
 * release it. The two ways of taking differ in where they leave the iterator, on the next admitted
 * event or on the predecessor.
 */
#include <gtest/gtest.h>

#include "platform/porting/TbEvents.h"
#include "toolbox/system/VQ9EventQueue.h"

namespace {

// Shared by all counted events, so a test that checks it has to set it back to zero first.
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
      // The queue keeps a reference of its own, so the maker gives up the first one here;
      // otherwise no event would be deleted with the queue.
      e->Release();
    }
    // Of the five events the mask admits the two key presses and the one of kind 23. Taking the
    // first press leaves four, and the iterator steps over the mouse press and kind 40 to the
    // second key press.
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

TEST(VQ9EventQueue, TakingThroughTheIteratorLetsNextGoOnFromThePredecessorOrTheNewFirst) {
  VQ9EventQueue q;
  for (int16_t what : {int16_t(kTbKeyDown), int16_t(kTbMouseDown), int16_t(kTbKeyDown), int16_t(kTbKeyUp)}) {
    VQ9Event* e = new CountedEvent(what);
    q.Append(e);
    e->Release();
  }
  VQ9EventIterator keys(&q, kTbKeyDownMask | kTbKeyUpMask);
  // Unlike TakeCurrent, Take steps back. The first event has no predecessor, so nothing is
  // current, and Next begins again at the new first event, the mouse press, which the mask does
  // not admit.
  VQ9Event* first = keys.Take();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(keys.Current(), nullptr) << "after the first nothing is current";
  keys.Next();
  ASSERT_NE(keys.Current(), nullptr);
  EXPECT_EQ(keys.Current()->GetKind(), kTbKeyDown) << "Next starts again from the new first and skips the press";
  VQ9Event* second = keys.Take();
  ASSERT_NE(keys.Current(), nullptr);
  EXPECT_EQ(keys.Current()->GetKind(), kTbMouseDown) << "the predecessor is current, admitted or not";
  keys.Next();
  EXPECT_EQ(keys.Current()->GetKind(), kTbKeyUp);
  keys.Next();
  EXPECT_EQ(keys.Current(), nullptr);
  // Nothing is current in two situations, after the first event was taken and at the end of the
  // walk. The iterator has to tell them apart, or Next would start over here.
  keys.Next();
  EXPECT_EQ(keys.Current(), nullptr) << "an ended walk stays ended";
  EXPECT_EQ(q.Count(), 2);
  EXPECT_LT(first->GetSerial(), second->GetSerial()) << "numbered in the order they were made";
  first->Release();
  second->Release();
  VQ9Event* head = q.TakeFirst();
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->GetKind(), kTbMouseDown);
  EXPECT_EQ(q.Count(), 1);
  head->Release();
}

TEST(VQ9Event, RunningAnEventMarksItDone) {
  struct Acting : VQ9Event {
    int* acted;
    explicit Acting(int* a) : acted(a) {}
    // Counts the call and answers true, so the test sees both that Run came here and that it came
    // once.
    bool HandleSelf() override { return ++*acted > 0; }
  };
  int acted = 0;
  auto* event = new Acting(&acted);
  EXPECT_FALSE(event->IsDone());
  EXPECT_EQ(event->GetKind(), 0) << "a new event holds a zero record";
  event->Run();
  EXPECT_TRUE(event->IsDone());
  EXPECT_EQ(acted, 1);
  // A copy gets its own reference count, serial number and undone state, although the event it is
  // made from has already run.
  VQ9Event copy(*event);
  EXPECT_EQ(copy.GetRefCount(), 1);
  EXPECT_NE(copy.GetSerial(), event->GetSerial());
  EXPECT_FALSE(copy.IsDone());
  event->Release();
  copy.Retain();  // a copy starts with one reference of its own
  EXPECT_EQ(copy.GetRefCount(), 2);
}

}  // namespace
