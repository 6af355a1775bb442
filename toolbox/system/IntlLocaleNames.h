// IntlLocaleNames: the names of the locales that the program knows (the locale name table,
// 'XDLN' 128), and the system's script and language as the code-page diagnostics tool asks them.
#pragma once

#include <cstdint>

class VArrayLong;
class VArrayString;
class VString;

// Appends every entry's LCID and name to the arrays given (either may be null); nothing without a
// table.
void GetLocaleNames(VArrayLong* lcids, VArrayString* names);

int16_t GetSystemScript();  // the porting layer's script variable 18
int16_t GetSystemLanguage();  // 0
void GetSystemLanguageName(VString& name);  // empty
