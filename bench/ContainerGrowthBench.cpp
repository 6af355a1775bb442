// ContainerGrowthBench: a million appends into the toolbox's growable containers, each growing the
// way its kind fixes (VArray by its creator's step, byte runs to the next multiple of the step, array
// lists and stacks by ten, handle streams by the write plus 1024 bytes, value arrays by exactly one
// element), beside std::vector doing the same work.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "toolbox/values/VArrayListOf.h"
#include "toolbox/values/VArrayValue.h"
#include "toolbox/values/VChainListOf.h"
#include "toolbox/streams/VHandleStream.h"
#include "toolbox/values/VMemoryMgr.h"
#include "toolbox/values/VStack.h"
#include "toolbox/values/VTypedArrays.h"

namespace {

constexpr int32_t kAppends = 1000000;

// The programs install the default memory manager at start-up; so does this benchmark.
VMemoryMgr_Mac gManager;
const bool kManagerInstalled = (gDefaultMemoryMgr = &gManager, true);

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

void ArrayListAppends(benchmark::State& state) {
  for (auto _ : state) {
    VArrayListOf<int32_t> list;
    for (int32_t i = 0; i < kAppends; ++i) list.Add(i);
    benchmark::DoNotOptimize(list.GetCount());
  }
}
BENCHMARK(ArrayListAppends)->Unit(benchmark::kMillisecond);

void ChainListAppends(benchmark::State& state) {
  static int32_t target;
  for (auto _ : state) {
    VChainListOf<int32_t*> list;
    for (int32_t i = 0; i < kAppends; ++i) list.Add(&target);
    benchmark::DoNotOptimize(list.GetCount());
  }
}
BENCHMARK(ChainListAppends)->Unit(benchmark::kMillisecond);

void LongStackPushes(benchmark::State& state) {
  for (auto _ : state) {
    VLongStack stack;
    for (int32_t i = 0; i < kAppends; ++i) stack.Push(i);
    benchmark::DoNotOptimize(stack.GetCount());
  }
}
BENCHMARK(LongStackPushes)->Unit(benchmark::kMillisecond);

void HandleStreamLongWrites(benchmark::State& state) {
  for (auto _ : state) {
    TbHandle h = nullptr;
    VHandleStream stream(&h);
    stream.OpenWriting();
    for (int32_t i = 0; i < kAppends; ++i) stream.PutLong(i);
    stream.CloseWriting(true);
    TbDisposeHandle(h);
  }
}
BENCHMARK(HandleStreamLongWrites)->Unit(benchmark::kMillisecond);

// A value array of 4-byte elements: it grows as the base makes it, one exactly-sized block per append.
class BenchLongArray : public VArrayValue {
 public:
  BenchLongArray() : VArrayValue(4) {}
  int32_t FindValue(const VValueSingle&, int32_t, bool, int32_t) const override { return -1; }
  int32_t GetElementKind() const override { return 3; }
  int32_t CompareElements(const void*, const void*) const override { return 0; }
};

void ValueArrayAppends(benchmark::State& state) {
  for (auto _ : state) {
    BenchLongArray array;
    for (int32_t i = 0; i < kAppends; ++i) array.AppendLong(i, false);
    benchmark::DoNotOptimize(array.GetCount());
  }
}
BENCHMARK(ValueArrayAppends)->Unit(benchmark::kMillisecond);

void StdVectorAppends(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<int32_t> v;
    for (int32_t i = 0; i < kAppends; ++i) v.push_back(i);
    benchmark::DoNotOptimize(v.data());
  }
}
BENCHMARK(StdVectorAppends)->Unit(benchmark::kMillisecond);

}  // namespace
