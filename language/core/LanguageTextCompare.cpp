// The language order follows the database's sort setting: 128 the wildcard comparison below, 130
// the comparer that reads a sharp s as "ss", any other the two-table comparison with its own
// wildcard rules (the database's tables when loaded, else the system's). The system comparison
// orders by meaning: a first text that sorts before the second answers "before".
#include "language/core/LanguageTextCompare.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "language/core/LanguageCoreState.h"
#include "toolbox/values/TextComparisonTables.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbText.h"
#include "toolbox/system/VIntlMgr.h"
#include "toolbox/values/TextCompare.h"

namespace {

constexpr TbTypeCode kWordBreakType = TbFourCC("wbrk");
constexpr uint8_t kTableWildcard = '@';  // the tables' matcher's own

int16_t SystemOrder(const uint8_t* a, const uint8_t* b, int32_t la, int32_t lb) {
  int16_t r = TbCompareText(a, b, int16_t(la), int16_t(lb));
  return r < 0 ? kCompareBefore : r > 0 ? kCompareAfter : kCompareEqual;
}

bool Contains(const uint8_t* text, int32_t textLength, const uint8_t* part, int32_t partLength) {
  if (partLength == 0) return true;
  for (int32_t i = 0; i + partLength <= textLength; ++i) {
    if (std::memcmp(text + i, part, size_t(partLength)) == 0) return true;
  }
  return false;
}

// The wildcard character counts at the start of the pattern, at its end, or both.
int16_t WildcardComparison(const uint8_t* a, const uint8_t* b, int32_t la, int32_t lb) {
  const uint8_t w = uint8_t(LanguageTextTables().wildcardChar);
  bool starts = lb > 0 && b[0] == w;
  bool ends = lb > 0 && b[lb - 1] == w;
  if (starts && ends && lb > 1) return Contains(a, la, b + 1, lb - 2) ? kCompareEqual : kCompareAfter;
  if (ends) {
    int32_t n = lb - 1;
    if (la >= n && std::memcmp(a, b, size_t(n)) == 0) return kCompareEqual;
    int16_t order = SystemOrder(a, b, la, n);
    return order == kCompareEqual ? int16_t(kCompareAfter) : order;
  }
  if (starts) {
    int32_t n = lb - 1;
    return la >= n && std::memcmp(a + la - n, b + 1, size_t(n)) == 0 ? kCompareEqual : kCompareAfter;
  }
  if (la == lb && std::memcmp(a, b, size_t(la)) == 0) return kCompareEqual;
  return SystemOrder(a, b, la, lb);
}

int16_t LanguageOrder(const uint8_t* a, const uint8_t* b, int32_t la, int32_t lb) {
  const TextComparisonTables& t = LanguageTextTables();
  if (t.doubleByteScript || t.sortMode == kSortModeScript) return WildcardComparison(a, b, la, lb);
  if (t.sortMode == kSortModeSharpS) return int16_t(CompareWithSharpS(la, a, b, lb, false));
  if (t.sortTablesInForce) return int16_t(MatchWildcardByTables(a, la, b, lb, t.sortEquivalence, t.sortOrder));
  return int16_t(MatchWildcardByTables(a, la, b, lb, t.foldTable, t.orderTable));
}

int16_t PlainOrder(const uint8_t* a, const uint8_t* b, int32_t la, int32_t lb) {
  const TextComparisonTables& t = LanguageTextTables();
  if (t.sortTablesInForce) {
    if (t.sortMode == kSortModeSharpS) return int16_t(CompareWithSharpS(la, a, b, lb, true));
    return int16_t(CompareByTwoTables(la, lb, t.sortEquivalence, t.sortOrder, a, b));
  }
  return SystemOrder(a, b, la, lb);
}

bool BuiltInWordChar(uint8_t c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  if (c >= 128 && c <= 159) return true;
  switch (c) {
    case '$': case 215: case 203: case 204: case 205: case 167: case 190: case 174: case '_': case ']': case '[':
    case '\'':
      return true;
    default: return false;
  }
}

// The system script's word table, looked up once: a byte per character, non-zero in a word.
const uint8_t* WordTable() {
  LanguageCoreState& state = CurrentLanguageCoreState();
  if (!state.wordTableLooked) {
    state.wordTableLooked = true;
    TbHandle h = TbGetResource(kWordBreakType, 0);
    if (h && TbGetHandleSize(h) >= kWordBreakTableSize) {
      std::memcpy(state.wordTable, *h, kWordBreakTableSize);
      state.wordTableFound = true;
    }
  }
  return state.wordTableFound ? state.wordTable : nullptr;
}

void ConvertCharacters(const unsigned char* source, unsigned char* destination, bool toNative) {
  uint8_t buffer[256];
  int32_t n = source[0];
  const uint8_t* from = source + 1;
  uint8_t* to = buffer;
  if (toNative) MacToAnsi(&from, &to, buffer + sizeof buffer, n);
  else AnsiToMac(&from, &to, buffer + sizeof buffer, n);
  int32_t made = int32_t(to - buffer);
  destination[0] = uint8_t(made);
  std::memcpy(destination + 1, buffer, size_t(made));
}

bool SameFolded(const uint8_t* fold, const uint8_t* text, const uint8_t* pattern, int32_t length) {
  for (int32_t k = 0; k < length; ++k) {
    if (fold[text[k]] != fold[pattern[k]]) return false;
  }
  return true;
}

// The first place at or after from where the pattern matches, through the table; 0 when none.
int32_t FindFoldedFrom(const uint8_t* fold, const uint8_t* pattern, const uint8_t* text, int32_t patternLength,
                       int32_t textLength, int32_t from) {
  const uint8_t first = fold[pattern[0]];
  for (int32_t i = from; i + patternLength <= textLength; ++i) {
    if (fold[text[i]] == first && SameFolded(fold, text + i, pattern, patternLength)) return i + 1;
  }
  return 0;
}

#if defined(__SSE2__)
// Below this length the search goes byte by byte: making the classes would cost more than it saves.
constexpr int32_t kShortestScannedText = 64;
constexpr int kMostClassBytes = 4;

// The bytes the table folds to one character: those below 128 one by one, the others together (a
// text is mostly of the first kind, so a byte of the second is simply a candidate).
struct FoldClass {
  uint8_t below128[kMostClassBytes];
  int count = 0;
  bool above127 = false;
  bool tooMany = false;
};

FoldClass ClassOf(const uint8_t* fold, uint8_t folded) {
  FoldClass c;
  for (int b = 0; b < 256; ++b) {
    if (fold[b] != folded) continue;
    if (b >= 128) c.above127 = true;
    else if (c.count == kMostClassBytes) c.tooMany = true;
    else c.below128[c.count++] = uint8_t(b);
  }
  return c;
}

// A bit for each of the 16 bytes that may fold to the class's character.
inline uint32_t Candidates(__m128i bytes, const FoldClass& c, const __m128i* splats) {
  __m128i any = _mm_setzero_si128();
  for (int k = 0; k < c.count; ++k) any = _mm_or_si128(any, _mm_cmpeq_epi8(bytes, splats[k]));
  uint32_t mask = uint32_t(_mm_movemask_epi8(any));
  if (c.above127) mask |= uint32_t(_mm_movemask_epi8(bytes));
  return mask;
}

// Sixteen places at a time: the places whose first and last bytes may fold to the pattern's first
// and last characters are checked through the table, so the answer is the byte-by-byte search's.
int32_t ScanFolded(const uint8_t* fold, const uint8_t* pattern, const uint8_t* text, int32_t patternLength,
                   int32_t textLength) {
  const FoldClass first = ClassOf(fold, fold[pattern[0]]);
  const FoldClass last = ClassOf(fold, fold[pattern[patternLength - 1]]);
  if (first.tooMany || last.tooMany) return FindFoldedFrom(fold, pattern, text, patternLength, textLength, 0);
  __m128i firstSplats[kMostClassBytes], lastSplats[kMostClassBytes];
  for (int k = 0; k < first.count; ++k) firstSplats[k] = _mm_set1_epi8(char(first.below128[k]));
  for (int k = 0; k < last.count; ++k) lastSplats[k] = _mm_set1_epi8(char(last.below128[k]));
  const int32_t lastAt = patternLength - 1;
  int32_t i = 0;
  for (; i + 16 + lastAt <= textLength; i += 16) {
    const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
    const __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i + lastAt));
    uint32_t mask = Candidates(head, first, firstSplats) & Candidates(tail, last, lastSplats);
    while (mask != 0) {
      const int32_t at = i + __builtin_ctz(mask);
      if (SameFolded(fold, text + at, pattern, patternLength)) return at + 1;
      mask &= mask - 1;
    }
  }
  return FindFoldedFrom(fold, pattern, text, patternLength, textLength, i);
}
#endif

}  // namespace

int16_t CompareText(const uint8_t* a, const uint8_t* b, int32_t aLength, int32_t bLength, bool languageOrder) {
  if (aLength < 0) aLength = 0;
  if (bLength < 0) bLength = 0;
  // The same bytes are equal in every order (a pattern matches itself): the names of variables
  // and methods are mostly found so.
  if (aLength == bLength && std::memcmp(a, b, size_t(aLength)) == 0) return kCompareEqual;
  return languageOrder ? LanguageOrder(a, b, aLength, bLength) : PlainOrder(a, b, aLength, bLength);
}

int16_t CompareTextRuns(const uint8_t* a, const uint8_t* b, int32_t aLength, int32_t bLength) {
  return CompareText(a, b, aLength, bLength, true);
}

int16_t CompareText255(const unsigned char* a, const unsigned char* b, bool languageOrder) {
  return CompareText(a + 1, b + 1, a[0], b[0], languageOrder);
}

int32_t FindText(const uint8_t* pattern, const uint8_t* text, int32_t patternLength, int32_t textLength) {
  const uint8_t* fold = LanguageTextTables().foldTable;
  if (patternLength == textLength) return SameFolded(fold, text, pattern, patternLength) ? 1 : 0;
  if (patternLength <= 0 || patternLength > textLength) return 0;
#if defined(__SSE2__)
  if (textLength >= kShortestScannedText) return ScanFolded(fold, pattern, text, patternLength, textLength);
#endif
  return FindFoldedFrom(fold, pattern, text, patternLength, textLength, 0);
}

// The tables' matcher compares the order of each byte's folded form while no wildcard was seen.
bool LanguageEqualityTable(const uint8_t* key, int32_t keyLength, uint8_t table[256]) {
  const TextComparisonTables& t = LanguageTextTables();
  if (t.doubleByteScript || t.sortMode == kSortModeScript || t.sortMode == kSortModeSharpS) return false;
  if (keyLength > 0 && std::memchr(key, kTableWildcard, size_t(keyLength))) return false;
  const uint8_t* fold = t.sortTablesInForce ? t.sortEquivalence : t.foldTable;
  const uint8_t* order = t.sortTablesInForce ? t.sortOrder : t.orderTable;
  for (int b = 0; b < 256; ++b) table[b] = order[fold[b]];
  return true;
}

int32_t FindPText(const unsigned char* pattern, const unsigned char* text) {
  return FindText(pattern + 1, text + 1, pattern[0], text[0]);
}

int16_t FindCharInPString(uint8_t c, const unsigned char* text) {
  for (int16_t i = 1; i <= text[0]; ++i) {
    if (text[i] == c) return i;
  }
  return 0;
}

bool IsWordBreak(const unsigned char* text, int16_t position) {
  if (position < 1 || position > text[0]) return true;
  uint8_t c = text[position];
  if (c == '<' && position < text[0] && text[position + 1] == '>') return false;
  if (c == '>' && position > 1 && text[position - 1] == '<') return false;
  const uint8_t* table = WordTable();
  return table ? table[c] == 0 : !BuiltInWordChar(c);
}

void PStringToNative(const unsigned char* source, unsigned char* destination) { ConvertCharacters(source, destination, true); }

void PStringFromNative(const unsigned char* source, unsigned char* destination) {
  ConvertCharacters(source, destination, false);
}

void ConvertTextBlock(uint8_t* text, int32_t length) { NormalizeText(text, length < 0 ? -length : length); }
