// TbSerialPorts: the serial ports the language's channels use, by channel number. A channel's
// port is a terminal line of the host (raw, opened without waiting for the modem lines) and is
// kept until closed. The functions below carry the names outside code calls them by (C linkage);
// each leaves the program's one pending error triple, which GetErreurPortSerieN reads.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

constexpr TbOSErr kTbPortNotOpen = -21;  // the port number names no open port

// Opens a channel on a terminal line named by its path, raw and at the speed it has (the serial
// method's tests stand a pseudo-terminal for a port this way).
TbOSErr TbSerialOpen(int16_t port, const char* devicePath);
void TbSerialClose(int16_t port);
// The bytes received on the port and not read; 0 with an error when the port is not open or the
// host cannot tell.
TbOSErr TbSerialBytesAvailable(int16_t port, int32_t* count);

// The port, handshake and line settings a configuration code and a settings word stand for.
enum class SerialParity : uint8_t { kNone, kOdd, kEven };
enum class SerialStopBits : uint8_t { kOne, kOneAndAHalf, kTwo };
enum class SerialHandshake : uint8_t { kNone, kXonXoff, kHardware };
struct SerialConfig {
  int32_t port = 0;  // 1 to 99; 0 for none
  SerialHandshake handshake = SerialHandshake::kNone;
  int32_t baud = 0;  // 0 when the settings word names no known speed
  int16_t dataBits = 0;
  SerialParity parity = SerialParity::kNone;
  SerialStopBits stopBits = SerialStopBits::kOne;
};
SerialConfig DecodeSerialConfig(int32_t code, int32_t settings);

constexpr int32_t kSerialCloseOnly = 11;     // the configuration code that only closes the channel
constexpr int32_t kSerialNoEntry = -28;      // an open of a channel without an entry
constexpr int32_t kSerialCallFailed = -21;   // the system call failed
constexpr uint32_t kSerialDefaultErrorMask = 0x416;

// The port's error flags, as SerErrorN answers them.
enum : uint32_t {
  kSerialBufferOverrun = 0x1,
  kSerialOverrun = 0x2,
  kSerialParityError = 0x4,
  kSerialFrameError = 0x8,
  kSerialBreak = 0x10,
};

extern "C" {
void SerOpenN(int16_t channel, int32_t code, int32_t settings);
void SerCloseN(int16_t channel);
void SerReadN(int16_t channel, uint32_t* count, char* buffer);
int32_t SerWriteN(int16_t channel, uint32_t* count, char* buffer);
void SerGetBufN(int16_t channel, uint32_t* count);
void SerResetN(int16_t channel);
void SerSetBrkN(int16_t channel);
void SerClrBrkN(int16_t channel);
uint32_t SerErrorN(int16_t channel, uint32_t mask);
int32_t SerEstEnvoiN(int16_t channel);
int32_t GetErreurPortSerieN(int32_t* code, int32_t* systemError, char** place);
void AfficheConfigN(int16_t channel);
}

// How long SerReadN waits for each next byte before it gives up with what came (ETIMEDOUT in the
// triple): a silent or vanished peer never holds the program.
void SetSerialReadPatience(int32_t milliseconds);

// Closes every channel's port and forgets the channels.
void CloseAllSerialChannels();
