// TbFileNames: the character conversions go through the C library's iconv ("MACINTOSH"), the
// case folding through towlower in a private UTF-8 locale, so the program's own locale is not touched.
#include "TbFileNames.h"

#include <iconv.h>
#include <locale.h>

#include <cerrno>
#include <cwctype>

namespace {

bool Convert(const char* to, const char* from, const std::string& in, std::string* out) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string result;
  char buffer[256];
  char* source = const_cast<char*>(in.data());
  size_t left = in.size();
  bool ok = true;
  while (left > 0) {
    char* target = buffer;
    size_t room = sizeof buffer;
    size_t done = iconv(cd, &source, &left, &target, &room);
    result.append(buffer, size_t(target - buffer));
    if (done == size_t(-1) && errno != E2BIG) {
      ok = false;
      break;
    }
  }
  iconv_close(cd);
  if (ok) *out = std::move(result);
  return ok;
}

locale_t Utf8Locale() {
  static locale_t locale = [] {
    locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
    return l ? l : newlocale(LC_CTYPE_MASK, "C", locale_t(0));
  }();
  return locale;
}

// Decodes one UTF-8 character; a byte that does not start a valid sequence stands for itself,
// kept apart from every character.
char32_t NextChar(const std::string& s, size_t* i) {
  const uint8_t b0 = uint8_t(s[*i]);
  if (b0 < 0x80) {
    ++*i;
    return b0;
  }
  const int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : 0;
  char32_t c = b0 & (0x3F >> extra);
  for (int k = 1; extra > 0 && k <= extra; ++k) {
    const size_t at = *i + size_t(k);
    if (at >= s.size() || (uint8_t(s[at]) & 0xC0) != 0x80) {
      ++*i;
      return 0xDC00 | b0;
    }
    c = (c << 6) | (uint8_t(s[at]) & 0x3F);
  }
  if (extra == 0) {
    ++*i;
    return 0xDC00 | b0;
  }
  *i += size_t(extra) + 1;
  return c;
}

}  // namespace

std::string TbMacRomanToUtf8(const std::string& macRoman) {
  std::string out;
  if (!Convert("UTF-8", "MACINTOSH", macRoman, &out)) out.clear();
  return out;
}

bool TbUtf8ToMacRoman(const std::string& utf8, std::string* macRoman) {
  return Convert("MACINTOSH", "UTF-8", utf8, macRoman);
}

bool TbSameNameIgnoringCase(const std::string& a, const std::string& b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    char32_t ca = NextChar(a, &i);
    char32_t cb = NextChar(b, &j);
    if (ca == cb) continue;
    if (towlower_l(wint_t(ca), Utf8Locale()) != towlower_l(wint_t(cb), Utf8Locale())) return false;
  }
  return i == a.size() && j == b.size();
}
