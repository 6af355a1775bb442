// SystemTextServices: the texts the values read from the system: items of the 'STR#' string lists,
// the search inside length-prefixed texts (which never matches inside a two-byte character on a
// double-byte system), the locale's separators and words, and the system's words for true and false.
// The system installs them at start-up.
#pragma once

#include <cstdint>

#include "toolbox/values/StringLocale.h"
#include "toolbox/values/ServiceHook.h"

class VString;

struct SystemTextServices {
  // Item (from 1) of a list as a length-prefixed string in 256 bytes; empty when missing.
  void (*getIndexedString)(unsigned char* text, int16_t list, int16_t item);
  // The 1-based position of the pattern in the text, 0 when absent or when the pattern is empty.
  int16_t (*findPStringInPString)(const unsigned char* pattern, const unsigned char* text);
  StringLocale (*currentStringLocale)();
  // Sets the text to the system's word for the value; leaves it when the system has none.
  void (*getBooleanText)(VString& text, bool value);
};

// Without the system: the porting layer's look-up of the resource chain's lists, a plain byte
// search, the locale defaults of StringLocale and no Boolean words.
template <>
const SystemTextServices ServiceHook<SystemTextServices>::kStandard;
