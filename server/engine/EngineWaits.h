// EngineWaits: how an engine operation waits some ticks: a process is delayed and yields, so that
// the others run meanwhile; the scheduler's own fiber, which cannot yield, sleeps.
#pragma once

#include <cstdint>

void WaitTicks(uint32_t ticks);
