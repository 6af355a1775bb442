// HostSerialLines: through the driver's second settings form, which also takes a speed in bauds (the
// first form has no code for 3,600, 7,200 or 28,800). That form's header clashes with the C library's
// terminal header, so this file uses only the kernel's.
#include "platform/host/HostSerialLines.h"

#include <asm/termbits.h>
#include <linux/serial.h>
#include <sys/ioctl.h>

namespace {

constexpr cc_t kXon = 0x11;
constexpr cc_t kXoff = 0x13;

void MakeRaw(termios2& t) {
  t.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY);
  t.c_oflag &= ~tcflag_t(OPOST);
  t.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  t.c_cflag |= CLOCAL | CREAD;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
}

// A speed with a code of the first form goes by that code, which every driver reads; any other
// speed in bauds.
struct SpeedCode {
  int32_t baud;
  tcflag_t code;
};
constexpr SpeedCode kSpeedCodes[] = {{300, B300},     {600, B600},     {1200, B1200},   {1800, B1800},
                                     {2400, B2400},   {4800, B4800},   {9600, B9600},   {19200, B19200},
                                     {38400, B38400}, {57600, B57600}, {115200, B115200}, {230400, B230400}};

void SetSpeed(termios2& t, int32_t baud) {
  tcflag_t code = BOTHER;
  for (const SpeedCode& s : kSpeedCodes)
    if (s.baud == baud) code = s.code;
  t.c_cflag &= ~tcflag_t(CBAUD | (CBAUD << IBSHIFT));
  t.c_cflag |= code | (code << IBSHIFT);
  t.c_ispeed = speed_t(baud);
  t.c_ospeed = speed_t(baud);
}

tcflag_t DataBitsFlag(int16_t bits) {
  switch (bits) {
    case 6: return CS6;
    case 7: return CS7;
    case 8: return CS8;
    default: return 0;
  }
}

void SetModemLines(int fd, bool raised) {
  int lines = TIOCM_DTR | TIOCM_RTS;
  // A pseudo-terminal has no modem lines; its refusal is no fault of the settings.
  ioctl(fd, raised ? TIOCMBIS : TIOCMBIC, &lines);
}

}  // namespace

HostLineResult HostApplyLineSettings(int fd, const HostLineSettings& s) {
  termios2 t{};
  if (ioctl(fd, TCGETS2, &t) != 0) return HostLineResult::kUnreadable;
  const tcflag_t size = DataBitsFlag(s.dataBits);
  if (s.baud <= 0 || size == 0 || s.stopBits == HostStopBits::kOneAndAHalf) return HostLineResult::kRefused;
  MakeRaw(t);
  SetSpeed(t, s.baud);
  t.c_cflag = (t.c_cflag & ~tcflag_t(CSIZE)) | size;
  t.c_cflag &= ~tcflag_t(PARENB | PARODD | CSTOPB | CRTSCTS);
  t.c_iflag &= ~tcflag_t(INPCK);
  if (s.parity != HostParity::kNone) {
    t.c_cflag |= PARENB;
    t.c_iflag |= INPCK;
  }
  if (s.parity == HostParity::kOdd) t.c_cflag |= PARODD;
  if (s.stopBits == HostStopBits::kTwo) t.c_cflag |= CSTOPB;
  t.c_cc[VSTART] = kXon;
  t.c_cc[VSTOP] = kXoff;
  if (s.handshake == HostHandshake::kXonXoff) t.c_iflag |= IXON | IXOFF;
  if (s.handshake == HostHandshake::kHardware) t.c_cflag |= CRTSCTS;
  if (ioctl(fd, TCSETS2, &t) != 0) return HostLineResult::kRefused;
  SetModemLines(fd, s.handshake == HostHandshake::kHardware);
  return HostLineResult::kApplied;
}

bool HostMakeLineRaw(int fd) {
  termios2 t{};
  if (ioctl(fd, TCGETS2, &t) != 0) return false;
  MakeRaw(t);
  return ioctl(fd, TCSETS2, &t) == 0;
}

bool HostReadLineErrorCounts(int fd, HostLineErrorCounts* counts) {
  serial_icounter_struct c{};
  if (ioctl(fd, TIOCGICOUNT, &c) != 0) return false;
  counts->overrun = c.overrun;
  counts->bufferOverrun = c.buf_overrun;
  counts->parity = c.parity;
  counts->frame = c.frame;
  counts->breaks = c.brk;
  return true;
}
