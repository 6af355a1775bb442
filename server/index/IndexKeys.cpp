// IndexKeys: keys are kept in host order and compared as the values they are; a text's primary
// order is the first level of the language's comparison, so every run of texts equal without regard
// to case lies together in the tree.
#include "server/index/IndexKeys.h"

#include <cstring>

#include "language/core/TableDescriptors.h"
#include "toolbox/values/TextCompare.h"
#include "toolbox/values/TextComparisonTables.h"
#include "toolbox/values/RawValues.h"

namespace {

// Bytes with the same entry here count as the same letter in the primary order. This and Ranks
// test the same flag, so both tables come from one set; mixing the sets would give an inconsistent
// order.
const uint8_t* Equivalence() {
  const TextComparisonTables& t = LanguageTextTables();
  return t.sortTablesInForce ? t.sortEquivalence : t.foldTable;
}

const uint8_t* Ranks() {
  const TextComparisonTables& t = LanguageTextTables();
  return t.sortTablesInForce ? t.sortOrder : t.orderTable;
}

// The day takes the low 5 bits, the month the next 4 and the year the rest, so comparing words
// compares dates: 31 December 2023 gives 1036191 and 15 March 2024 gives 1036399. A negative year
// is stored as 0.
int32_t DateWord(const LangValue& v) {
  const int32_t day = v.date.day & 31, month = v.date.month & 15, year = v.date.year < 0 ? 0 : v.date.year;
  return (year << 9) | (month << 5) | day;
}

void PutText(uint8_t* key, int16_t keySize, const unsigned char* text, int32_t length) {
  // Clearing the whole key first gives the bytes after a short text a fixed value.
  std::memset(key, 0, size_t(keySize));
  // One byte goes to the length: with a key size of 11, a text of 14 characters keeps its first
  // 10.
  if (length > keySize - 1) length = keySize - 1;
  if (length < 0) length = 0;
  key[0] = uint8_t(length);
  if (length > 0) std::memcpy(key + 1, text, size_t(length));
}

}  // namespace

bool IsIndexKeyType(uint8_t type) {
  switch (type) {
    case kFieldAlpha: case kFieldReal: case kFieldDate: case kFieldBoolean: case kFieldInteger:
    case kFieldLong: case kFieldTime: case kFieldLong8:
      return true;
    default:
      return false;
  }
}

int16_t IndexKeySize(uint8_t keyType, int16_t alphaLength) {
  switch (keyType) {
    // The declared length is held to 1 through 255 so that it fits the length byte, which adds one
    // more: 0 gives 2 bytes, 300 gives 256.
    case kFieldAlpha: return int16_t((alphaLength < 1 ? 1 : alphaLength > 255 ? 255 : alphaLength) + 1);
    case kFieldReal: case kFieldLong8: return 8;
    case kFieldDate: case kFieldLong: case kFieldTime: return 4;
    default: return 2;
  }
}

IndexShape IndexShapeFor(uint8_t keyType, int16_t alphaLength, int16_t entries) {
  IndexShape shape;
  shape.keyType = keyType;
  shape.keySize = IndexKeySize(keyType, alphaLength);
  shape.capacity = entries < 4 ? 4 : entries;
  // Inner pages hold a child number beside each key and record number.
  const int32_t bytes = kIndexPageHead + shape.capacity * (shape.keySize + 8);
  // Rounds up to whole steps of 512. A 31-byte key with 200 entries needs 16 + 200 * 39 = 7816
  // bytes and gets 8192; with 100 entries it needs 3916 and gets the minimum of 4096.
  shape.pageBytes = bytes <= kMinIndexPageBytes ? kMinIndexPageBytes : (bytes + 511) / 512 * 512;
  return shape;
}

// The key buffer must hold shape.keySize bytes. Types are not converted, so an integer value is
// refused for a long index; on false the buffer is left untouched.
bool EncodeIndexKey(const IndexShape& shape, const LangValue& v, uint8_t* key) {
  switch (shape.keyType) {
    case kFieldAlpha:
    {
      const uint8_t* text = nullptr;
      int32_t length = 0;
      if (!LangValueText(v, &text, &length)) return false;
      PutText(key, shape.keySize, text, length);
      return true;
    }
    case kFieldReal:
      if (v.tag != kLangReal) return false;
      std::memcpy(key, &v.real, 8);
      return true;
    case kFieldDate: {
      if (v.tag != kLangDate) return false;
      const int32_t word = DateWord(v);
      std::memcpy(key, &word, 4);
      return true;
    }
    case kFieldBoolean: {
      if (v.tag != kLangBoolean) return false;
      const int16_t b = v.boolean ? 1 : 0;
      std::memcpy(key, &b, 2);
      return true;
    }
    case kFieldInteger: {
      if (v.tag != kLangInteger) return false;
      StoreValue(key, v.integer);
      return true;
    }
    case kFieldLong: case kFieldTime:
      // Long integers and times share one representation, so either value suits either key type.
      if (v.tag != kLangLong && v.tag != kLangTime) return false;
      std::memcpy(key, &v.longValue, 4);
      return true;
    case kFieldLong8:
      if (v.tag != kLangLong8) return false;
      StoreValue(key, v.long8);
      return true;
    default:
      return false;
  }
}

// Both keys must have been encoded for this key type, as the type alone decides how many bytes are
// read. The default case covers the 16-bit integers and Booleans.
int CompareIndexKeys(uint8_t keyType, const uint8_t* a, const uint8_t* b) {
  switch (keyType) {
    case kFieldAlpha: return CompareKeyTexts(a, b, 0);
    case kFieldReal: return ThreeWayOrder(LoadValue<double>(a), LoadValue<double>(b));
    case kFieldLong8: return ThreeWayOrder(LoadValue<int64_t>(a), LoadValue<int64_t>(b));
    case kFieldDate: case kFieldLong: case kFieldTime: return ThreeWayOrder(LoadValue<int32_t>(a), LoadValue<int32_t>(b));
    default: return ThreeWayOrder(LoadValue<int16_t>(a), LoadValue<int16_t>(b));
  }
}

// Texts that differ only in case answer 0 here, so a bound takes in their whole run; the other
// types have a single order.
int CompareIndexKeyBound(uint8_t keyType, const uint8_t* key, const uint8_t* bound) {
  return keyType == kFieldAlpha ? CompareKeyTextsPrimary(key, bound) : CompareIndexKeys(keyType, key, bound);
}

bool IndexKeyBeginsWith(const uint8_t* key, const unsigned char* prefix) {
  // A prefix longer than the key cannot match; an empty prefix skips the loop and matches every
  // key.
  if (key[0] < prefix[0]) return false;
  const uint8_t* e = Equivalence();
  for (int32_t i = 1; i <= prefix[0]; ++i)
    if (e[key[i]] != e[prefix[i]]) return false;
  return true;
}

int16_t CompareKeyTexts(const unsigned char* a, const unsigned char* b, int16_t) {
  // Equal bytes are equal at both levels of the comparison: it begins where the texts first differ.
  const int32_t common = a[0] < b[0] ? a[0] : b[0];
  // For "Paris" and "Parma" this ends at 3, and only "is" and "ma" go through the tables.
  int32_t same = 0;
  while (same < common && a[1 + same] == b[1 + same]) ++same;
  switch (CompareByTwoTables(a[0] - same, b[0] - same, Equivalence(), Ranks(), a + 1 + same, b + 1 + same)) {
    case kTextsEqual: return 0;
    case kTextGreater: return 1;
    default: return -1;
  }
}

int16_t CompareKeyTextsPrimary(const unsigned char* a, const unsigned char* b) {
  return int16_t(CompareTextsPrimary(a + 1, a[0], b + 1, b[0]));
}

// Equivalence decides whether two characters differ, rank only which of them comes first. Ranks
// alone would not do, as they may tell apart characters that the primary order treats as equal.
int CompareTextsPrimary(const uint8_t* a, int32_t aLength, const uint8_t* b, int32_t bLength) {
  const uint8_t* e = Equivalence();
  const uint8_t* rank = Ranks();
  const int32_t common = aLength < bLength ? aLength : bLength;
  for (int32_t i = 0; i < common; ++i)
    if (e[a[i]] != e[b[i]]) return rank[a[i]] < rank[b[i]] ? -1 : 1;
  // When the common part is equal the shorter text comes first: "ab" before "abc".
  return aLength == bLength ? 0 : (aLength < bLength ? -1 : 1);
}

// Uses the same tables as the key comparisons, so a pattern and an index agree on which letters
// are equal.
bool TextMatchesPattern(const uint8_t* text, int32_t length, const unsigned char* pattern) {
  return MatchWildcardByTables(text, length, pattern + 1, pattern[0], Equivalence(), Ranks()) == kTextsEqual;
}
