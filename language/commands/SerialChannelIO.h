// SerialChannelIO: the byte-level reading of the running process's channel, shared by the
// channel's commands. On a serial port binary data travel in the nibble form (each byte as two
// characters 0x40 + its high half and 0x40 + its low half), so that a 7-bit line carries them;
// on a document they are as they were written. Every failure is reported (ReportError), which
// leaves the pending error that stops the callers' loops.
#pragma once

#include <cstdint>

#include "language/commands/SerialChannelState.h"

enum : int16_t {
  kMessageChannelRead = 41,
  kMessageChannelWrite = 42,
  kMessageChannel = 52,
  kChannelTimedOut = -9990,
  kChannelInterrupted = -9994,
  kChannelNoChannel = -28,
};

SerialChannelState& CurrentChannel();
// The serial layer's port of the running process (0 when its channel is no serial port).
int16_t CurrentSerialPort();
// Reports the serial layer's pending triple when it is not clear; answers whether it was.
bool ReportSerialTriple();
// Makes the serial layer's channel the running process's serial channel, or leaves the process
// without a channel.
void SetProcessSerialPort(int16_t port);
void ClearProcessChannel();
// Reports (52, -28) when the process has no channel; answers whether it had none.
bool ReportNoChannel();
// Command, Shift and Option held down together.
bool ChannelInterruptKeysDown();

// Reads count bytes from the serial port, waiting (10 ticks between polls, other processes
// running) while none wait, until all came, the timeout passed or the user interrupted.
// Answers the bytes read.
int32_t ChannelReadSerialBytes(int32_t count, uint8_t* buffer);
// One read of count bytes from the document channel; answers the bytes read. The end of the
// document is no error; another error is reported with message 41 unless quiet.
int32_t ChannelReadDocumentBytes(uint8_t* buffer, int32_t count, bool quiet = false);
// A 16-bit or 32-bit number, most significant byte first (4 or 8 characters on a serial port).
bool ChannelReadShort(int32_t* value);
bool ChannelReadLong(int32_t* value);

// Writes the bytes to the document or the serial port (then lets the other processes run once,
// and fails when that outlasted the timeout or the user interrupted); OK tells how it went.
bool ChannelWriteBytes(const uint8_t* buffer, int32_t count);
// A number most significant byte first, in the nibble form on a serial port.
bool ChannelWriteShort(int32_t value);
bool ChannelWriteLong(int32_t value);

void NibbleEncode(const uint8_t* data, int32_t count, uint8_t* out);
int32_t NibbleDecode(const uint8_t* encoded, int32_t encodedLength, uint8_t* out);
