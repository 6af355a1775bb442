/*
 * Drives the clock by hand to check tick arithmetic, then waits on pipes to check how descriptors
 * and time-outs interact. Under manual time a wait that finds nothing ready moves the clock by its
 * time-out instead of sleeping. The last test uses real time.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "platform/host/HostClock.h"
#include "platform/host/HostWaitPoint.h"

namespace {

// The destructor switches manual time off even when an ASSERT leaves the test early, so later
// tests get the real clock.
struct ManualClock {
  explicit ManualClock(uint64_t start) { HostClockUseManualTime(true, start); }
  ~ManualClock() { HostClockUseManualTime(false); }
};

TEST(HostClock, TicksAreExactSixtiethsAndWrapAt32Bits) {
  ManualClock clock(0);
  // One nanosecond short of a second is 59.99 sixtieths, and ticks round down.
  HostClockSet(999999999);
  EXPECT_EQ(HostTicks(), 59u);
  HostClockSet(1000000000);
  EXPECT_EQ(HostTicks(), 60u);
  EXPECT_EQ(GetTickCount(), 1000u);
  EXPECT_EQ(HostNanosecondsUntilTicksPass(0), 0u);
  HostClockSet(0);
  // The product, about 4.29e18, fits 64 bits. The division rounds down, so one nanosecond is added
  // to reach the tick.
  HostClockAdvance(uint64_t(0x100000000ull) * 1000000000ull / 60 + 1);  // 2^32 ticks later
  EXPECT_EQ(HostTicks(), 0u);
}

TEST(HostClock, WaitingForTicksEndsOnTheTickBoundary) {
  ManualClock clock(5);
  uint32_t start = HostTicks();
  HostClockAdvance(HostNanosecondsUntilTicksPass(3));
  EXPECT_EQ(HostTicks(), start + 3);
  HostClockAdvance(HostNanosecondsUntilTicksPass(1) - 1);
  EXPECT_EQ(HostTicks(), start + 3) << "one nanosecond before the next tick";
}

TEST(HostWaitPoint, AManualWaitMovesTheClockByItsTimeOut) {
  ManualClock clock(1000);
  EXPECT_EQ(HostWaitForDescriptors(500), 0);
  EXPECT_EQ(HostNanoseconds(), 1500u);
}

int gReadyFd = -1;
void NoteReady(int fd, short, void*) { gReadyFd = fd; }

TEST(HostWaitPoint, AReadyDescriptorEndsTheWaitAndIsReported) {
  ManualClock clock(0);
  int p[2];
  ASSERT_EQ(pipe(p), 0);
  ASSERT_TRUE(HostWatchDescriptor(p[0], POLLIN, NoteReady, nullptr));
  // The empty pipe lets this wait run out, which puts the clock at 1000.
  EXPECT_EQ(HostWaitForDescriptors(1000), 0);
  ASSERT_EQ(write(p[1], "x", 1), 1);
  gReadyFd = -1;
  EXPECT_EQ(HostWaitForDescriptors(1000000000), 1);
  EXPECT_EQ(gReadyFd, p[0]);
  EXPECT_EQ(HostNanoseconds(), 1000u) << "a ready descriptor does not advance the clock";
  HostUnwatchDescriptor(p[0]);
  EXPECT_EQ(HostWatchedDescriptorCount(), 0);
  close(p[0]);
  close(p[1]);
}

TEST(HostWaitPoint, ARealWaitWakesForADescriptorBeforeItsTimeOut) {
  int p[2];
  ASSERT_EQ(pipe(p), 0);
  ASSERT_EQ(write(p[1], "x", 1), 1);
  // The byte is already in the pipe and no callback is given; the descriptor must still be
  // counted.
  HostWatchDescriptor(p[0], POLLIN, nullptr, nullptr);
  uint64_t before = HostNanoseconds();
  EXPECT_EQ(HostWaitForDescriptors(60ull * 1000000000ull), 1);
  EXPECT_LT(HostNanoseconds() - before, 30ull * 1000000000ull);
  HostUnwatchDescriptor(p[0]);
  close(p[0]);
  close(p[1]);
}

}  // namespace
