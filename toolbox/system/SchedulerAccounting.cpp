#include "toolbox/system/SchedulerAccounting.h"

#include "platform/host/HostClock.h"

namespace {

constexpr uint64_t kPublishMicroseconds = 3000000;

struct Accounting {
  uint32_t totals[kSchedulerCategories] = {};
  uint32_t counts[kSchedulerCategories] = {};
  int32_t nesting = 1;
  int16_t current = kSchedulerCategoryNone;
  uint64_t lastChange = 0;
  uint64_t lastSnapshot = 0;
  SchedulerTimeSnapshot published = {};
};
Accounting gAccounting;

uint64_t Microseconds() {
  int64_t count = 0, frequency = 1;
  QueryPerformanceCounter(&count);
  QueryPerformanceFrequency(&frequency);
  int64_t perMicrosecond = frequency / 1000000;
  return uint64_t(count / (perMicrosecond > 0 ? perMicrosecond : 1));
}

void Charge(int16_t category, uint64_t now) {
  gAccounting.totals[category] += uint32_t(now - gAccounting.lastChange);
  ++gAccounting.counts[category];
  gAccounting.lastChange = now;
}

}  // namespace

void StartSchedulerAccounting() {
  gAccounting = Accounting{};
  gAccounting.lastChange = gAccounting.lastSnapshot = Microseconds();
}

void BeginSchedulerCategory(int16_t category) {
  --gAccounting.nesting;
  if (category < 0 || category >= kSchedulerCategories) category = kSchedulerCategoryNone;
  if (!SchedulerStatisticsSwitch) {
    gAccounting.current = category;
    return;
  }
  uint64_t now = Microseconds();
  Charge(kSchedulerCategoryNone, now);
  gAccounting.current = category;
  if (now - gAccounting.lastSnapshot > kPublishMicroseconds) {
    for (int i = 0; i < kSchedulerCategories; ++i) {
      gAccounting.published.totals[i] = gAccounting.totals[i];
      gAccounting.published.counts[i] = gAccounting.counts[i];
      gAccounting.totals[i] = gAccounting.counts[i] = 0;
    }
    gAccounting.lastSnapshot = now;
  }
}

int16_t EndSchedulerCategory() {
  ++gAccounting.nesting;
  int16_t was = gAccounting.current;
  if (SchedulerStatisticsSwitch) Charge(was, Microseconds());
  gAccounting.current = kSchedulerCategoryNone;
  return was;
}

int16_t CurrentSchedulerCategory() { return gAccounting.current; }

bool IsOutsideSchedulerCategory() { return gAccounting.nesting == 1; }

const SchedulerTimeSnapshot& PublishedSchedulerTimes() { return gAccounting.published; }

SchedulerCategoryPause::SchedulerCategoryPause() : fCategory(kSchedulerCategoryNone), fWasOpen(!IsOutsideSchedulerCategory()) {
  if (fWasOpen) fCategory = EndSchedulerCategory();
}

SchedulerCategoryPause::~SchedulerCategoryPause() {
  if (fWasOpen) BeginSchedulerCategory(fCategory);
}
