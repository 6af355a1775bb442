/*
 * Divides elapsed time among categories by charging, at each switch, the time since the last one
 * to whatever was running. Begin and End calls come in pairs on one shared state, and time between
 * pairs goes to category 0. The nesting count moves even while the statistics switch is off, and
 * the pause guard relies on it to know whether there is a category to close and reopen.
 */
#include "toolbox/system/SchedulerAccounting.h"

#include "platform/host/HostClock.h"
#include "toolbox/system/SchedulerState.h"

namespace {

constexpr uint64_t kPublishMicroseconds = 3000000;

SchedulerAccountingState& State() { return CurrentSchedulerState().accounting; }

uint64_t Microseconds() {
  int64_t count = 0, frequency = 1;
  QueryPerformanceCounter(&count);
  QueryPerformanceFrequency(&frequency);
  // A 10 MHz counter gives 10 here, so 50,000 counts become 5,000 microseconds; below 1 MHz this
  // is 0, and the divisor 1 used instead avoids a division by zero.
  int64_t perMicrosecond = frequency / 1000000;
  return uint64_t(count / (perMicrosecond > 0 ? perMicrosecond : 1));
}

void Charge(int16_t category, uint64_t now) {
  State().totals[category] += uint32_t(now - State().lastChange);
  ++State().counts[category];
  State().lastChange = now;
}

}  // namespace

void StartSchedulerAccounting() {
  State() = SchedulerAccountingState{};
  State().lastChange = State().lastSnapshot = Microseconds();
}

void BeginSchedulerCategory(int16_t category) {
  // The count rests at 1 and drops to 0 inside a category, which is why IsOutsideSchedulerCategory
  // compares with 1.
  --State().nesting;
  if (category < 0 || category >= kSchedulerCategories) category = kSchedulerCategoryNone;
  if (!SchedulerStatisticsSwitch) {
    State().current = category;
    return;
  }
  uint64_t now = Microseconds();
  Charge(kSchedulerCategoryNone, now);
  State().current = category;
  // Publishing happens only on a Begin call, so a snapshot may cover more than three seconds.
  if (now - State().lastSnapshot > kPublishMicroseconds) {
    for (int i = 0; i < kSchedulerCategories; ++i) {
      State().published.totals[i] = State().totals[i];
      State().published.counts[i] = State().counts[i];
      State().totals[i] = State().counts[i] = 0;
    }
    State().lastSnapshot = now;
  }
}

int16_t EndSchedulerCategory() {
  ++State().nesting;
  int16_t was = State().current;
  if (SchedulerStatisticsSwitch) Charge(was, Microseconds());
  State().current = kSchedulerCategoryNone;
  return was;
}

int16_t CurrentSchedulerCategory() { return State().current; }

bool IsOutsideSchedulerCategory() { return State().nesting == 1; }

const SchedulerTimeSnapshot& PublishedSchedulerTimes() { return State().published; }

SchedulerCategoryPause::SchedulerCategoryPause() : fCategory(kSchedulerCategoryNone), fWasOpen(!IsOutsideSchedulerCategory()) {
  if (fWasOpen) fCategory = EndSchedulerCategory();
}

SchedulerCategoryPause::~SchedulerCategoryPause() {
  if (fWasOpen) BeginSchedulerCategory(fCategory);
}
