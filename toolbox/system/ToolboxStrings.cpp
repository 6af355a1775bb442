/*
 * Strings carry their length in byte 0 and their characters from byte 1, so string positions are
 * 1-based, while ByteType and CodeFrom take 0-based offsets into the bare bytes. Where
 * DoubleByteSystem is set, ByteType asks the porting layer whether a byte stands alone or is the
 * first or last of a character; otherwise bytes count as single.
 */
#include "toolbox/system/ToolboxStrings.h"

#include <cstring>

#include "toolbox/system/ShellGlobals.h"
#include "platform/porting/TbNumbers.h"
#include "platform/porting/TbScript.h"
#include "platform/porting/TbTextConversion.h"

namespace {

constexpr int16_t kCurrentScript = -2;
constexpr unsigned char kMarker = '^';

// The whole text is passed with an offset, not the byte alone, because a byte's role depends on
// those before it. The offset is narrowed to 16 bits, so it must not exceed 32767.
int16_t ByteType(const unsigned char* bytes, int32_t offset) {
  return TbCharacterByteType(reinterpret_cast<const char*>(bytes), int16_t(offset), kCurrentScript);
}

// The byte type of a string's character at a 1-based position (single-byte on a Roman system).
int16_t TypeAt(const unsigned char* s, int32_t position) {
  return DoubleByteSystem ? ByteType(s + 1, position - 1) : int16_t(kTbSingleByte);
}

int HexValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The bytes of the character starting at offset, up to 4, not beyond end.
uint32_t CodeFrom(const unsigned char* bytes, int32_t offset, int32_t end, int16_t* count) {
  uint32_t code = bytes[offset];
  int16_t n = 1;
  // Bytes join high first: a character stored as 0x81 0x40 gives 0x8140 and a count of 2.
  while (DoubleByteSystem && n < 4 && offset + n < end && ByteType(bytes, offset + n) == kTbLastByte) {
    code = (code << 8) | bytes[offset + n];
    ++n;
  }
  if (count) *count = n;
  return code;
}

}  // namespace

int16_t FindPStringInPString(const unsigned char* pattern, const unsigned char* text) {
  int p = pattern[0];
  int t = text[0];
  if (p == 0) return 0;
  if (p == t && std::memcmp(text + 1, pattern + 1, size_t(p)) == 0) return 1;
  int16_t patternStart = DoubleByteSystem ? ByteType(pattern + 1, 0) : int16_t(kTbSingleByte);
  // The last start tried is t - p + 1, which keeps the comparison inside the text: for 2 in 5 it
  // is 4. A pattern longer than the text never enters the loop.
  for (int i = 1; i <= t - p + 1; ++i) {
    if (std::memcmp(text + i, pattern + 1, size_t(p)) != 0) continue;
    if (DoubleByteSystem && TypeAt(text, i) != patternStart) continue;  // never from a second byte
    return int16_t(i);
  }
  return 0;
}

void NumToPString(int32_t number, unsigned char* text) { TbNumToString(number, text); }

void PStringFromNum(unsigned char* text, int32_t number) { TbNumToString(number, text); }

void TruncatePString(unsigned char* text, int16_t maximum) {
  // A text of exactly the maximum length goes on, so that half a character at its end is still
  // dropped. A negative maximum changes nothing.
  if (maximum < 0 || text[0] < maximum) return;
  text[0] = uint8_t(maximum);
  if (DoubleByteSystem && maximum > 0 && ByteType(text + 1, maximum - 1) == kTbFirstByte)
    text[0] = uint8_t(maximum - 1);
}

// The result is assembled locally, so out is not written while text or replacement is still being
// read. Later markers stay for further calls, but a "^" inside the replacement would then be found
// first.
void ReplaceMarkerInPString(unsigned char* out, const unsigned char* text, const unsigned char* replacement) {
  unsigned char result[256];
  const unsigned char* marker = static_cast<const unsigned char*>(std::memchr(text + 1, kMarker, text[0]));
  if (!marker) {
    std::memcpy(out, text, size_t(text[0]) + 1);
    return;
  }
  // For "Save ^?" before is 5 and after is 1.
  int before = int(marker - (text + 1)), after = text[0] - before - 1, length = 0;
  auto put = [&](const unsigned char* from, int n) {
    // Once 255 characters are in, the remaining pieces are cut to nothing.
    if (n > 255 - length) n = 255 - length;
    std::memcpy(result + 1 + length, from, size_t(n));
    length += n;
  };
  put(text + 1, before);
  put(replacement + 1, replacement[0]);
  put(marker + 1, after);
  result[0] = uint8_t(length);
  std::memcpy(out, result, size_t(length) + 1);
}

void LongToHexPString(uint32_t number, unsigned char* out, bool pad) {
  static const char kDigits[] = "0123456789ABCDEF";
  char digits[8];
  int n = 0;
  // Digits are collected lowest first and written out backwards; the loop runs at least once, so 0
  // gives "0". With pad, 0x1F becomes "0x001F" and 0x12345 becomes "0x00012345".
  do {
    digits[n++] = kDigits[number & 15];
    number >>= 4;
  } while (number);
  int length = 0;
  if (pad) {
    out[++length] = '0';
    out[++length] = 'x';
    int width = n <= 4 ? 4 : 8;
    while (n < width) digits[n++] = '0';
  }
  while (n) out[++length] = uint8_t(digits[--n]);
  out[0] = uint8_t(length);
}

// The "x" of a "0x" prefix is skipped and its zero adds nothing, so padded output of
// LongToHexPString reads back unchanged. Beyond 8 digits the highest ones are shifted out.
uint32_t HexPStringToLong(const unsigned char* text) {
  uint32_t value = 0;
  for (int i = 1; i <= text[0]; ++i)
    if (int v = HexValue(text[i]); v >= 0) value = (value << 4) | uint32_t(v);
  return value;
}

// Trailing spaces go first, so a name of spaces alone is already empty when the leading ones are
// counted. The byte type is checked because the second byte of a character may have the value of a
// space.
void CleanNamePString(unsigned char* name) {
  while (name[0] > 0 && name[name[0]] == ' ' && TypeAt(name, name[0]) != kTbLastByte) --name[0];
  int lead = 0;
  while (lead < name[0] && name[lead + 1] == ' ' && TypeAt(name, lead + 1) == kTbSingleByte) ++lead;
  if (lead > 0) {
    std::memmove(name + 1, name + 1 + lead, size_t(name[0] - lead));
    name[0] = uint8_t(name[0] - lead);
  }
  if (name[0] <= 1) return;
  for (int i = 1; i < name[0]; ++i)
    if (name[i] < 32 && TypeAt(name, i) == kTbSingleByte) name[i] = '_';
}

void UpperCaseBytes(unsigned char* bytes, int16_t count) {
  if (count > 15) count = 15;
  if (count > 0) TbUpperString(bytes, count, true);
}

// Leading zero bytes are dropped but later ones kept: 0x8140 gives two bytes, and 0 an empty
// string.
void CharCodeToPString(unsigned char* out, uint32_t code) {
  int length = 0;
  for (int shift = 24; shift >= 0; shift -= 8) {
    uint8_t byte = uint8_t(code >> shift);
    if (length == 0 && byte == 0) continue;
    out[++length] = byte;
  }
  out[0] = uint8_t(length);
}

uint32_t FirstCharCode(const unsigned char* text) {
  if (text[0] == 0) return 0;
  return CodeFrom(text + 1, 0, text[0], nullptr);
}

uint32_t CharCodeAt(const unsigned char* text, int32_t offset, int32_t end, int16_t* byteCount) {
  bool explicitOffset = offset != -1;
  if (offset == -1) offset = 0;
  if (byteCount) *byteCount = 0;
  if (offset < 0 || offset >= end) return 0;
  uint32_t code = CodeFrom(text, offset, end, byteCount);
  // Zero also means that there is no character, so a real zero byte at an explicit offset is
  // returned as 1; with offset -1 it stays 0.
  return code == 0 && explicitOffset ? 1 : code;
}
