/*
 * Builds fixed-size token records and packs them into a growing handle, from which they are read
 * back one at a time. A line is made with NewLineStream, filled by repeated AppendRecord calls and
 * trimmed by FinishLineStream; ReadRecord then walks it from position 0 until it returns the
 * end-of-line kind. The used-byte count in the head is what appending and reading share, and
 * LineUsed limits it to the handle's real size. StoredSize decides how much of a record reaches
 * the stream.
 */
#include "design/methods/LineStream.h"

#include <algorithm>
#include <cstring>

#include "language/core/MethodCode.h"
#include "language/core/TokenReader.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/values/ByteSwap.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

// Room for the 16-byte head, the 4 spare bytes and one 4-byte record before the handle has to
// grow.
constexpr int32_t kSmallLine = 24;
// With the text starting at byte 5, 81 characters end at byte 85, inside the 88-byte record.
constexpr int32_t kTextLimit = 81;
constexpr int32_t kRealStored = 14;

// Rounds down; the constants added in StoredSize make up for it. A 3-character string ends after 8
// bytes and takes 6 + 2; one of 4 ends after 9 and takes 6 + 4.
int32_t Even(int32_t length) { return 2 * (length / 2); }

int16_t HeadWord(TbHandle line, int32_t at) {
  int16_t v = 0;
  if (line && TbGetHandleSize(line) >= at + 2) std::memcpy(&v, *line + at, 2);
  return v;
}

// Unlike HeadWord this checks nothing: the line must be non-null and hold its head.
void SetHeadWord(TbHandle line, int32_t at, int16_t v) { std::memcpy(*line + at, &v, 2); }

}  // namespace

int16_t TokenRecord::Word(int32_t at) const {
  int16_t v;
  std::memcpy(&v, bytes + at, 2);
  return v;
}

void TokenRecord::SetWord(int32_t at, int16_t value) { std::memcpy(bytes + at, &value, 2); }

int32_t TokenRecord::Long(int32_t at) const {
  int32_t v;
  std::memcpy(&v, bytes + at, 4);
  return v;
}

// In a record a real is a plain double; the 10-byte form exists only in the stream.
double TokenRecord::Real() const {
  double v;
  std::memcpy(&v, bytes + 4, sizeof v);
  return v;
}

TokenRecord SimpleToken(uint8_t kind) {
  TokenRecord r;
  r.bytes[0] = kind;
  return r;
}

TokenRecord OperatorToken(uint8_t code) {
  TokenRecord r = SimpleToken(kTokenOperator);
  r.bytes[2] = code;
  return r;
}

TokenRecord CommandToken(int16_t number) {
  TokenRecord r = SimpleToken(kTokenCommand);
  r.SetWord(2, number);
  return r;
}

TokenRecord ParameterToken(int16_t number) {
  TokenRecord r = SimpleToken(kTokenParameter);
  r.SetWord(2, number);
  return r;
}

TokenRecord NamedToken(uint8_t kind, const unsigned char* name) {
  TokenRecord r = SimpleToken(kind);
  int32_t n = std::min<int32_t>(name[0], kTokenNameLimit);
  r.bytes[2] = uint8_t(n);
  std::memcpy(r.bytes + 3, name + 1, size_t(n));
  return r;
}

// The length goes to byte 4, not 2, which leaves byte 2 free for the constant kind that
// TextConstant sets.
TokenRecord TextToken(uint8_t kind, const unsigned char* text) {
  TokenRecord r = SimpleToken(kind);
  int32_t n = std::min<int32_t>(text[0], kTextLimit);
  r.bytes[4] = uint8_t(n);
  std::memcpy(r.bytes + 5, text + 1, size_t(n));
  return r;
}

TokenRecord TextConstant(const unsigned char* text) {
  TokenRecord r = TextToken(kTokenConstant, text);
  r.bytes[2] = kConstantString;
  return r;
}

TokenRecord RealConstant(double value) {
  TokenRecord r = SimpleToken(kTokenConstant);
  r.bytes[2] = kConstantReal;
  std::memcpy(r.bytes + 4, &value, sizeof value);
  return r;
}

TokenRecord DateConstant(int16_t day, int16_t month, int16_t year) {
  TokenRecord r = SimpleToken(kTokenConstant);
  r.bytes[2] = kConstantDate;
  r.SetWord(4, day);
  r.SetWord(6, month);
  r.SetWord(8, year);
  return r;
}

TokenRecord LongConstant(uint8_t constantKind, int32_t value) {
  TokenRecord r = SimpleToken(kTokenConstant);
  r.bytes[2] = constantKind;
  std::memcpy(r.bytes + 4, &value, 4);
  return r;
}

TokenRecord FieldToken(int16_t table, int16_t field, int16_t depth, const int16_t* path) {
  TokenRecord r = SimpleToken(kTokenField);
  r.SetWord(2, field);
  r.SetWord(4, table);
  // At most (88 - 8) / 2 = 40 path entries fit in the record; path must supply as many as remain
  // after this cut.
  depth = std::clamp<int16_t>(depth, 0, int16_t((kTokenRecordSize - 8) / 2));
  r.SetWord(6, depth);
  for (int16_t i = 0; i < depth; ++i) r.SetWord(8 + 2 * i, path[i]);
  return r;
}

// A result of 0 means the record cannot be stored, and AppendRecord then adds nothing yet reports
// success. A field with a path of depth 2 takes 8 + 4 = 12 bytes.
int32_t StoredSize(const TokenRecord& r) {
  const uint8_t k = r.Kind();
  switch (k) {
    case kTokenOperator:
    case kTokenCommand:
    case kTokenParameter: return 4;
    case kTokenConstant:
      switch (r.bytes[2]) {
        case kConstantString: return 6 + Even(r.bytes[4]);
        case kConstantReal: return kRealStored;
        case kConstantDate: return 10;
        case kConstantLong:
        case kConstantTime: return 8;
        case kConstantLong8: return 12;
        default: return 0;
      }
    case kTokenField: return r.Word(6) < 0 ? 0 : 8 + 2 * r.Word(6);
    case kTokenProcessVariable:
    case kTokenMethod:
    case kTokenPluginRoutine:
    case kTokenLocalVariable:
    case kTokenInterprocessVariable:
    case kTokenNamedConstant: return 4 + Even(r.bytes[2]);
    case kTokenComment:
    case kTokenUntokenised: return 6 + Even(r.bytes[4]);
    default: return k == kTokenInvalid || k == kTokenEndOfLine || k > kTokenNamedConstant ? 0 : 2;
  }
}

TbHandle NewLineStream() {
  TbHandle line = NewMemHandle(kLineGrowth);
  int32_t capacity = kLineGrowth;
  if (!line) {
    line = NewMemHandle(kSmallLine);
    capacity = kSmallLine;
  }
  if (!line) return nullptr;
  // Clearing also sets the used count to 0, which is what makes the line empty.
  std::memset(*line, 0, size_t(capacity));
  SetHeadWord(line, 0, int16_t(capacity));
  return line;
}

int32_t LineUsed(TbHandle line) {
  int16_t used = HeadWord(line, 2);
  int32_t held = line ? TbGetHandleSize(line) - kLineHeadSize : 0;
  // A count of 500 in a 116-byte handle gives 100, so readers never pass the end of the block; a
  // null line gives 0.
  return std::clamp<int32_t>(used, 0, std::max<int32_t>(held, 0));
}

bool AppendRecord(TbHandle line, const TokenRecord& record, bool exactly) {
  const int32_t size = StoredSize(record);
  if (!line) return false;
  if (size <= 0) return true;  // an invalid kind stores nothing
  const int32_t used = LineUsed(line);
  // Keeps both head words within 16 bits: at most 31723 + 20 = 31743 bytes are needed, and a last
  // growth of 1024 from below that ends below 32767.
  if (used + size > kLineTokenLimit) return false;
  // The handle's own size is the room, whatever the capacity word says.
  int32_t capacity = TbGetHandleSize(line);
  if (exactly) {
    if (SetMemHandleSize(line, used + size + 20) != 0) return false;
    capacity = used + size + 20;
  }
  // With 1000 bytes used, a 10-byte record needs 1030, so a 1024-byte handle grows to 2048. In the
  // exact case the size already fits and the loop does nothing.
  while (used + size + 20 > capacity) {
    if (SetMemHandleSize(line, capacity + kLineGrowth) != 0) return false;
    capacity += kLineGrowth;
  }
  SetHeadWord(line, 0, int16_t(capacity));
  // Taken only after the resizing, which may move the block.
  uint8_t* at = reinterpret_cast<uint8_t*>(*line) + kLineHeadSize + used;
  if (record.Kind() == kTokenConstant && record.bytes[2] == kConstantReal) {
    std::memcpy(at, record.bytes, 4);
    double value = record.Real();
    DoubleToExtended80(&value, at + 4);
  } else {
    std::memcpy(at, record.bytes, size_t(size));
  }
  // The count changes last, so a failed growth leaves the line's earlier records as they were.
  SetHeadWord(line, 2, int16_t(used + size));
  return true;
}

void FinishLineStream(TbHandle line) {
  if (!line) return;
  // Read before the resizing, as LineUsed depends on the handle's size.
  const int32_t used = LineUsed(line);
  SetMemHandleSize(line, kLineHeadSize + used + kLineSpare);
  SetHeadWord(line, 0, 0);
}

TokenRecord ReadRecord(TbHandle line, int32_t* position) {
  const int32_t used = LineUsed(line);
  TokenRecord r = SimpleToken(kTokenEndOfLine);
  if (*position < 0 || *position >= used) return r;
  const uint8_t* t = reinterpret_cast<const uint8_t*>(*line) + kLineHeadSize + *position;
  const int32_t size = TokenSize(t, used - *position);
  // Moving the position to the end makes a caller's loop stop at an unreadable record instead of
  // meeting it again.
  if (size <= 0) {
    *position = used;
    return r;
  }
  std::memcpy(r.bytes, t, size_t(std::min(size, kTokenRecordSize)));
  if (r.Kind() == kTokenConstant && r.bytes[2] == kConstantReal) {
    double value;
    Extended80ToDouble(t + 4, &value);
    // The double covers bytes 4 to 11; bytes 12 and 13 keep the tail of the extended form, so a
    // real read back may differ bytewise from the record appended.
    std::memcpy(r.bytes + 4, &value, sizeof value);
  }
  *position += size;
  return r;
}
