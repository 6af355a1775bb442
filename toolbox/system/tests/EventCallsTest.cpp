/*
 * Runs small processes on the scheduler and checks how event and dialog calls behave inside them,
 * and in two cases on the scheduler's own side. A test spawns a body that runs until it first
 * yields or waits, then posts or injects input and makes passes to let the body go on. Results
 * come back through locals captured by reference, so a test lets the body return, or leaves it
 * parked, before reading them. The window and dialog tests also give back the handles they made.
 */
#include <cstring>
#include <vector>

#include "toolbox/system/tests/SchedulerFixture.h"

#include "toolbox/values/MemoryHandles.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessEventCalls.h"
#include "toolbox/system/ProcessEvents.h"
#include "toolbox/system/SchedulerPatches.h"
#include "platform/porting/TbDialogs.h"
#include "platform/porting/TbTime.h"
#include "toolbox/system/WindowLayers.h"
#include "toolbox/system/WindowTable.h"
#include "toolbox/system/WindowTraps.h"

namespace {

using EventCalls = SchedulerFixture;

uint64_t Ticks(uint32_t n) { return HostNanosecondsUntilTicksPass(n); }

TEST_F(EventCalls, APollingLoopWithoutInputYieldsAtThe61stPollOnce30TicksHavePassed) {
  int polls = 0;
  bool stop = false;
  Spawn([&] {
    YieldToScheduler();  // alive from here on
    // The wait for 30 ticks without input is measured from here, so the start of the process does
    // not count towards it.
    ProcessTableEntry(CurrentProcessNumber())->lastInputTick = TbTickCount();
    while (!stop) {
      ++polls;
      // The clock moves only by this call, so at the 61st poll 61 ticks have gone by and the count
      // of polls, not the time, is what holds back the first yield.
      HostClockAdvance(Ticks(1));  // each poll takes a tick
      TbEventRecord e;
      TbGetNextEvent(kTbEveryEvent, &e);
    }
  });
  std::string after;
  for (int i = 0; i < 3; ++i) {
    RunSchedulerPass(false);
    after += std::to_string(polls) + " ";
  }
  EXPECT_EQ(after, "61 62 63 ") << "the 61st poll yields, then every poll";
  DisplayInjectKeyDown('a', 0);
  RunSchedulerPass(true);
  // 63 polls were made before the key; with the count started again this pass runs another 61
  // before yielding, and 63 + 61 = 124.
  EXPECT_EQ(polls, 124) << "input starts the count again";
  stop = true;
  // The process is still parked inside its last poll. This pass lets it see the flag and return
  // while the locals it refers to exist.
  RunSchedulerPass(false);
}

TEST_F(EventCalls, TheToolboxsCallsInsideAProcessReadItsOwnQueue) {
  TbEventRecord seen{};
  bool avail = false, got = false;
  int16_t n = Spawn([&] {
    YieldToScheduler();
    TbEventRecord e;
    // Looking at an event does not take it out of the queue, so the call after it must still find
    // the message.
    avail = TbEventAvail(kTbEveryEvent, &e);
    got = TbGetNextEvent(kTbEveryEvent, &seen);
    for (;;) YieldToScheduler();
  });
  TbEventRecord message{kEventProcessMessage, 9, 0, {0, 0}, 0};
  PostEventToProcess(&message, n);
  TbPostEvent(kTbKeyDown, 'z');  // the layer's queue is the scheduler's, not the process's
  RunSchedulerPass(false);
  EXPECT_TRUE(avail);
  EXPECT_TRUE(got);
  EXPECT_EQ(seen.what, kEventProcessMessage);
  // The key posted to the layer's queue is still there, so neither call inside the process touched
  // it.
  EXPECT_EQ(TbQueuedEventCount(), 1);
}

TEST_F(EventCalls, TheBlockingWaitMarkerWaitsForAnEvent) {
  TbEventRecord seen{};
  bool returned = false;
  int16_t n = Spawn([&] {
    YieldToScheduler();
    // The event record is input here: the marker in its what field asks the call to sleep until
    // something comes, instead of returning at once with nothing.
    seen.what = kBlockingWaitMarker;
    TbGetNextEvent(kTbEveryEvent, &seen);
    returned = true;
  });
  Passes(5);
  EXPECT_FALSE(returned) << "nothing came; the process sleeps";
  EXPECT_EQ(GetProcessState(n), kProcessStateWaitingEvent);
  PostProcessMessage(n, 3, 0);
  ASSERT_TRUE(PassUntil([&] { return returned; }, 5));
  EXPECT_EQ(seen.what, kEventProcessMessage);
}

TEST_F(EventCalls, OnTheSchedulerFiberEndlessActivationPollsProduceAnActivation) {
  TbRect r{100, 100, 200, 200};
  TbWindowPtr w = TbNewCWindow(nullptr, &r, nullptr, true, 0, kTbInFrontOfAll, false, 0);
  TbEventRecord e;
  // Empties the queue of events left by making the window. An update event comes back until it is
  // answered with a begin and an end, so without them this loop would not finish.
  while (TbOwnGetNextEvent(kTbEveryEvent, &e)) {
    if (e.what == kTbUpdateEvt) {
      TbBeginUpdate(w);
      TbEndUpdate(w);
    }
  }
  int produced = 0, at = 0;
  for (int i = 1; i <= 501; ++i) {
    if (TbGetNextEvent(kTbActivateMask, &e) && e.what == kTbActivateEvt) {
      ++produced;
      at = i;
      EXPECT_EQ(uint32_t{e.message}, TbWindowToMessage(w));
      // The lowest bit of the modifiers tells an activation from a deactivation.
      EXPECT_EQ(e.modifiers & 1, 1);
    }
  }
  EXPECT_EQ(produced, 1);
  EXPECT_EQ(at, 501);
  TbGetNextEvent(kTbEveryEvent, &e);
  EXPECT_FALSE(TbGetNextEvent(kTbActivateMask, &e)) << "another mask started the count again";
}

// The classic item list of a two-button dialog.
TbHandle TwoButtons() {
  // The first word is the number of items less one, so 1 means two. An item is 4 reserved bytes, a
  // rectangle as top, left, bottom, right, the type (4 is a button), a length byte and the title:
  // 16 bytes for OK and 20 for Cancel.
  const uint8_t bytes[] = {0, 1,                                            //
                           0, 0, 0, 0, 0, 60, 0, 10, 0, 80, 0, 70, 4, 2, 'O', 'K',  //
                           0, 0, 0, 0, 0, 60, 0, 80, 0, 80, 0, 140, 4, 6, 'C', 'a', 'n', 'c', 'e', 'l'};
  TbHandle h = NewMemHandle(int32_t(sizeof bytes));
  std::memcpy(*h, bytes, sizeof bytes);
  return h;
}

TEST_F(EventCalls, AReturnOnAnInactiveFirstButtonIsIgnoredByTheModalDialog) {
  TbHandle items = TwoButtons();
  int16_t hit = -1;
  bool returned = false;
  TbDialogPtr dialog = nullptr;
  Spawn([&] {
    TbRect bounds{100, 100, 200, 300};
    dialog = TbNewDialog(&bounds, nullptr, true, 1, kTbInFrontOfAll, false, 0, items);
    TbSetDialogItemHilite(dialog, 1, kTbInactiveHilite);
    TbModalDialog(nullptr, &hit);
    returned = true;
  });
  // No pass has been made yet: Spawn itself runs the body up to its first wait, so the dialog
  // already exists here.
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(GetWindowOwner(dialog), 1);
  DisplayInjectKeyDown(13, 0x24);
  Passes(3);
  EXPECT_FALSE(returned) << "Return hit the inactive default button: ignored";
  EXPECT_EQ(ProcessTableEntry(1)->modalDepth, 1) << "counted up while the step runs";
  // Escape stands for the second button, which is active, so this key ends the dialog that Return
  // could not.
  DisplayInjectKeyDown(27, 0x35);
  ASSERT_TRUE(PassUntil([&] { return returned; }, 20));
  EXPECT_EQ(hit, 2);
  EXPECT_EQ(ProcessTableEntry(1)->modalDepth, 0);
  TbDisposeDialog(dialog);
  DisposeMemHandle(items);
}

TEST_F(EventCalls, AProcessInItsModalDialogIsTheProcessInFrontUntilItLeaves) {
  TbHandle items = TwoButtons();
  int16_t hit = -1;
  bool returned = false;
  TbDialogPtr dialog = nullptr;
  // Taken before the process starts, since this is the value that must be back once the dialog has
  // ended.
  ASSERT_EQ(FrontmostProcessNumber(), 0);
  Spawn([&] {
    TbRect bounds{100, 100, 200, 300};
    dialog = TbNewDialog(&bounds, nullptr, true, 1, kTbInFrontOfAll, false, 0, items);
    TbModalDialog(nullptr, &hit);
    returned = true;
  });
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(FrontmostProcessNumber(), 1) << "while the dialog waits";
  DisplayInjectKeyDown(27, 0x35);
  ASSERT_TRUE(PassUntil([&] { return returned; }, 20));
  EXPECT_EQ(FrontmostProcessNumber(), 0) << "put back when the dialog ends";
  TbDisposeDialog(dialog);
  DisposeMemHandle(items);
}

TEST_F(EventCalls, AnAbortedProcessLeavesItsModalDialogByCancelling) {
  TbHandle items = TwoButtons();
  int16_t hit = -1;
  bool returned = false;
  TbDialogPtr dialog = nullptr;
  int16_t n = SpawnLanguage([&] {
    TbRect bounds{100, 100, 200, 300};
    dialog = TbNewDialog(&bounds, nullptr, true, 1, kTbInFrontOfAll, false, 0, items);
    TbModalDialog(nullptr, &hit);
    returned = true;
  });
  Passes(2);
  EXPECT_FALSE(returned);
  // This only sets a flag. The waiting dialog has to notice it in a later pass and end with item
  // 2, as it does for Escape.
  GetProcessRecord(n)->fAbortRequested = 1;
  ASSERT_TRUE(PassUntil([&] { return returned; }, 20));
  EXPECT_EQ(hit, 2) << "cancelled, not confirmed";
  TbDisposeDialog(dialog);
  DisposeMemHandle(items);
}

}  // namespace
