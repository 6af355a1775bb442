// UniTextCompare: the strings' Unicode comparison, -1, 0 or 1. Units up to U+00C0 compare by a
// fixed weight, or strictly by code; every other unequal pair goes to the collation given (the
// locale's, for a manager of the system). A collation answers -1, 0, 1, or -2 when it failed.
#pragma once

#include <cstdint>

class VString;

using UniCharCollation = int16_t (*)(char16_t a, char16_t b, bool strict);

int16_t CompareUniCharsBy(UniCharCollation collation, char16_t a, char16_t b, bool strict);
// Zero-terminated texts, either may be null; a wildcard (0 for none) that ends b matches any rest of
// a that is at least as long as b without it.
int16_t CompareUniTextBy(UniCharCollation collation, const char16_t* a, const char16_t* b, bool strict,
                         char16_t wildcard);
// Strings of any character set: null strings are equal and sort first; others compare as UTF-16.
int16_t CompareStringsBy(UniCharCollation collation, const VString& a, const VString& b, bool strict,
                         char16_t wildcard);
