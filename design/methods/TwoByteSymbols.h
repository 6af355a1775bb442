// TwoByteSymbols: what the tokenisers need on a system whose script has two-byte characters: the
// flag, the byte type of a character's first byte, and the language's symbols of list 104 by their
// text (a two-byte system's list holds the full-width forms and, as items 40 to 46, the operators
// written with two characters), each standing for the spelling the tokenisers read for its role.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

bool TwoByteScript();
// The bytes of the character that starts at text (1, or 2 for the first byte of a two-byte
// character with its second byte before end).
int32_t CharacterBytes(const uint8_t* text, const uint8_t* end);

// A character in the Macintosh set of the system: one byte, or two for a two-byte character on a
// system of two-byte characters; the count of bytes written.
int32_t UnicodeToMacBytes(char16_t c, uint8_t out[2]);
// Bytes in the Macintosh set of the system, two-byte characters read whole on such a system.
std::u16string MacBytesToUnicode(const uint8_t* bytes, int32_t length);

// The items of list 104 sorted by their bytes, for the binary search.
class SymbolIndex {
 public:
  SymbolIndex();
  // The item whose text is exactly these bytes; 0 when none.
  int16_t Find(const uint8_t* bytes, int32_t length) const;

 private:
  std::vector<std::pair<std::string, int16_t>> fItems;
};

// The spelling (Macintosh set) the tokenisers read for the role of an item of list 104; empty for
// an item without a role (13, 32).
const char* SymbolSpelling(int16_t item);
