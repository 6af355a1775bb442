/*
 * Posts hand-made event records to idle processes and checks what each process's queue keeps,
 * merges, reorders and drops. Events go in through PostEventToProcess or PostProcessMessage and
 * come out through GetProcessEvent, mostly by way of Take, which turns the kinds delivered into a
 * string such as "8 3 ". The test body stands outside any process and names the target by number.
 * Making a window can leave events waiting too, so most tests drain the queue once before they
 * post the events they are about.
 */
#include "toolbox/system/tests/SchedulerFixture.h"

#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessEventCalls.h"
#include "toolbox/system/ProcessEvents.h"
#include "platform/porting/TbTime.h"
#include "toolbox/system/UpdateRecords.h"
#include "toolbox/system/VQ9EventQueue.h"
#include "toolbox/system/WindowTable.h"

namespace {

using ProcessEvents = SchedulerFixture;

TbEventRecord Record(int16_t what, uint32_t message = 0, uint16_t modifiers = 0) {
  return TbEventRecord{what, message, TbTickCount(), TbPoint{0, 0}, modifiers};
}

// The endless yield keeps the process alive, and with it the queue that the tests fill and read
// from outside.
int16_t Idler() { return SchedulerFixture::SpawnLanguage([] { for (;;) YieldToScheduler(); }); }

// Stops at the first null event, so a count above what is waiting drains the queue, and an empty
// queue gives "". Each event received is released here.
std::string Take(int16_t n, uint16_t mask, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    VQ9Event* e = GetProcessEvent(n, mask, true);
    if (!e) break;
    out += std::to_string(e->GetKind()) + " ";
    // Answers the update as a process would; the "6 3 6 3 " test counts on one update for each
    // window. The record must be read before Release.
    if (e->GetKind() == kTbUpdateEvt) ApplyUpdateRecord(TbWindowFromMessage(e->GetRecord().message));
    e->Release();
  }
  return out;
}

// A window of process n, made on n's own fiber so that it belongs to n.
TbWindowPtr WindowOf(int16_t n, int16_t left) {
  TbWindowPtr made = nullptr;
  // Process n is current only around the window call; 0 has to be back before the test goes on,
  // since its other calls are made from outside any process.
  SetCurrentProcessForContext(n);
  TbRect r{100, left, 200, int16_t(left + 100)};
  // The title is a length byte of 1 and one letter. Each new window goes in front of all others,
  // and left edges of 100 and 300 keep two of them from overlapping.
  made = TbNewCWindow(nullptr, &r, reinterpret_cast<const unsigned char*>("\x01w"), true, 0, kTbInFrontOfAll, true, 0);
  SetCurrentProcessForContext(0);
  return made;
}

TEST_F(ProcessEvents, MessagesReachTheProcessAndZeroMeansTheMenuBarOwner) {
  int16_t a = Idler(), b = Idler();
  PostProcessMessage(b, 0x12345678, 7);
  VQ9Event* e = GetProcessEvent(b, kTbEveryEvent, true);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->GetKind(), kEventProcessMessage);
  EXPECT_EQ(uint32_t{e->GetRecord().message}, 0x12345678u);
  EXPECT_EQ(e->GetRecord().modifiers, 7);
  e->Release();
  TbWindowPtr w = WindowOf(b, 100);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(GetMenuBarOwner(false), b) << "the owner of the front document window";
  EXPECT_EQ(Take(a, kTbEveryEvent, 10), "40 ") << "process 1 is told that the menu bar changed";
  // The menu bar notice and a process message both show as 40, so b is emptied first; the next 40
  // can then only be the message posted to 0.
  Take(b, kTbEveryEvent, 10);
  PostProcessMessage(0, 42, 0);
  EXPECT_EQ(Take(b, kTbEveryEvent, 1), "40 ");
  EXPECT_EQ(Take(a, kTbEveryEvent, 1), "") << "the owner got it, not process 1";
  PostProcessMessage(99, 1, 0);  // outside the table: nothing
}

TEST_F(ProcessEvents, TheQueueKeepsItsRulesByKind) {
  int16_t n = Idler();
  ProcessEntry* p = ProcessTableEntry(n);
  auto push = [&](TbEventRecord r) { PostEventToProcess(&r, n); };
  // The first 'a' makes the count 1, the second adds nothing, the mouse up makes it 2, and 'b'
  // adds nothing although its key differs.
  push(Record(kTbAutoKey, 'a'));
  push(Record(kTbAutoKey, 'a'));
  push(Record(kTbMouseUp));
  push(Record(kTbAutoKey, 'b'));
  EXPECT_EQ(p->eventQueue->Count(), 2) << "a repeat waits once; a mouse up does not stop it";
  // The first notice raises the count to 3; the second, for the same 77 with the other modifier,
  // takes it back to 2. Two that agree both stay, which gives 4.
  push(Record(kEventActivationNotice, 77, 1));
  push(Record(kEventActivationNotice, 77, 0));
  EXPECT_EQ(p->eventQueue->Count(), 2) << "two notices that disagree cancel out";
  push(Record(kEventActivationNotice, 77, 1));
  push(Record(kEventActivationNotice, 77, 1));
  EXPECT_EQ(p->eventQueue->Count(), 4);
  push(Record(kTbActivateEvt, 5, 1));
  EXPECT_EQ(p->eventQueue->Count(), 4) << "activations are never queued";
}

TEST_F(ProcessEvents, The201stEventPushesOutTheOldestInput) {
  int16_t n = Idler();
  ProcessEntry* p = ProcessTableEntry(n);
  TbEventRecord message = Record(kEventProcessMessage, 1);
  PostEventToProcess(&message, n);
  // The message and keys 0 to 199 make 201 posts, so only the last key overflows the queue. The
  // message is older than key 0 but is passed over, leaving key 1 at index 1.
  for (int i = 0; i < 200; ++i) {
    TbEventRecord key = Record(kTbKeyDown, uint32_t(i));
    PostEventToProcess(&key, n);
  }
  EXPECT_EQ(p->eventQueue->Count(), 200);
  EXPECT_EQ(p->eventQueue->At(0)->GetKind(), kEventProcessMessage) << "other kinds are never dropped";
  EXPECT_EQ(uint32_t{p->eventQueue->At(1)->GetRecord().message}, 1u) << "key 0 was pushed out";
}

TEST_F(ProcessEvents, ActivationComesBeforeAKeyAndUpdatesAlternateWithKeys) {
  int16_t n = Idler();
  TbWindowPtr a = WindowOf(n, 100), b = WindowOf(n, 300);
  Take(n, kTbEveryEvent, 20);
  // Both windows need an update and two keys wait, so kinds 6 and 3 take turns. Six events are
  // asked for and four come, which shows that nothing else was waiting.
  for (TbWindowPtr w : {a, b}) {
    TbRect r{0, 0, 10, 10};
    InvalidateWindowRect(w, &r);
  }
  TbEventRecord key = Record(kTbKeyDown, 'x');
  PostEventToProcess(&key, n);
  PostEventToProcess(&key, n);
  EXPECT_EQ(Take(n, kTbEveryEvent, 6), "6 3 6 3 ");
}

TEST_F(ProcessEvents, AnActivateAndADeactivateBeforeTheProcessAsksCancelOut) {
  int16_t n = Idler();
  TbWindowPtr a = WindowOf(n, 100);
  Take(n, kTbEveryEvent, 20);
  TbEventRecord activate = Record(kTbActivateEvt, TbWindowToMessage(a), 0x81);
  PostEventToProcess(&activate, n);
  ASSERT_TRUE(HasPendingActivation(n));
  WindowOf(n, 300);  // another window in front: a is no longer the front document window
  // The mask leaves out activations, so everything else is drained while the pending activation
  // stays for the deactivate to meet. The two records differ only in the low modifier bit.
  Take(n, kTbEveryEvent ^ kTbActivateMask, 20);
  TbEventRecord deactivate = Record(kTbActivateEvt, TbWindowToMessage(a), 0x80);
  PostEventToProcess(&deactivate, n);
  EXPECT_FALSE(HasPendingActivation(n));
}

TEST_F(ProcessEvents, APendingActivationIsHandedOutBeforeTheKey) {
  int16_t n = Idler();
  TbWindowPtr a = WindowOf(n, 100);
  Take(n, kTbEveryEvent, 20);
  TbEventRecord activate = Record(kTbActivateEvt, TbWindowToMessage(a), 0x81);
  // Cleared so that the activate posted next does not name the window already on record as the
  // last one activated.
  SetLastActivatedWindow(nullptr);
  PostEventToProcess(&activate, n);
  TbEventRecord key = Record(kTbKeyDown, 'k');
  PostEventToProcess(&key, n);
  EXPECT_EQ(Take(n, kTbEveryEvent, 3), "8 3 ");
}

TEST_F(ProcessEvents, AnEventOfAClosedWindowIsDroppedWhenTaken) {
  int16_t n = Idler();
  TbWindowPtr a = WindowOf(n, 100);
  Take(n, kTbEveryEvent, 20);
  TbEventRecord notice = Record(kEventActivationNotice, TbWindowToMessage(a), 1);
  PostEventToProcess(&notice, n);
  TbEventRecord key = Record(kTbKeyDown, 'k');
  PostEventToProcess(&key, n);
  // The notice is still queued when its window goes. The take must skip it and go on to the key;
  // ending there would give "" instead of "3 ".
  TbDisposeWindow(a);
  EXPECT_EQ(Take(n, kTbEveryEvent, 3), "3 ");
}

TEST_F(ProcessEvents, FlushingInputKeepsOtherKinds) {
  int16_t n = Spawn([] {
    YieldToScheduler();  // a process is alive from the end of its first slice
    // Input is posted on both sides of the message, so the flush has to pick by kind and not just
    // cut one end of the queue.
    for (int16_t what : {int16_t(kTbKeyDown), int16_t(kEventProcessMessage), int16_t(kTbMouseDown)}) {
      TbEventRecord r{what, 0, 0, {0, 0}, 0};
      PostEventToProcess(&r, CurrentProcessNumber());
    }
    FlushProcessInput();
    for (;;) YieldToScheduler();
  });
  // The first slice ended at the yield, so the posts and the flush happen in this pass.
  RunSchedulerPass(false);
  EXPECT_EQ(Take(n, kTbEveryEvent, 5), "40 ");
}

}  // namespace
