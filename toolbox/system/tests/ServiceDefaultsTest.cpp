// The system with no later subsystem installed: every hook keeps its default, and the scheduler still
// runs language processes, hands them their events and keeps the network quiet.
#include <string>

#include "toolbox/system/SemaphoreRequests.h"
#include "toolbox/system/SystemState.h"
#include "toolbox/system/tests/SchedulerFixture.h"

#include "toolbox/system/ASemaphore.h"
#include "toolbox/system/NetworkServices.h"
#include "toolbox/system/NetworkState.h"
#include "toolbox/system/ProcessEventCalls.h"
#include "toolbox/system/ProcessEvents.h"
#include "toolbox/system/ShellServices.h"
#include "toolbox/system/WebListenerState.h"

namespace {

using ServiceDefaults = SchedulerFixture;

TEST_F(ServiceDefaults, LanguageProcessesRunAndGetTheirEventsWithNoShellNorLanguageRuntime) {
  std::string order;
  TbEventRecord first{}, second{};
  int16_t a = SpawnLanguage([&] {
    order += 'a';
    WaitForProcessEventBreak(-2, &first);
    WaitForProcessEventBreak(-2, &second);
    for (;;) YieldToScheduler();
  });
  SpawnLanguage([&] {
    for (;;) {
      order += 'b';
      YieldToScheduler();
    }
  });
  ASSERT_TRUE(PassUntil([&] { return order.size() >= 4; }, 10));
  // Spawning a adds "a" and then leaves it in its wait; spawning b adds the first "b" and each
  // pass one more.
  EXPECT_EQ(order.substr(0, 3), "abb") << "a waits for an event; b runs every pass";
  PostProcessMessage(a, 7, 0);
  // The record starts zeroed, so a what other than 0 shows that the wait has filled it.
  ASSERT_TRUE(PassUntil([&] { return first.what != 0; }, 10));
  EXPECT_EQ(first.what, kEventProcessMessage);
  EXPECT_EQ(uint32_t{first.message}, 7u);
  DisplayInjectKeyDown('k', 40);
  HostClockAdvance(HostNanosecondsUntilTicksPass(1));  // the next fetch is due
  ASSERT_TRUE(PassUntil([&] { return second.what != 0; }, 10)) << "the fetched key reaches process 1";
  EXPECT_EQ(second.what, kTbKeyDown);
  EXPECT_EQ(second.message & 0xFF, uint32_t('k'));
}

TEST_F(ServiceDefaults, WithoutAShellTheCleanUpClosesTheScheduler) {
  // This process never ends by itself, so it is still in the table when the clean-up closes the
  // scheduler.
  Spawn([] { for (;;) YieldToScheduler(); });
  ShellPreQuit();
  ShellCleanUp();
  EXPECT_FALSE(SchedulerTablesExist());
  EXPECT_FALSE(ProcessTableExists()) << "the processes that remained are gone with the table";
}

TEST_F(ServiceDefaults, WithoutAConnectionTheNetworkIsQuietAndNoRequestIsSent) {
  EXPECT_EQ(NetworkComponentCount(), 0);
  NoteNetworkActivity();
  EXPECT_EQ(SchedulerHousekeeping(), 1) << "no component: quiet at once";
  // Cleared first, so that the error found below is known to come from this request.
  LastMemError = 0;
  // A length byte of 1 and the character S; the rest of the 32 bytes is zero and is sent along.
  const unsigned char name[32] = {1, 'S'};
  EXPECT_EQ(SendServerRequest(kRequestSemaphore, name, int32_t(sizeof name), 0, 0), nullptr);
  EXPECT_EQ(LastMemError, kNetNotConnected);
  EXPECT_EQ(SemaphoreStatus(name), 0) << "no connection: no answer";
  int runs = 0;
  int16_t listener = Spawn([&] {
    // The body yields before it counts, so the start in Spawn adds nothing and runs would grow
    // only if a pass resumed the process.
    for (;;) {
      YieldToScheduler();
      ++runs;
    }
  });
  ResetSystemState();
  // Naming the process as the web listener is what holds it back: an ordinary process with this
  // body would run in each of the three passes.
  gWebListener.process = listener;
  Passes(3);
  EXPECT_EQ(runs, 0) << "no connection is ever found for the web listener";
  ResetSystemState();
}

}  // namespace
