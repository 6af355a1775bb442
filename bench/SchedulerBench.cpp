// SchedulerBench: the cost of a process switch (the scheduler resumes a process for one slice
// and the process gives control back: two fiber switches and two copies of the context) and of a
// scheduler pass over 1,000 processes, beside a plain boost.context round trip in the same run.
#include <benchmark/benchmark.h>

#include <boost/context/fiber.hpp>

#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"

namespace {

namespace ctx = boost::context;

void BM_BoostContextRoundTrip(benchmark::State& state) {
  ctx::fiber other{[](ctx::fiber&& back) {
    for (;;) back = std::move(back).resume();
    return std::move(back);
  }};
  for (auto _ : state) other = std::move(other).resume();
}
BENCHMARK(BM_BoostContextRoundTrip);

void YieldForever() {
  for (;;) YieldToScheduler();
}

struct SchedulerWithProcesses {
  explicit SchedulerWithProcesses(int count) {
    InitSchedulerSettings();
    for (int i = 0; i < count; ++i) CreateProcessFiber(YieldForever, 4, 16 * 1024, true);
  }
  ~SchedulerWithProcesses() { DisposeSchedulerTables(); }
};

void BM_ProcessSwitchRoundTrip(benchmark::State& state) {
  SchedulerWithProcesses scheduler(1);
  for (auto _ : state) RunProcessSlice(1);
}
BENCHMARK(BM_ProcessSwitchRoundTrip);

void BM_SchedulerPass1000Processes(benchmark::State& state) {
  SchedulerWithProcesses scheduler(1000);
  for (auto _ : state) RunSchedulerPass(true);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_SchedulerPass1000Processes)->Unit(benchmark::kMicrosecond);

}  // namespace
