/*
 * Changes the case of Macintosh-set text, compares it and reduces it to its primary form, with one
 * table lookup per character. The tables are built on first use from the plain alphabet and the
 * list of accented pairs, and are only read afterwards. Case changes use the upper and lower
 * tables, normalising uses the primary one, and comparison combines upper, primary and case rank
 * in successive passes.
 */
#include "platform/porting/TbText.h"

#include <array>
#include <cstring>

#include "platform/porting/TbErrors.h"
#include "platform/porting/TbMemory.h"

namespace {

// The letters of the Macintosh set above 0x7F: upper case, lower case, base letter.
struct LetterPair {
  unsigned char upper, lower, base;
};
constexpr LetterPair kAccentedLetters[] = {
    {0x80, 0x8A, 'A'}, {0x81, 0x8C, 'A'}, {0x82, 0x8D, 'C'}, {0x83, 0x8E, 'E'}, {0x84, 0x96, 'N'},
    {0x85, 0x9A, 'O'}, {0x86, 0x9F, 'U'}, {0xCB, 0x88, 'A'}, {0xE5, 0x89, 'A'}, {0xCC, 0x8B, 'A'},
    {0xE7, 0x87, 'A'}, {0xE9, 0x8F, 'E'}, {0xE6, 0x90, 'E'}, {0xE8, 0x91, 'E'}, {0xEA, 0x92, 'I'},
    {0xED, 0x93, 'I'}, {0xEB, 0x94, 'I'}, {0xEC, 0x95, 'I'}, {0xEE, 0x97, 'O'}, {0xF1, 0x98, 'O'},
    {0xEF, 0x99, 'O'}, {0xCD, 0x9B, 'O'}, {0xF2, 0x9C, 'U'}, {0xF4, 0x9D, 'U'}, {0xF3, 0x9E, 'U'},
    {0xAE, 0xBE, 'A'}, {0xAF, 0xBF, 'O'}, {0xCE, 0xCF, 'O'}, {0xD9, 0xD8, 'Y'},
};
constexpr unsigned char kSharpS = 0xA7;

// `upper` and `lower` keep the accent, while `primary` drops both accent and case.
struct Tables {
  std::array<unsigned char, 256> upper{}, lower{}, primary{};
  std::array<uint8_t, 256> caseRank{};  // 0 upper or no case, 1 lower
};

const Tables& CaseTables() {
  // A local static is initialised once, even when several threads arrive together.
  static const Tables tables = [] {
    Tables t;
    // Every byte first maps to itself, so digits, signs and unlisted bytes pass through unchanged.
    for (int c = 0; c < 256; ++c) {
      t.upper[c] = t.lower[c] = t.primary[c] = static_cast<unsigned char>(c);
    }
    for (int c = 'a'; c <= 'z'; ++c) {
      t.upper[c] = static_cast<unsigned char>(c - 32);
      t.lower[c - 32] = static_cast<unsigned char>(c);
      t.primary[c] = static_cast<unsigned char>(c - 32);
      t.caseRank[c] = 1;
    }
    for (const LetterPair& p : kAccentedLetters) {
      t.upper[p.lower] = p.upper;
      t.lower[p.upper] = p.lower;
      t.primary[p.upper] = t.primary[p.lower] = p.base;
      t.caseRank[p.lower] = 1;
    }
    // This letter has no capital in the tables, so both case changes leave it alone; it merely
    // sorts with S, as a lower-case letter.
    t.primary[kSharpS] = 'S';
    t.caseRank[kSharpS] = 1;
    return t;
  }();
  return tables;
}

int16_t Sign(int v) { return int16_t(v < 0 ? -1 : (v > 0 ? 1 : 0)); }

}  // namespace

unsigned char TbUpperChar(unsigned char c) { return CaseTables().upper[c]; }

unsigned char TbLowerChar(unsigned char c) { return CaseTables().lower[c]; }

void TbChangeCase(unsigned char* text, int16_t mode) {
  const Tables& t = CaseTables();
  // text[0] is the length. Modes other than kTbLowerCase give upper case.
  for (int i = 1; i <= text[0]; ++i) text[i] = mode == kTbLowerCase ? t.lower[text[i]] : t.upper[text[i]];
}

// Primary forms first over the whole texts (a shorter text that is a prefix comes first); then the
// first difference of accent (the plain letter first), then of case (upper case first).
int16_t TbCompareText(const void* a, const void* b, int16_t aLength, int16_t bLength) {
  const Tables& t = CaseTables();
  const auto* x = static_cast<const unsigned char*>(a);
  const auto* y = static_cast<const unsigned char*>(b);
  int n = aLength < bLength ? aLength : bLength;
  for (int i = 0; i < n; ++i) {
    if (t.primary[x[i]] != t.primary[y[i]]) return Sign(int(t.primary[x[i]]) - int(t.primary[y[i]]));
  }
  if (aLength != bLength) return Sign(aLength - bLength);
  // Reached only when lengths and primary forms agree. Comparing capitals ignores case: 0x8A
  // against 'a' becomes 0x80 against 'A', so the accented letter comes after.
  for (int i = 0; i < n; ++i) {
    int ax = t.upper[x[i]] < 0x80 ? 0 : 1, ay = t.upper[y[i]] < 0x80 ? 0 : 1;
    if (ax != ay) return Sign(ax - ay);
    if (t.upper[x[i]] != t.upper[y[i]]) return Sign(int(t.upper[x[i]]) - int(t.upper[y[i]]));
  }
  for (int i = 0; i < n; ++i) {
    if (t.caseRank[x[i]] != t.caseRank[y[i]]) return Sign(int(t.caseRank[x[i]]) - int(t.caseRank[y[i]]));
    if (x[i] != y[i]) return Sign(int(x[i]) - int(y[i]));
  }
  return 0;
}

int16_t TbIdenticalText(const void* a, const void* b, int16_t aLength, int16_t bLength) {
  if (aLength != bLength) return 1;
  // With a length of 0 or less the pointers are not read.
  return aLength <= 0 || std::memcmp(a, b, size_t(aLength)) == 0 ? 0 : 1;
}

TbOSErr TbTransliterateText(TbHandle source, TbHandle destination, int16_t target, int32_t) {
  if (!source || !destination || !*source) return kTbNilHandleErr;
  const int32_t length = TbGetHandleSize(source);
  TbSetHandleSize(destination, length);
  if (TbMemError() != kTbNoErr) return TbMemError();
  // The handle is dereferenced after the resize, which may move its block.
  auto* out = reinterpret_cast<unsigned char*>(*destination);
  // memmove also copes with source and destination being the same handle.
  std::memmove(out, *source, size_t(length));
  for (int32_t i = 0; i < length; ++i) {
    // Lower case wins when both flags are set. kTbTransUpper is the sign bit, so its test is true
    // exactly for negative targets.
    if (target & kTbTransLower) out[i] = TbLowerChar(out[i]);
    else if (target & kTbTransUpper) out[i] = TbUpperChar(out[i]);
  }
  return kTbNoErr;
}

int32_t TbNormalizeText(unsigned char* text, int32_t length) {
  const Tables& t = CaseTables();
  for (int32_t i = 0; i < length; ++i) text[i] = t.primary[text[i]];
  return length;
}
