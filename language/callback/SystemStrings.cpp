/*
 * Fills a length-prefixed text with a numbered symbol, taken from a string list except for the
 * decimal separator, which the system object supplies.
 */
#include "language/callback/SystemStrings.h"

#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/VSystem.h"

namespace {

constexpr int16_t kSystemStringList = 104;
constexpr int16_t kDecimalSeparatorString = 47;

}  // namespace

bool GetSystemString(int16_t number, unsigned char* text) {
  text[0] = 0;
  if (number < 1 || number > kSystemStringCount) return false;
  if (number == kDecimalSeparatorString) {
    const char16_t separator = gVSystem ? gVSystem->GetDecimalSeparator() : u'.';
    text[0] = 1;
    // The text has one byte for it, so a non-ASCII separator becomes a period.
    text[1] = separator < 0x80 ? uint8_t(separator) : uint8_t('.');
    return true;
  }
  GetIndexedString(text, kSystemStringList, number);
  return true;
}
