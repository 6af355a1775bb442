// The serial ports over pseudo-terminal pairs: a pair stands for a port number's line, opened by
// configuration code and settings word; the error triple is checked after each call.
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/state/ProgramState.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbSerialPorts.h"
#include "platform/porting/tests/PseudoSerialLine.h"

namespace {

// The numbers start at -1, so a call that leaves them unset is not mistaken for one that reports
// 0.
struct Triple {
  int32_t code = -1;
  int32_t systemError = -1;
  std::string place;
  bool failed = false;
};

// A null place is turned into "(null)", since a std::string cannot be built from a null pointer.
// Reading does not clear the triple, so a check may call this again for its message.
Triple ReadTriple() {
  Triple t;
  char* place = nullptr;
  t.failed = GetErreurPortSerieN(&t.code, &t.systemError, &place) != 0;
  t.place = place ? place : "(null)";
  return t;
}

class TbSerialPortsTest : public ::testing::Test {
 protected:
  void TearDown() override { ResetProgramState(); }
  // A channel is the caller's own number for an open line and is separate from the port: the tests
  // open ports 1 and 12 on the same channel 7.
  static constexpr int16_t kChannel = 7;
};

// In the rows from 100 up, the last two digits are the port and the hundreds choose the handshake:
// 299 is port 99 with XON/XOFF, 399 the same port with hardware handshake. In the rows below 100,
// a final 0 is port 2 and a final 1 is port 1, with the handshake in the tens; 12 gives port 0.
TEST(SerialConfig, CodesAndSettingsWordsDecode) {
  // The low ten bits select the speed, and the next three pairs of bits the data bits, parity and
  // stop bits. 0x4C0A is 0x4000 (one stop bit) + 0xC00 (eight data bits) + 10 (9600). Most speeds
  // fit 115200 / (n + 2): 10 gives 9600 and 94 gives 1200. 380 counts as 300, 1022 and 1021 stand
  // for 115200 and 230400, and 999 gives 0, no speed.
  struct Case {
    int32_t code;
    int32_t settings;
    int32_t port;
    SerialHandshake handshake;
    int32_t baud;
    int16_t dataBits;
    SerialParity parity;
    SerialStopBits stopBits;
  } const kCases[] = {
      {101, 0x4C0A, 1, SerialHandshake::kNone, 9600, 8, SerialParity::kNone, SerialStopBits::kOne},
      {0, 0x3800 | 380, 2, SerialHandshake::kNone, 300, 6, SerialParity::kEven, SerialStopBits::kOne},
      {1, 0x1400 | 0xC000 | 1022, 1, SerialHandshake::kNone, 115200, 7, SerialParity::kOdd, SerialStopBits::kTwo},
      {20, 0x8C00 | 1021, 2, SerialHandshake::kXonXoff, 230400, 8, SerialParity::kNone, SerialStopBits::kOneAndAHalf},
      {31, 0xC00 | 30, 1, SerialHandshake::kHardware, 3600, 8, SerialParity::kNone, SerialStopBits::kOne},
      {41, 0xC00, 1, SerialHandshake::kNone, 57600, 8, SerialParity::kNone, SerialStopBits::kOne},
      {12, 0xC00 | 14, 0, SerialHandshake::kNone, 7200, 8, SerialParity::kNone, SerialStopBits::kOne},
      {112, 0x2000 | 2, 12, SerialHandshake::kNone, 28800, 0, SerialParity::kNone, SerialStopBits::kOne},
      {299, 0xC00 | 999, 99, SerialHandshake::kXonXoff, 0, 8, SerialParity::kNone, SerialStopBits::kOne},
      {399, 0xC00 | 22, 99, SerialHandshake::kHardware, 4800, 8, SerialParity::kNone, SerialStopBits::kOne},
      {499, 0xC00 | 62, 99, SerialHandshake::kNone, 1800, 8, SerialParity::kNone, SerialStopBits::kOne},
  };
  for (const Case& c : kCases) {
    const SerialConfig d = DecodeSerialConfig(c.code, c.settings);
    EXPECT_EQ(d.port, c.port) << c.code;
    EXPECT_EQ(d.handshake, c.handshake) << c.code;
    EXPECT_EQ(d.baud, c.baud) << c.code;
    EXPECT_EQ(d.dataBits, c.dataBits) << c.code;
    EXPECT_EQ(d.parity, c.parity) << c.code;
    EXPECT_EQ(d.stopBits, c.stopBits) << c.code;
  }
}

// A pseudo-terminal keeps the speed, the stop bits and the handshakes it is given; it always
// carries eight data bits without parity, whatever it is asked.
TEST_F(TbSerialPortsTest, OpensThePortsLineWithItsSettings) {
  PseudoSerialLine line(1);
  ASSERT_TRUE(line.Ready());
  struct Case {
    int32_t code;
    int32_t settings;
    speed_t speed;
    bool twoStops, hardware, xon;
  } const kCases[] = {
      {101, 0x4C0A, B9600, false, false, false},
      {1, 0x1400 | 0xC000 | 4, B19200, true, false, false},
      {201, 0x3800 | 1022, B115200, false, false, true},
      {301, 0xC00 | 94, B1200, false, true, false},
  };
  // The channel is not closed between the cases, so each open after the first also shows that a
  // channel in use takes new settings.
  for (const Case& c : kCases) {
    SerOpenN(kChannel, c.code, c.settings);
    const Triple t = ReadTriple();
    EXPECT_FALSE(t.failed) << c.code << ": " << t.place << " " << t.systemError;
    termios seen{};
    // The settings belong to the terminal and not to a descriptor, so a second descriptor sees
    // what SerOpenN set. O_NOCTTY keeps the line from becoming the test's controlling terminal.
    const int probe = open(line.TerminalName().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(probe, 0);
    ASSERT_EQ(tcgetattr(probe, &seen), 0);
    close(probe);
    EXPECT_EQ(cfgetospeed(&seen), c.speed) << c.code;
    EXPECT_EQ((seen.c_cflag & CSTOPB) != 0, c.twoStops) << c.code;
    EXPECT_EQ((seen.c_cflag & CRTSCTS) != 0, c.hardware) << c.code;
    EXPECT_EQ((seen.c_iflag & IXON) != 0, c.xon) << c.code;
    EXPECT_EQ(seen.c_lflag & (ICANON | ECHO), 0u) << "the line is raw";
  }
}

TEST_F(TbSerialPortsTest, BytesGoBothWays) {
  PseudoSerialLine line(1);
  ASSERT_TRUE(line.Ready());
  SerOpenN(kChannel, 101, 0x4C0A);
  ASSERT_FALSE(ReadTriple().failed);
  // The zero and 0xFF bytes show that the line is binary: the count of 6 decides the length, not a
  // terminator, and no byte is translated.
  char out[] = "ping\x00\xff";
  uint32_t count = 6;
  EXPECT_EQ(SerWriteN(kChannel, &count, out), 6);
  EXPECT_EQ(count, 6u);
  EXPECT_EQ(line.Receive(6), std::string("ping\x00\xff", 6));
  ASSERT_TRUE(line.Send("hello"));
  uint32_t waiting = 0;
  // The bytes arrive some time after they are sent, so the count is polled, about a millisecond
  // apart and at most 1000 times.
  for (int i = 0; i < 1000 && waiting < 5; ++i, usleep(1000)) SerGetBufN(kChannel, &waiting);
  EXPECT_EQ(waiting, 5u);
  char in[8] = {};
  // The count is the number wanted on the way in and the number read on the way out. Taking 3 of
  // the 5 waiting bytes leaves the 2 that the next poll finds.
  count = 3;
  SerReadN(kChannel, &count, in);
  EXPECT_EQ(count, 3u);
  EXPECT_EQ(std::string(in, 3), "hel");
  EXPECT_FALSE(ReadTriple().failed);
  int32_t available = 0;
  EXPECT_EQ(TbSerialBytesAvailable(kChannel, &available), kTbNoErr);
  EXPECT_EQ(available, 2) << "the serial method's poll sees the same channel";
  EXPECT_EQ(SerEstEnvoiN(kChannel), 1);
  EXPECT_EQ(SerErrorN(kChannel, 0), 0u) << "a pseudo-terminal keeps no error counts";
  Triple t = ReadTriple();
  EXPECT_FALSE(t.failed);
  EXPECT_EQ(t.place, "");
  SerResetN(kChannel);
  EXPECT_FALSE(ReadTriple().failed);
  SerSetBrkN(kChannel);
  EXPECT_FALSE(ReadTriple().failed) << ReadTriple().place;
  SerClrBrkN(kChannel);
  EXPECT_FALSE(ReadTriple().failed) << ReadTriple().place;
}

// Code 12 names no port, 112 is COM12; an open that failed leaves the channel quiet; closing a
// closed channel again reports the close.
TEST_F(TbSerialPortsTest, OpeningAndClosingReportThroughTheTriple) {
  PseudoSerialLine line(12);
  ASSERT_TRUE(line.Ready());
  SerOpenN(kChannel, 12, 0x4C0A);
  Triple t = ReadTriple();
  EXPECT_TRUE(t.failed);
  // The code stays 0 for a failed open, so failure has to be read from the call's result and the
  // system error, not from the code alone.
  EXPECT_EQ(t.code, 0);
  EXPECT_EQ(t.systemError, ENOENT);
  EXPECT_EQ(t.place, "Ouverture du port");
  const Triple again = ReadTriple();
  EXPECT_EQ(again.systemError, t.systemError) << "reading the triple leaves it";
  EXPECT_EQ(again.place, t.place);
  SerCloseN(kChannel);
  EXPECT_EQ(ReadTriple().place, "Ouverture du port") << "closing a failed open does nothing";

  SerOpenN(kChannel, 112, 0x4C0A);
  EXPECT_FALSE(ReadTriple().failed) << ReadTriple().place;
  // With this code the call closes the channel and opens nothing, so the settings word does not
  // matter.
  SerOpenN(kChannel, kSerialCloseOnly, 0);
  t = ReadTriple();
  EXPECT_FALSE(t.failed) << "code 11 closed the port";
  uint32_t count = 1;
  char byte = 'x';
  // A channel that was opened before and is now closed returns 0 and sets the triple. One that was
  // never opened returns -1 and leaves the triple and the count untouched, as checked at the end.
  EXPECT_EQ(SerWriteN(kChannel, &count, &byte), 0) << "the port is closed";
  EXPECT_EQ(ReadTriple().code, 42);
  SerCloseN(kChannel);
  t = ReadTriple();
  EXPECT_EQ(t.systemError, kSerialCallFailed);
  EXPECT_EQ(t.place, " FermePortSerie");

  // A channel never opened: nothing answers and the triple stays.
  count = 1;
  EXPECT_EQ(SerWriteN(99, &count, &byte), -1);
  SerGetBufN(99, &count);
  SerReadN(99, &count, &byte);
  EXPECT_EQ(ReadTriple().place, " FermePortSerie");
  EXPECT_EQ(count, 1u);
}

TEST_F(TbSerialPortsTest, SettingsTheLineCannotTakeAreRefused) {
  PseudoSerialLine line(1);
  ASSERT_TRUE(line.Ready());
  const int32_t kRefused[] = {0xC00 | 999, 0x000 | 10, 0x8C00 | 10};  // no speed, no data bits, 1.5 stop bits
  for (const int32_t settings : kRefused) {
    SerOpenN(kChannel, 101, settings);
    const Triple t = ReadTriple();
    EXPECT_EQ(t.systemError, kSerialCallFailed) << std::hex << settings;
    // The line itself exists, so the place named is the configuration step and not the opening.
    EXPECT_EQ(t.place, "Config port E/S") << std::hex << settings;
  }
}

// Only a terminal line is a port: a plain file laid out where the port's line would be is refused.
TEST_F(TbSerialPortsTest, APortIsOnlyATerminalLine) {
  TempFolder root;
  // Code 101 is port 1, whose line under the root is dev/ttyS0: ports are counted from 1, device
  // names from 0.
  std::filesystem::create_directories(root / "dev");
  { std::ofstream(root / "dev/ttyS0") << "not a line"; }
  SetHostSerialRoot(root.Path());
  SerOpenN(kChannel, 101, 0x4C0A);
  const Triple t = ReadTriple();
  SetHostSerialRoot("");
  EXPECT_EQ(t.systemError, ENOTTY);
  EXPECT_EQ(t.place, "Ouverture du port");
}

TEST_F(TbSerialPortsTest, TheSerialMethodsPortIsOpenedByPath) {
  PseudoSerialLine line(1);
  ASSERT_TRUE(line.Ready());
  const int16_t kPort = 3;
  int32_t count = -1;
  EXPECT_EQ(TbSerialBytesAvailable(kPort, &count), kTbPortNotOpen);
  // The count is set to 0 even when the call fails, so the -1 from before does not survive.
  EXPECT_EQ(count, 0);
  // Opened by path, the port needs no configuration code or settings word.
  ASSERT_EQ(TbSerialOpen(kPort, line.TerminalName().c_str()), kTbNoErr);
  EXPECT_EQ(TbSerialBytesAvailable(kPort, &count), kTbNoErr);
  EXPECT_EQ(count, 0);
  ASSERT_TRUE(line.Send("hello"));
  for (int i = 0; i < 100 && count < 5; ++i) {
    usleep(1000);
    TbSerialBytesAvailable(kPort, &count);
  }
  EXPECT_EQ(count, 5);
  TbSerialClose(kPort);
  EXPECT_EQ(TbSerialBytesAvailable(kPort, &count), kTbPortNotOpen);
  EXPECT_EQ(TbSerialOpen(kPort, "/nonexistent/line"), kTbIoErr);
}

// A read asks for more than the device sends: it ends with what came once the line stays silent for
// the read's patience, and a device that goes away ends it at once.
TEST_F(TbSerialPortsTest, ASilentOrVanishedDeviceEndsTheReadWithWhatCame) {
  PseudoSerialLine line(1);
  ASSERT_TRUE(line.Ready());
  // A short patience keeps the test quick: the read wants 10 bytes, gets 3, and gives up when no
  // more come. The five-second bound is loose, to allow for a slow machine.
  SetSerialReadPatience(100);
  SerOpenN(kChannel, 101, 0x4C0A);
  ASSERT_FALSE(ReadTriple().failed);
  ASSERT_TRUE(line.Send("abc"));
  char in[16] = {};
  uint32_t count = 10;
  const auto started = std::chrono::steady_clock::now();
  SerReadN(kChannel, &count, in);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  // The bytes that came are delivered although the read reports a timeout, so callers must look at
  // the count as well as the triple.
  EXPECT_EQ(count, 3u);
  EXPECT_EQ(std::string(in, 3), "abc");
  Triple t = ReadTriple();
  EXPECT_EQ(t.code, 52);
  EXPECT_EQ(t.systemError, ETIMEDOUT);
  EXPECT_EQ(t.place, "SerRead");

  // Raised so far that running out of patience cannot explain a quick end. The system error then
  // tells the two causes apart: EIO here, ETIMEDOUT above.
  SetSerialReadPatience(60000);
  line.HangUp();
  count = 4;
  SerReadN(kChannel, &count, in);
  EXPECT_EQ(count, 0u);
  t = ReadTriple();
  EXPECT_EQ(t.code, 52);
  EXPECT_EQ(t.systemError, EIO) << "the hang-up, not the patience, ended it";
}

}  // namespace
