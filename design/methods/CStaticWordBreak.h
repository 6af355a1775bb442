// CStaticWordBreak: which characters separate words in the method editor (word moves, double clicks,
// whole-word search). A character of the Macintosh set takes the language's word-break answer for its
// byte, asked once per byte; any other character is a word character unless the 'UchA' 1000 table
// (one bit per UTF-16 code, set for a word character) says otherwise. One instance for the program,
// built at the first test.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "design/methods/CBitMask.h"
#include "toolbox/values/VObject.h"

class CStaticWordBreak : public VObject {
 public:
  CStaticWordBreak();

  bool IsWordBreak(char16_t c) const;
  // The program's instance, made at its first use.
  static const CStaticWordBreak& Get();

 private:
  CBitMask fByteBreaks{256};                 // set: the byte breaks words
  std::array<int16_t, 65536> fByteOf{};      // the Macintosh byte of a character, -1 for none
  std::vector<uint8_t> fWideWords;           // the 'UchA' table; empty: every wide character is a word's
};
