#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/host/HostFiber.h"

namespace {

struct Ring {
  void* main = nullptr;
  void* a = nullptr;
  void* b = nullptr;
  std::string trace;
};

Ring* gRing = nullptr;

void RunA(void*) {
  for (;;) {
    gRing->trace += 'a';
    SwitchToFiber(gRing->b);
  }
}

void RunB(void*) {
  for (;;) {
    gRing->trace += 'b';
    SwitchToFiber(gRing->main);
  }
}

class HostFiberTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ring.main = ConvertThreadToFiber(nullptr);
    ASSERT_NE(ring.main, nullptr);
    gRing = &ring;
  }
  void TearDown() override {
    EXPECT_TRUE(ConvertFiberToThread());
    gRing = nullptr;
  }
  Ring ring;
};

TEST_F(HostFiberTest, ASecondConversionIsRefused) { EXPECT_EQ(ConvertThreadToFiber(nullptr), nullptr); }

TEST_F(HostFiberTest, SwitchesGoWhereTheyAreSent) {
  ring.a = CreateFiberEx(16384, 65536, 0, RunA, nullptr);
  ring.b = CreateFiberEx(16384, 65536, 0, RunB, nullptr);
  ASSERT_NE(ring.a, nullptr);
  ASSERT_NE(ring.b, nullptr);
  for (int i = 0; i < 3; ++i) {
    ring.trace += 'm';
    SwitchToFiber(ring.a);
  }
  EXPECT_EQ(ring.trace, "mabmabmab");
  EXPECT_EQ(GetCurrentFiber(), ring.main);
  DeleteFiber(ring.a);
  DeleteFiber(ring.b);
}

struct Guard {
  int* counter;
  ~Guard() { ++*counter; }
};

int gUnwound = 0;

void HoldAGuard(void*) {
  Guard g{&gUnwound};
  for (;;) SwitchToFiber(gRing->main);
}

TEST_F(HostFiberTest, DeletingASuspendedFiberUnwindsItsStack) {
  gUnwound = 0;
  void* f = CreateFiberEx(16384, 65536, 0, HoldAGuard, nullptr);
  SwitchToFiber(f);
  EXPECT_EQ(gUnwound, 0);
  DeleteFiber(f);
  EXPECT_EQ(gUnwound, 1);
  EXPECT_EQ(GetCurrentFiber(), ring.main);
}

TEST_F(HostFiberTest, AFiberDeletedBeforeItRanNeverRunsAndOthersStillDo) {
  gUnwound = 0;
  for (int i = 0; i < 3; ++i) DeleteFiber(CreateFiberEx(16384, 65536, 0, HoldAGuard, nullptr));
  EXPECT_EQ(gUnwound, 0) << "no entry ran";
  void* f = CreateFiberEx(16384, 65536, 0, HoldAGuard, nullptr);
  SwitchToFiber(f);
  DeleteFiber(f);
  EXPECT_EQ(gUnwound, 1);
  EXPECT_EQ(GetCurrentFiber(), ring.main);
}

void ReturnAtOnce(void* p) { *static_cast<int*>(p) = 7; }

TEST_F(HostFiberTest, AnEntryThatReturnsGoesBackToItsCaller) {
  int value = 0;
  void* f = CreateFiberEx(16384, 65536, 0, ReturnAtOnce, &value);
  SwitchToFiber(f);
  EXPECT_EQ(value, 7);
  EXPECT_EQ(GetCurrentFiber(), ring.main);
  SwitchToFiber(f);  // finished: nothing happens
  DeleteFiber(f);
}

void* gDataSeen = nullptr;
void KeepData(void*) {
  gDataSeen = GetFiberData();
  for (;;) SwitchToFiber(gRing->main);
}

TEST_F(HostFiberTest, FiberDataIsTheParameter) {
  int marker = 0;
  void* f = CreateFiberEx(16384, 65536, 0, KeepData, &marker);
  SwitchToFiber(f);
  EXPECT_EQ(gDataSeen, &marker);
  DeleteFiber(f);
}

#if defined(__SANITIZE_ADDRESS__)
#define HOST_FIBER_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HOST_FIBER_TEST_ASAN 1
#endif
#endif

uintptr_t gStackPlace = 0;
void NoteStackPlace(void*) {
  volatile char here = 0;
  gStackPlace = reinterpret_cast<uintptr_t>(&here);
}

// Where a fiber of this stack size, run to its end, had its first frame.
uintptr_t RunToEndAndNote(size_t reserve) {
  gStackPlace = 0;
  void* f = CreateFiberEx(16384, reserve, 0, NoteStackPlace, nullptr);
  EXPECT_NE(f, nullptr);
  SwitchToFiber(f);
  DeleteFiber(f);
  return gStackPlace;
}

TEST_F(HostFiberTest, EndedFibersLeaveTheirStacksToTheNextOfTheSameSize) {
#if defined(HOST_FIBER_TEST_ASAN)
  GTEST_SKIP() << "the address sanitizer gets fresh stacks";
#endif
  const uintptr_t first = RunToEndAndNote(524288);
  for (int i = 0; i < 200; ++i) ASSERT_EQ(RunToEndAndNote(524288), first) << i;
  // A fiber deleted before it ran gives its stack back too.
  DeleteFiber(CreateFiberEx(16384, 524288, 0, NoteStackPlace, nullptr));
  EXPECT_EQ(RunToEndAndNote(524288), first);
  const uintptr_t other = RunToEndAndNote(262144);
  EXPECT_NE(other, 0u);
  EXPECT_NE(other, first) << "a stack of another size is not handed out";
}

long MappedKilobytes() {
  FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return -1;
  char line[256];
  long kb = -1;
  while (std::fgets(line, sizeof line, status))
    if (std::sscanf(line, "VmSize: %ld kB", &kb) == 1) break;
  std::fclose(status);
  return kb;
}

void WaitForever(void*) {
  for (;;) SwitchToFiber(gRing->main);
}

TEST_F(HostFiberTest, OnlyAFewFreedStacksStayMapped) {
  constexpr size_t kReserve = 1 << 20;
  constexpr int kFibers = 40;
  void* fibers[kFibers];
  for (void*& f : fibers) {
    f = CreateFiberEx(16384, kReserve, 0, WaitForever, nullptr);
    ASSERT_NE(f, nullptr);
    SwitchToFiber(f);
  }
  const long alive = MappedKilobytes();
  for (void* f : fibers) DeleteFiber(f);
  const long ended = MappedKilobytes();
  ASSERT_GT(alive, 0);
  // At most eight of the forty 1 MB stacks are kept.
  EXPECT_GE(alive - ended, long(kFibers - 8) * 1024) << alive << " kB then " << ended << " kB";
  // And those kept, the latest freed, are taken again before any new mapping.
  for (void*& f : fibers) f = CreateFiberEx(16384, kReserve, 0, WaitForever, nullptr);
#if !defined(HOST_FIBER_TEST_ASAN)
  EXPECT_LE(MappedKilobytes() - ended, long(kFibers - 8) * 1028 + 4096);
#endif
  for (void* f : fibers) DeleteFiber(f);
}

// The frame is read after the call, so the recursion cannot become a loop; its end lies far
// beyond any fiber stack.
__attribute__((noinline)) int Descend(int depth) {
  if (depth > (1 << 24)) return 0;
  volatile char frame[512];
  frame[depth % 512] = static_cast<char>(depth);
  int below = Descend(depth + 1);
  return below + frame[depth % 512];
}

void RecurseForever(void*) { Descend(0); }

TEST_F(HostFiberTest, ARunawayRecursionOnAReusedStackHitsTheGuardPage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        for (int i = 0; i < 3; ++i) RunToEndAndNote(131072);
        void* f = CreateFiberEx(16384, 131072, 0, RecurseForever, nullptr);
        SwitchToFiber(f);
      },
#if defined(HOST_FIBER_TEST_ASAN)
      // The address sanitizer's own handler takes the guard page's fault and reports it.
      ::testing::ExitedWithCode(1), "stack-overflow");
#else
      ::testing::KilledBySignal(SIGSEGV), "");
#endif
}

}  // namespace
