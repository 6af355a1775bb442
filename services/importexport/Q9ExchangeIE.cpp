/*
 * Reads and writes records as length-prefixed blocks after a fixed header. Header numbers and
 * block lengths go through ReadBig and WriteBig, while the values inside a block are packed by the
 * byte buffer in the writer's own byte order, which the header states. AnalyseFile has to run
 * before records are read, since it sets swapBlocks, the record count, one column per field and
 * the start of the data. When ReadRecord meets an impossible length or a block too large for
 * memory, it cuts recordCount to the records before it.
 */
#include "services/importexport/Q9ExchangeIE.h"

#include <algorithm>
#include <cstring>

#include "language/core/RuntimeErrors.h"
#include "language/core/TableDescriptors.h"
#include "services/importexport/DataFileStream.h"
#include "services/importexport/IE_Field.h"
#include "services/importexport/IE_Settings.h"
#include "services/importexport/TextIE.h"
#include "toolbox/values/ByteBuffer.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

// The byte this program writes at offset 12: its blocks are in host order, little-endian.
constexpr uint8_t kLittleEndianBlocks = 1;

}  // namespace

// Takes at most 4 bytes, highest first: 00 00 01 02 gives 258. At the end of the file it answers
// false and leaves *value as it was, though the bytes read so far are consumed.
bool _Q9_IE::ReadBig(uint32_t* value, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) {
    const int c = input->ReadByte();
    if (c < 0) return false;
    v = v << 8 | uint32_t(c);
  }
  *value = v;
  return true;
}

// The counterpart of ReadBig: 258 in 2 bytes is written as 01 02. Bits above the given number of
// bytes are dropped, so callers must keep the value in range.
void _Q9_IE::WriteBig(uint32_t value, int bytes) {
  std::string out;
  for (int i = bytes - 1; i >= 0; --i) out.push_back(char(uint8_t(value >> (8 * i))));
  WriteRaw(out);
}

int16_t _Q9_IE::Recognise() {
  input->Seek(0);
  uint32_t mark = 0, program = 0, version = 0;
  // The program version is read only to step over it; the mark and the format version decide.
  if (ReadBig(&mark, 4) && ReadBig(&program, 4) && ReadBig(&version, 4) && mark == kExchangeMark &&
      version == kExchangeVersion)
    return 0;
  input->Seek(0);
  return 255;
}

int16_t _Q9_IE::AnalyseFile() {
  ForgetBlock();
  settings.columns.clear();
  currentRecord = 0;
  fault.clear();
  // Skips the mark, the program version and the format version, 4 bytes each.
  input->Seek(12);
  uint32_t order = 0, ignored = 0, records = 0, fields = 0;
  if (!ReadBig(&order, 1) || !ReadBig(&ignored, 1) || !ReadBig(&records, 4) || !ReadBig(&fields, 2)) {
    recordCount = 0;
    return kEndOfData;
  }
  swapBlocks = order != kLittleEndianBlocks;
  // Every record takes at least its length, so a count beyond that is a lie cut to what fits.
  recordCount = int32_t(std::min<int64_t>(records, (input->Size() - input->Position()) / 4));
  for (uint32_t f = 0; f < fields && int32_t(f) < kMostColumns; ++f) {
    uint32_t length = 0, kind = 0;
    std::string title;
    if (!ReadBig(&length, 1)) break;
    // A title cut off by the end of the file leaves nothing for the kind either, so the next read
    // fails and no column is made from it.
    for (uint32_t i = 0; i < length; ++i) {
      const int c = input->ReadByte();
      if (c < 0) break;
      title.push_back(char(c));
    }
    if (!ReadBig(&kind, 2)) break;
    settings.AppendImportField(uint8_t(kind), title, 0);
  }
  startOfData = input->Position();
  return 0;
}

// The INT32_MAX bound matters because the length is later cast to int32_t for the block. A plain
// end of file answers false without setting a fault.
bool _Q9_IE::ReadLength(uint32_t* length) {
  if (!ReadBig(length, 4)) return false;
  if (*length > uint64_t(input->Size() - input->Position()) || *length > uint32_t(INT32_MAX)) {
    fault = "Record " + std::to_string(currentRecord + 1) + " claims " + std::to_string(*length) +
            " bytes, more than the file holds after it";
    return false;
  }
  return true;
}

int16_t _Q9_IE::ReadRecord() {
  if (currentRecord >= recordCount) return kEndOfData;
  uint32_t length = 0;
  if (!ReadLength(&length)) {
    recordCount = currentRecord;
    return kEndOfData;
  }
  // An empty record still asks for one byte, so a null handle can only mean that memory ran out.
  TbHandle block = NewMemHandleQuiet(int32_t(std::max<uint32_t>(length, 1)));
  if (!block) {
    fault = "Record " + std::to_string(currentRecord + 1) + " does not fit in memory";
    recordCount = currentRecord;
    return kEndOfData;
  }
  for (uint32_t i = 0; i < length; ++i) (*block)[i] = char(input->ReadByte());
  ByteBuffer buffer;
  InitReadBufferSized(&buffer, swapBlocks, block, int32_t(length));
  // The record's slot in the current block: record 120 of a block that starts at 100 fills slot
  // 20.
  const int32_t element = currentRecord - firstOfBlock;
  for (auto& column : settings.columns) {
    LangValue value;
    // A value that cannot be unpacked gives its column an empty one, so no column keeps a value
    // from an earlier block in this slot.
    if (ReadBufferValue(&buffer, &value) == 0) column->SetFromValue(value, element);
    else column->SetFromValue(LangValue(), element);
    DisposeValueContents(value);
  }
  DisposeMemHandle(block);
  CountRecord(false);
  return currentRecord >= recordCount ? kEndOfData : 0;
}

int16_t _Q9_IE::SkipRecord() {
  uint32_t length = 0;
  if (!ReadLength(&length)) return kEndOfData;
  // The length alone is enough to step over the block; nothing is unpacked.
  input->Seek(input->Position() + length);
  CountRecord(false);
  return 0;
}

bool _Q9_IE::WriteHeader() {
  WriteBig(kExchangeMark, 4);
  WriteBig(kSettingsProgramVersion, 4);
  WriteBig(kExchangeVersion, 4);
  WriteBig(kLittleEndianBlocks, 1);
  WriteBig(0, 1);
  WriteBig(uint32_t(std::abs(recordCount)), 4);
  WriteBig(uint32_t(settings.items.size()), 2);
  for (const auto& item : settings.items) {
    // The title's length is stored in one byte, hence the cut to 255.
    const std::string title = item->GetTitle(false, false).substr(0, 255);
    WriteBig(uint32_t(title.size()), 1);
    WriteRaw(title);
    WriteBig(item->kind, 2);
  }
  return true;
}

// Integers travel as longs and inline strings as texts; a value that cannot be packed ends the export after the records before.
bool _Q9_IE::WriteRecord(int32_t element) {
  ByteBuffer buffer;
  InitWriteBuffer(&buffer, false, false);
  for (const auto& item : settings.items) {
    const LangValue* v = item->ReadElement(element);
    LangValue value = v ? *v : LangValue();
    // Owns the handle made for an inline string; it must be released once the value is packed,
    // whether or not the packing succeeded.
    TbHandle made = nullptr;
    if (value.tag == kLangInteger) {
      value.tag = kLangLong;
      value.longValue = v->integer;
    } else if (value.tag == kLangShortString) {
      const uint8_t length = v->string[0];
      made = length > 0 ? NewMemHandleQuiet(length) : nullptr;
      if (made) std::memcpy(*made, v->string + 1, length);
      value.tag = kLangText;
      value.text.length = made ? length : 0;
      value.text.handle = made;
    }
    const int16_t packed = WriteBufferValue(&buffer, value);
    if (made) DisposeMemHandle(made);
    if (packed != 0) break;
  }
  // Nothing of this record has reached the file yet, so the records before it stay whole. An error
  // already pending is kept rather than replaced.
  if (buffer.error != 0) {
    DisposeWriteBuffer(&buffer);
    if (PendingRuntimeError() == 0) PendingRuntimeError() = buffer.error;
    return false;
  }
  const int32_t length = GetWriteBufferPosition(&buffer);
  WriteBig(uint32_t(length), 4);
  if (length > 0) output->Write(GetWriteBufferData(&buffer), size_t(length));
  DisposeWriteBuffer(&buffer);
  return true;
}
