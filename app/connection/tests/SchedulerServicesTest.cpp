/*
 * Spawned listener processes are handed connections by the scheduler, with scripted poll functions
 * standing in for the network. In these tests a listener loops on a yield, and its process number
 * is put into the listener state before the passes run. When a poll answers 0, its words arrive in
 * handedWords with handedOver set; the listener takes them and clears the flag. The states and the
 * component registration are global, so they are reset and undone at the end of a test.
 */
#include "toolbox/system/SystemState.h"
#include "toolbox/system/tests/SchedulerFixture.h"

#include "app/network/NetworkComponents.h"
#include "platform/porting/TbTime.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/system/ServerListenerState.h"
#include "toolbox/system/WebListenerState.h"

namespace {

using SchedulerServices = SchedulerFixture;

int16_t gPollAnswer = -1;
// Answers 0 with a connection at each call while gPollAnswer is 0, so a test must set it back to
// -1 to end the supply. The callback's address is that of a static, which stays valid after the
// return.
int16_t PollForConnection(WebConnectionRequest* request, int32_t) {
  if (gPollAnswer != 0) return gPollAnswer;
  static int callback = 0;
  request->callback = &callback;
  request->words[0] = 11;
  return 0;
}
const NetworkComponent kWebComponent{nullptr, PollForConnection, nullptr};

TEST_F(SchedulerServices, TheWebListenerRunsOnlyWhenAConnectionWaitsForIt) {
  int runs = 0;
  int32_t served = 0;
  int16_t listener = Spawn([&] {
    for (;;) {
      YieldToScheduler();
      // Counted after the yield, so the listener's first stretch, up to that yield, does not count
      // as a run.
      ++runs;
      if (gWebListener.handedOver) {
        served = gWebListener.handedWords[0];
        gWebListener.handedOver = 0;
      }
    }
  });
  // The reset comes before the process number is stored, so that the passes find the state set
  // here.
  ResetSystemState();
  gWebListener.process = listener;
  RegisterNetworkComponent(&kWebComponent);
  gPollAnswer = -1;
  Passes(3);
  EXPECT_EQ(runs, 0) << "no connection: the listener sleeps";
  gPollAnswer = 0;
  Passes(1);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(served, 11) << "the connection's words were handed over";
  gPollAnswer = -1;
  Passes(2);
  EXPECT_EQ(runs, 1);
  UnregisterNetworkComponent(&kWebComponent);
  ResetSystemState();
}

int16_t gClientWaiting = 0;
// Takes the waiting client as it reports it: one setting of gClientWaiting gives one connection,
// whose words add 5 + 6 = 11.
int16_t PollForClient(int32_t words[2]) {
  if (!gClientWaiting) return -1;
  words[0] = 5;
  words[1] = 6;
  gClientWaiting = 0;
  return 0;
}
const NetworkComponent kServerComponent{nullptr, nullptr, nullptr};

TEST_F(SchedulerServices, TheServersListenerIsHandedEachClientConnection) {
  SetProgramIsServer(true);
  RegisterNetworkComponent(&kServerComponent);
  int accepted = 0;
  int16_t listener = Spawn([&] {
    for (;;) {
      YieldToScheduler();
      if (gServerListener.handedOver) {
        // Added up rather than stored, so the same client handed over twice would show as 22.
        accepted += gServerListener.handedWords[0] + gServerListener.handedWords[1];
        gServerListener.handedOver = 0;
      }
    }
  });
  ResetSystemState();
  gServerListener.process = listener;
  gServerListener.poll = PollForClient;
  Passes(2);
  EXPECT_EQ(accepted, 0);
  gClientWaiting = 1;
  HostClockAdvance(HostNanosecondsUntilTicksPass(1));  // a client that comes a tick later
  Passes(2);
  EXPECT_EQ(accepted, 11);
  ResetSystemState();
  UnregisterNetworkComponent(&kServerComponent);
  SetProgramIsServer(false);
}

// Connections that come together are handed over one a pass, without waiting for the clock: the
// manual clock does not move here, so a poll kept to once a tick would hand over the first only.
TEST_F(SchedulerServices, TheServersListenerIsPolledAtEveryPassWithinOneTick) {
  SetProgramIsServer(true);
  RegisterNetworkComponent(&kServerComponent);
  // Static, because the poll below is a plain function pointer and its lambda can capture nothing.
  static int waiting = 0;
  int accepted = 0;
  int16_t listener = Spawn([&] {
    for (;;) {
      YieldToScheduler();
      if (gServerListener.handedOver) {
        ++accepted;
        gServerListener.handedOver = 0;
      }
    }
  });
  ResetSystemState();
  gServerListener.process = listener;
  gServerListener.poll = [](int32_t words[2]) -> int16_t {
    if (waiting == 0) return -1;
    --waiting;
    words[0] = 1;
    words[1] = 0;
    return 0;
  };
  waiting = 3;
  const uint32_t tick = TbTickCount();
  Passes(3);
  EXPECT_EQ(TbTickCount(), tick) << "the passes ran within one tick";
  EXPECT_EQ(accepted, 3) << "each pass hands over a connection waiting";
  EXPECT_EQ(waiting, 0);
  ResetSystemState();
  UnregisterNetworkComponent(&kServerComponent);
  SetProgramIsServer(false);
}

}  // namespace
