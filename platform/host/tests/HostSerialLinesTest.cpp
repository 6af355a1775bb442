// A line's settings over a pseudo-terminal, read back through the driver's second form: speeds
// the first form has no code for are kept in bauds.
#include <asm/termbits.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/host/HostSerialLines.h"

// <pty.h> brings the C library's terminal header, which clashes with the kernel's.
extern "C" int openpty(int*, int*, char*, const void*, const void*);

namespace {

TEST(HostSerialLines, SpeedsAreKeptInBauds) {
  int line = -1;
  int terminal = -1;
  ASSERT_EQ(openpty(&line, &terminal, nullptr, nullptr, nullptr), 0);
  const int32_t kSpeeds[] = {300, 3600, 7200, 9600, 28800, 230400};
  for (const int32_t baud : kSpeeds) {
    HostLineSettings s;
    s.baud = baud;
    s.dataBits = 8;
    ASSERT_EQ(HostApplyLineSettings(terminal, s), HostLineResult::kApplied) << baud;
    termios2 seen{};
    ASSERT_EQ(ioctl(terminal, TCGETS2, &seen), 0);
    EXPECT_EQ(seen.c_ospeed, speed_t(baud));
    EXPECT_EQ(seen.c_ispeed, speed_t(baud));
    EXPECT_EQ(seen.c_lflag & (ICANON | ECHO | ISIG), 0u) << "raw";
  }
  HostLineErrorCounts counts;
  EXPECT_FALSE(HostReadLineErrorCounts(terminal, &counts)) << "a pseudo-terminal keeps no error counts";
  close(line);
  EXPECT_EQ(HostApplyLineSettings(line, HostLineSettings{}), HostLineResult::kUnreadable) << "a closed line";
  close(terminal);
}

}  // namespace
