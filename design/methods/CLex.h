// CLex: the characters of one line of method text (UTF-16) as the parser reads them: embedded runs
// (a code unit c from 0 to 4 and the c + 1 units after it) belong to no token and are skipped.
#pragma once

#include <cstdint>
#include <string>

class CLex {
 public:
  explicit CLex(const std::u16string& text) : fText(text) {}

  // The character n plain characters ahead, without moving; the distance to it plus one, 0 at the end.
  int32_t Peek(char16_t* c, int32_t n = 0) const;
  bool Next(char16_t* c);
  void Skip(int32_t n);
  // Next, then the character substitution table.
  bool NextMapped(char16_t* c);
  bool AtEnd() const;
  int32_t Position() const { return fPosition; }
  // The plain characters from a position to the current one.
  std::u16string Since(int32_t start) const;
  // The character ends a word (with the character after it for ":", "[" and "]").
  static bool IsSeparator(char16_t c, char16_t following);

 private:
  int32_t PlainAt(int32_t at) const;

  const std::u16string& fText;
  int32_t fPosition = 0;
};

// The Unicode form of a result of the substitution table.
char16_t SubstitutionResult(uint8_t result);
