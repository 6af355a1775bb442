// The comparison and search of texts in a double-byte script. Without script tables a byte with
// its high bit set leads a two-byte character whose code is lead x 256 + trail, and the letters
// a to z fold to A to Z; with the tables each character has a primary weight and a secondary one.
#include "platform/porting/TbText.h"
#include "toolbox/values/TextCompare.h"
#include "toolbox/values/TextComparisonTables.h"

namespace {
constexpr uint8_t kVoicedMark = 0xDE;
constexpr uint8_t kSemiVoicedMark = 0xDF;
constexpr int32_t kSemiVoicedBase = 0x8112;
constexpr int32_t kExtendedBase = 0x8000;  // a character code's place in the extended area
constexpr int32_t kTableBytes = 256;

struct ScriptChar {
  int32_t primary;    // folded code, or primary weight
  int32_t secondary;  // unfolded code, or secondary weight
  int32_t code;       // the character as it stands (byte, or lead x 256 + trail)
  int32_t size;       // bytes taken
};

int32_t Extended(const uint16_t* table, int32_t code) { return table[kTableBytes + (code - kExtendedBase)]; }

// Reads the character at i in the current mode.
ScriptChar ReadChar(const uint8_t* text, int32_t length, int32_t i) {
  const TextComparisonTables& t = LanguageTextTables();
  uint8_t b = text[i];
  bool hasNext = i + 1 < length;
  uint8_t next = hasNext ? text[i + 1] : 0;
  if (!t.scriptTablesInForce || !t.scriptWeights || !t.scriptOrder || !t.scriptCombination) {
    if ((b & 0x80) && hasNext) {
      int32_t code = b * 256 + next;
      return ScriptChar{code, code, code, 2};
    }
    int32_t folded = b >= 'a' && b <= 'z' ? b - 32 : b;
    return ScriptChar{folded, b, b, 1};
  }
  if (t.scriptCombination[b] != 0 && hasNext && (next == kVoicedMark || next == kSemiVoicedMark)) {
    int32_t index = next == kVoicedMark ? t.scriptCombination[b] : b * 3 + kSemiVoicedBase;
    return ScriptChar{Extended(t.scriptWeights, index), Extended(t.scriptOrder, index), b * 256 + next, 2};
  }
  if (t.scriptWeights[b] != 0) return ScriptChar{t.scriptWeights[b], t.scriptOrder[b], b, 1};
  if (b >= 0x81 && b <= 0x83 && hasNext) {
    int32_t code = b * 256 + next;
    return ScriptChar{Extended(t.scriptWeights, code), Extended(t.scriptOrder, code), code, 2};
  }
  int32_t weight = (b + 256) * 256 + next;
  return ScriptChar{weight, weight, b * 256 + next, hasNext ? 2 : 1};
}

// The pattern's weight for matching: below 0x10000 through the order table in table mode.
int32_t MatchWeight(const ScriptChar& c) {
  const TextComparisonTables& t = LanguageTextTables();
  if (!t.scriptTablesInForce || !t.scriptOrder || c.primary >= 0x10000) return c.primary;
  if (c.primary < kTableBytes) return t.scriptOrder[c.primary];
  if (c.primary >= 0x8100 && c.primary <= 0x83FF) return Extended(t.scriptOrder, c.primary);
  return c.primary & 0xFF;
}

int32_t Sign(int32_t v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

bool IsPatternWildcard(const ScriptChar& c, int32_t at, int32_t patternLength) {
  const TextComparisonTables& t = LanguageTextTables();
  if (c.code != int32_t(t.wildcardChar)) return false;
  return !t.wildcardAtEndsOnly || at == 0 || at + c.size >= patternLength;
}
}  // namespace

int32_t CompareScriptTexts(const uint8_t* second, const uint8_t* first, int32_t secondLength, int32_t firstLength) {
  bool tableMode = LanguageTextTables().scriptTablesInForce;
  int32_t noted = 0;  // the last secondary difference, first against second
  int32_t i = 0, j = 0;
  while (i < firstLength && j < secondLength) {
    ScriptChar a = ReadChar(first, firstLength, i);
    ScriptChar b = ReadChar(second, secondLength, j);
    if (a.secondary != b.secondary) noted = Sign(a.secondary - b.secondary);
    if (a.primary != b.primary) {
      int32_t order = tableMode ? noted : Sign(a.primary - b.primary);
      return -order;
    }
    i += a.size;
    j += b.size;
  }
  if (i < firstLength) return -1;
  if (j < secondLength) return 1;
  return -noted;
}

int32_t CompareScriptPattern(int32_t patternLength, const uint8_t* text, const uint8_t* pattern, int32_t textLength,
                             bool literal) {
  bool openEnded = patternLength < 0;
  int32_t length = openEnded ? -patternLength : patternLength;
  int32_t i = 0, j = 0;
  for (;;) {
    if (j >= length) {
      if (openEnded) return 0;
      return i < textLength ? 1 : 0;
    }
    ScriptChar p = ReadChar(pattern, length, j);
    if (!literal && IsPatternWildcard(p, j, length)) return 0;
    if (i >= textLength) return -1;
    ScriptChar c = ReadChar(text, textLength, i);
    int32_t wp = MatchWeight(p), wc = MatchWeight(c);
    if (wp != wc) return wp < wc ? 1 : -1;
    i += c.size;
    j += p.size;
  }
}

int32_t FindScriptPattern(int32_t patternLength, int32_t textLength, const uint8_t* text, const uint8_t* pattern,
                          bool literal) {
  bool toTheEnd = textLength < 0;
  int32_t length = toTheEnd ? -textLength : textLength;
  if (patternLength <= 0 || length <= 0) return 0;
  for (int32_t i = 0; i < length;) {
    int32_t given = toTheEnd ? patternLength : -patternLength;
    if (CompareScriptPattern(given, text + i, pattern, length - i, literal) == 0) return i + 1;
    i += ReadChar(text, length, i).size;
  }
  return 0;
}
