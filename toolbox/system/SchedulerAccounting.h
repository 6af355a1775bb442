// SchedulerAccounting: where the scheduler's time goes, in six categories (a process runs, the
// event fetch waits, housekeeping and scheduler calls, an event is dispatched; 0 is everything
// else). Totals are kept only while the statistics switch of the runtime explorer is on, and are
// published every three seconds; the nesting of categories is kept in any case, because the
// window procedure asks whether a category is open.
#pragma once

#include <cstdint>

enum : int16_t {
  kSchedulerCategoryNone = 0,
  kSchedulerCategoryProcess = 1,
  kSchedulerCategoryEventWait = 2,
  kSchedulerCategoryHousekeeping = 3,
  kSchedulerCategoryDispatch = 5,
};

constexpr int kSchedulerCategories = 6;

// Set by the runtime explorer: while on, the totals are kept.
extern uint8_t& SchedulerStatisticsSwitch;

struct SchedulerTimeSnapshot {
  uint32_t totals[kSchedulerCategories];  // microseconds
  uint32_t counts[kSchedulerCategories];
};

void StartSchedulerAccounting();  // clears the totals, the snapshot and the nesting
void BeginSchedulerCategory(int16_t category);
int16_t EndSchedulerCategory();  // answers the category that was current
int16_t CurrentSchedulerCategory();
bool IsOutsideSchedulerCategory();  // no category is open
const SchedulerTimeSnapshot& PublishedSchedulerTimes();

// Closes the open category for the time of a guard (a hook that runs a process from inside one)
// and opens it again.
class SchedulerCategoryPause {
 public:
  SchedulerCategoryPause();
  ~SchedulerCategoryPause();
  SchedulerCategoryPause(const SchedulerCategoryPause&) = delete;
  SchedulerCategoryPause& operator=(const SchedulerCategoryPause&) = delete;

 private:
  int16_t fCategory;
  bool fWasOpen;
};
