/*
 * Adds up call times in a running window and hands out only the last finished one, so readers do
 * not see partial figures. No timer ends a window: the first call noted late enough does.
 */
#include "app/network/NetworkCounters.h"

#include "app/network/NetworkState.h"
#include "platform/porting/TbTime.h"

void SetDetailedCounters(bool on) {
  NetCountersState& c = TheNetworkState().counters;
  // Switching on while already on keeps the window gathered so far.
  if (on && !c.detailed) {
    c.window = NetOperationTimes{};
    c.windowStart = TbTickCount();
  }
  c.detailed = on;
}

bool DetailedCountersOn() { return TheNetworkState().counters.detailed; }

void NoteNetOperationTime(int16_t operation, uint64_t micros) {
  NetCountersState& c = TheNetworkState().counters;
  if (!c.detailed || operation < 0 || operation >= kTimedNetOperations) return;
  c.window.micros[operation] += micros;
  ++c.window.calls[operation];
  const uint32_t now = TbTickCount();
  if (now - c.windowStart >= kCounterWindowTicks) {
    c.published = c.window;
    c.window = NetOperationTimes{};
    c.windowStart = now;
  }
}

const NetOperationTimes& PublishedNetOperationTimes() { return TheNetworkState().counters.published; }
