/*
 * Answers the international services from tables built into the program. Conversions choose a
 * table by character set and pass it to the text loops with a compact routine; comparisons pass
 * CodeOrder to the shared comparers, and case mapping walks a range table. No function here looks
 * at its manager argument, so the null that NoManager returns serves throughout. Callers reach
 * them through the standard service record at the end.
 */
#include "toolbox/values/IntlServices.h"

#include "toolbox/values/IntlCharRoutines.h"
#include "toolbox/values/IntlTableData.h"
#include "toolbox/values/UniTextCompare.h"
#include "toolbox/values/ValueCodes.h"


namespace {

// The built-in tables are those of set 0, which a manager of the common Western locales takes when
// no resource file supplies its own.
constexpr int32_t kUSEnglishLocale = 0x0409;

const uint8_t* Bytes(const uint16_t* table) { return reinterpret_cast<const uint8_t*>(table); }

VIntlMgr* NoManager(int32_t) { return nullptr; }
void ReleaseNoManager(VIntlMgr*) {}
int32_t BuiltInLocale(VIntlMgr*) { return kUSEnglishLocale; }

bool BuiltInToUnicode(VIntlMgr*, int32_t charSet, const uint8_t** source, char16_t** destination,
                      char16_t* destinationEnd, int32_t length) {
  // Any set other than Mac is converted as Windows text.
  const uint16_t* table = charSet == kCharSetMac ? kMacRomanToUnicode : kWindows1252ToUnicode;
  return ConvertTextToUni(CompactToUniChar, Bytes(table), source, destination, destinationEnd, length);
}

bool BuiltInFromUnicode(VIntlMgr*, int32_t charSet, const char16_t** source, uint8_t** destination,
                        uint8_t* destinationEnd, int32_t count) {
  bool mac = charSet == kCharSetMac;
  const uint16_t* table = mac ? kUnicodeToMacRoman : kUnicodeToWindows1252;
  // The line-end argument makes a line separator CR alone for Mac and CR LF for Windows.
  return ConvertTextFromUni(UniCharToCompact, Bytes(table), mac ? 0 : 1, source, destination, destinationEnd,
                            count);
}

// Strict or not, two characters are equal here only when their codes are.
int16_t CodeOrder(char16_t a, char16_t b, bool) { return a < b ? -1 : (a > b ? 1 : 0); }

int16_t BuiltInCompareStrings(VIntlMgr*, const VString& a, const VString& b, bool strict) {
  return CompareStringsBy(CodeOrder, a, b, strict, 0);
}

int16_t BuiltInCompareUniChars(VIntlMgr*, char16_t a, char16_t b, bool strict) {
  return CompareUniCharsBy(CodeOrder, a, b, strict);
}

void BuiltInMapCase(VIntlMgr*, char16_t* units, int32_t count, bool upper, int16_t mode) {
  // Mode 0 takes the Latin table; every other mode takes the full one.
  const uint16_t* table = upper ? (mode == 0 ? kUpperCaseLatin : kUpperCaseAll)
                                : (mode == 0 ? kLowerCaseLatin : kLowerCaseAll);
  int32_t words = upper ? (mode == 0 ? kUpperCaseLatinCount : kUpperCaseAllCount)
                        : (mode == 0 ? kLowerCaseLatinCount : kLowerCaseAllCount);
  // The counts are in words while MapThroughRanges checks against bytes, hence the doubling.
  MapThroughRanges(Bytes(table), 2 * words, units, count);
}

bool NoWildcard(VIntlMgr*, bool) { return false; }

}  // namespace

template <>
const IntlServices ServiceHook<IntlServices>::kStandard = {
    .getIntlManager = NoManager,
    .releaseIntlManager = ReleaseNoManager,
    .getLocale = BuiltInLocale,
    .toUnicode = BuiltInToUnicode,
    .fromUnicode = BuiltInFromUnicode,
    .compareStrings = BuiltInCompareStrings,
    .compareUniChars = BuiltInCompareUniChars,
    .mapCase = BuiltInMapCase,
    .setWildcardEnabled = NoWildcard,
};
