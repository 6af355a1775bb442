/*
 * Checks that resource messages, resource listeners and language notifications are handled inside
 * the process they belong to, and not in whichever process wakes first. Each test spawns two
 * waiting processes, queues something for one, wakes the other to show that nothing happens, then
 * wakes the right one. The callbacks record the current process number in globals, which the test
 * body reads between scheduler passes.
 */
#include "toolbox/system/tests/SchedulerFixture.h"

#include "language/core/ProcessNotifications.h"
#include "toolbox/dialogs/ResourceListeners.h"
#include "toolbox/system/ProcessEventCalls.h"
#include "toolbox/system/ProcessEvents.h"

namespace {

using ProcessNotifications = SchedulerFixture;

// Zero means that nothing has been delivered yet; the tests wait for it to change.
int16_t gDeliveredTo = 0;
int16_t gDeliveredId = 0;
void Receive(const ProcessResourceMessage& message) {
  gDeliveredTo = CurrentProcessNumber();
  gDeliveredId = message.id;
}

// A count and not a flag, so that handling the same request twice would show.
int gNotified = 0;
int16_t gNotifiedIn = 0;
void Notify() {
  ++gNotified;
  gNotifiedIn = CurrentProcessNumber();
}

// A process that waits for events again and again, as a language process does between statements.
void WaitForever() {
  // Never returns, so a spawned process stays available and each wake-up leads straight into
  // another wait.
  for (;;) {
    TbEventRecord e;
    WaitForProcessEventBreak(-2, &e);
  }
}

TEST_F(ProcessNotifications, ResourceMessagesReachTheirProcessBeforeItWaits) {
  SetResourceMessageProc(Receive);
  int16_t a = SpawnLanguage(WaitForever);
  int16_t b = SpawnLanguage(WaitForever);
  PostProcessResourceMessage(b, ProcessResourceMessage{TbFourCC("STR#"), 128, 1});
  EXPECT_EQ(CountProcessResourceMessages(b), 1);
  // This message only gives process a a turn; the resource message for b must still be queued
  // afterwards.
  PostProcessMessage(a, 1, 0);
  Passes(2);
  EXPECT_EQ(gDeliveredTo, 0) << "a woke, but the message is b's";
  PostProcessMessage(b, 1, 0);
  ASSERT_TRUE(PassUntil([] { return gDeliveredTo != 0; }, 10));
  EXPECT_EQ(gDeliveredTo, b);
  EXPECT_EQ(gDeliveredId, 128);
  EXPECT_EQ(CountProcessResourceMessages(b), 0);
  SetResourceMessageProc(nullptr);
}

int16_t gListenedIn = 0;
void Listen(TbTypeCode, int16_t, int16_t) { gListenedIn = CurrentProcessNumber(); }

TEST_F(ProcessNotifications, ResourceListenersHearInTheirProcessWhenItWaits) {
  gListenedIn = 0;
  // Registering inside the process body is what ties the listener to process a.
  int16_t a = SpawnLanguage([] {
    RegisterResourceListener(TbFourCC("PICT"), Listen);
    WaitForever();
  });
  int16_t b = SpawnLanguage(WaitForever);
  // Process a must run once before the notification, or its listener would not be registered yet.
  Passes(1);
  NotifyResourceListeners(TbFourCC("PICT"), 130, 1);
  EXPECT_EQ(CountResourceMessages(a), 1);
  PostProcessMessage(b, 1, 0);
  Passes(2);
  EXPECT_EQ(gListenedIn, 0) << "b woke, but the listener is a's";
  PostProcessMessage(a, 1, 0);
  ASSERT_TRUE(PassUntil([] { return gListenedIn != 0; }, 10));
  EXPECT_EQ(gListenedIn, a);
  EXPECT_EQ(CountResourceMessages(a), 0);
  UnregisterResourceListener(TbFourCC("PICT"), Listen);
}

TEST_F(ProcessNotifications, ANotificationIsHandledOnceByTheDesignatedProcess) {
  SetLanguageNotificationProc(Notify);
  int16_t a = SpawnLanguage(WaitForever);
  int16_t b = SpawnLanguage(WaitForever);
  SetNotificationProcess(b);
  RequestLanguageNotification(0);
  PostProcessMessage(a, 1, 0);
  Passes(2);
  EXPECT_EQ(gNotified, 0) << "only the designated process handles it";
  PostProcessMessage(b, 1, 0);
  // The second message wakes b again after the request has been handled, so a request that was not
  // used up would raise the count to 2.
  PostProcessMessage(b, 2, 0);
  Passes(4);
  EXPECT_EQ(gNotified, 1);
  EXPECT_EQ(gNotifiedIn, b);
  SetNotificationProcess(0);
  SetLanguageNotificationProc(nullptr);
}

}  // namespace
