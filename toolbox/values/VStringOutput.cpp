// VString: the text that goes out (length-prefixed, zero-terminated, UTF-16 and byte buffers,
// memory handles) and the raw memory form of strings.
#include <cstring>

#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/StringConversion.h"
#include "toolbox/values/VString.h"

namespace {
// Copies text out to caller buffers, memory blocks and the raw form, and reads it back from the
// last two. The output routines go through WriteChars, which locks the characters, converts them
// and unlocks. Its callers work out the room, setting space aside for a length or terminator, and
// turn units into bytes where a byte count is needed.
constexpr int32_t kMaxPString = 255;
constexpr int32_t kMaxRawChars = 255;

int32_t TargetSet(const VString& s, int32_t charSet) { return charSet == kCharSetOwn ? s.GetCharSet() : charSet; }
int32_t UnitSize(int32_t set) { return set == kCharSetUnicode ? 2 : 1; }

// Converts the string into at most capacity units of the set; answers the units written.
int32_t WriteChars(const VString& s, int32_t set, VIntlMgr* converter, void* out, int32_t capacity) {
  const void* chars = s.LockChars();
  int32_t n = ConvertInto(chars, s.GetLength(), s.GetCharSet(), set, converter, out, capacity);
  s.UnlockChars();
  return n;
}
}  // namespace

void VString::ToPString(unsigned char* out, int32_t maxLen, int32_t charSet) const {
  int32_t set = TargetSet(*this, charSet);
  int32_t room = maxLen < kMaxPString ? maxLen : kMaxPString;
  // With conversion the length byte counts towards maxLen, without it it does not: a maxLen of 32
  // allows 31 or 32 characters. In the second case out must hold maxLen + 1 bytes.
  if (set != GetCharSet()) room = maxLen - 1 < kMaxPString ? maxLen - 1 : kMaxPString;
  out[0] = static_cast<unsigned char>(room > 0 ? WriteChars(*this, set, nullptr, out + 1, room) : 0);
}

void VString::ToCString(char* out, int32_t bufSize, int32_t charSet, VIntlMgr* converter) const {
  if (bufSize <= 0) return;
  // One place is held back for the terminator, so out[n] stays inside the buffer even when the
  // text is cut.
  int32_t n = WriteChars(*this, TargetSet(*this, charSet), converter, out, bufSize - 1);
  out[n] = 0;
}

void VString::ToUniCString(char16_t* out, int32_t bufChars) const {
  if (bufChars <= 0) return;
  int32_t n = WriteChars(*this, kCharSetUnicode, nullptr, out, bufChars - 1);
  out[n] = 0;
}

void VString::ToUniPString(char16_t* out, int32_t maxChars) const {
  int32_t room = IsUnicode() ? maxChars : maxChars - 1;
  out[0] = char16_t(room > 0 ? WriteChars(*this, kCharSetUnicode, nullptr, out + 1, room) : 0);
}

int32_t VString::ToUniChars(char16_t* out, int32_t maxChars, VIntlMgr* converter) const {
  return WriteChars(*this, kCharSetUnicode, converter, out, maxChars);
}

int32_t VString::ToBuffer(void* out, int32_t size, int32_t charSet) const {
  int32_t set = TargetSet(*this, charSet);
  // Size and answer are in bytes, and no terminator is added. Five bytes of UTF-16 hold 2
  // characters, so at most 4 is answered.
  return WriteChars(*this, set, nullptr, out, size / UnitSize(set)) * UnitSize(set);
}

void VString::FromHandle(TbHandle block, int32_t charSet) {
  if (!block) return;
  int32_t set = TargetSet(*this, charSet);
  int32_t unit = UnitSize(set);
  HandleStateSaver saver(block);
  int32_t count = TbGetHandleSize(block) / unit;
  const char* bytes = *block;
  // Drops one trailing zero character, so blocks written with or without a terminator read the
  // same.
  if (count > 0 && std::memcmp(bytes + (count - 1) * unit, "\0\0", size_t(unit)) == 0) --count;
  Empty(false);
  AppendConverted(bytes, count, set, DefaultIntlMgr());
  fNull = false;
}

void VString::ToHandle(TbHandle block, int32_t charSet, bool terminate) const {
  if (!block) return;
  int32_t set = TargetSet(*this, charSet);
  int32_t unit = UnitSize(set);
  // Generous room for a conversion that lengthens the text; the block is trimmed at the end. Five
  // characters get 25 bytes, or 50 for UTF-16, which is 24 units plus a terminator either way.
  int32_t room = GetLength() * 3 + 10;
  if (set == kCharSetUnicode) room *= 2;
  if (SetMemHandleSize(block, room) != 0) return;
  int32_t written;
  {
    HandleStateSaver saver(block);
    written = WriteChars(*this, set, nullptr, *block, room / unit - 1) * unit;
    std::memset(*block + written, 0, size_t(unit));
  }
  // Runs after the saver's scope has closed. The terminator is already written, so the size
  // decides whether it stays: "abc" in ANSI takes 4 bytes with it, 3 without.
  SetMemHandleSize(block, written + (terminate ? unit : 0));
}

TbHandle VString::NewHandle(int32_t charSet, bool terminate) const {
  TbHandle block = NewMemHandle(0);
  if (block) ToHandle(block, charSet, terminate);
  return block;
}

// Raw form: a UTF-16 string is a 16-bit length, the characters and a 0 character; an 8-bit string
// a length-prefixed ANSI string and a 0 byte. At most 255 characters, and the size answered is
// the size written, so that values placed one after another are read back where they were written.
int32_t VString::GetRawSize() const {
  int32_t n = GetLength() < kMaxRawChars ? GetLength() : kMaxRawChars;
  // The 2 stands for the length and the final 0, each one character wide: "abc" takes 10 bytes in
  // UTF-16 and 5 in an 8-bit set.
  return (n + 2) * GetCharSize();
}

void* VString::WriteRaw(void* buffer, int32_t) const {
  auto* out = static_cast<unsigned char*>(buffer);
  if (IsUnicode()) {
    char16_t chars[kMaxRawChars + 1];
    uint16_t n = uint16_t(WriteChars(*this, kCharSetUnicode, nullptr, chars, kMaxRawChars));
    chars[n] = 0;
    // Copied bytewise because buffer may sit at an odd address when values follow one another.
    std::memcpy(out, &n, 2);
    std::memcpy(out + 2, chars, size_t(n + 1) * 2);
    return out + (n + 2) * 2;
  }
  // Macintosh strings are converted to ANSI here, and ReadRaw converts back. The buffer needs up
  // to 257 bytes.
  int32_t n = WriteChars(*this, kCharSetAnsi, nullptr, out + 1, kMaxRawChars);
  out[0] = static_cast<unsigned char>(n);
  out[1 + n] = 0;
  return out + n + 2;
}

const void* VString::ReadRaw(const void* raw, int32_t) {
  const auto* in = static_cast<const unsigned char*>(raw);
  fNull = false;
  Empty(false);
  if (IsUnicode()) {
    uint16_t n = 0;
    std::memcpy(&n, in, 2);
    char16_t chars[kMaxRawChars];
    int32_t count = n < kMaxRawChars ? n : kMaxRawChars;
    std::memcpy(chars, in + 2, size_t(count) * 2);
    AppendOwnChars(chars, count);
    // Steps by the stored length, not the capped count, so the next value is found even when
    // characters were left out.
    return in + (n + 2) * 2;
  }
  AppendConverted(in + 1, in[0], kCharSetAnsi, DefaultIntlMgr());
  return in + in[0] + 2;
}
