// ContainerGrowthBench: a million appends into the toolbox's growable containers, each growing
// the way its kind fixes (VArray by its creator's step, byte runs to the next multiple of the
// step), beside std::vector doing the same work.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "VTypedArrays.h"

namespace {

constexpr int32_t kAppends = 1000000;

void LongArrayAppends(benchmark::State& state) {
  auto step = int16_t(state.range(0));
  for (auto _ : state) {
    VLongArray array(step, 0);
    for (int32_t i = 0; i < kAppends; ++i) array.Append(&i);
    benchmark::DoNotOptimize(array.GetData());
  }
}
BENCHMARK(LongArrayAppends)->Arg(5)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

void LongArrayAppendsAfterReserve(benchmark::State& state) {
  for (auto _ : state) {
    VLongArray array(5, 0);
    array.Reserve(kAppends, false);
    for (int32_t i = 0; i < kAppends; ++i) array.Append(&i);
    benchmark::DoNotOptimize(array.GetData());
  }
}
BENCHMARK(LongArrayAppendsAfterReserve)->Unit(benchmark::kMillisecond);

void DataArrayByteAppends(benchmark::State& state) {
  for (auto _ : state) {
    VDataArray data(100);
    for (int32_t i = 0; i < kAppends; ++i) {
      auto b = uint8_t(i);
      data.AppendBytes(&b, 1);
    }
    benchmark::DoNotOptimize(data.GetData());
  }
}
BENCHMARK(DataArrayByteAppends)->Unit(benchmark::kMillisecond);

void StdVectorAppends(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<int32_t> v;
    for (int32_t i = 0; i < kAppends; ++i) v.push_back(i);
    benchmark::DoNotOptimize(v.data());
  }
}
BENCHMARK(StdVectorAppends)->Unit(benchmark::kMillisecond);

}  // namespace
