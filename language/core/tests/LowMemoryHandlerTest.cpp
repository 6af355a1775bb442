/*
 * Puts the low-memory handler under pressure and checks what becomes of the reserve block, the
 * warning flag and the last memory error. The fixture fills the reserve before a test and releases
 * it afterwards, so tests don't depend on each other's leftovers. Three tests ask for 30000 bytes
 * under a budget of 1000; the last one calls the handler directly and compares its answers.
 */
#include <gtest/gtest.h>

#include "language/core/LowMemoryHandler.h"
#include "tests/MemoryBudget.h"
#include "toolbox/system/SystemState.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/system/SchedulerState.h"
#include "platform/porting/TbErrors.h"

namespace {

class LowMemory : public ::testing::Test {
 protected:
  void SetUp() override {
    LowMemoryWarningFlag = 0;
    // Allocated before a test creates its MemoryBudget, and quietly, so that setting up the
    // reserve does not itself call on it.
    MemoryReserveBlock = NewMemHandleQuiet(kMemoryReserveSize);
    ASSERT_NE(MemoryReserveBlock, nullptr);
  }
  void TearDown() override {
    DisposeMemHandleRef(&MemoryReserveBlock);
    LowMemoryWarningFlag = 0;
    ResetSystemState();
  }
};

TEST_F(LowMemory, AnOrdinaryRequestSpendsTheReserveAndWarns) {
  MemoryBudget budget(1000);
  InstallLowMemoryHandler();
  TbHandle h = NewMemHandle(30000);  // fits once the reserve is spent
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(LastMemError, 0);
  EXPECT_EQ(MemoryReserveBlock, nullptr);
  EXPECT_EQ(LowMemoryWarningFlag, 1);
  EXPECT_EQ(LowMemoryState, 0);
  DisposeMemHandle(h);
}

TEST_F(LowMemory, AQuietRequestFailsAndLeavesTheReserve) {
  MemoryBudget budget(1000);
  InstallLowMemoryHandler();
  TbHandle h = NewMemHandleQuiet(30000);
  EXPECT_EQ(h, nullptr);
  EXPECT_EQ(LastMemError, kTbMemFullErr);
  EXPECT_NE(MemoryReserveBlock, nullptr);
  EXPECT_EQ(LowMemoryWarningFlag, 0);
  // The quiet failure must leave the handler switched on for the next ordinary request.
  EXPECT_EQ(LowMemoryHandlerEnabled, 1);
}

TEST_F(LowMemory, NoAlertWhileTheSchedulerFetchesEvents) {
  MemoryBudget budget(1000);
  InstallLowMemoryHandler();
  EventFetchInProgress = true;
  EXPECT_EQ(NewMemHandle(30000), nullptr);
  EXPECT_NE(MemoryReserveBlock, nullptr);
}

TEST_F(LowMemory, ANestedCallAndANullRequestAnswerZero) {
  LowMemoryState = 1;
  EXPECT_EQ(LowMemoryHandler(100), 0);
  EXPECT_NE(MemoryReserveBlock, nullptr);
  LowMemoryState = 0;
  EXPECT_EQ(LowMemoryHandler(0), 0);
  EXPECT_NE(MemoryReserveBlock, nullptr);
  // The reserve is given up whole: asking for 100 bytes answers at least kMemoryReserveSize, and
  // the same request again finds nothing.
  EXPECT_GE(LowMemoryHandler(100), kMemoryReserveSize);
  EXPECT_EQ(MemoryReserveBlock, nullptr);
  EXPECT_EQ(LowMemoryHandler(100), 0) << "nothing left to free";
}

}  // namespace
