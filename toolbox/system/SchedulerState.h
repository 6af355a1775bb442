// SchedulerState: the scheduler's flags that code outside the scheduler reads.
#pragma once

// Set while the scheduler fetches events from the porting layer; the low-memory handler must not
// show its alert then.
extern bool& EventFetchInProgress;
