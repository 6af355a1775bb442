/*
 * Converts text between Mac Roman and UTF-8 and between UTF-16 and UTF-8, and upper-cases Mac
 * Roman bytes. The conversions go through helpers that work on whole strings; the functions here
 * add the length byte or closing zero, check the room and turn failures into empty results.
 * Upper-casing needs no conversion and uses its own table.
 */
#include "platform/porting/TbTextConversion.h"

#include <cstring>
#include <string>

#include "platform/porting/TbFileNames.h"
#include "platform/porting/TbIconv.h"

namespace {

// Mac Roman small letters with their capitals (the accent kept) and their plain letters.
struct CaseEntry {
  uint8_t small, capital, plain;
};
// For 0xBE, 0xBF and 0xCF the plain form is the capital itself, so dropping accents does not split
// or replace them.
const CaseEntry kAccented[] = {
    {0x87, 0xE7, 'A'}, {0x88, 0xCB, 'A'}, {0x89, 0xE5, 'A'}, {0x8A, 0x80, 'A'}, {0x8B, 0xCC, 'A'},
    {0x8C, 0x81, 'A'}, {0x8D, 0x82, 'C'}, {0x8E, 0x83, 'E'}, {0x8F, 0xE9, 'E'}, {0x90, 0xE6, 'E'},
    {0x91, 0xE8, 'E'}, {0x92, 0xEA, 'I'}, {0x93, 0xED, 'I'}, {0x94, 0xEB, 'I'}, {0x95, 0xEC, 'I'},
    {0x96, 0x84, 'N'}, {0x97, 0xEE, 'O'}, {0x98, 0xF1, 'O'}, {0x99, 0xEF, 'O'}, {0x9A, 0x85, 'O'},
    {0x9B, 0xCD, 'O'}, {0x9C, 0xF2, 'U'}, {0x9D, 0xF4, 'U'}, {0x9E, 0xF3, 'U'}, {0x9F, 0x86, 'U'},
    {0xBE, 0xAE, 0xAE}, {0xBF, 0xAF, 0xAF}, {0xCF, 0xCE, 0xCE}, {0xD8, 0xD9, 'Y'},
};

uint8_t Upper(uint8_t c, bool keepDiacritics) {
  if (c >= 'a' && c <= 'z') return uint8_t(c - 'a' + 'A');
  for (const CaseEntry& e : kAccented) {
    if (e.small == c) return keepDiacritics ? e.capital : e.plain;
    // Without diacritics, letters that are already capitals lose their accent too: 0xE7 becomes
    // 'A'.
    if (e.capital == c && !keepDiacritics) return e.plain;
  }
  return c;
}

}  // namespace

bool TbTextToNativeEx(const unsigned char* macText, char* nativeText, int32_t size) {
  if (!macText || !nativeText || size <= 0) return false;
  std::string utf8 = TbMacRomanToUtf8(std::string(reinterpret_cast<const char*>(macText + 1), macText[0]));
  // Equality fails as well, because the closing zero needs a byte: size 4 holds at most 3 bytes of
  // text.
  if (int32_t(utf8.size()) >= size) {
    nativeText[0] = 0;
    return false;
  }
  std::memcpy(nativeText, utf8.c_str(), utf8.size() + 1);
  return true;
}

bool TbTextToNative(const char* nativeText, unsigned char* macText) {
  if (!macText) return false;
  // Emptied first, so that each later failure leaves an empty string.
  macText[0] = 0;
  std::string mac;
  if (!nativeText || !TbUtf8ToMacRoman(nativeText, &mac) || mac.size() > 255) return false;
  macText[0] = uint8_t(mac.size());
  std::memcpy(macText + 1, mac.data(), mac.size());
  return true;
}

// Host order is little-endian (as on the original), so UTF-16LE is the host's form.
std::string TbUtf16ToUtf8(const std::u16string& utf16) {
  std::string out;
  std::string bytes(reinterpret_cast<const char*>(utf16.data()), utf16.size() * sizeof(char16_t));
  return TbIconv("UTF-8", "UTF-16LE", bytes, &out) ? out : std::string();
}

std::u16string TbUtf8ToUtf16(const std::string& utf8) {
  std::string bytes;
  if (!TbIconv("UTF-16LE", "UTF-8", utf8, &bytes)) return std::u16string();
  // Two bytes make one unit; the division drops an odd last byte.
  std::u16string out(bytes.size() / sizeof(char16_t), u'\0');
  std::memcpy(out.data(), bytes.data(), out.size() * sizeof(char16_t));
  return out;
}

std::string TbUtf8ToMacRomanApproximately(const std::string& utf8) {
  std::string out;
  return TbIconv("MACINTOSH//TRANSLIT", "UTF-8", utf8, &out) ? out : std::string();
}

void TbUpperString(unsigned char* bytes, int32_t count, bool keepDiacritics) {
  // A null pointer ends the loop at once.
  for (int32_t i = 0; bytes && i < count; ++i) bytes[i] = Upper(bytes[i], keepDiacritics);
}
