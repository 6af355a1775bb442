// EngineWaits: how an engine operation waits some ticks: a process is delayed and yields, so that
// the others run meanwhile; the scheduler's own fiber, which cannot yield, sleeps.
#pragma once

#include <cstdint>

void WaitTicks(uint32_t ticks);
// Between the records of a long operation: a process gives the others their turn when its time
// slice is over; the scheduler's own fiber goes on.
void YieldBetweenRecords();
