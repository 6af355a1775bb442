// VIntlMgr's comparisons. Units up to U+00C0 compare by a weight (a-z weigh as A-Z, U+00C0 weighs
// 256) or, strictly, by their codes; every other unequal pair goes to the locale comparison of the
// user's default locale, which ignores kana type and width, and case unless strict. This system is
// always of the NT family, so the comparison is the wide one.
#include "HostCollation.h"
#include "VIntlMgr.h"

namespace {

constexpr char16_t kWeightLimit = 0xC0;
constexpr int32_t kUserDefaultLocale = 0x0400;

int32_t Weight(char16_t unit) {
  if (unit >= u'a' && unit <= u'z') return unit - (u'a' - u'A');
  if (unit == kWeightLimit) return 256;
  return unit;
}

int16_t Order(int32_t a, int32_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

int16_t CompareLowUnits(char16_t a, char16_t b, bool strict) {
  return strict ? Order(a, b) : Order(Weight(a), Weight(b));
}

int32_t Length(const char16_t* text) {
  int32_t length = 0;
  while (text[length]) ++length;
  return length;
}

}  // namespace

int16_t VIntlMgr::CompareUniChars(char16_t a, char16_t b, bool strict) {
  if (a <= kWeightLimit && b <= kWeightLimit) return CompareLowUnits(a, b, strict);
  if (a == b) return 0;
  uint32_t flags = kHostNormIgnoreKanaType | kHostNormIgnoreWidth | (strict ? 0 : kHostNormIgnoreCase);
  switch (HostCompareStringW(kUserDefaultLocale, flags, &a, 1, &b, 1)) {
    case 1: return -1;
    case 2: return 0;
    case 3: return 1;
    default: return -2;
  }
}

int16_t VIntlMgr::CompareUniText(const char16_t* a, const char16_t* b, bool strict) {
  if (!a || !b) return a ? 1 : (b ? -1 : 0);
  int32_t bLength = Length(b);
  if (fWildcardEnabled && bLength > 0 && b[bLength - 1] == fWildcardChar && Length(a) >= bLength - 1) {
    for (int32_t i = 0; i < bLength - 1; ++i) {
      if (int16_t order = CompareUniChars(a[i], b[i], strict)) return order;
    }
    return 0;
  }
  for (int32_t i = 0;; ++i) {
    char16_t ua = a[i];
    char16_t ub = b[i];
    if (ua <= kWeightLimit && ub <= kWeightLimit) {
      if (int16_t order = CompareLowUnits(ua, ub, strict)) return order;
      if (ua == 0) return 0;
      continue;
    }
    if (ua == 0) return ub == 0 ? 0 : -1;
    if (ub == 0) return 1;
    if (int16_t order = CompareUniChars(ua, ub, strict)) return order;
  }
}
