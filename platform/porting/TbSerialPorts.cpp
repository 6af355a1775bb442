// TbSerialPorts: the channel table (newest first, entries kept for the program's life) and the
// pending error triple, one each for the program. A channel's port is only ever the host's line
// for a port number, and only a terminal line: whatever else a path reaches is refused.
#include "platform/porting/TbSerialPorts.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <list>
#include <string>

#include "platform/host/HostSerialLines.h"
#include "platform/host/HostSerialPorts.h"
#include "platform/porting/PortingState.h"
#include "platform/porting/TbErrors.h"

namespace {

// Runs serial channels over the host's terminal lines. SerOpenN stores a channel's code and
// settings, decodes them, opens the port's line and applies the configuration; later calls find
// the channel by number and use its descriptor. Outcomes go into the single triple in the porting
// state, where a later call can overwrite them, so GetErreurPortSerieN has to come first. The
// TbSerial functions share the channel table but return error codes and leave the triple alone.
std::list<TbSerialChannel>& Channels() { return CurrentPortingState().devices.serialChannels; }

void SetTriple(int32_t code, int32_t systemError, const char* place) {
  CurrentPortingState().devices.serialTriple = {code, systemError, place};
}
void ClearTriple(const char* place = nullptr) { SetTriple(0, 0, place); }

TbSerialChannel* FindSerialChannel(int16_t channel) {
  for (TbSerialChannel& c : Channels())
    if (c.channel == channel) return &c;
  return nullptr;
}

// A known channel keeps its descriptor and state, so the caller must see to an open port itself.
// List nodes do not move, so the reference stays good until CloseAllSerialChannels.
TbSerialChannel& SetSerialChannelConfig(int16_t channel, int32_t code, int32_t settings) {
  TbSerialChannel* found = FindSerialChannel(channel);
  if (!found) {
    Channels().push_front(TbSerialChannel{});
    found = &Channels().front();
    found->channel = channel;
  }
  found->code = code;
  found->settings = settings;
  return *found;
}

// Opens a terminal line for reading and writing without waiting for the carrier, then makes its
// reads and writes wait as the callers expect. Answers the descriptor, or -1 with errno set.
int OpenTerminalLine(const std::string& path) {
  const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  if (!isatty(fd)) {
    close(fd);
    errno = ENOTTY;
    return -1;
  }
  // With O_NONBLOCK left on, a write to a full output queue would fail with EAGAIN, which
  // SerWriteN takes as an error.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// A failed channel returns at once and leaves the triple as it was. One already closed is not
// closed again but reports kSerialCallFailed, as does a close the system refuses.
void CloseSerialChannel(TbSerialChannel& c) {
  if (c.state == TbSerialChannel::Status::kFailed) return;
  const bool closed = c.state == TbSerialChannel::Status::kOpen && close(c.fd) == 0;
  c.fd = -1;
  c.state = TbSerialChannel::Status::kClosed;
  if (closed)
    ClearTriple();
  else
    SetTriple(0, kSerialCallFailed, " FermePortSerie");
}

HostLineSettings LineSettingsOf(const SerialConfig& config) {
  HostLineSettings s;
  s.baud = config.baud;
  s.dataBits = config.dataBits;
  // The enums are converted by number, so each Serial enum and its Host counterpart must keep
  // matching values.
  s.parity = HostParity(uint8_t(config.parity));
  s.stopBits = HostStopBits(uint8_t(config.stopBits));
  s.handshake = HostHandshake(uint8_t(config.handshake));
  return s;
}

// The device path of the port number, "" for none.
std::string MakeSerialPortName(int32_t port) { return port == 0 ? std::string() : HostSerialPortPath(port); }

// The line takes the configuration; the triple says whether it was accepted.
void ApplySerialSettings(int fd, const SerialConfig& config) {
  // A refusal only sets the triple: the channel stays open, and its reads and writes still run.
  switch (HostApplyLineSettings(fd, LineSettingsOf(config))) {
    case HostLineResult::kApplied: ClearTriple(); break;
    case HostLineResult::kUnreadable: SetTriple(52, kSerialCallFailed, " ResetPort"); break;
    case HostLineResult::kRefused: SetTriple(0, kSerialCallFailed, "Config port E/S"); break;
  }
}

void OpenSerialChannel(TbSerialChannel& c) {
  errno = 0;
  const SerialConfig config = DecodeSerialConfig(c.code, c.settings);
  const std::string name = MakeSerialPortName(config.port);
  const int fd = name.empty() ? (errno = ENOENT, -1) : OpenTerminalLine(name);
  if (fd < 0) {
    SetTriple(0, errno, "Ouverture du port");
    c.state = TbSerialChannel::Status::kFailed;
    return;
  }
  c.fd = fd;
  c.state = TbSerialChannel::Status::kOpen;
  c.cleared = {};
  // The counts at opening become the baseline, so SerErrorN reports only what changes afterwards.
  HostReadLineErrorCounts(fd, &c.cleared);
  ApplySerialSettings(fd, config);
}

// Waits until the line has a byte or has hung up; ETIMEDOUT after the read's patience without one.
int WaitForInput(int fd) {
  pollfd line{fd, POLLIN, 0};
  for (;;) {
    // A hang-up also makes poll return above 0; the read that follows tells it from data. A signal
    // restarts the wait with the full patience.
    const int ready = poll(&line, 1, CurrentPortingState().devices.serialReadPatience);
    if (ready > 0) return 0;
    if (ready == 0) return ETIMEDOUT;
    if (errno != EINTR) return errno;
  }
}

struct Row {
  int32_t value;
  int32_t result;
};
// The values are the low ten bits of the settings word. Value 0 is a real entry, 57600, while a
// result of 0 from Match means not found.
constexpr Row kBauds[] = {{380, 300},   {189, 600},   {94, 1200},   {62, 1800},    {46, 2400},
                          {30, 3600},   {22, 4800},   {14, 7200},   {10, 9600},    {4, 19200},
                          {2, 28800},   {1, 38400},   {0, 57600},   {1022, 115200}, {1021, 230400}};
constexpr Row kDataBits[] = {{0x800, 6}, {0x400, 7}, {0xC00, 8}};
constexpr Row kParities[] = {{0x1000, int32_t(SerialParity::kOdd)}, {0x3000, int32_t(SerialParity::kEven)}};
constexpr Row kStopBits[] = {{0x8000, int32_t(SerialStopBits::kOneAndAHalf)}, {0xC000, int32_t(SerialStopBits::kTwo)}};

// The 0 for no match is also kNone for parity and kOne for stop bits, so those tables need no row
// for them.
template <size_t N>
int32_t Match(const Row (&rows)[N], int32_t bits) {
  for (const Row& r : rows)
    if (r.value == bits) return r.result;
  return 0;
}

SerialHandshake HandshakeOf(int32_t digit) {
  if (digit == 2) return SerialHandshake::kXonXoff;
  if (digit == 3) return SerialHandshake::kHardware;
  return SerialHandshake::kNone;
}

}  // namespace

// Settings 0x0C0A decode to 9600 baud (10), 8 data bits (0xC00), no parity and one stop bit.
SerialConfig DecodeSerialConfig(int32_t code, int32_t settings) {
  SerialConfig c;
  c.baud = Match(kBauds, settings & 0x3FF);
  c.dataBits = int16_t(Match(kDataBits, settings & 0xC00));
  c.parity = SerialParity(Match(kParities, settings & 0x3000));
  c.stopBits = SerialStopBits(Match(kStopBits, settings & 0xC000));
  // From 100 up, the hundreds give the handshake and the last two digits the port: 203 is port 3
  // with XON/XOFF.
  if (code >= 100) {
    c.port = code % 100;
    c.handshake = HandshakeOf(code / 100);
  } else {
    // Below 100, the last digit picks the port (0 is port 2, 1 is port 1, others none) and the
    // tens digit the handshake: 30 is port 2 with hardware handshake.
    const int32_t last = code % 10;
    c.port = last == 0 ? 2 : last == 1 ? 1 : 0;
    c.handshake = HandshakeOf(code / 10 % 10);
  }
  return c;
}

extern "C" {

void SerOpenN(int16_t channel, int32_t code, int32_t settings) {
  // The old port is closed first, or its descriptor would be lost when the open stores a new one.
  // With kSerialCloseOnly the triple left by the close remains.
  if (TbSerialChannel* c = FindSerialChannel(channel)) CloseSerialChannel(*c);
  if (code == kSerialCloseOnly) return;
  OpenSerialChannel(SetSerialChannelConfig(channel, code, settings));
}

void SerCloseN(int16_t channel) {
  if (TbSerialChannel* c = FindSerialChannel(channel)) CloseSerialChannel(*c);
}

// Collects bytes until count is met or an error ends the loop. With 10 wanted and 4 received
// before the line falls silent, count becomes 4 and the triple {52, ETIMEDOUT, "SerRead"}. An
// unknown channel leaves both untouched.
void SerReadN(int16_t channel, uint32_t* count, char* buffer) {
  TbSerialChannel* c = FindSerialChannel(channel);
  if (!c) return;
  const uint32_t wanted = *count;
  uint32_t done = 0;
  int error = c->fd < 0 ? EBADF : 0;
  while (error == 0 && done < wanted) {
    error = WaitForInput(c->fd);
    if (error != 0) break;
    const ssize_t n = read(c->fd, buffer + done, wanted - done);
    if (n > 0)
      done += uint32_t(n);
    else if (n == 0)
      error = EIO;  // the line hung up
    else if (errno != EINTR && errno != EAGAIN)
      error = errno;
  }
  *count = done;
  if (error == 0)
    ClearTriple();
  else
    SetTriple(52, error, "SerRead");
}

// Loops because write may take only part of the data. Answers the bytes written, 0 after an error
// (count still tells how many went out), or -1 for an unknown channel.
int32_t SerWriteN(int16_t channel, uint32_t* count, char* buffer) {
  TbSerialChannel* c = FindSerialChannel(channel);
  if (!c) return -1;
  const uint32_t wanted = *count;
  uint32_t done = 0;
  int error = c->fd < 0 ? EBADF : 0;
  while (error == 0 && done < wanted) {
    const ssize_t n = write(c->fd, buffer + done, wanted - done);
    if (n >= 0)
      done += uint32_t(n);
    else if (errno != EINTR)
      error = errno;
  }
  *count = done;
  if (error != 0) {
    SetTriple(42, error, "SerWrite");
    return 0;
  }
  ClearTriple();
  return int32_t(done);
}

void SerGetBufN(int16_t channel, uint32_t* count) {
  TbSerialChannel* c = FindSerialChannel(channel);
  if (!c) return;
  int waiting = 0;
  if (c->fd < 0 || ioctl(c->fd, FIONREAD, &waiting) != 0) {
    SetTriple(0, kSerialCallFailed, "SerGetBuf");
    return;
  }
  *count = waiting < 0 ? 0 : uint32_t(waiting);
  // Moves the baseline, so line errors counted before this call no longer show in SerErrorN.
  HostReadLineErrorCounts(c->fd, &c->cleared);
  ClearTriple();
}

// Reads and writes here never stay pending once they return, so there is nothing to cancel.
void SerResetN(int16_t channel) {
  if (FindSerialChannel(channel)) ClearTriple();
}

void SerSetBrkN(int16_t channel) {
  TbSerialChannel* c = FindSerialChannel(channel);
  if (!c) return;
  if (c->fd >= 0 && ioctl(c->fd, TIOCSBRK) == 0)
    ClearTriple();
  else
    SetTriple(0, kSerialCallFailed, "SerSetBrk");
}

void SerClrBrkN(int16_t channel) {
  TbSerialChannel* c = FindSerialChannel(channel);
  if (!c) return;
  if (c->fd >= 0 && ioctl(c->fd, TIOCCBRK) == 0)
    ClearTriple();
  else
    SetTriple(0, kSerialCallFailed, "SerClrBrk");
}

uint32_t SerErrorN(int16_t channel, uint32_t mask) {
  TbSerialChannel* c = FindSerialChannel(channel);
  if (!c) return 0;
  int waiting = 0;
  if (c->fd < 0 || ioctl(c->fd, FIONREAD, &waiting) != 0) {
    SetTriple(0, kSerialCallFailed, "SerError");
    return 0;
  }
  uint32_t flags = 0;
  HostLineErrorCounts now;
  if (HostReadLineErrorCounts(c->fd, &now)) {
    if (now.bufferOverrun != c->cleared.bufferOverrun) flags |= kSerialBufferOverrun;
    if (now.overrun != c->cleared.overrun) flags |= kSerialOverrun;
    if (now.parity != c->cleared.parity) flags |= kSerialParityError;
    if (now.frame != c->cleared.frame) flags |= kSerialFrameError;
    if (now.breaks != c->cleared.breaks) flags |= kSerialBreak;
    // The baseline moves for all five counts, even those the mask hides. Mask 0 means 0x416, which
    // leaves out kSerialFrameError, so a frame error seen then is gone for the next call.
    c->cleared = now;
  }
  ClearTriple("");
  return flags & (mask == 0 ? kSerialDefaultErrorMask : mask);
}

int32_t SerEstEnvoiN(int16_t) {
  ClearTriple("");
  return 1;
}

// Reading does not clear the triple. The place can come back null, and otherwise points at a
// string literal that the caller must neither change nor free.
int32_t GetErreurPortSerieN(int32_t* code, int32_t* systemError, char** place) {
  const TbSerialErrorTriple& triple = CurrentPortingState().devices.serialTriple;
  if (code) *code = triple.code;
  if (systemError) *systemError = triple.systemError;
  if (place) *place = const_cast<char*>(triple.place);
  return triple.code != 0 || triple.systemError != 0;
}

void AfficheConfigN(int16_t) {}

}  // extern "C"

void SetSerialReadPatience(int32_t milliseconds) {
  // A negative timeout would make poll wait without end, so it becomes 0.
  CurrentPortingState().devices.serialReadPatience = milliseconds < 0 ? 0 : milliseconds;
}

void CloseAllSerialChannels() {
  for (TbSerialChannel& c : Channels())
    if (c.state == TbSerialChannel::Status::kOpen) close(c.fd);
  Channels().clear();
}

TbOSErr TbSerialOpen(int16_t port, const char* devicePath) {
  TbSerialChannel& c = SetSerialChannelConfig(port, 0, 0);
  // The entry still holds the old descriptor, so an open port is closed here before c.fd is
  // overwritten.
  if (c.state == TbSerialChannel::Status::kOpen) close(c.fd);
  c.fd = OpenTerminalLine(devicePath);
  c.state = c.fd < 0 ? TbSerialChannel::Status::kFailed : TbSerialChannel::Status::kOpen;
  if (c.fd < 0) return kTbIoErr;
  HostMakeLineRaw(c.fd);
  return kTbNoErr;
}

void TbSerialClose(int16_t port) {
  TbSerialChannel* c = FindSerialChannel(port);
  if (!c || c->state != TbSerialChannel::Status::kOpen) return;
  close(c->fd);
  c->fd = -1;
  c->state = TbSerialChannel::Status::kClosed;
}

TbOSErr TbSerialBytesAvailable(int16_t port, int32_t* count) {
  *count = 0;
  TbSerialChannel* c = FindSerialChannel(port);
  if (!c || c->state != TbSerialChannel::Status::kOpen) return kTbPortNotOpen;
  int waiting = 0;
  if (ioctl(c->fd, FIONREAD, &waiting) != 0) return kTbIoErr;
  *count = waiting < 0 ? 0 : waiting;
  return kTbNoErr;
}
