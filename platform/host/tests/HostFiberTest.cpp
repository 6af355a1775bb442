#include <gtest/gtest.h>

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

}  // namespace
