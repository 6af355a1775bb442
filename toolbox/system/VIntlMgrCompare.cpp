// VIntlMgr's comparisons: the strings' Unicode comparison (toolbox/values/UniTextCompare.h) with the
// locale comparison of the user's default locale for the pairs above U+00C0, which ignores kana type
// and width, and case unless strict. This system is always of the NT family, so the comparison is
// the wide one.
#include "platform/host/HostCollation.h"
#include "toolbox/system/VIntlMgr.h"
#include "toolbox/values/UniTextCompare.h"

namespace {

constexpr int32_t kUserDefaultLocale = 0x0400;

int16_t LocaleCollation(char16_t a, char16_t b, bool strict) {
  uint32_t flags = kHostNormIgnoreKanaType | kHostNormIgnoreWidth | (strict ? uint32_t(0) : uint32_t(kHostNormIgnoreCase));
  switch (HostCompareStringW(kUserDefaultLocale, flags, &a, 1, &b, 1)) {
    case 1: return -1;
    case 2: return 0;
    case 3: return 1;
    default: return -2;
  }
}

char16_t WildcardOf(bool enabled, char16_t wildcard) { return enabled ? wildcard : 0; }

}  // namespace

int16_t VIntlMgr::CompareUniChars(char16_t a, char16_t b, bool strict) {
  return CompareUniCharsBy(LocaleCollation, a, b, strict);
}

int16_t VIntlMgr::CompareUniText(const char16_t* a, const char16_t* b, bool strict) {
  return CompareUniTextBy(LocaleCollation, a, b, strict, WildcardOf(fWildcardEnabled != 0, fWildcardChar));
}

int16_t VIntlMgr::CompareStrings(const VString& a, const VString& b, bool strict) {
  return CompareStringsBy(LocaleCollation, a, b, strict, WildcardOf(fWildcardEnabled != 0, fWildcardChar));
}
