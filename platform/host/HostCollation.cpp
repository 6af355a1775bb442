// HostCollation: differences of case, of kana type and of width are tertiary in ICU's collation;
// accents are secondary. Ignoring case (and the other two) is the secondary strength; keeping case
// while ignoring the other two adds the case level. Collators are opened once per locale and flags.
#include "platform/host/HostCollation.h"

#include <unicode/ucol.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/host/HostLocale.h"
#include "platform/host/HostState.h"

namespace {

UCollator* CollatorFor(int32_t lcid, uint32_t flags) {
  auto& collators = CurrentHostState().started.collators;
  auto key = std::make_pair(lcid, flags);
  auto found = collators.find(key);
  if (found != collators.end()) return found->second.get();
  UErrorCode status = U_ZERO_ERROR;
  std::string name = HostLocaleNameForLCID(lcid);
  UCollator* collator = ucol_open(name.c_str(), &status);
  if (U_FAILURE(status)) return nullptr;
  bool ignoresOthers = (flags & (kHostNormIgnoreKanaType | kHostNormIgnoreWidth)) != 0;
  if (flags & kHostNormIgnoreCase) {
    ucol_setStrength(collator, UCOL_SECONDARY);
  } else if (ignoresOthers) {
    ucol_setStrength(collator, UCOL_SECONDARY);
    ucol_setAttribute(collator, UCOL_CASE_LEVEL, UCOL_ON, &status);
  } else {
    ucol_setStrength(collator, UCOL_TERTIARY);
  }
  if (U_FAILURE(status)) {
    ucol_close(collator);
    return nullptr;
  }
  collators.emplace(key, collator);
  return collator;
}

}  // namespace

int32_t HostCompareStringW(int32_t lcid, uint32_t flags, const char16_t* a, int32_t aLength, const char16_t* b,
                           int32_t bLength) {
  UCollator* collator = CollatorFor(lcid, flags);
  if (!collator) return 0;
  switch (ucol_strcoll(collator, reinterpret_cast<const UChar*>(a), aLength, reinterpret_cast<const UChar*>(b),
                       bLength)) {
    case UCOL_LESS: return 1;
    case UCOL_EQUAL: return 2;
    default: return 3;
  }
}
