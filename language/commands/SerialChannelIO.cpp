/*
 * Reads and writes the current process's channel, which is either an open document or its own
 * serial port, and reports failures through ReportError. Numbers go to a document as plain
 * big-endian bytes and to a serial port in nibble form, two characters from 0x40 to 0x4F for each
 * byte. Switching the serial channel also keeps the language task's port numbers in step. Serial
 * reads poll and yield until enough has come or an interrupt, a timeout or an error stops them;
 * callers learn of that from a short count.
 */
#include "language/commands/SerialChannelIO.h"

#include <algorithm>

#include "language/commands/CommandProcessState.h"
#include "language/core/LanguageTask.h"
#include "language/core/NamedVariables.h"
#include "language/core/RuntimeErrors.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbSerialPorts.h"
#include "platform/porting/TbTime.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"

namespace {

constexpr uint32_t kPollTicks = 10;
constexpr uint8_t kNibbleBase = 0x40;

// The unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 is 32
// ticks. A timeout of 0 waits without limit.
bool TimedOut(uint32_t since) {
  const int32_t timeout = CurrentChannel().timeout;
  return timeout > 0 && TbTickCount() - since > uint32_t(timeout);
}

// Reports an interruption or a timeout; answers whether the read stops.
bool StopWaiting(uint32_t since) {
  if (ChannelInterruptKeysDown()) {
    ReportError(kMessageChannel, kChannelInterrupted);
    return true;
  }
  if (TimedOut(since)) {
    ReportError(kMessageChannel, kChannelTimedOut);
    return true;
  }
  return false;
}

int32_t FromBigEndian(const uint8_t* bytes, int count) {
  uint32_t value = 0;
  for (int i = 0; i < count; ++i) value = value << 8 | bytes[i];
  return count == 2 ? int32_t(int16_t(uint16_t(value))) : int32_t(value);
}

// Width is at most 4, as the buffers hold 4 bytes and their 8 characters. A short read answers
// false and leaves value unset.
bool ReadNumber(int width, int32_t* value) {
  uint8_t bytes[4] = {0, 0, 0, 0};
  if (CurrentChannel().document) {
    if (ChannelReadDocumentBytes(bytes, width) != width) return false;
  } else {
    uint8_t encoded[8];
    if (ChannelReadSerialBytes(2 * width, encoded) != 2 * width) return false;
    NibbleDecode(encoded, 2 * width, bytes);
  }
  *value = FromBigEndian(bytes, width);
  // A 16-bit length is a count from 0 to 65,535.
  if (width == 2) *value &= 0xFFFF;
  return true;
}

}  // namespace

// A serial port stays open: the serial-port method's process goes on polling the port of the
// process that installed it, and the next process of the same number reopens it anyway.
SerialChannelState::~SerialChannelState() {
  if (document) TbCloseFile(outputReference);
}

SerialChannelState& CurrentChannel() { return CommandState().channel; }

int16_t CurrentSerialPort() { return CurrentChannel().port; }

bool ReportSerialTriple() {
  int32_t code = 0;
  int32_t systemError = 0;
  if (!GetErreurPortSerieN(&code, &systemError, nullptr)) return false;
  ReportError(int16_t(code), int16_t(systemError));
  return true;
}

namespace {

// The input reference is 0 for a serial port too, since its reads go by the port number.
void SetChannel(int16_t port, int16_t outputReference) {
  SerialChannelState& ch = CurrentChannel();
  ch.port = port;
  ch.outputReference = outputReference;
  ch.inputReference = 0;
  ch.document = 0;
  LanguageTask* task = CurrentLanguageTask();
  task->serialInputPort = port;
  task->serialOutputPort = port;
}

}  // namespace

// The output reference 1 only marks an open serial port; 0 means no channel, which ReportNoChannel
// tests.
void SetProcessSerialPort(int16_t port) { SetChannel(port, 1); }
void ClearProcessChannel() { SetChannel(0, 0); }

bool ReportNoChannel() {
  if (CurrentChannel().outputReference != 0) return false;
  ReportError(kMessageChannel, kChannelNoChannel);
  return true;
}

// All three bits must be set, so the keys have to be held down together.
bool ChannelInterruptKeysDown() {
  uint8_t keys[16];
  TbGetKeys(keys);
  return (keys[6] & 0x80) != 0 && (keys[7] & 0x01) != 0 && (keys[7] & 0x04) != 0;
}

int32_t ChannelReadSerialBytes(int32_t count, uint8_t* buffer) {
  const int16_t port = CurrentSerialPort();
  uint32_t since = TbTickCount();
  int32_t done = 0;
  while (done < count && PendingRuntimeError() == 0) {
    if (StopWaiting(since)) break;
    uint32_t waiting = 0;
    SerGetBufN(port, &waiting);
    if (ReportSerialTriple()) break;
    if (waiting == 0) {
      DelayProcess(CurrentProcessNumber(), kPollTicks);
      YieldToScheduler();
      continue;
    }
    uint32_t n = std::min(waiting, uint32_t(count - done));
    SerReadN(port, &n, reinterpret_cast<char*>(buffer + done));
    done += int32_t(n);
    if (ReportSerialTriple()) break;
    // Restarted after each arrival, so the timeout limits the silence between bytes and not the
    // whole read: with 120 ticks, a byte every 100 ticks keeps it going.
    since = TbTickCount();
  }
  return done;
}

int32_t ChannelReadDocumentBytes(uint8_t* buffer, int32_t count, bool quiet) {
  int32_t actual = count;
  const TbOSErr error = TbFSRead(CurrentChannel().inputReference, &actual, buffer);
  if (error != 0 && error != kTbEofErr && !quiet) ReportError(kMessageChannelRead, error);
  // Reaching the end is no error: asking for 10 bytes with 4 left answers 4.
  return error == 0 || error == kTbEofErr ? actual : 0;
}

bool ChannelReadShort(int32_t* value) { return ReadNumber(2, value); }
bool ChannelReadLong(int32_t* value) { return ReadNumber(4, value); }

bool ChannelWriteBytes(const uint8_t* buffer, int32_t count) {
  const SerialChannelState& ch = CurrentChannel();
  bool ok = true;
  if (ch.document) {
    int32_t n = count;
    const TbOSErr error = TbFSWrite(ch.outputReference, &n, buffer);
    ok = error == 0;
    if (!ok) ReportError(kMessageChannelWrite, error);
  } else {
    uint32_t n = uint32_t(count);
    SerWriteN(ch.port, &n, reinterpret_cast<char*>(const_cast<uint8_t*>(buffer)));
    ok = !ReportSerialTriple();
    if (ok) {
      const uint32_t since = TbTickCount();
      YieldToScheduler();
      ok = !StopWaiting(since);
    }
  }
  // OK is set by each write, so after several it tells only about the last.
  CurrentLanguageTask()->okFlag = ok ? 1 : 0;
  SetOKVariable();
  return ok;
}

namespace {

bool WriteNumber(int32_t value, int width) {
  uint8_t bytes[4];
  // Highest byte first: 0x1234 with width 2 gives 12 34, sent to a serial port as 41 42 43 44.
  for (int i = 0; i < width; ++i) bytes[i] = uint8_t(uint32_t(value) >> (8 * (width - 1 - i)));
  if (CurrentChannel().document) return ChannelWriteBytes(bytes, width);
  uint8_t encoded[8];
  NibbleEncode(bytes, width, encoded);
  return ChannelWriteBytes(encoded, 2 * width);
}

}  // namespace

bool ChannelWriteShort(int32_t value) { return WriteNumber(value, 2); }
bool ChannelWriteLong(int32_t value) { return WriteNumber(value, 4); }

// Out must hold twice count bytes; A5 becomes 4A 45.
void NibbleEncode(const uint8_t* data, int32_t count, uint8_t* out) {
  for (int32_t i = 0; i < count; ++i) {
    out[2 * i] = uint8_t(kNibbleBase + (data[i] >> 4));
    out[2 * i + 1] = uint8_t(kNibbleBase + (data[i] & 0x0F));
  }
}

int32_t NibbleDecode(const uint8_t* encoded, int32_t encodedLength, uint8_t* out) {
  const int32_t length = encodedLength / 2;
  // The shift and the cut to 8 bits drop the first character's high nibble, 4A giving A0; the
  // subtraction takes it off the second, 45 giving 5, together A5. An odd last character is
  // ignored.
  for (int32_t i = 0; i < length; ++i)
    out[i] = uint8_t((encoded[2 * i] << 4) | uint8_t(encoded[2 * i + 1] - kNibbleBase));
  return length;
}
