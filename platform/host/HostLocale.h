// HostLocale: the Windows locale identifiers (LCIDs) of the user's and the system's default locale,
// read from the POSIX locale settings, and the locale names that go with an LCID. The C and POSIX
// locales count as English (United States), 0x0409.
#pragma once

#include <cstdint>
#include <string>

// The user's locale: LC_ALL, else LC_CTYPE, else LANG.
int32_t HostGetUserDefaultLCID();
// The system's locale: LANG of /etc/default/locale or /etc/locale.conf, else LANG.
int32_t HostGetSystemDefaultLCID();

// "fr_FR" for 0x040C; the primary language's default locale for an unknown sub-language; "en_US"
// for an unknown language.
std::string HostLocaleNameForLCID(int32_t lcid);
// The LCID of a POSIX locale name ("de_CH.UTF-8@euro" -> 0x0807); 0x0409 when it is unknown.
int32_t HostLCIDForLocaleName(const std::string& name);
