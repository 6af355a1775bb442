// LanguageTextServices: the texts of values that the language core makes: the text of a real and
// the alpha and number display formats. The language core installs its own at start-up.
#pragma once

#include "toolbox/values/ServiceHook.h"

struct LanguageTextServices {
  // A length-prefixed Macintosh text of at most 80 characters; empty for a value that is not a
  // finite number. decimalSeparator 0 takes the system's.
  void (*realToText)(const double* value, unsigned char* text, char decimalSeparator);
  // Rewrite the length-prefixed text (at most 80 characters) by the length-prefixed format.
  void (*applyAlphaFormat)(unsigned char* text, const unsigned char* format);
  void (*applyNumberFormat)(unsigned char* text, const unsigned char* format);
};

// Without the language core: reals as the C library writes them to 15 digits; no display formats.
template <>
const LanguageTextServices ServiceHook<LanguageTextServices>::kStandard;
