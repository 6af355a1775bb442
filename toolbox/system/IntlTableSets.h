// IntlTableSets: the seventeen conversion-table sets, one per code-page family, and the locales
// (Windows LCIDs) that select each of them.
#pragma once

#include <cstdint>

// The set of the locale, or -1 when the locale has none.
int32_t GetTableSetForLocale(int32_t lcid);

// The set of the locale, else the set of its primary language with the default sub-language.
int32_t ChooseTableSetForLocale(int32_t lcid);

// False (outputs untouched) when the locale has no set; else the two code pages and the set's name,
// length-prefixed, in a buffer of 256 bytes.
bool GetTableSetInfo(int32_t lcid, int32_t* macCodePage, int32_t* windowsCodePage, unsigned char* name);
