// Utf8Conversion: the strict decoder and encoder between UTF-8 and UTF-16 that the strings and the
// paths share; every malformed form becomes U+FFFD, so that nothing is lost silently.
#include "toolbox/values/Utf8Conversion.h"

namespace {

// Trailing bytes announced by a lead byte; -1 for a byte that cannot lead.
int32_t TrailingBytes(uint8_t lead) {
  if (lead < 0x80) return 0;
  if (lead < 0xC0) return -1;
  if (lead < 0xE0) return 1;
  if (lead < 0xF0) return 2;
  if (lead < 0xF8) return 3;
  if (lead < 0xFC) return 4;
  return 5;
}

constexpr char16_t kReplacement = 0xFFFD;
constexpr uint32_t kLeadMasks[6] = {0x7F, 0x1F, 0x0F, 0x07, 0x03, 0x01};
constexpr uint32_t kSmallestOf[6] = {0, 0x80, 0x800, 0x10000, 0x200000, 0x4000000};

}  // namespace

bool Utf8ToUtf16(const uint8_t* source, int32_t sourceLength, int32_t* bytesRead, char16_t* destination,
                 int32_t capacity, int32_t* unitsWritten) {
  int32_t read = 0;
  int32_t written = 0;
  bool result = true;
  while (read < sourceLength && written < capacity) {
    uint8_t lead = source[read];
    int32_t trailing = TrailingBytes(lead);
    if (trailing == 0) {
      destination[written++] = lead;
      ++read;
      continue;
    }
    if (trailing < 0) {  // a continuation byte with no lead
      destination[written++] = kReplacement;
      ++read;
      continue;
    }
    int32_t length = 1;
    uint32_t value = lead & kLeadMasks[trailing];
    while (length <= trailing && read + length < sourceLength && (source[read + length] & 0xC0) == 0x80) {
      value = (value << 6) | (source[read + length] & 0x3F);
      ++length;
    }
    if (length <= trailing) {
      if (read + length >= sourceLength) break;  // cut by the end of the source: left for the next call
      destination[written++] = kReplacement;     // a byte that does not continue the sequence
      read += length;
      continue;
    }
    if (value > 0x10FFFF) {
      read += length;
      result = false;
      break;
    }
    if (value < kSmallestOf[trailing] || (value >= 0xD800 && value <= 0xDFFF)) {
      destination[written++] = kReplacement;  // overlong form or encoded surrogate
    } else if (value <= 0xFFFF) {
      destination[written++] = char16_t(value);
    } else {
      if (capacity - written < 2) break;
      destination[written++] = char16_t(((value - 0x10000) >> 10) + 0xD800);
      destination[written++] = char16_t(((value - 0x10000) & 0x3FF) + 0xDC00);
    }
    read += length;
  }
  *bytesRead = read;
  *unitsWritten = written;
  return result;
}

bool Utf16ToUtf8(const char16_t* source, int32_t count, int32_t* unitsRead, uint8_t* destination,
                 int32_t capacity, int32_t* bytesWritten) {
  int32_t read = 0;
  int32_t written = 0;
  while (read < count) {
    uint32_t value = source[read];
    int32_t units = 1;
    if (value >= 0xD800 && value <= 0xDBFF) {
      if (read + 1 >= count) break;  // the pair may end in the next call
      char16_t next = source[read + 1];
      if (next >= 0xDC00 && next <= 0xDFFF) {
        value = (value - 0xD800) * 1024 + (next - 0xDC00) + 0x10000;
        units = 2;
      } else {
        value = kReplacement;
      }
    } else if (value >= 0xDC00 && value <= 0xDFFF) {
      value = kReplacement;
    }
    int32_t length = value < 0x80 ? 1 : value < 0x800 ? 2 : value > 0xFFFF ? 4 : 3;
    if (capacity - written < length) break;
    uint8_t* out = destination + written;
    switch (length) {
      case 1: out[0] = uint8_t(value); break;
      case 2:
        out[0] = uint8_t(0xC0 | (value >> 6));
        out[1] = uint8_t(0x80 | (value & 0x3F));
        break;
      case 3:
        out[0] = uint8_t(0xE0 | (value >> 12));
        out[1] = uint8_t(0x80 | ((value >> 6) & 0x3F));
        out[2] = uint8_t(0x80 | (value & 0x3F));
        break;
      default:
        out[0] = uint8_t(0xF0 | (value >> 18));
        out[1] = uint8_t(0x80 | ((value >> 12) & 0x3F));
        out[2] = uint8_t(0x80 | ((value >> 6) & 0x3F));
        out[3] = uint8_t(0x80 | (value & 0x3F));
        break;
    }
    written += length;
    read += units;
  }
  *unitsRead = read;
  *bytesWritten = written;
  return true;
}
