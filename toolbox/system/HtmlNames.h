// HtmlNames: the text that stands for a character in an HTML page (its named entity, itself, a line
// break, or a numeric reference), and the HTML name or hexadecimal form of a colour.
#pragma once

#include <cstdint>

constexpr int32_t kHtmlTextLongest = 60;

// Each answers a length-prefixed ANSI text of at most 60 characters in one buffer of the system's
// state, valid until the next call of either.
const unsigned char* HtmlCharacterText(uint16_t code);
// The colour holds red in bits 0-7, green in 8-15 and blue in 16-23.
const unsigned char* HtmlColourText(uint32_t colour, bool quoted);
