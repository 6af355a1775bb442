// The serial ports over a pseudo-terminal pair: the port is opened on the terminal's side, and what
// the other side writes is counted as waiting until it is read.
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include "platform/porting/TbErrors.h"
#include "platform/porting/TbSerialPorts.h"

namespace {

class TbSerialPortsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(openpty(&fLine, &fTerminal, fName, nullptr, nullptr), 0); }
  void TearDown() override {
    TbSerialClose(kPort);
    close(fLine);
    close(fTerminal);
  }
  static constexpr int16_t kPort = 3;
  int fLine = -1;
  int fTerminal = -1;
  char fName[256] = {};
};

TEST_F(TbSerialPortsTest, CountsTheBytesWaitingOnAnOpenPort) {
  int32_t count = -1;
  EXPECT_EQ(TbSerialBytesAvailable(kPort, &count), kTbPortNotOpen);
  EXPECT_EQ(count, 0);
  ASSERT_EQ(TbSerialOpen(kPort, fName), kTbNoErr);
  EXPECT_EQ(TbSerialBytesAvailable(kPort, &count), kTbNoErr);
  EXPECT_EQ(count, 0);
  ASSERT_EQ(write(fLine, "hello", 5), 5);
  for (int i = 0; i < 100 && count < 5; ++i) {
    usleep(1000);
    TbSerialBytesAvailable(kPort, &count);
  }
  EXPECT_EQ(count, 5);
  TbSerialClose(kPort);
  EXPECT_EQ(TbSerialBytesAvailable(kPort, &count), kTbPortNotOpen);
  EXPECT_EQ(TbSerialOpen(kPort, "/nonexistent/line"), kTbIoErr);
}

}  // namespace
