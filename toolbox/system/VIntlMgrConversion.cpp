// VIntlMgr's text conversions: Mac and ANSI text to and from UTF-16 through the routines chosen at
// set-up, one character per pass, and UTF-8 to and from UTF-16. Line and paragraph separators
// become CR for the Mac set and CR LF for the ANSI code page.
#include <cstring>

#include "toolbox/values/MemoryHandles.h"
#include "platform/porting/TbScript.h"
#include "toolbox/system/VIntlConverterData.h"
#include "toolbox/system/VIntlMgr.h"

namespace {

constexpr char16_t kLineSeparator = 0x2028;
constexpr char16_t kParagraphSeparator = 0x2029;
constexpr char16_t kReplacement = 0xFFFD;

bool IsSeparator(char16_t u) { return u == kLineSeparator || u == kParagraphSeparator; }

}  // namespace

bool VIntlMgr::ToUniText(const uint8_t* table, const uint8_t** source, char16_t** destination,
                         char16_t* destinationEnd, int32_t length) {
  if (length <= 0) return true;
  if (!fToUni) return false;
  const uint8_t* sourceEnd = *source + length;
  do {
    if (*destination >= destinationEnd) return false;
    fToUni(table, source, sourceEnd, destination);
  } while (*source < sourceEnd);
  return true;
}

bool VIntlMgr::FromUniText(const uint8_t* table, int16_t lineEnd, const char16_t** source, uint8_t** destination,
                           uint8_t* destinationEnd, int32_t count) {
  if (count > 0 && !fFromUni) return false;
  for (int32_t i = 0; i < count; ++i) {
    if (*destination >= destinationEnd) return false;
    if (IsSeparator(**source)) {
      int32_t needed = lineEnd ? 2 : 1;
      if (destinationEnd - *destination < needed) return false;
      *(*destination)++ = 0x0D;
      if (lineEnd) *(*destination)++ = 0x0A;
      ++*source;
    } else if (!fFromUni(table, source, destination, destinationEnd, lineEnd)) {
      return false;
    }
  }
  return true;
}

bool VIntlMgr::MacToUni(const uint8_t** source, char16_t** destination, char16_t* destinationEnd, int32_t length) {
  return ToUniText(fConverterData ? fConverterData->GetMacToUni() : nullptr, source, destination, destinationEnd,
                   length);
}

bool VIntlMgr::AnsiToUni(const uint8_t** source, char16_t** destination, char16_t* destinationEnd, int32_t length) {
  return ToUniText(fConverterData ? fConverterData->GetWinToUni() : nullptr, source, destination, destinationEnd,
                   length);
}

bool VIntlMgr::UniToMac(const char16_t** source, uint8_t** destination, uint8_t* destinationEnd, int32_t count) {
  return FromUniText(fConverterData ? fConverterData->GetUniToMac() : nullptr, 0, source, destination,
                     destinationEnd, count);
}

bool VIntlMgr::UniToAnsi(const char16_t** source, uint8_t** destination, uint8_t* destinationEnd, int32_t count) {
  return FromUniText(fConverterData ? fConverterData->GetUniToWin() : nullptr, 1, source, destination,
                     destinationEnd, count);
}

bool VIntlMgr::UniCStringToMac(const char16_t** source, uint8_t** destination, uint8_t* destinationEnd) {
  if (*destination >= destinationEnd || !fFromUni) return false;
  const uint8_t* table = fConverterData->GetUniToMac();
  while (**source != 0) {
    if (*destination >= destinationEnd) return false;
    if (IsSeparator(**source)) {
      *(*destination)++ = 0x0D;
      ++*source;
    } else if (!fFromUni(table, source, destination, destinationEnd, 0)) {
      return false;
    }
  }
  return true;
}

void VIntlMgr::ConvertMacCharToUni(const uint8_t** source, char16_t** destination) {
  if (!fToUni) return;
  int16_t size = GetCharSize();
  fToUni(fConverterData->GetMacToUni(), source, *source + (size > 1 ? size : 1), destination);
}

void VIntlMgr::UniCharToMac(const char16_t** source, uint8_t** destination) {
  if (IsSeparator(**source)) {
    *(*destination)++ = 0x0D;
    ++*source;
    return;
  }
  if (!fFromUni) return;
  int16_t size = GetCharSize();
  fFromUni(fConverterData->GetUniToMac(), source, destination, *destination + (size > 1 ? size : 1), 0);
}

namespace {

char16_t OneByteToUni(IntlToUniRoutine routine, const uint8_t* table, uint8_t byte) {
  if (!routine) return 0;
  const uint8_t* source = &byte;
  char16_t unit = 0;
  char16_t* destination = &unit;
  routine(table, &source, &byte + 1, &destination);
  return unit;
}

}  // namespace

char16_t VIntlMgr::MacCharToUni(uint8_t byte) {
  return OneByteToUni(fToUni, fConverterData ? fConverterData->GetMacToUni() : nullptr, byte);
}

char16_t VIntlMgr::AnsiCharToUni(uint8_t byte) {
  return OneByteToUni(fToUni, fConverterData ? fConverterData->GetWinToUni() : nullptr, byte);
}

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

constexpr uint32_t kLeadMasks[6] = {0x7F, 0x1F, 0x0F, 0x07, 0x03, 0x01};
constexpr uint32_t kSmallestOf[6] = {0, 0x80, 0x800, 0x10000, 0x200000, 0x4000000};

}  // namespace

bool VIntlMgr::Utf8ToUtf16(const uint8_t* source, int32_t sourceLength, int32_t* bytesRead, char16_t* destination,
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

bool VIntlMgr::Utf16ToUtf8(const char16_t* source, int32_t count, int32_t* unitsRead, uint8_t* destination,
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

void VIntlMgr::TruncatePString(unsigned char* text, int32_t maximum) {
  if (maximum < 0 || text[0] < maximum) return;
  int32_t length = maximum;
  if (maximum > 0 && GetCharSize() == 2 &&
      TbCharacterByteType(reinterpret_cast<const char*>(text + 1), int16_t(maximum - 1), fScriptCode) ==
          kTbFirstByte) {
    length = maximum - 1;
  }
  text[0] = static_cast<unsigned char>(length);
}
