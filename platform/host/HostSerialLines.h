// HostSerialLines: a serial line's settings as the host's terminal driver takes them. The line is
// raw, as a Windows port always is: no echo, no line editing, no translation of the bytes.
#pragma once

#include <cstdint>

enum class HostParity : uint8_t { kNone, kOdd, kEven };
enum class HostStopBits : uint8_t { kOne, kOneAndAHalf, kTwo };
enum class HostHandshake : uint8_t { kNone, kXonXoff, kHardware };

struct HostLineSettings {
  int32_t baud = 0;
  int16_t dataBits = 0;
  HostParity parity = HostParity::kNone;
  HostStopBits stopBits = HostStopBits::kOne;
  HostHandshake handshake = HostHandshake::kNone;
};

enum class HostLineResult : uint8_t { kApplied, kUnreadable, kRefused };

// Reads the line's settings, changes them to these and writes them back. kUnreadable when the
// present settings cannot be read; kRefused when the driver or this host cannot take them (no
// speed, no data bits, one and a half stop bits, which the driver has no setting for).
HostLineResult HostApplyLineSettings(int fd, const HostLineSettings& settings);
// Applies the raw form of the line without changing its speed or framing.
bool HostMakeLineRaw(int fd);
// The line's error counts since it opened (overruns, buffer overruns, parity, framing, breaks);
// false when the driver keeps none (a pseudo-terminal).
struct HostLineErrorCounts {
  int32_t overrun = 0;
  int32_t bufferOverrun = 0;
  int32_t parity = 0;
  int32_t frame = 0;
  int32_t breaks = 0;
};
bool HostReadLineErrorCounts(int fd, HostLineErrorCounts* counts);
