// IntlCharRoutines: one character at a time through a table. Bytes and units below 0x80 pass
// through without a lookup, except in the flat single-byte direction, whose table covers all 256.
#include "toolbox/values/IntlCharRoutines.h"

#include <cstring>

// Copies the bytes rather than casting the pointer, so a number may lie at an odd address in a
// table.
uint16_t ReadHost16(const uint8_t* p) {
  uint16_t value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

// Needs at least one source byte and room for one unit, since it tests neither; ConvertTextToUni
// checks both before each call. Byte 0x41 takes the unit at offset 12 + 2 * 65 = 142.
void FlatSingleByteToUniChar(const uint8_t* table, const uint8_t** source, const uint8_t*,
                             char16_t** destination) {
  uint8_t b = *(*source)++;
  *(*destination)++ = char16_t(ReadBigEndian16(table + kFlatHeaderSize + 2 * b));
}

void FlatDoubleByteToUniChar(const uint8_t* table, const uint8_t** source, const uint8_t* sourceEnd,
                             char16_t** destination) {
  const uint8_t* s = *source;
  uint8_t b = *s++;
  if (b < 0x80) {
    *source = s;
    *(*destination)++ = b;
    return;
  }
  // One array of units serves both lengths: a single byte is its own index, a pair is indexed with
  // the lead byte high. Lead 0x81 and trail 0x40 give 0x8140, whose unit lies at 524 + 2 * 33088 =
  // 66700.
  uint32_t code = b;
  // A lead byte that ends the source is converted as a single byte: nothing past the end is read.
  if (table[kFlatLeadFlagsOffset + b] == 1 && s < sourceEnd) code = (code << 8) | *s++;
  *source = s;
  *(*destination)++ = char16_t(ReadBigEndian16(table + kFlatDoubleByteUnitsOffset + 2 * code));
}

namespace {

// Compares the source with a key of at most n bytes; a zero key byte ends the key. Answers the
// order of the source against the key and, on a match, the number of bytes matched.
int CompareWithKey(const uint8_t* source, const uint8_t* sourceEnd, const uint8_t* key, int32_t n,
                   int32_t* matched) {
  for (int32_t i = 0; i < n; ++i) {
    // A key that starts with zero matches with a length of 0, which CompactToUniChar does not
    // accept as a match.
    if (key[i] == 0) {
      *matched = i;
      return 0;
    }
    // A source that ends inside the key sorts below it, so the search goes on among the smaller
    // keys.
    if (source + i >= sourceEnd) return -1;
    if (source[i] != key[i]) return source[i] < key[i] ? -1 : 1;
  }
  *matched = n;
  return 0;
}

}  // namespace

void CompactToUniChar(const uint8_t* table, const uint8_t** source, const uint8_t* sourceEnd,
                      char16_t** destination) {
  const uint8_t* s = *source;
  uint8_t b = *s;
  if (b < 0x80) {
    *source = s + 1;
    *(*destination)++ = b;
    return;
  }
  // The first word is the most bytes a character takes. With 1, a plain array of 256 units
  // follows, indexed by the byte: 0x80 reads offset 2 + 256 = 258.
  int32_t n = ReadHost16(table);
  if (n == 1) {
    *source = s + 1;
    *(*destination)++ = char16_t(ReadHost16(table + 2 + 2 * b));
    return;
  }
  int32_t count = ReadHost16(table + 2);
  // An entry is its unit followed by the key, padded to an even width: 4 bytes in all when n is 2,
  // 6 bytes when n is 3.
  int32_t entrySize = 2 + CompactEntryWidth(n);
  const uint8_t* entries = table + 4;
  // The binary search relies on the entries standing in ascending order of their key bytes,
  // compared as unsigned.
  int32_t low = 0;
  int32_t high = count - 1;
  while (low <= high) {
    int32_t middle = (low + high) / 2;
    const uint8_t* entry = entries + middle * entrySize;
    int32_t matched = 0;
    int order = CompareWithKey(s, sourceEnd, entry + 2, n, &matched);
    // An empty match must not be taken: the source cursor would stay in place and ConvertTextToUni
    // would write the same unit until the destination filled.
    if (order == 0 && matched > 0) {
      *source = s + matched;
      *(*destination)++ = char16_t(ReadHost16(entry));
      return;
    }
    if (order < 0) {
      high = middle - 1;
    } else {
      low = middle + 1;
    }
  }
  *source = s + 1;  // no entry: the byte is skipped
}

namespace {

// The room is tested before either cursor moves, so after a false the caller can go on from the
// same unit with a new destination. A count of 0 succeeds: the unit is consumed and nothing is
// written.
bool PutBytes(const uint8_t* bytes, int32_t count, const char16_t** source, uint8_t** destination,
              uint8_t* destinationEnd) {
  if (destinationEnd - *destination < count) return false;
  std::memcpy(*destination, bytes, size_t(count));
  *destination += count;
  ++*source;
  return true;
}

bool PutByte(uint8_t byte, const char16_t** source, uint8_t** destination, uint8_t* destinationEnd) {
  return PutBytes(&byte, 1, source, destination, destinationEnd);
}

}  // namespace

// The body holds one byte for each unit, indexed by the unit itself. A zero there means no mapping
// and becomes a question mark, except for U+0000, whose conversion is zero.
bool UniCharToFlatSingleByte(const uint8_t* table, const char16_t** source, uint8_t** destination,
                             uint8_t* destinationEnd, int16_t) {
  char16_t u = **source;
  uint8_t byte = table[kFlatHeaderSize + u];
  if (byte == 0 && u != 0) byte = '?';
  return PutByte(byte, source, destination, destinationEnd);
}

bool UniCharToFlatDoubleByte(const uint8_t* table, const char16_t** source, uint8_t** destination,
                             uint8_t* destinationEnd, int16_t) {
  char16_t u = **source;
  if (u < 0x80) return PutByte(uint8_t(u), source, destination, destinationEnd);
  uint16_t code = ReadBigEndian16(table + kFlatHeaderSize + 2 * u);
  // A code above 255 is a pair, written lead byte first whatever the host's order: 0x8140 gives
  // 0x81, then 0x40. Both bytes go through one call so that a pair is never split at the
  // destination's end.
  if (code > 255) {
    const uint8_t bytes[2] = {uint8_t(code >> 8), uint8_t(code)};
    return PutBytes(bytes, 2, source, destination, destinationEnd);
  }
  return PutByte(code == 0 ? uint8_t('?') : uint8_t(code), source, destination, destinationEnd);
}

bool UniCharToCompact(const uint8_t* table, const char16_t** source, uint8_t** destination,
                      uint8_t* destinationEnd, int16_t) {
  char16_t u = **source;
  if (u < 0x80) return PutByte(uint8_t(u), source, destination, destinationEnd);
  int32_t n = ReadHost16(table);
  int32_t width = CompactEntryWidth(n);
  int32_t ranges = ReadHost16(table + 2);
  const uint8_t* range = table + 4;
  // Ranges vary in length, so they are walked from the first; they must ascend, because a range
  // that starts above the unit ends the search.
  for (int32_t i = 0; i < ranges; ++i) {
    uint16_t first = ReadHost16(range);
    uint16_t last = ReadHost16(range + 2);
    if (first > u) break;
    if (u <= last) {
      // Entries follow the range's two bounds. With first 0xA0 and width 2, unit 0xA5 is found at
      // range + 4 + 10.
      const uint8_t* entry = range + 4 + (u - first) * width;
      int32_t length = 0;
      while (length < n && entry[length] != 0) ++length;
      // Shorter characters are padded with zeros, which are not written; an entry that is all
      // zeros consumes the unit and writes nothing.
      return PutBytes(entry, length, source, destination, destinationEnd);
    }
    // Steps over the bounds and all entries: 0xA0 to 0xFF at width 2 is 4 + 96 * 2 = 196 bytes.
    range += 4 + (last - first + 1) * width;
  }
  ++*source;  // no mapping: nothing is written
  return true;
}

bool ConvertTextToUni(IntlToUniRoutine routine, const uint8_t* table, const uint8_t** source,
                      char16_t** destination, char16_t* destinationEnd, int32_t length) {
  if (length <= 0) return true;
  if (!routine) return false;
  const uint8_t* sourceEnd = *source + length;
  // The length is positive here, so the first pass has a byte to read. Room for a unit is tested
  // before each call because the routines write unchecked; each must also advance the source, or
  // the loop would not end.
  do {
    if (*destination >= destinationEnd) return false;
    routine(table, source, sourceEnd, destination);
  } while (*source < sourceEnd);
  return true;
}

bool ConvertTextFromUni(IntlFromUniRoutine routine, const uint8_t* table, int16_t lineEnd, const char16_t** source,
                        uint8_t** destination, uint8_t* destinationEnd, int32_t count) {
  if (count > 0 && !routine) return false;
  for (int32_t i = 0; i < count; ++i) {
    if (*destination >= destinationEnd) return false;
    if (IsLineSeparator(**source)) {
      int32_t needed = lineEnd ? 2 : 1;
      // CR and LF are written together or not at all, so a false leaves the cursor on the
      // separator and no lone CR behind.
      if (destinationEnd - *destination < needed) return false;
      *(*destination)++ = 0x0D;
      if (lineEnd) *(*destination)++ = 0x0A;
      ++*source;
    } else if (!routine(table, source, destination, destinationEnd, lineEnd)) {
      return false;
    }
  }
  return true;
}

void MapThroughRanges(const uint8_t* table, int32_t size, char16_t* units, int32_t count) {
  // Without room for the count word there is no table, and the units stay as they are.
  if (size < 2) return;
  int32_t ranges = ReadHost16(table);
  for (int32_t i = 0; i < count; ++i) {
    // The unit is taken once and its replacement is not looked up again, so a result that lies in
    // another range is not mapped twice.
    char16_t unit = units[i];
    int32_t at = 2;
    for (int32_t r = 0; r < ranges && at + 4 <= size; ++r) {
      char16_t first = ReadHost16(table + at);
      char16_t last = ReadHost16(table + at + 2);
      if (unit < first) break;
      // A range whose last unit is below its first has no entries; the walk then passes over its
      // bounds alone.
      int32_t entries = last >= first ? last - first + 1 : 0;
      if (unit <= last) {
        // With first 0x61, unit 0x63 has its replacement at at + 4 + 4. An entry that would reach
        // past the table's size leaves the unit unchanged.
        int32_t entry = at + 4 + 2 * (unit - first);
        if (entry + 2 <= size) units[i] = ReadHost16(table + entry);
        break;
      }
      at += 4 + 2 * entries;
    }
  }
}
