// The number display formats: a picture's sections, its fraction and integer places, unfilled
// places by placeholder kind, overflow as a row of '<', and the special forms behind the prefix.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "language/core/DisplayFormats.h"
#include "toolbox/values/PStrings.h"
#include "toolbox/values/StringLocale.h"
#include "toolbox/values/TimeTexts.h"

namespace {
constexpr int kMaxText = 80;
constexpr int kMaxPart = 31;
constexpr unsigned char kNamedFormatMark = '|';
constexpr unsigned char kOverflowMark = '<';

// Kinds of places, the placeholders by their role (A to D).
enum PlaceKind { kLiteral = -1, kPlaceRemoved = 0, kPlaceFill = 1, kPlaceKept = 2, kPlaceDigits = 3 };

int PlaceholderKind(unsigned char c) {
  for (int i = 0; i < 4; ++i) {
    if (gFormatCharacters.placeholders[i] == c) return i;
  }
  return kLiteral;
}

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

unsigned char SystemDecimal() {
  char16_t c = CurrentStringLocale().decimalSeparator;
  return c < 0x80 ? static_cast<unsigned char>(c) : '.';
}

void SetText(unsigned char* text, const std::string& s) {
  size_t n = s.size() < size_t(kMaxText) ? s.size() : size_t(kMaxText);
  text[0] = static_cast<unsigned char>(n);
  std::memcpy(text + 1, s.data(), n);
}

std::string Characters(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// The number as a real, read with the system's decimal separator.
double RealOf(const std::string& number) {
  std::string plain = number;
  for (char& c : plain) {
    if (static_cast<unsigned char>(c) == SystemDecimal()) c = '.';
  }
  return std::strtod(plain.c_str(), nullptr);
}

// The integer part of the number, wrapped to 32 bits.
int32_t IntegerOf(const std::string& number) {
  uint32_t value = 0;
  bool negative = false;
  for (char c : number) {
    if (static_cast<unsigned char>(c) == SystemDecimal()) break;
    if (c == '-') negative = true;
    if (IsDigit(static_cast<unsigned char>(c))) value = value * 10 + uint32_t(c - '0');
  }
  return int32_t(negative ? 0u - value : value);
}

// The forms behind the prefix character: hexadecimal, time and scientific.
std::string SpecialForm(const std::string& number, const std::string& format) {
  char out[64];
  char kind = format[1];
  if (kind == '$' || kind == 'X' || kind == 'x') {
    uint32_t value = uint32_t(IntegerOf(number));
    if (kind == '$') {
      int width = format.size() >= 35 ? 32 : int(format.size()) - 2;
      if (width > 30) width = 30;
      std::snprintf(out, sizeof out, "$%0*X", width < 0 ? 0 : width, value);
    } else {
      std::snprintf(out, sizeof out, "0x%0*X", value <= 0xFFFF ? 4 : 8, value);
    }
    return out;
  }
  if (kind == '/') {
    int16_t style = format.size() > 2 && IsDigit(static_cast<unsigned char>(format[2])) ? int16_t(format[2] - '0') : 0;
    bool real = number.find(char(SystemDecimal())) != std::string::npos;
    int32_t seconds = real ? int32_t(RealOf(number)) : IntegerOf(number);
    unsigned char text[256];
    FormatTime(seconds, text, style);
    return Characters(text);
  }
  int digits = std::atoi(format.c_str() + 1);
  if (digits < 1) digits = 3;
  digits = digits < 3 ? 3 : (digits > 18 ? 18 : digits);
  std::snprintf(out, sizeof out, "%.*E", digits - 1, RealOf(number));
  std::string s = out;
  if (SystemDecimal() != '.') {
    size_t point = s.find('.');
    if (point != std::string::npos) s[point] = char(SystemDecimal());
  }
  return s;
}

bool IsZeroText(const std::string& number) { return number.size() == 1 && number[0] == '0'; }

// The section of the picture that applies, and whether the number's minus sign is dropped.
std::string ChooseSection(const std::string& format, const std::string& number, bool* dropMinus, bool* asIs) {
  char separator = char(gFormatCharacters.sectionSeparator);
  size_t first = format.find(separator);
  *dropMinus = false;
  *asIs = false;
  if (first == std::string::npos) return format;
  size_t second = format.find(separator, first + 1);
  if (second != std::string::npos && IsZeroText(number)) {
    *asIs = true;
    return format.substr(second + 1);
  }
  if (number.find('-') != std::string::npos) {
    *dropMinus = true;
    return format.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
  }
  return format.substr(0, first);
}

struct Place {
  char c;
  int kind;
  bool filled;
};

// The picture filled with the number's parts; false on overflow.
bool FillPicture(std::vector<Place>& places, std::string integer, const std::string& fraction) {
  size_t point = places.size();
  for (size_t i = 0; i < places.size(); ++i) {
    if (places[i].kind == kLiteral && static_cast<unsigned char>(places[i].c) == gFormatCharacters.decimalPoint) {
      point = i;
      break;
    }
  }
  bool anyFractionDigit = fraction.find_first_not_of('0') != std::string::npos;
  size_t next = 0;
  for (size_t i = point + 1; i < places.size() && anyFractionDigit && next < fraction.size(); ++i) {
    if (places[i].kind == kLiteral) continue;
    places[i].c = fraction[next++];
    places[i].filled = true;
  }
  if (integer.find_first_not_of("0-") == std::string::npos) {
    // An integer part of 0 leaves its place unfilled; only a minus sign remains to be placed.
    integer = integer.find('-') != std::string::npos ? "-" : "";
  }
  int remaining = int(integer.size());
  for (size_t i = point; i-- > 0 && remaining > 0;) {
    if (places[i].kind == kLiteral) continue;
    char digit = integer[size_t(--remaining)];
    if (places[i].kind == kPlaceDigits && digit == '-') {
      ++remaining;
      continue;
    }
    places[i].c = digit;
    places[i].filled = true;
  }
  return remaining == 0;
}

// Unfilled places: C stays, B becomes the fill character, A disappears, and so do the thousands
// separators before the first digit place shown; a minus sign moves to the front of the B and C run
// just before it.
std::string RenderPicture(std::vector<Place>& places) {
  for (size_t i = 0; i < places.size(); ++i) {
    if (!places[i].filled || places[i].c != '-') continue;
    size_t j = i;
    while (j > 0 && !places[j - 1].filled && (places[j - 1].kind == kPlaceFill || places[j - 1].kind == kPlaceKept)) --j;
    if (j < i) {
      places[j] = Place{'-', kLiteral, true};
      places[i] = Place{char(gFormatCharacters.fillCharacter), kLiteral, true};
    }
    break;
  }
  std::string out;
  bool digitShown = false;  // separators of thousands show only after a digit place
  for (const Place& p : places) {
    if (p.filled) {
      // A minus sign put in a digit place is no digit: a separator right after it goes.
      if (p.c != '-') digitShown = true;
      out += p.c;
    } else if (p.kind == kLiteral) {
      if (static_cast<unsigned char>(p.c) != gFormatCharacters.thousandsSeparator || digitShown) out += p.c;
    } else if (p.kind == kPlaceFill) {
      digitShown = true;
      out += char(gFormatCharacters.fillCharacter);
    } else if (p.kind == kPlaceKept) {
      digitShown = true;
      out += p.c;
    }
  }
  return out;
}

// The fraction places after the picture's decimal point (all its places when it has none after it).
size_t FractionPlaces(const std::string& section) {
  size_t point = section.find(char(gFormatCharacters.decimalPoint));
  if (point == std::string::npos) return 0;
  size_t places = 0;
  for (size_t i = point + 1; i < section.size(); ++i)
    if (PlaceholderKind(static_cast<unsigned char>(section[i])) != kLiteral) ++places;
  return places;
}

// The digits rounded half away from zero to the places the picture shows: cut, 1.0583 by "0.00"
// would read 1.05. A carry out of the fraction goes into the integer part ("-" kept in front).
void RoundToPlaces(std::string* integer, std::string* fraction, size_t places) {
  if (fraction->size() <= places) return;
  const bool up = (*fraction)[places] >= '5';
  fraction->resize(places);
  if (!up) return;
  for (size_t i = places; i-- > 0;) {
    if ((*fraction)[i] != '9') {
      ++(*fraction)[i];
      return;
    }
    (*fraction)[i] = '0';
  }
  const bool negative = !integer->empty() && (*integer)[0] == '-';
  std::string digits = negative ? integer->substr(1) : *integer;
  if (digits.empty()) digits = "0";
  size_t i = digits.size();
  while (i-- > 0) {
    if (digits[i] != '9') {
      ++digits[i];
      break;
    }
    digits[i] = '0';
    if (i == 0) digits.insert(digits.begin(), '1');
  }
  *integer = (negative ? "-" : "") + digits;
}
}  // namespace

void ApplyNumberFormat(unsigned char* text, const unsigned char* format) {
  std::string picture = Characters(format).substr(0, kMaxText);
  if (picture.empty() || (picture.size() == 1 && static_cast<unsigned char>(picture[0]) < ' ')) return;
  if (static_cast<unsigned char>(picture[0]) == kNamedFormatMark) return;
  std::string number = Characters(text);
  if (picture.size() > 1 && static_cast<unsigned char>(picture[0]) == gFormatCharacters.specialPrefix) {
    SetText(text, SpecialForm(number, picture));
    return;
  }
  if (number.find('e') != std::string::npos || number.find('E') != std::string::npos) return;
  bool dropMinus = false;
  bool asIs = false;
  std::string section = ChooseSection(picture, number, &dropMinus, &asIs);
  if (asIs) {
    SetText(text, section);
    return;
  }
  size_t decimal = number.find(char(SystemDecimal()));
  std::string integer = number.substr(0, decimal);
  std::string fraction = decimal == std::string::npos ? "" : number.substr(decimal + 1);
  std::string digits;
  for (char c : integer) {
    if (IsDigit(static_cast<unsigned char>(c)) || (c == '-' && !dropMinus)) digits += c;
  }
  std::string fractionDigits;
  for (char c : fraction) {
    if (IsDigit(static_cast<unsigned char>(c))) fractionDigits += c;
  }
  RoundToPlaces(&digits, &fractionDigits, FractionPlaces(section));
  digits = digits.substr(0, kMaxPart);
  fractionDigits = fractionDigits.substr(0, kMaxPart);
  std::vector<Place> places;
  for (char c : section) places.push_back(Place{c, PlaceholderKind(static_cast<unsigned char>(c)), false});
  if (!FillPicture(places, digits, fractionDigits)) {
    SetText(text, std::string(section.size(), char(kOverflowMark)));
    return;
  }
  SetText(text, RenderPicture(places));
}
