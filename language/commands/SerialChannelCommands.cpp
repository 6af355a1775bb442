// SerialChannelCommands: the serial port of a process is the serial layer's channel numbered as
// the process, so each process has its own port. A length read from a channel is bounded before
// anything is allocated for it: by what remains of a document, and on a serial port by the
// largest block a variable takes.
#include "language/commands/SerialChannelCommands.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "language/commands/CommandSupport.h"
#include "language/commands/ParameterStorage.h"
#include "language/commands/SerialChannelIO.h"
#include "language/core/CommandDispatch.h"
#include "language/core/DocumentChoosers.h"
#include "language/core/LanguageTask.h"
#include "language/core/NamedVariables.h"
#include "language/core/RuntimeErrors.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbSerialPorts.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/RealHelpers.h"
#include "toolbox/values/VArrayString.h"
#include "toolbox/values/VNumberArrays.h"
#include "toolbox/values/VString.h"

namespace {

enum : int16_t {
  kCmdSetChannel = 77,
  kCmdReceiveVariables = 81,
  kCmdSerialTakeBuffer = 172,
  kCmdSetChannelTimeout = 268,
  kCmdListSerialPorts = 909,
};

enum : int32_t {
  kChannelOpenAnyDocument = 10,
  kChannelClose = 11,
  kChannelCreateText = 12,
  kChannelOpenText = 13,
};

constexpr int16_t kErrorBadChannel = 29;
constexpr int16_t kMessageCreateFailed = 26;
constexpr int16_t kMessageOpenFailed = 27;
constexpr TbTypeCode kAnyDocument = TbFourCC("@@@@");
constexpr TbTypeCode kTextDocument = TbFourCC("TEXT");
constexpr TbTypeCode kProgramCreator = TbFourCC("Q9+6");
constexpr int32_t kTicksPerSecond = 60;
constexpr int32_t kTextLimit = 32000;
// The largest picture or BLOB a serial port's sender may announce.
constexpr int32_t kLargestSerialBlock = 64 * 1024 * 1024;

// None of these falls in 10 to 13, the document and close requests; 22, for example, is neither
// and raises error 29.
bool IsSerialPortNumber(int32_t n) {
  return n == 0 || n == 1 || n == 20 || n == 21 || n == 30 || n == 31 || n == 40 || n == 41 || (n >= 101 && n <= 499);
}

// The document flag is tested first because outputReference means two things: a file reference for
// a document, the mark 1 for a serial port. The port is closed before ClearProcessChannel, which
// resets the port number that SerCloseN needs.
void CloseChannel() {
  SerialChannelState& ch = CurrentChannel();
  if (ch.document) {
    TbCloseFile(ch.outputReference);
    ch.document = 0;
  } else if (ch.outputReference == 1) {
    SerCloseN(CurrentSerialPort());
  }
  ClearProcessChannel();
}

// SerOpenN's outcome is read from the serial layer's error state afterwards. On an error the
// channel stays cleared and OK keeps the false that CmdSetChannel set.
void OpenSerialPort(int32_t number, int32_t settings) {
  const int16_t port = CurrentProcessNumber();
  SerOpenN(port, number, settings);
  int32_t code = 0;
  int32_t systemError = 0;
  if (GetErreurPortSerieN(&code, &systemError, nullptr)) {
    ReportError(int16_t(code), int16_t(systemError));
    return;
  }
  SetProcessSerialPort(port);
  SetOK(true);
}

// Name is a Pascal string, empty when no parameter gave one. Each early return leaves OK false and
// the process without a channel.
void OpenDocumentChannel(int32_t number, unsigned char* name) {
  DocumentRecord record;
  const bool create = number == kChannelCreateText;
  const TbTypeCode type = number == kChannelOpenAnyDocument ? kAnyDocument : kTextDocument;
  const int16_t chosen = create ? ChooseDocumentToSave(name, name, name[0] == 0, type, true, &record, false, nullptr)
                                : ChooseDocumentToOpen(name, type, true, &record, nullptr, false);
  // A file that was not found is no obstacle, since the create below makes it; a chooser left
  // without a choice ends here with no report.
  if ((chosen != 0 && chosen != kTbFnfErr) || !record.chosen) return;
  TbFileSpec spec = record.spec;
  TbOSErr error = TbCreateFileSpec(&spec, kProgramCreator, kTextDocument, 0);
  // An existing file is expected when opening and is kept as it is. For 12 it is deleted and
  // created again, so that writing starts on an empty document.
  if (error == kTbDupFNErr && create) {
    TbDeleteFile(&spec);
    error = TbCreateFileSpec(&spec, kProgramCreator, kTextDocument, 0);
  }
  if (error != 0 && error != kTbDupFNErr) {
    ReportFileError(kMessageCreateFailed, error, name);
    return;
  }
  int16_t reference = 0;
  error = TbOpenDataFork(&spec, kTbFsRdWrPerm, &reference);
  if (error == 0) error = TbSetFPos(reference, kTbFsFromStart, 0);
  if (error != 0) {
    // The open may have succeeded with only the positioning failing; the file is then closed here
    // because no channel holds it yet.
    if (reference != 0) TbCloseFile(reference);
    ReportFileError(kMessageOpenFailed, error, name);
    return;
  }
  SerialChannelState& ch = CurrentChannel();
  ch.outputReference = reference;
  ch.inputReference = reference;
  ch.document = 1;
  SetOK(true);
}

// The old channel is closed before the number is examined, so a bad number or a failed open also
// costs the process the channel it had. OK becomes true only through a successful open or 11; a
// serial port number without settings just closes.
void CmdSetChannel(CommandCall& call) {
  SetOK(false);
  const int32_t number = GetParamLong(call, 1);
  CloseChannel();
  if (IsSerialPortNumber(number)) {
    int32_t settings = 0;
    if (call.paramCount >= 2 && GetOptionalParamLong(call, 2, &settings)) OpenSerialPort(number, settings);
  } else if (number == kChannelOpenAnyDocument || number == kChannelCreateText || number == kChannelOpenText) {
    unsigned char name[256] = {0};
    GetOptionalParamText(call, 2, name);
    OpenDocumentChannel(number, name);
  } else if (number == kChannelClose) {
    SetOK(true);
  } else {
    SetOK(false);
    RaiseCommandError(kErrorBadChannel, call);
    return;
  }
  SetOKVariable();
}

// Reads count bytes of data: on a document as they are, on a serial port count characters of the
// nibble form. Answers false at the end of the data or when a read failed.
bool ReadBlock(int32_t count, std::vector<uint8_t>& data) {
  SerialChannelState& ch = CurrentChannel();
  if (ch.document) {
    int32_t position = 0;
    int32_t end = 0;
    if (TbGetFPos(ch.inputReference, &position) != 0 || TbGetEOF(ch.inputReference, &end) != 0) return false;
    if (count > end - position) return false;
    data.resize(size_t(count));
    return count == 0 || ChannelReadDocumentBytes(data.data(), count) == count;
  }
  // Count is in characters here, two to a byte, hence twice the block limit: 134,217,728
  // characters for 64 MB.
  if (count > 2 * kLargestSerialBlock) {
    ReportError(kMessageChannel, kTbMemFullErr);
    return false;
  }
  std::vector<uint8_t> encoded(static_cast<size_t>(count));
  if (count > 0 && ChannelReadSerialBytes(count, encoded.data()) != count) return false;
  data.resize(size_t(count / 2));
  NibbleDecode(encoded.data(), count, data.data());
  return true;
}

// Width is 2 or 4. Two bytes are read as signed, so FF FE gives -2, unlike the two-byte lengths of
// ChannelReadShort, which run from 0 to 65,535.
int32_t BigEndian(const uint8_t* at, int width) {
  uint32_t value = 0;
  for (int i = 0; i < width; ++i) value = value << 8 | at[i];
  return width == 2 ? int32_t(int16_t(uint16_t(value))) : int32_t(value);
}

TbHandle HandleOf(const std::vector<uint8_t>& data) {
  TbHandle h = NewMemHandleQuiet(int32_t(data.size()));
  if (h && !data.empty()) std::memcpy(*h, data.data(), data.size());
  return h;
}

// The size each kind's data must have (0: any).
int32_t KindSize(uint8_t kind) {
  switch (kind) {
    case 2: return 10;
    case 3: return 6;
    case 5: return 1;
    case 7:
    case 8: return 4;
    default: return 0;
  }
}

// Stores the received value of the kind into parameter n; false when the data cannot be one.
bool StoreReceived(CommandCall& call, int16_t n, uint8_t kind, std::vector<uint8_t>& data) {
  const int32_t size = int32_t(data.size());
  // This check is what allows the fixed offsets below. Kinds 4, 6, 9 and 16 vary in size, and 6
  // and 9 test their own minimum.
  if (KindSize(kind) != 0 && size != KindSize(kind)) return false;
  switch (kind) {
    case 2: {
      double value = 0;
      MacExtendedToDouble(data.data(), &value);
      SetParameterReal(call, n, value);
      return true;
    }
    case 3:
      SetParameterDate(call, n, int16_t(BigEndian(&data[0], 2)), int16_t(BigEndian(&data[2], 2)),
                       int16_t(BigEndian(&data[4], 2)));
      return true;
    case 4: {
      if (size > kTextLimit) data.resize(kTextLimit);
      TbHandle text = HandleOf(data);
      SetParameterTextHandle(call, n, text);
      if (text) DisposeMemHandle(text);
      return true;
    }
    case 5: SetParameterBoolean(call, n, data[0]); return true;
    // The first five 16-bit words arrive big-endian and are rewritten in place in the host's byte
    // order; the bytes after them are stored as received.
    case 6: {
      constexpr int kHeadWords = 5;
      if (size < 2 * kHeadWords) return false;
      for (int i = 0; i < kHeadWords; ++i) {
        const int16_t word = int16_t(BigEndian(&data[size_t(2 * i)], 2));
        std::memcpy(&data[size_t(2 * i)], &word, 2);
      }
      if (TbHandle picture = HandleOf(data)) SetParameterPicture(call, n, picture);
      return true;
    }
    case 7: SetParameterLong(call, n, BigEndian(data.data(), 4)); return true;
    case 8: SetParameterTime(call, n, BigEndian(data.data(), 4)); return true;
    // The data is a two-byte capacity, a length byte and the characters. The length used is the
    // smallest of the one claimed, the capacity and the characters that came: capacity 20, length
    // 30 and 13 bytes of data give 10.
    case 9: {
      if (size < 3) return false;
      LangValue value;
      value.tag = kLangFixedString;
      value.fixed.capacity = int16_t(std::clamp(BigEndian(data.data(), 2), 1, 255));
      const uint8_t length = std::min({data[2], uint8_t(value.fixed.capacity), uint8_t(std::min(size - 3, 255))});
      value.fixed.string[0] = length;
      std::memcpy(value.fixed.string + 1, &data[3], length);
      StoreValueInParameterVariable(call, n, value);
      return true;
    }
    case 16:
      if (TbHandle blob = HandleOf(data)) SetParameterBlob(call, n, blob);
      return true;
    default: return false;
  }
}

bool IsTransferKind(uint8_t kind) { return (kind >= 2 && kind <= 9) || kind == 16; }

// Each value is a raw kind byte, a length and the data. On a document the long 5 is 07, 00 04, 00
// 00 00 05. On a serial port length and data are in nibble form and the length counts characters:
// 07, then 40 40 40 48 for 8, then 40 40 40 40 40 40 40 45. A failure stops the loop with OK
// false; parameters already stored keep their values.
void CmdReceiveVariables(CommandCall& call) {
  SetOK(false);
  if (ReportNoChannel()) return;
  SerialChannelState& ch = CurrentChannel();
  ch.endOfData = 0;
  bool ended = false;
  for (int16_t n = 1; n <= call.paramCount && PendingRuntimeError() == 0 && !ended; ++n) {
    uint8_t kind = 0;
    if ((ch.document ? ChannelReadDocumentBytes(&kind, 1) : ChannelReadSerialBytes(1, &kind)) != 1) {
      ended = true;
      break;
    }
    if (!IsTransferKind(kind)) continue;
    int32_t length = 0;
    // Pictures and BLOBs carry a four-byte length, which can come out negative and is refused
    // below; the other kinds carry two bytes.
    const bool read = kind == 6 || kind == 16 ? ChannelReadLong(&length) : ChannelReadShort(&length);
    std::vector<uint8_t> data;
    if (!read || length < 0 || !ReadBlock(length, data) || !StoreReceived(call, n, kind, data)) ended = true;
  }
  ch.endOfData = ended ? 1 : 0;
  SetOK(!ended && PendingRuntimeError() == 0);
}

// Takes what has already arrived without waiting for more, at most 32,000 bytes a call; an empty
// buffer gives an empty text.
void CmdSerialTakeBuffer(CommandCall& call) {
  const int16_t port = CurrentSerialPort();
  uint32_t count = 0;
  SerGetBufN(port, &count);
  if (ReportSerialTriple()) return;
  count = std::min(count, uint32_t(kTextLimit));
  std::vector<uint8_t> data(count);
  if (count > 0) {
    SerReadN(port, &count, reinterpret_cast<char*>(data.data()));
    data.resize(count);
    if (ReportSerialTriple()) return;
  }
  const SerialChannelState& ch = CurrentChannel();
  // Each byte goes through the channel's input table, which the reads of command 81 don't do.
  for (uint8_t& b : data) b = ch.inputMap[b];
  TbHandle text = HandleOf(data);
  SetParameterTextHandle(call, 1, text);
  if (text) DisposeMemHandle(text);
}

// Computed in 64 bits and capped: 40,000,000 seconds would be 2,400,000,000 ticks, more than an
// int32_t holds. Zero and negative values store 0, which TimedOut takes as no limit.
void CmdSetChannelTimeout(CommandCall& call) {
  const int32_t seconds = GetParamLong(call, 1);
  const int64_t ticks = int64_t(seconds) * kTicksPerSecond;
  CurrentChannel().timeout = seconds < 0 ? 0 : int32_t(std::min<int64_t>(ticks, INT32_MAX));
}

// The numeric array is sized beforehand and set by position, while the names are appended to an
// array begun empty; both count from 1.
void CmdListSerialPorts(CommandCall& call) {
  if (call.paramCount != 2) {
    SetOK(false);
    return;
  }
  VArrayLong numbers(0);
  VArrayString names(0);
  VSystem::ListSerialPorts(numbers, names);
  const int32_t count = numbers.GetCount();
  LangValue work;
  if (!PrepareNumericArrayParameter(call, 1, count, work)) {
    for (int32_t i = 1; i <= count; ++i) SetNumericArrayElement(work, i, numbers.GetLong(i));
    StoreNumericArrayParameter(call, 1, work);
  }
  PrepareTextArrayParameter(call, 2, 0);
  for (int32_t i = 1; i <= names.GetCount(); ++i) {
    unsigned char name[256];
    names.GetElementString(i)->ToPString(name, 255, kCharSetAnsi);
    AppendFetchedTextArrayElement(name);
  }
  StoreTextArrayParameter(call, 2);
  // Success is judged by reading both arrays back: OK is true only when no runtime error is
  // pending and each has as many elements as were listed.
  const bool stored = PendingRuntimeError() == 0 && FetchNumericArrayParameter(call, 1, nullptr) == count &&
                      FetchTextArrayParameter(call, 2) == names.GetCount();
  SetOK(stored);
}

}  // namespace

void RegisterSerialChannelCommands() {
  RegisterCommandRoutine(kCmdSetChannel, CmdSetChannel);
  RegisterCommandRoutine(kCmdReceiveVariables, CmdReceiveVariables);
  RegisterCommandRoutine(kCmdSerialTakeBuffer, CmdSerialTakeBuffer);
  RegisterCommandRoutine(kCmdSetChannelTimeout, CmdSetChannelTimeout);
  RegisterCommandRoutine(kCmdListSerialPorts, CmdListSerialPorts);
}
