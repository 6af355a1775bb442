/*
 * Feeds input through the display's injection calls and TbPostEvent, then checks what the event
 * calls hand out: order, masks, waiting, flushing and the fields of the records. Getting an event
 * removes it from the queue, while TbEventAvail only looks, so the tests depend on the exact order
 * of their calls. Two tests also touch state outside the queue, a watched descriptor and the trap
 * table, and undo it before they end.
 */
#include <poll.h>
#include <unistd.h>

#include "platform/host/HostWaitPoint.h"
#include "platform/porting/tests/PortingScreen.h"
#include "platform/porting/TbTime.h"
#include "platform/porting/TbTraps.h"

namespace {

using TbEventsTest = PortingScreen;

TEST_F(TbEventsTest, InjectedInputComesOutInOrderAndByMask) {
  DisplayInjectKeyDown('a', 0, kTbShiftKey);
  DisplayInjectMouseDown({.v = 300, .h = 200});
  DisplayInjectMouseUp({.v = 300, .h = 200});
  TbEventRecord e;
  // The key down was queued first but the mask passes over it without dropping it; it is still
  // there for the next calls.
  ASSERT_TRUE(TbGetNextEvent(kTbMouseDownMask | kTbMouseUpMask, &e));
  EXPECT_EQ(e.what, kTbMouseDown);
  EXPECT_EQ(e.where.h, 200);
  // The bit is set while the button is up, so a mouse down has it clear.
  EXPECT_EQ(e.modifiers & kTbBtnState, 0) << "the button is down in a mouse down";
  ASSERT_TRUE(TbEventAvail(kTbEveryEvent, &e));
  EXPECT_EQ(e.what, kTbKeyDown);
  EXPECT_EQ(e.message & 0xFF, uint32_t('a'));
  EXPECT_EQ(e.modifiers & kTbShiftKey, kTbShiftKey);
  ASSERT_TRUE(TbGetNextEvent(kTbEveryEvent, &e));
  EXPECT_EQ(e.what, kTbKeyDown) << "EventAvail left it there";
  ASSERT_TRUE(TbGetNextEvent(kTbEveryEvent, &e));
  EXPECT_EQ(e.what, kTbMouseUp);
  EXPECT_FALSE(TbGetNextEvent(kTbEveryEvent, &e));
  // With nothing queued the answer is false, but the record is still filled in as a null event.
  EXPECT_EQ(e.what, kTbNullEvent);
}

TEST_F(TbEventsTest, AWaitWithoutEventsSleepsItsWholeTime) {
  uint32_t start = TbTickCount();
  TbEventRecord e;
  EXPECT_FALSE(TbWaitNextEvent(kTbEveryEvent, &e, 30, nullptr));
  EXPECT_EQ(TbTickCount() - start, 30u);
  EXPECT_EQ(uint32_t{e.when}, TbTickCount());
}

TEST_F(TbEventsTest, AReadyDescriptorEndsTheWaitEarly) {
  int p[2];
  ASSERT_EQ(pipe(p), 0);
  // The byte is written before the wait, so the descriptor is readable from the start. The wait
  // ends at once but still answers false, since a ready descriptor is not an event.
  ASSERT_EQ(write(p[1], "x", 1), 1);
  HostWatchDescriptor(p[0], POLLIN, nullptr, nullptr);
  uint32_t start = TbTickCount();
  TbEventRecord e;
  EXPECT_FALSE(TbWaitNextEvent(kTbEveryEvent, &e, 600, nullptr));
  EXPECT_EQ(TbTickCount(), start) << "woken at once, not after the sleep";
  // The watch goes before the descriptor is closed, as the system may give the same number to
  // another file.
  HostUnwatchDescriptor(p[0]);
  close(p[0]);
  close(p[1]);
}

TEST_F(TbEventsTest, HighLevelAndOwnKindsFollowTheMaskRules) {
  EXPECT_TRUE(TbMaskAdmitsKind(kTbHighLevelEventMask, kTbHighLevelEvent));
  // A mask has one bit for a kind, kind n at bit n. Kind 40 lies beyond the 16 bits, and of the
  // two masks tried here just the one for every event lets it through.
  EXPECT_FALSE(TbMaskAdmitsKind(kTbHighLevelEventMask, 40));
  EXPECT_TRUE(TbMaskAdmitsKind(kTbEveryEvent, 40));
  EXPECT_TRUE(TbMaskAdmitsKind(1u << 5, kTbAutoKey));
  EXPECT_FALSE(TbMaskAdmitsKind(5, kTbAutoKey)) << "mask 5 admits kinds 0 and 2";
}

TEST_F(TbEventsTest, StillDownEndsWithAQueuedMouseUp) {
  DisplayInjectMouseDown({10, 10});
  TbEventRecord e;
  TbGetNextEvent(kTbEveryEvent, &e);
  EXPECT_TRUE(TbStillDown());
  DisplayInjectMouseUp({10, 10});
  EXPECT_FALSE(TbStillDown());
  // TbStillDown left the mouse up in the queue; this call removes it, which the last check relies
  // on.
  EXPECT_FALSE(TbWaitMouseUp());
  EXPECT_FALSE(TbGetNextEvent(kTbMouseUpMask, &e)) << "WaitMouseUp took the mouse up";
}

TEST_F(TbEventsTest, FlushStopsAtTheStopKind) {
  TbPostEvent(kTbKeyDown, 'x');
  TbPostEvent(kTbMouseDown, 0);
  TbPostEvent(kTbKeyDown, 'y');
  // Drops 'x', then stops at the mouse down, so 'y' behind it survives although its kind is in the
  // mask.
  TbFlushEvents(kTbKeyDownMask, kTbMouseDownMask);
  TbEventRecord e;
  ASSERT_TRUE(TbGetNextEvent(kTbEveryEvent, &e));
  EXPECT_EQ(e.what, kTbMouseDown);
  ASSERT_TRUE(TbGetNextEvent(kTbEveryEvent, &e));
  EXPECT_EQ(uint32_t{e.message}, uint32_t('y'));
}

TEST_F(TbEventsTest, TheScreensQuitRequestIsTheQuitEventInItsPlace) {
  DisplayInjectMouseDown({.v = 40, .h = 30});
  DisplayInjectQuitRequest();
  DisplayInjectKeyDown('q', 0x0C);
  TbEventRecord e;
  ASSERT_TRUE(TbGetNextEvent(kTbEveryEvent, &e));
  EXPECT_EQ(e.what, kTbMouseDown);
  ASSERT_TRUE(TbGetNextEvent(kTbHighLevelEventMask, &e)) << "the mask of high-level events admits it";
  EXPECT_EQ(e.what, kTbHighLevelEvent);
  EXPECT_EQ(uint32_t{e.message}, kTbCoreEventClass);
  // The event's class is in the message and its ID in the four bytes of the point, so the point is
  // packed back into one number to compare.
  EXPECT_EQ(TbPackPoint(e.where), kTbQuitEventID);
  ASSERT_TRUE(TbGetNextEvent(kTbEveryEvent, &e));
  EXPECT_EQ(e.what, kTbKeyDown) << "input after the request stays after it";
}

TEST_F(TbEventsTest, TheWheelComesWithItsSignedLineCount) {
  DisplayInjectWheel({.v = 70, .h = 60}, -3, kTbShiftKey);
  TbEventRecord e;
  ASSERT_TRUE(TbGetNextEvent(kTbEveryEvent, &e));
  EXPECT_EQ(e.what, kTbWheelEvent);
  // The message is unsigned; the cast brings 0xFFFFFFFD back as -3.
  EXPECT_EQ(int32_t(e.message), -3);
  EXPECT_EQ(e.where.h, 60);
  EXPECT_EQ(e.modifiers, kTbShiftKey | kTbBtnState);
}

TEST_F(TbEventsTest, TheKeyMapCarriesTheModifiers) {
  DisplaySetModifiers(kTbCmdKey | kTbOptionKey);
  uint8_t keys[16];
  TbGetKeys(keys);
  // Key code k sits in byte k / 8 at bit k % 8. Command, 0x37 or 55, is byte 6 bit 7; option, 0x3A
  // or 58, is byte 7 bit 2; shift, 0x38 or 56, is byte 7 bit 0 and must stay clear.
  EXPECT_EQ(keys[6] & 0x80, 0x80);
  EXPECT_EQ(keys[7] & 0x04, 0x04);
  EXPECT_EQ(keys[7] & 0x01, 0);
}

int gPatchedCalls = 0;
TbGetNextEventProc gSaved = nullptr;
bool Patched(uint16_t mask, TbEventRecord* e) {
  ++gPatchedCalls;
  return gSaved(mask, e);
}

TEST_F(TbEventsTest, AnInstalledRoutineIsReachedByEveryCallerUntilRemoved) {
  // The old routine has to be saved before Patched goes in, because Patched calls on through
  // gSaved.
  gSaved = TbTrapAs<TbGetNextEventProc>(kTrapGetNextEvent);
  TbSetTrapAddress(TbAsTrap(Patched), kTrapGetNextEvent, kTbToolTrap);
  TbPostEvent(kTbKeyDown, 'k');
  TbEventRecord e;
  EXPECT_TRUE(TbGetNextEvent(kTbEveryEvent, &e));
  EXPECT_EQ(gPatchedCalls, 1);
  TbSetTrapAddress(TbAsTrap(gSaved), kTrapGetNextEvent, kTbToolTrap);
  TbGetNextEvent(kTbEveryEvent, &e);
  EXPECT_EQ(gPatchedCalls, 1);
  EXPECT_EQ(TbGetTrapAddress(0x1234, kTbToolTrap), nullptr);
}

TEST_F(TbEventsTest, TickDistanceSurvivesTheWrap) {
  // 0xFFFFFFFB is 5 ticks before the wrap and 5 is 5 ticks after it, so they are 10 apart,
  // whichever is given first.
  EXPECT_EQ(TbTickDistance(5, 0xFFFFFFFBu), 10u);
  EXPECT_EQ(TbTickDistance(0xFFFFFFFBu, 5), 10u);
  EXPECT_EQ(TbTickDistance(100, 40), 60u);
}

}  // namespace
