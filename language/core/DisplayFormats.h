// DisplayFormats: the language's display formats for texts and numbers. An alpha format is a
// template whose placeholder characters receive the text's characters, filled from the right; the
// placeholders left over are removed. A number format is a digit picture with optional sections
// for negative numbers and zero, or a special form (hexadecimal, time, scientific) behind the
// prefix character. The format characters are settings of the runtime.
#pragma once

#include <string>
#include <vector>

#include <cstdint>

// The characters that play a role in formats (conventional picture characters). Placeholder A
// ('#') is removed when unfilled, B ('0') becomes the fill character, C ('^') stays as it is, D
// ('*') only receives digits.
struct FormatCharacters {
  unsigned char placeholders[4] = {'#', '0', '^', '*'};
  unsigned char decimalPoint = '.';
  unsigned char sectionSeparator = ';';
  unsigned char thousandsSeparator = ',';
  unsigned char fillCharacter = '0';
  unsigned char specialPrefix = '&';
};
extern FormatCharacters& gFormatCharacters;

// Rewrites the length-prefixed text (at most 80 characters) by the format. A format of at most
// one character, or an empty text, leaves the text as it is. Named formats ("|name") are kept in
// the structure and are not looked up here: such a format leaves the text as it is.
void ApplyAlphaFormat(unsigned char* text, const unsigned char* format);

// Rewrites the length-prefixed number text (digits, an optional minus sign and the system's
// decimal separator; at most 80 characters) by the number format; formats are cut to 80
// characters. A format of one character below a space is no format; a text holding an exponent is
// left as it is, and so is a named format, which is kept in the structure.
void ApplyNumberFormat(unsigned char* text, const unsigned char* format);

// The format of a named format ("|name"): the first entry of the structure's format list ('STQ9'
// 0: a 16-bit count, then 114-byte entries of a 32-byte name and an 82-byte format) whose name
// equals the name after the bar; a format ":list,item" is that item of the string list. Empty for
// an unknown name.
void LookupNamedFormat(unsigned char* format, const unsigned char* name);
// The names of the structure's named formats, in the list's order.
std::vector<std::string> NamedFormatNames();
// The number and alpha formats with a named format resolved first.
void FormatNumberText(unsigned char* text, const unsigned char* format);
void FormatAlphaText(unsigned char* text, const unsigned char* format);
