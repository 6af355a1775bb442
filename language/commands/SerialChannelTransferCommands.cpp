// SerialChannelTransferCommands: a variable of a type the transfer form has no kind for goes as
// kind 0, which a receiver skips (its variable is left as it was).
#include "language/commands/SerialChannelTransferCommands.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "language/commands/CommandProcessState.h"
#include "language/commands/CommandSupport.h"
#include "language/commands/DatabaseAccess.h"
#include "language/commands/ParameterStorage.h"
#include "language/commands/SerialChannelIO.h"
#include "language/core/ClientRecordServices.h"
#include "language/core/CommandDispatch.h"
#include "language/core/DocumentChoosers.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/VariableRef.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "server/engine/EngineProcess.h"
#include "server/records/RecordFormServices.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "toolbox/values/LangValue.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/RealHelpers.h"

namespace {

enum : int16_t {
  kCmdChannelWriteRecord = 78,
  kCmdChannelReadRecord = 79,
  kCmdChannelWriteVariables = 80,
  kCmdChannelWriteText = 103,
  kCmdChannelReadText = 104,
  kCmdLoadCharacterMap = 205,
};

// This bounds the stop-text form; a counted read is bounded by its 16-bit count instead.
constexpr int32_t kTextLimit = 32000;
constexpr int32_t kStopTextStep = 1024;
constexpr int16_t kMessageMapDocument = 33;
constexpr TbTypeCode kMapDocument = TbFourCC("FILT");
constexpr int kMapSize = 256;
constexpr int16_t kMessageRecordPacking = 42;
// The mark is compared with the record's first two bytes taken low byte first, so the bytes 00 01
// match (0 + 1 * 256 = 256) while 01 00 gives 1 and does not.
constexpr uint16_t kOtherByteOrderMark = 256;
// The largest packed record a serial port's sender may announce.
constexpr int32_t kLargestSerialRecord = 64 * 1024 * 1024;

// An absent text and an empty one both come back as an empty vector. The handle belongs to this
// function, which disposes of it once the bytes are copied.
std::vector<uint8_t> TextParameterBytes(const CommandCall& call, int16_t n) {
  std::vector<uint8_t> bytes;
  if (TbHandle text = GetParamTextHandle(call, n)) {
    const int32_t size = TbGetHandleSize(text);
    bytes.assign(reinterpret_cast<uint8_t*>(*text), reinterpret_cast<uint8_t*>(*text) + size);
    DisposeMemHandle(text);
  }
  return bytes;
}

// An empty text succeeds before the channel is looked at, so it sets OK even in a process that has
// no channel. OK is cleared first for the return that ReportNoChannel takes.
void CmdChannelWriteText(CommandCall& call) {
  SetOK(false);
  std::vector<uint8_t> text = TextParameterBytes(call, 1);
  if (text.empty()) {
    SetOK(true);
    return;
  }
  if (ReportNoChannel()) return;
  const SerialChannelState& ch = CurrentChannel();
  // The mapping works on the private copy of the text, so the caller's variable keeps its
  // characters.
  for (uint8_t& b : text) b = ch.outputMap[b];
  // ChannelWriteBytes sets OK itself, which is why nothing follows it here.
  ChannelWriteBytes(text.data(), int32_t(text.size()));
}

// A failed allocation leaves a null handle, which skips the copy and the disposal and is passed on
// as it is. Otherwise the handle stays this function's own and is disposed of after the parameter
// is set.
void StoreText(CommandCall& call, int16_t n, const std::vector<uint8_t>& bytes) {
  TbHandle text = NewMemHandleQuiet(int32_t(bytes.size()));
  if (text && !bytes.empty()) std::memcpy(*text, bytes.data(), bytes.size());
  SetParameterTextHandle(call, n, text);
  if (text) DisposeMemHandle(text);
}

// The document read is quiet, so an error there shows up as a false answer and not as a report;
// the caller has to turn it into a cleared OK.
bool ReadOneByte(uint8_t* b) {
  if (CurrentChannel().document) return ChannelReadDocumentBytes(b, 1, true) == 1;
  return ChannelReadSerialBytes(1, b) == 1;
}

// The type of parameter 2 selects the form: a real or a long is a count of bytes, and another type
// is read as the stop text. The text gathered so far is stored in parameter 1 even when the read
// fails, so OK has to be tested to tell a complete text from a partial one.
void CmdChannelReadText(CommandCall& call) {
  SetOK(false);
  if (ReportNoChannel()) return;
  const SerialChannelState& ch = CurrentChannel();
  const LangValue* form = ParamValueAt(call, 2);
  std::vector<uint8_t> bytes;
  bool ok = true;
  if (form && (form->tag == kLangReal || form->tag == kLangLong)) {
    // The count is cut to 16 bits before it is floored at 0: 70000 becomes 4464, and 40000 becomes
    // -25536 and then 0. That keeps the buffer to 32767 bytes at most.
    const int32_t count = std::max<int32_t>(int16_t(GetParamLong(call, 2)), 0);
    bytes.resize(size_t(count));
    const int32_t read = count == 0 ? 0
                         : ch.document ? ChannelReadDocumentBytes(bytes.data(), count)
                                       : ChannelReadSerialBytes(count, bytes.data());
    // A document may end early: with 10 bytes asked for and 4 left, the 4 are returned and OK is
    // set, while 0 bytes for a positive count fails. A serial port has to deliver the full count.
    ok = read == count || (ch.document && PendingRuntimeError() == 0 && read > 0);
    bytes.resize(size_t(read));
    for (uint8_t& b : bytes) b = ch.inputMap[b];
  } else {
    const std::vector<uint8_t> stop = TextParameterBytes(call, 2);
    bytes.reserve(kStopTextStep);
    // With an empty stop text the loop does not run, and the result is an empty text. The pending
    // error is tested on each pass because the serial read reports a timeout or an interruption
    // that way.
    while (!stop.empty() && PendingRuntimeError() == 0) {
      uint8_t b = 0;
      if (!ReadOneByte(&b)) {
        ok = false;
        break;
      }
      // Bytes are mapped before they are compared, so the stop text is matched against the
      // characters as the method will see them, not as they came over the line.
      bytes.push_back(ch.inputMap[b]);
      // The tail is compared after each byte. With a two-byte stop CR LF, the bytes A B CR LF
      // match at the fourth one and are cut back to A B; the stop has then been consumed from the
      // channel but is not returned.
      if (bytes.size() >= stop.size() && std::equal(stop.begin(), stop.end(), bytes.end() - ptrdiff_t(stop.size()))) {
        bytes.resize(bytes.size() - stop.size());
        break;
      }
      // This comes after the match, so a stop text that ends exactly at byte 32000 still succeeds.
      // Otherwise the 32000 bytes are stored, and the reported error keeps OK cleared.
      if (int32_t(bytes.size()) >= kTextLimit) {
        ReportError(kMessageChannel, kTbMemFullErr);
        break;
      }
    }
  }
  StoreText(call, 1, bytes);
  SetOK(ok && PendingRuntimeError() == 0);
}

// Appends the low width bytes of value, most significant first: 0x0102 with width 2 gives 01 then
// 02. As it appends, calls can be chained to build a form of several numbers.
void PutBig(std::vector<uint8_t>& out, uint32_t value, int width) {
  for (int i = width - 1; i >= 0; --i) out.push_back(uint8_t(value >> (8 * i)));
}

const uint8_t* HandleBytes(TbHandle h) { return h ? reinterpret_cast<const uint8_t*>(*h) : nullptr; }

// The kind and the data of a value in the transfer form.
uint8_t TransferForm(const LangValue& v, std::vector<uint8_t>& data) {
  // The data vector has to come in empty, since some cases replace its contents and others append
  // to them. The returned kind tells the receiver how to read the bytes, so a changed layout needs
  // a change on the receiving side too.
  switch (v.tag) {
    case kLangReal: {
      // A real travels as a 10-byte extended number, not as the 8 bytes of the host's double.
      uint8_t extended[10];
      DoubleToMacExtended(v.real, extended);
      data.assign(extended, extended + 10);
      return 2;
    }
    // A date is three 16-bit numbers: 25 December 1999 goes as 00 19 00 0C 07 CF.
    case kLangDate:
      PutBig(data, uint16_t(v.date.day), 2);
      PutBig(data, uint16_t(v.date.month), 2);
      PutBig(data, uint16_t(v.date.year), 2);
      return 3;
    case kLangText: {
      // The stated length is bounded by the handle's real size, so the copy stays inside the
      // block. A null handle gives an empty text, which is still sent as kind 4.
      const int32_t length = v.text.handle ? std::min<int32_t>(v.text.length, TbGetHandleSize(v.text.handle)) : 0;
      if (length > 0) data.assign(HandleBytes(v.text.handle), HandleBytes(v.text.handle) + length);
      return 4;
    }
    case kLangBoolean: data.push_back(v.boolean ? 1 : 0); return 5;
    case kLangPicture:
    case kLangBlob: {
      const int32_t size = v.sized.handle ? TbGetHandleSize(v.sized.handle) : 0;
      if (size > 0) data.assign(HandleBytes(v.sized.handle), HandleBytes(v.sized.handle) + size);
      // A blob leaves before the swap below because its bytes have no known structure.
      if (v.tag == kLangBlob) return 16;
      // A picture's first ten bytes are five 16-bit words in the host's order, rewritten here most
      // significant byte first. In a shorter picture the whole words are converted: with 7 bytes i
      // takes 0, 2 and 4, and the last byte stays as it is.
      for (size_t i = 0; i + 1 < std::min<size_t>(data.size(), 10); i += 2) {
        int16_t word = 0;
        std::memcpy(&word, &data[i], 2);
        data[i] = uint8_t(uint16_t(word) >> 8);
        data[i + 1] = uint8_t(word);
      }
      return 6;
    }
    case kLangLong: PutBig(data, uint32_t(v.longValue), 4); return 7;
    case kLangTime: PutBig(data, uint32_t(v.longValue), 4); return 8;
    // The capacity goes first, then the string with its length byte: capacity 20 holding "Hi"
    // gives 00 14 02 48 69.
    case kLangFixedString:
      PutBig(data, uint16_t(v.fixed.capacity), 2);
      data.insert(data.end(), v.fixed.string, v.fixed.string + v.fixed.string[0] + 1);
      return 9;
    default: return 0;
  }
}

// Sends the kind byte, the length and then the data. The long 5 on a serial port goes as the byte
// 7, the length 8 in four characters (40 40 40 48) and eight data characters ending in 40 45. The
// kind byte is not nibble-encoded; its largest value, 16, fits a 7-bit line.
bool SendValue(const LangValue& v) {
  std::vector<uint8_t> data;
  uint8_t kind = TransferForm(v, data);
  // Kind 0 ends here after its single byte, with no length behind it, and counts as sent unless an
  // error is pending.
  if (!ChannelWriteBytes(&kind, 1) || kind == 0) return PendingRuntimeError() == 0;
  // Encoding comes before the length is taken, so the length announced on a serial port is that of
  // the characters, twice that of the data.
  if (!CurrentChannel().document) {
    std::vector<uint8_t> encoded(2 * data.size());
    NibbleEncode(data.data(), int32_t(data.size()), encoded.data());
    data.swap(encoded);
  }
  const int32_t length = int32_t(data.size());
  // Pictures and blobs carry a 32-bit length and the other kinds a 16-bit one. The receiver has to
  // choose the same width from the kind, or it loses its place in the stream.
  if (!(kind == 6 || kind == 16 ? ChannelWriteLong(length) : ChannelWriteShort(length))) return false;
  return data.empty() || ChannelWriteBytes(data.data(), length);
}

void CmdChannelWriteVariables(CommandCall& call) {
  SetOK(false);
  if (ReportNoChannel()) return;
  bool ok = true;
  // Sending stops at the first parameter that fails; those before it have already gone out.
  for (int16_t n = 1; n <= call.paramCount && ok && PendingRuntimeError() == 0; ++n) {
    ValueReference* block = FetchVariableParameter(call, n);
    if (!block) return;
    CommandProcessState& state = CommandState();
    ok = SendValue(state.fetchedValue);
    // The value of a single array element is disposed of once sent, while that of a whole variable
    // (element -1) is left alone. Resetting fetchedValue afterwards keeps the state from holding a
    // handle that was just disposed of.
    if (block->element != -1 && !IsLangArrayType(state.fetchedValue.tag)) DisposeValue(state.fetchedValue);
    state.fetchedValue = LangValue();
  }
  SetOK(ok && PendingRuntimeError() == 0);
}

// The current record packed as the data file keeps it, then its length and bytes (nibbles on a
// serial port); nothing when the table has no current record.
void CmdChannelWriteRecord(CommandCall& call) {
  SetOK(false);
  int16_t n = 1;
  const int16_t table = TakeTableParameter(call, n);
  if (table == 0 || ReportNoChannel()) return;
  TbHandle buffer = HasCurrentRecord(table) ? CurrentRecordBuffer(table) : nullptr;
  if (!buffer) {
    SetOK(true);
    return;
  }
  const RecordFormServices& form = Installed<RecordFormServices>();
  const int32_t length = form.packedLength(table, buffer);
  // The floor at 0 matters because a negative length converted to size_t would ask for an enormous
  // vector. The test below then reports it as a packing failure.
  std::vector<uint8_t> packed(size_t(std::max(length, 0)));
  if (length < 1 || !form.packRecord(table, buffer, packed.data(), length)) {
    ReportError(kMessageRecordPacking, kTbMemFullErr);
    return;
  }
  // As with variables, the length that goes out counts the encoded characters; ReadPackedRecord
  // halves it again.
  if (!CurrentChannel().document) {
    std::vector<uint8_t> encoded(2 * packed.size());
    NibbleEncode(packed.data(), int32_t(packed.size()), encoded.data());
    packed.swap(encoded);
  }
  if (ChannelWriteLong(int32_t(packed.size())) && ChannelWriteBytes(packed.data(), int32_t(packed.size())))
    SetOK(PendingRuntimeError() == 0);
}

// The packed record's bytes as the channel carries them: length bounded by what remains of a
// document, or by the largest record on a serial port.
bool ReadPackedRecord(std::vector<uint8_t>& packed) {
  const SerialChannelState& ch = CurrentChannel();
  int32_t length = 0;
  if (!ChannelReadLong(&length) || length < 1) return false;
  if (ch.document) {
    int32_t position = 0;
    int32_t end = 0;
    if (TbGetFPos(ch.inputReference, &position) != 0 || TbGetEOF(ch.inputReference, &end) != 0) return false;
    // The position already lies behind the four length bytes: in a 100-byte document whose record
    // starts at 0, it is 4, and lengths up to 96 pass. Testing before the resize keeps a damaged
    // length from causing a huge allocation.
    if (length > end - position) return false;
    packed.resize(size_t(length));
    return ChannelReadDocumentBytes(packed.data(), length) == length;
  }
  // The length counts characters, two for each byte, so the limit is doubled: 128 MiB of
  // characters for a 64 MiB record.
  if (length > 2 * kLargestSerialRecord) return false;
  std::vector<uint8_t> encoded(static_cast<size_t>(length));
  if (ChannelReadSerialBytes(length, encoded.data()) != length) return false;
  // Ten characters make five bytes. A length of 1 makes none, which the last line answers as a
  // failure.
  packed.resize(size_t(length / 2));
  NibbleDecode(encoded.data(), length, packed.data());
  return !packed.empty();
}

// The unpacked buffer becomes the contents of the table's new current record.
void TakeUnpackedRecord(int16_t table, TbHandle unpacked) {
  // The table's state takes over the unpacked handle. The record data it held has to be disposed
  // of first, since the assignment drops the last pointer to it here. Without such a state the
  // handle goes to the client's record as a new one.
  if (TableSelectionState* state = StateOf(table)) {
    if (state->recordData) Installed<RecordFormServices>().disposeRecord(table, state->recordData);
    state->recordData = unpacked;
  } else {
    RestoreClientRecord(table, kNewRecord, unpacked);
  }
  // The contents were replaced as a whole, not through field writes, so the change has to be
  // marked explicitly.
  MarkCurrentRecordChanged(table);
}

void CmdChannelReadRecord(CommandCall& call) {
  SetOK(false);
  int16_t n = 1;
  const int16_t table = TakeTableParameter(call, n);
  if (table == 0 || ReportNoChannel()) return;
  // The old record is unloaded and a new one made before anything is read. When the read or the
  // unpacking fails, the table therefore stays on that new record with OK cleared.
  UnloadCurrentRecord(table);
  MakeNewRecord(table);
  std::vector<uint8_t> packed;
  if (!ReadPackedRecord(packed)) return;
  const RecordFormServices& form = Installed<RecordFormServices>();
  // The conversion works on the packed bytes in place and has to come before unpackRecord. When it
  // fails, the command ends with OK cleared.
  if (packed.size() >= 2 && (packed[0] | packed[1] << 8) == kOtherByteOrderMark &&
      !form.convertOlderRecord(table, packed.data(), int32_t(packed.size())))
    return;
  TbHandle unpacked = form.unpackRecord(table, packed.data(), int32_t(packed.size()));
  if (!unpacked) return;
  TakeUnpackedRecord(table, unpacked);
  SetOK(PendingRuntimeError() == 0);
}

void CmdLoadCharacterMap(CommandCall& call) {
  int32_t direction = 0;
  GetOptionalParamLong(call, 2, &direction);
  SerialChannelState& ch = CurrentChannel();
  // A positive direction selects the input map; 0, a negative number or no parameter selects the
  // output map. No open channel is required, since the maps live in the channel state.
  uint8_t* map = direction > 0 ? ch.inputMap : ch.outputMap;
  // A star in place of the document name puts the identity map back, so that each character stands
  // for itself again.
  if (IsStarParameter(call, 1)) {
    for (int i = 0; i < kMapSize; ++i) map[i] = uint8_t(i);
    SetOK(true);
    return;
  }
  SetOK(false);
  unsigned char name[256] = {0};
  GetParamText(call, 1, name);
  DocumentRecord record;
  if (ChooseDocumentToOpen(name, kMapDocument, true, &record, nullptr, false) != 0 || !record.chosen) return;
  int16_t reference = 0;
  TbOSErr error = TbOpenDataFork(&record.spec, kTbFsRdPerm, &reference);
  // The file is read into a local table and copied over when no error came back, so a failed load
  // leaves the current map as it was.
  uint8_t loaded[kMapSize];
  if (error == 0) {
    int32_t count = kMapSize;
    error = TbFSRead(reference, &count, loaded);
    TbCloseFile(reference);
  }
  if (error != 0) {
    ReportErrorWithText(kMessageMapDocument, error, name);
    return;
  }
  std::memcpy(map, loaded, kMapSize);
  SetOK(true);
}

}  // namespace

void RegisterSerialChannelTransferCommands() {
  RegisterCommandRoutine(kCmdChannelWriteRecord, CmdChannelWriteRecord);
  RegisterCommandRoutine(kCmdChannelReadRecord, CmdChannelReadRecord);
  RegisterCommandRoutine(kCmdChannelWriteVariables, CmdChannelWriteVariables);
  RegisterCommandRoutine(kCmdChannelWriteText, CmdChannelWriteText);
  RegisterCommandRoutine(kCmdChannelReadText, CmdChannelReadText);
  RegisterCommandRoutine(kCmdLoadCharacterMap, CmdLoadCharacterMap);
}
