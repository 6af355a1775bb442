/*
 * Derives milliseconds, performance counts and ticks from one nanosecond count. That count is the
 * kernel's monotonic clock less a start kept in the host state or, in manual mode, a stored number
 * that only the functions here that set or advance it change.
 */
#include "platform/host/HostClock.h"

#include <time.h>

#include "platform/host/HostState.h"

namespace {

HostSettingsState& Settings() { return CurrentHostState().settings; }

uint64_t MonotonicNow() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return uint64_t(ts.tv_sec) * 1000000000ull + uint64_t(ts.tv_nsec);
}

// Zero stands for a clock not yet started; the first call stores the start.
uint64_t Start() {
  uint64_t& start = CurrentHostState().started.clockStart;
  if (!start) start = MonotonicNow();
  return start;
}

}  // namespace

uint64_t HostNanoseconds() {
  if (Settings().manualClock) return Settings().manualNanoseconds;
  const uint64_t start = Start();  // first: the first reading makes it
  // Were the clock read before Start, the first start would be later than the reading and the
  // unsigned difference would wrap.
  return MonotonicNow() - start;
}

uint32_t GetTickCount() { return HostMillisecondsAt(HostNanoseconds()); }

uint32_t HostCoarseMilliseconds() {
  if (Settings().manualClock) return GetTickCount();
  const uint64_t start = Start();
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  const uint64_t now = uint64_t(ts.tv_sec) * 1000000000ull + uint64_t(ts.tv_nsec);
  // The coarse clock can lag behind a start taken from the fine one; that gives 0 instead of a
  // wrapped difference.
  return now > start ? HostMillisecondsAt(now - start) : 0;
}

uint32_t timeGetTime() { return GetTickCount(); }

// The cast wraps after 2^32 milliseconds, about 49.7 days.
uint32_t HostMillisecondsAt(uint64_t nanoseconds) { return uint32_t(nanoseconds / 1000000ull); }

bool QueryPerformanceCounter(int64_t* count) {
  if (!count) return false;
  *count = int64_t(HostNanoseconds());
  return true;
}

bool QueryPerformanceFrequency(int64_t* frequency) {
  if (!frequency) return false;
  *frequency = 1000000000;
  return true;
}

void HostClockUseManualTime(bool manual, uint64_t startNanoseconds) {
  Settings().manualClock = manual;
  Settings().manualNanoseconds = startNanoseconds;
}

bool HostClockIsManual() { return Settings().manualClock; }

void HostClockAdvance(uint64_t nanoseconds) {
  if (Settings().manualClock) Settings().manualNanoseconds += nanoseconds;
}

void HostClockSet(uint64_t nanoseconds) {
  if (Settings().manualClock) Settings().manualNanoseconds = nanoseconds;
}

// Exact sixtieths: whole seconds and the rest apart, so that no product overflows 64 bits and
// ticks never drift against the clock.
uint32_t HostTicks() { return HostTicksAt(HostNanoseconds()); }

// 1,500,000,000 ns gives 60 for the whole second and 30 for the rest, so 90.
uint32_t HostTicksAt(uint64_t n) { return uint32_t(n / 1000000000ull * 60 + n % 1000000000ull * 60 / 1000000000ull); }

uint64_t HostNanosecondsUntilTicksPass(uint32_t ticks) {
  if (ticks == 0) return 0;
  unsigned __int128 now = HostNanoseconds();
  unsigned __int128 target = (now * 60 / 1000000000ull + ticks) * 1000000000ull;
  // Rounded up, so that the tick has begun: from 0, one tick gives 16,666,667 ns, where 16,666,666
  // would still count as tick 0.
  unsigned __int128 at = (target + 59) / 60;
  return uint64_t(at - now);
}
