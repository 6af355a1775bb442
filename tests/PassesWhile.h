// PassesWhile: scheduler passes run while a condition holds, bounded by time rather than by a count of
// passes, which a loaded machine spends before a sleeping process has had its turn.
#pragma once

#include <chrono>

#include "toolbox/system/Scheduler.h"

template <typename Condition>
void RunPassesWhile(Condition going, bool wait = true, std::chrono::seconds limit = std::chrono::seconds(30)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (going() && std::chrono::steady_clock::now() < end) RunSchedulerPass(wait);
}
