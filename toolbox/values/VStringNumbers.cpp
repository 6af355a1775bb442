// VString: the texts of integers in their styles (decimal, four-character code, hexadecimal),
// built as ANSI length-prefixed strings and appended.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "toolbox/values/StringLocale.h"
#include "toolbox/values/VString.h"

namespace {
// Writes integers and reals as text in a numbered style and reads a four-character code back. For
// signed integers the style picks the route: codes and hexadecimal come from the bit pattern,
// styles 1 to 3 go through the real formatter, anything else is decimal. The text is built in a
// local buffer and appended as ANSI, so the string converts it to its own set.
constexpr int32_t kStyleDecimal = 0;
constexpr int32_t kStyleFixed = 1;
constexpr int32_t kStyleScientific = 2;
constexpr int32_t kStyleGeneral = 3;
constexpr int32_t kDefaultDigits = 14;
constexpr char16_t kInfinity = u'\u221E';
constexpr int32_t kStyleTypeCode = 16;
constexpr int32_t kStyleHex = 17;
constexpr int32_t kStyleHex2 = 18;
constexpr int32_t kStyleHex16 = 21;

// The text of a 64-bit pattern in a hexadecimal style; false for another style.
bool HexText(uint64_t value, int32_t style, char* out) {
  if (style == kStyleHex) {
    if (value == 0) {
      // Zero has no digits in this style: the text is empty and the append adds nothing.
      out[0] = 0;
    } else {
      std::snprintf(out, 32, "%llX", static_cast<unsigned long long>(value));
    }
    return true;
  }
  if (style >= kStyleHex2 && style <= kStyleHex16) {
    int digits = 2 << (style - kStyleHex2);  // 2, 4, 8, 16
    // Sixteen digits need their own case, because shifting a 64-bit value by 64 is undefined.
    // Style 19 gives 4 digits and mask 0xFFFF, so 0x12345 becomes "2345".
    uint64_t mask = digits == 16 ? ~uint64_t(0) : (uint64_t(1) << (4 * digits)) - 1;
    std::snprintf(out, 32, "%0*llX", digits, static_cast<unsigned long long>(value & mask));
    return true;
  }
  return false;
}

// The highest byte comes first: 0x54455854 becomes "TEXT".
void TypeCodeText(uint32_t code, char* out) {
  for (int i = 0; i < 4; ++i) out[i] = char((code >> (24 - 8 * i)) & 0xFF);
  out[4] = 0;
}

void AppendAnsi(VString& s, const char* text, int32_t length) {
  unsigned char p[256];
  // The length prefix is one byte, so a longer text is cut at 255 characters.
  p[0] = static_cast<unsigned char>(length > 255 ? 255 : length);
  for (int i = 0; i < p[0]; ++i) p[1 + i] = static_cast<unsigned char>(text[i]);
  s.AppendPString(p, kCharSetAnsi);
}

void AppendAnsi(VString& s, const char* text) {
  int32_t n = 0;
  while (text[n] != 0) ++n;
  AppendAnsi(s, text, n);
}
}  // namespace

void VString::FormatLong(int32_t value, int32_t style) {
  char out[32];
  if (style == kStyleTypeCode) {
    TypeCodeText(uint32_t(value), out);
    // The length is passed explicitly because a code may contain zero bytes, which would end a C
    // string early.
    AppendAnsi(*this, out, 4);
  } else if (HexText(uint32_t(value), style, out)) {
    AppendAnsi(*this, out);
  } else if (style >= kStyleFixed && style <= kStyleGeneral) {
    // FormatReal hands styles outside 0 to 3 back to FormatLong; the two ranges do not overlap, so
    // the calls cannot loop.
    FormatReal(value, style);
  } else {
    std::snprintf(out, sizeof out, "%d", value);
    AppendAnsi(*this, out);
  }
}

void VString::FormatLong8(int64_t value, int32_t style) {
  char out[32];
  if (style == kStyleTypeCode) {
    // Keeps the low 32 bits, since a code has four characters.
    TypeCodeText(uint32_t(value), out);
    AppendAnsi(*this, out, 4);
  } else if (HexText(uint64_t(value), style, out)) {
    AppendAnsi(*this, out);
  } else if (style >= kStyleFixed && style <= kStyleGeneral) {
    FormatReal(double(value), style);
  } else {
    std::snprintf(out, sizeof out, "%lld", static_cast<long long>(value));
    AppendAnsi(*this, out);
  }
}

void VString::FormatUnsignedLong(uint32_t value, int32_t style) {
  char out[32];
  if (!HexText(value, style, out)) std::snprintf(out, sizeof out, "%u", value);
  AppendAnsi(*this, out);
}

void VString::FormatRealWithSeparator(double x, int32_t style, char16_t decimal, int32_t digits) {
  if (style > kStyleGeneral || style < kStyleDecimal) {
    // Converting NaN, an infinity or a value beyond the 64-bit range to int64_t is undefined, so
    // those count as 0.
    int64_t whole = std::isfinite(x) && std::fabs(x) < 9.2e18 ? int64_t(x) : 0;
    FormatLong(int32_t(whole), style);
    return;
  }
  if (std::isnan(x)) {
    AppendAnsi(*this, "NaN");
    return;
  }
  if (std::isinf(x)) {
    // The sign and kInfinity are UTF-16 characters and go in through AppendUniChar, not the ANSI
    // buffer.
    AppendUniChar(x > 0 ? u'+' : u'-');
    AppendUniChar(kInfinity);
    return;
  }
  char out[512];
  if (style == kStyleDecimal) {
    // Cuts toward zero: -3.7 gives "-3", and -0.5 gives "0" without a sign because it passes
    // through an integer.
    double t = std::trunc(x);
    if (t >= -2147483648.0 && t <= 2147483647.0) {
      std::snprintf(out, sizeof out, "%d", int32_t(t));
    } else if (std::fabs(t) < 9.2e18) {
      std::snprintf(out, sizeof out, "%lld", static_cast<long long>(t));
    } else {
      // Too large for int64_t, so the double is printed directly, without decimals.
      std::snprintf(out, sizeof out, "%.0f", t);
    }
  } else {
    // A negative count asks for the default: decimals in the fixed style, significant digits in
    // the general one.
    int precision = digits < 0 ? kDefaultDigits : digits;
    if (style == kStyleFixed) {
      std::snprintf(out, sizeof out, "%.*f", precision, x);
    } else if (style == kStyleScientific) {
      std::snprintf(out, sizeof out, "%E", x);
    } else {
      std::snprintf(out, sizeof out, "%.*G", precision, x);
    }
  }
  char* point = std::strchr(out, '.');
  int32_t length = int32_t(std::strlen(out));
  // The separator may lie outside ANSI, so the text is appended in three pieces: "12.5" with a
  // comma goes in as "12", "," and "5".
  if (point && decimal != u'.') {
    AppendAnsi(*this, out, int32_t(point - out));
    AppendUniChar(decimal);
    AppendAnsi(*this, point + 1);
    return;
  }
  AppendAnsi(*this, out, length);
}

void VString::FormatReal(double x, int32_t style, int32_t digits) {
  FormatRealWithSeparator(x, style, CurrentStringLocale().decimalSeparator, digits);
}

void VString::FromFormattedReal(double x, int32_t style, int32_t digits) {
  Empty(false);
  FormatReal(x, style, digits);
  fNull = false;
}

void VString::FromFormattedLong(int32_t value, int32_t style) {
  Empty(false);
  FormatLong(value, style);
  fNull = false;
}

void VString::FromFormattedLong8(int64_t value, int32_t style) {
  Empty(false);
  FormatLong8(value, style);
  fNull = false;
}

void VString::FromUnsignedLong(uint32_t value, int32_t style) {
  Empty(false);
  FormatUnsignedLong(value, style);
  fNull = false;
}

void VString::FromTypeCode(TbTypeCode code) { FromFormattedLong(int32_t(code), kStyleTypeCode); }

TbTypeCode VString::GetTypeCode() const {
  unsigned char text[4] = {0, 0, 0, 0};
  ToBuffer(text, 4, kCharSetAnsi);
  TbTypeCode code = 0;
  // The first character lands in the highest byte. A shorter text leaves zeros at the end: "AB"
  // gives 0x41420000.
  for (unsigned char c : text) code = (code << 8) | c;
  return code;
}
