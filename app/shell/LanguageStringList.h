// LanguageStringList: the number of the language's string list, 8, or 1008 when the application's
// settings select the second list. Set when the application's resources are installed.
#pragma once

#include <cstdint>

constexpr int16_t kLanguageStringList = 8;
constexpr int16_t kSecondLanguageStringList = 1008;

extern int16_t LanguageStringList;
