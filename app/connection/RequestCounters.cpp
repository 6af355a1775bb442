/*
 * Keeps lasting request totals and a timed window of traffic, both in the current connection
 * state. Every count passes through Note, which advances the window only while the detailed
 * counters are on.
 */
#include "app/connection/RequestCounters.h"

#include "app/connection/ConnectionState.h"
#include "app/network/NetworkCounters.h"
#include "platform/porting/TbTime.h"
#include "toolbox/system/ProcessTable.h"

namespace {

RequestCountersState& Counters() { return CurrentConnectionState().counters; }

// The window in progress, begun afresh when the counters were off.
void Note(uint64_t requests, uint64_t received, uint64_t sent) {
  RequestCountersState& c = Counters();
  if (!DetailedCountersOn()) {
    c.windowOpen = false;
    return;
  }
  const uint32_t now = TbTickCount();
  if (!c.windowOpen) {
    c.window = RequestWindow{};
    c.windowStart = now;
    c.windowOpen = true;
  }
  c.window.requests += requests;
  c.window.received += received;
  c.window.sent += sent;
  // The note that reaches the limit is still part of the window it closes. No timer runs, so
  // without traffic the published figures stay. Unsigned subtraction survives a tick wrap: from
  // 0xFFFFFFF0 to 0x10 is 32 ticks.
  if (now - c.windowStart >= kCounterWindowTicks) {
    c.published = c.window;
    c.window = RequestWindow{};
    c.windowStart = now;
  }
}

}  // namespace

uint64_t& TotalRequestCount() { return Counters().total; }

uint64_t& ProcessRequestCount(int16_t process) { return Counters().byProcess[process]; }

const RequestWindow& LastRequestWindow() { return Counters().published; }

void CountSentRequest() {
  ++Counters().total;
  ++Counters().byProcess[CurrentProcessNumber()];
  Note(1, 0, 0);
}

void CountReceivedBytes(uint64_t bytes) { Note(0, bytes, 0); }

void CountSentBytes(uint64_t bytes) { Note(0, 0, bytes); }
