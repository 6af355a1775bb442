// DisplayFormats: the language's display formats for texts. An alpha format is a template whose
// placeholder characters receive the text's characters, filled from the right; the placeholders
// left over are removed. The placeholder characters are settings of the runtime.
#pragma once

#include <cstdint>

// The four placeholder characters of formats (conventional picture characters).
struct FormatCharacters {
  unsigned char placeholders[4] = {'#', '0', '^', '*'};
};
extern FormatCharacters gFormatCharacters;

// Rewrites the length-prefixed text (at most 80 characters) by the format. A format of at most
// one character, or an empty text, leaves the text as it is. Named formats ("|name") are kept in
// the structure and are not looked up here: such a format leaves the text as it is.
void ApplyAlphaFormat(unsigned char* text, const unsigned char* format);
