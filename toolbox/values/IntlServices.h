// IntlServices: what the strings ask of the international managers, which the system owns (one per
// locale, with the locale's tables, case mapping and collation). Values know a manager only as an
// opaque pointer; the system installs these services at start-up.
#pragma once

#include <cstdint>

#include "toolbox/values/ServiceHook.h"

class VIntlMgr;
class VString;

// The program's current international manager, through which every conversion goes that names
// none; null until the system makes its managers.
extern VIntlMgr*& gCurrentIntlMgr;

struct IntlServices {
  VIntlMgr* (*getIntlManager)(int32_t index);  // retained for the caller
  void (*releaseIntlManager)(VIntlMgr* manager);
  int32_t (*getLocale)(VIntlMgr* manager);  // the manager's Windows locale identifier
  // Mac (set 0) or ANSI (set 1) text to UTF-16 and back; the cursors advance, nothing is written
  // past the end; false when the destination filled first or the text cannot be converted.
  bool (*toUnicode)(VIntlMgr* manager, int32_t charSet, const uint8_t** source, char16_t** destination,
                    char16_t* destinationEnd, int32_t length);
  bool (*fromUnicode)(VIntlMgr* manager, int32_t charSet, const char16_t** source, uint8_t** destination,
                      uint8_t* destinationEnd, int32_t count);
  int16_t (*compareStrings)(VIntlMgr* manager, const VString& a, const VString& b, bool strict);
  int16_t (*compareUniChars)(VIntlMgr* manager, char16_t a, char16_t b, bool strict);
  void (*mapCase)(VIntlMgr* manager, char16_t* units, int32_t count, bool upper, int16_t mode);
  bool (*setWildcardEnabled)(VIntlMgr* manager, bool enabled);  // answers the switch as it was
};

// Without the system there is no manager: Mac Roman and code page 1252 through the built-in tables,
// case through the built-in tables, the characters above U+00C0 ordered by their codes, no wildcard.
template <>
const IntlServices ServiceHook<IntlServices>::kStandard;
