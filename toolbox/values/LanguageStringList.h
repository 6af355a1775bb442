// LanguageStringList: the number of the language's string list, 8, or 1008 when the application's
// settings select the second list. The shell sets it when the application's resources are
// installed; the number texts read it.
#pragma once

#include <cstdint>

constexpr int16_t kLanguageStringList = 8;
constexpr int16_t kSecondLanguageStringList = 1008;

extern int16_t& LanguageStringList;
