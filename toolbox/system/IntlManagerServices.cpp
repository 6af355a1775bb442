#include "toolbox/system/IntlManagerServices.h"

#include "toolbox/system/VIntlManagerRoot.h"
#include "toolbox/system/VIntlMgr.h"
#include "toolbox/values/ValueCodes.h"

namespace {

void ReleaseManager(VIntlMgr* manager) { manager->Release(); }

int32_t LocaleOf(VIntlMgr* manager) { return manager->GetLCID(); }

bool ToUnicode(VIntlMgr* manager, int32_t charSet, const uint8_t** source, char16_t** destination,
               char16_t* destinationEnd, int32_t length) {
  if (!manager) return false;
  if (charSet == kCharSetMac) return manager->MacToUni(source, destination, destinationEnd, length);
  return manager->AnsiToUni(source, destination, destinationEnd, length);
}

bool FromUnicode(VIntlMgr* manager, int32_t charSet, const char16_t** source, uint8_t** destination,
                 uint8_t* destinationEnd, int32_t count) {
  if (!manager) return false;
  if (charSet == kCharSetMac) return manager->UniToMac(source, destination, destinationEnd, count);
  return manager->UniToAnsi(source, destination, destinationEnd, count);
}

int16_t CompareStrings(VIntlMgr* manager, const VString& a, const VString& b, bool strict) {
  return manager ? manager->CompareStrings(a, b, strict) : 0;
}

int16_t CompareUniChars(VIntlMgr* manager, char16_t a, char16_t b, bool strict) {
  if (manager) return manager->CompareUniChars(a, b, strict);
  return a < b ? -1 : (a > b ? 1 : 0);
}

void MapCase(VIntlMgr* manager, char16_t* units, int32_t count, bool upper, int16_t mode) {
  if (!manager) return;
  if (upper) {
    manager->ToUpper(units, count, mode);
  } else {
    manager->ToLower(units, count, mode);
  }
}

bool SetWildcardEnabled(VIntlMgr* manager, bool enabled) {
  if (!manager) return false;
  bool was = manager->IsWildcardEnabled();
  manager->SetWildcardEnabled(enabled);
  return was;
}

}  // namespace

IntlServices IntlServicesOfManagers() {
  return {
      .getIntlManager = GetIntlManager,
      .releaseIntlManager = ReleaseManager,
      .getLocale = LocaleOf,
      .toUnicode = ToUnicode,
      .fromUnicode = FromUnicode,
      .compareStrings = CompareStrings,
      .compareUniChars = CompareUniChars,
      .mapCase = MapCase,
      .setWildcardEnabled = SetWildcardEnabled,
  };
}
