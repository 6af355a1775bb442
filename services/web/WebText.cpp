// WebText: for ISO Latin-1, Macintosh characters go through the toolbox's code page 1252
// conversion, whose upper half matches Latin-1 for every character both sets hold; another set is
// translated byte for byte by its tables.
#include "services/web/WebText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "app/dataentry/WebValues.h"
#include "services/web/WebCodes.h"
#include "services/web/WebState.h"
#include "language/core/LanguageNameComparison.h"
#include "language/core/NameComparisonModes.h"
#include "platform/porting/TbScript.h"
#include "toolbox/system/ShellGlobals.h"
#include "toolbox/values/PStrings.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/values/VText.h"

namespace {

// Carries text between the program's Macintosh characters and the web's, and reads and writes the
// small formats of HTTP: escapes, base64, dates and addresses. Incoming text is first freed of its
// URL escapes and then converted; outgoing text is converted first and then escaped, because the
// escapes carry codes of the web's set. The set in use lives in the shared web state, where
// UseWebCharacterSet puts it, and the calls that take no set of their own read it there. Below the
// conversions stand searches and Pascal string helpers that work on bytes.
std::string Convert(const std::string& text, int32_t from, int32_t to) {
  bool plain = true;
  for (unsigned char c : text)
    if (c >= 128 || c == 0) plain = false;
  // ASCII without zero bytes is the same in the sets converted here, so the common text costs no
  // conversion.
  if (plain) return text;
  std::string out;
  size_t at = 0;
  // Zero bytes pass as they are: the toolbox conversion takes zero-ended texts.
  while (at <= text.size()) {
    // Each round converts the piece up to the next zero byte and puts the zero back. A text that
    // ends in a zero gets one more round with an empty piece, which is why the loop runs while at
    // equals the size.
    const size_t zero = text.find('\0', at);
    const std::string piece = text.substr(at, zero == std::string::npos ? std::string::npos : zero - at);
    VText converted;
    converted.FromCString(piece.c_str(), from);
    std::vector<char> bytes(size_t(converted.GetLength()) * 4 + 1);
    converted.ToCString(bytes.data(), int32_t(bytes.size()), to);
    out += bytes.data();
    if (zero == std::string::npos) break;
    out += '\0';
    at = zero + 1;
  }
  return out;
}

// The code point that starts at *at in well-formed UTF-8 (no overlong forms, no surrogates, nothing
// past U+10FFFF), *at moved past it; false, *at unmoved, where the bytes are no such thing.
bool NextUtf8(const std::string& bytes, size_t* at, uint32_t* code) {
  const size_t i = *at;
  const unsigned char c = static_cast<unsigned char>(bytes[i]);
  size_t more = 0;
  if (c < 0x80) {
    *code = c;
    *at = i + 1;
    return true;
  }
  // The first byte tells how many follow and gives the top bits of the code. 0xC0 and 0xC1 are
  // left out because they could only start overlong forms, and nothing above 0xF4 starts a code
  // point.
  if (c >= 0xC2 && c <= 0xDF) more = 1, *code = c & 0x1F;
  else if (c >= 0xE0 && c <= 0xEF) more = 2, *code = c & 0x0F;
  else if (c >= 0xF0 && c <= 0xF4) more = 3, *code = c & 0x07;
  else return false;
  // The character needs more + 1 bytes from i on; a text cut off in the middle of one is refused
  // before the loop reads past its end.
  if (bytes.size() - i <= more) return false;
  for (size_t k = 1; k <= more; ++k) {
    const unsigned char next = static_cast<unsigned char>(bytes[i + k]);
    if ((next & 0xC0) != 0x80) return false;
    *code = (*code << 6) | (next & 0x3F);
  }
  // Bytes can fit the pattern and still be refused: E0 80 80 gives 0, which is below 0x800 and so
  // overlong, and ED A0 80 gives 0xD800, a surrogate.
  if ((more == 2 && (*code < 0x800 || (*code >= 0xD800 && *code <= 0xDFFF))) ||
      (more == 3 && (*code < 0x10000 || *code > 0x10FFFF)))
    return false;
  *at = i + more + 1;
  return true;
}

bool IsUtf8(const std::string& bytes) {
  uint32_t code = 0;
  for (size_t i = 0; i < bytes.size();)
    if (!NextUtf8(bytes, &i, &code)) return false;
  return true;
}

// The reverse of NextUtf8, for codes up to 0x10FFFF. The length follows from the size of the code:
// 0x20AC lies below 0x10000 and becomes the three bytes E2 82 AC.
void AppendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += char(code);
  } else if (code < 0x800) {
    out += char(0xC0 | (code >> 6));
    out += char(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += char(0xE0 | (code >> 12));
    out += char(0x80 | ((code >> 6) & 0x3F));
    out += char(0x80 | (code & 0x3F));
  } else {
    out += char(0xF0 | (code >> 18));
    out += char(0x80 | ((code >> 12) & 0x3F));
    out += char(0x80 | ((code >> 6) & 0x3F));
    out += char(0x80 | (code & 0x3F));
  }
}

// The one Macintosh character of a character given in UTF-8, when the Macintosh set holds it.
bool MacCharacter(const std::string& utf8, std::string* mac) {
  *mac = Convert(utf8, kCharSetUtf8, kCharSetMac);
  // One byte alone does not prove that the set holds the character, so it must also convert back
  // to the same UTF-8.
  return mac->size() == 1 && Convert(*mac, kCharSetMac, kCharSetUtf8) == utf8;
}

// Under UTF-8, a character the program's Macintosh set cannot hold (東 typed into a form) is kept in
// the program as the numeric reference a browser sends for it under a one-byte set, "&#26481;", and
// goes out as the character again; bytes that are no UTF-8 are read as Latin-1.
std::string IncomingUtf8(const std::string& web) {
  if (!IsUtf8(web)) return Convert(web, kCharSetAnsi, kCharSetMac);
  std::string mac = Convert(web, kCharSetUtf8, kCharSetMac);
  // When the whole text survives the way there and back, nothing was lost and the slower pass by
  // characters is spared.
  if (Convert(mac, kCharSetMac, kCharSetUtf8) == web) return mac;
  mac.clear();
  std::string one, held;
  uint32_t code = 0;
  for (size_t at = 0; at < web.size();) {
    const size_t start = at;
    // The result needs no test: IsUtf8 has accepted the whole text, so each call moves at forward.
    NextUtf8(web, &at, &code);
    if (code < 0x80) {
      mac += char(code);
      continue;
    }
    // 東 arrives as E6 9D B1, which NextUtf8 reads as 0x6771, or 26481. MacCharacter finds no byte
    // for it, so "&#26481;" is kept; an é has one and is stored as that byte.
    one.assign(web, start, at - start);
    if (MacCharacter(one, &held)) mac += held;
    else mac += "&#" + std::to_string(code) + ";";
  }
  return mac;
}

// The Macintosh text in UTF-8, the numeric references IncomingUtf8 keeps turned back into their
// characters.
std::string OutgoingUtf8(const std::string& mac) {
  const std::string utf8 = Convert(mac, kCharSetMac, kCharSetUtf8);
  if (utf8.find("&#") == std::string::npos) return utf8;
  std::string out, piece, held;
  out.reserve(utf8.size());
  for (size_t at = 0; at < utf8.size();) {
    const size_t mark = utf8.find("&#", at);
    if (mark == std::string::npos) {
      out.append(utf8, at, std::string::npos);
      break;
    }
    out.append(utf8, at, mark - at);
    size_t end = mark + 2;
    uint32_t code = 0;
    // At most eight digits are read, so code stays below 100,000,000 and cannot overflow its 32
    // bits.
    while (end < utf8.size() && end - mark < 10 && std::isdigit(static_cast<unsigned char>(utf8[end])))
      code = code * 10 + uint32_t(utf8[end++] - '0');
    // A reference needs at least one digit, the closing semicolon and a code past ASCII that is no
    // surrogate. "&#60;" therefore stays as written and does not become a bare "<".
    const bool reference = end > mark + 2 && end < utf8.size() && utf8[end] == ';' && code >= 0x80 &&
                           code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
    piece.clear();
    if (reference) AppendUtf8(piece, code);
    // IncomingUtf8 makes references only for characters the Macintosh set lacks. One the set does
    // hold, such as "&#233;" for é, is text of its own and stays a reference.
    if (reference && !MacCharacter(piece, &held)) {
      out += piece;
      at = end + 1;
    } else {
      // Only the two characters of the mark are passed over; the digits after them are copied by
      // the next round.
      out += "&#";
      at = mark + 2;
    }
  }
  return out;
}

// Escapes UTF-8 for the mode: in HTML, the special characters and, unless they go as they are, the
// others past ASCII as numeric references to their code points; in URLs every byte past ASCII.
std::string EscapeUtf8(const std::string& web, int16_t mode, bool extendedAsIs) {
  if (mode == kWebEncodePlain) return web;
  std::string out;
  out.reserve(web.size() + web.size() / 4);
  char escape[16];
  uint32_t code = 0;
  for (size_t at = 0; at < web.size();) {
    const size_t start = at;
    // The loop moves on only through NextUtf8, so web must be well-formed UTF-8 here.
    NextUtf8(web, &at, &code);
    const unsigned char c = static_cast<unsigned char>(web[start]);
    if (mode == kWebEncodeHtml) {
      const bool special = c == '"' || c == '%' || c == '&' || c == '<' || c == '=' || c == '>' || c == '\'';
      // The code point is written and not its bytes: é becomes "&#233;" in HTML, while the URL
      // branch below turns the same character into "%C3%A9".
      if (special || (code > 126 && !extendedAsIs)) {
        std::snprintf(escape, sizeof escape, "&#%u;", unsigned(code));
        out += escape;
      } else {
        out.append(web, start, at - start);
      }
      continue;
    }
    for (size_t k = start; k < at; ++k) {
      const unsigned char b = static_cast<unsigned char>(web[k]);
      const bool special = b == ' ' || b == '"' || b == '%' || b == '&' || b == ':' || b == '<' || b == '=' ||
                           b == '>' || b == '?' || b == '#' || b == '+' || b >= 127 || b < 32;
      if (special) {
        std::snprintf(escape, sizeof escape, "%%%02X", unsigned(b));
        out += escape;
      } else {
        out += char(b);
      }
    }
  }
  return out;
}

WebCharacterSet& CharacterSet() { return CurrentWebState().characterSet; }

// The table is indexed by the byte's unsigned value, so it must have 256 entries; a zero byte is
// translated like the others.
std::string Translated(const std::string& text, const uint8_t* table) {
  std::string out(text);
  for (char& c : out) c = char(table[uint8_t(c)]);
  return out;
}

// Gives -1 for what is no hexadecimal digit; callers test for that before they use the value.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// MonthNumber returns the index into kMonths, which is the zero-based month that tm_mon takes, so
// the order must stay.
const char kDays[7][4] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char kMonths[12][4] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

// The set is stored in the web state, so later conversions and the content type change together.
void UseWebCharacterSet(const WebCharacterSet& set) { CharacterSet() = set; }

// A set without a name leaves the Charset part out.
std::string HtmlContentType() {
  const std::string& name = CharacterSet().name;
  return name.empty() ? std::string("text/html") : "text/html;Charset=" + name;
}

// UTF-8 is asked for first, then the tables, and Latin-1 is what remains. ConvertToWebCharset
// decides in the same order, which keeps the two directions matched.
std::string ConvertIncoming(const std::string& web) {
  const WebCharacterSet& set = CharacterSet();
  if (set.utf8) return IncomingUtf8(web);
  return set.tables ? Translated(web, set.incoming) : Convert(web, kCharSetAnsi, kCharSetMac);
}

std::string ConvertToWebCharset(const std::string& mac, const WebCharacterSet& set) {
  if (set.utf8) return OutgoingUtf8(mac);
  return set.tables ? Translated(mac, set.outgoing) : Convert(mac, kCharSetMac, kCharSetAnsi);
}

std::string ConvertToWebCharset(const std::string& mac) { return ConvertToWebCharset(mac, CharacterSet()); }

std::string EncodeWebTextDefault(const std::string& mac, int16_t mode, bool extendedAsIs) {
  return EncodeWebText(mac, mode, CharacterSet(), extendedAsIs);
}

// Unlike EncodeWebText, this leaves the text in the program's characters and escapes only what
// needs it, so the page can still be converted afterwards.
std::string EscapeHtmlInPage(const std::string& mac, bool extendedAsIs) {
  const WebCharacterSet& set = CharacterSet();
  std::string out;
  out.reserve(mac.size() + mac.size() / 4);
  char escape[16];
  for (size_t at = 0; at < mac.size(); ++at) {
    const unsigned char c = static_cast<unsigned char>(mac[at]);
    if (c == '&' && set.utf8) {
      // A character kept as its reference goes out as itself: its "&" is no text of the page.
      const size_t end = mac.find(';', at);
      const std::string reference = end == std::string::npos ? std::string() : mac.substr(at, end - at + 1);
      // Eleven bytes is the longest reference OutgoingUtf8 reads: "&#", eight digits and the
      // semicolon. Whether it stands for a character is left to that function, so both agree.
      if (!reference.empty() && reference.size() <= 11 && OutgoingUtf8(reference) != reference) {
        out += reference;
        at = end;
        continue;
      }
    }
    const bool special = c == '"' || c == '%' || c == '&' || c == '<' || c == '=' || c == '>' || c == '\'';
    if (special) {
      std::snprintf(escape, sizeof escape, "&#%u;", unsigned(c));
      out += escape;
    } else if (c > 126 && !extendedAsIs) {
      // The number must be the character's code in the web's set and not its Macintosh byte, so
      // this one character goes through the full conversion.
      out += EncodeWebText(std::string(1, char(c)), kWebEncodeHtml, set, false);
    } else {
      out += char(c);
    }
  }
  return out;
}

namespace {

// Printable ASCII is itself in UTF-8 and Latin-1 (a set of the structure's tables may differ): such
// a text with nothing to escape (most names and values of a page) needs no pass of its own.
bool IsPlainAscii(const std::string& text, int16_t mode) {
  // The characters refused here must cover those EncodeWebText and EscapeUtf8 escape in the same
  // mode; one missing here would go out unescaped.
  for (const unsigned char c : text) {
    if (c < 32 || c > 126 || c == '"' || c == '%' || c == '&' || c == '<' || c == '=' || c == '>') return false;
    if (mode == kWebEncodeHtml ? c == '\'' : (c == ' ' || c == ':' || c == '?' || c == '#' || c == '+')) return false;
  }
  return true;
}

}  // namespace

std::string EncodeWebText(const std::string& mac, int16_t mode, const WebCharacterSet& set, bool extendedAsIs) {
  // Tables may change even ASCII, so the shortcut is taken only without them. The plain mode needs
  // no scan here, as it escapes nothing.
  if (!set.tables && (mode == kWebEncodeHtml || mode == kWebEncodeUrl) && IsPlainAscii(mac, mode)) return mac;
  const std::string web = ConvertToWebCharset(mac, set);
  if (set.utf8) return EscapeUtf8(web, mode, extendedAsIs);
  if (mode == kWebEncodePlain) return web;
  std::string out;
  out.reserve(web.size() + web.size() / 4);
  char escape[16];
  for (unsigned char c : web) {
    if (mode == kWebEncodeHtml) {
      const bool special = c == '"' || c == '%' || c == '&' || c == '<' || c == '=' || c == '>' || c == '\'';
      if (special || (c > 126 && !extendedAsIs)) {
        std::snprintf(escape, sizeof escape, "&#%u;", unsigned(c));
        out += escape;
      } else {
        out += char(c);
      }
    } else {
      // In URLs the bytes that would be read as syntax are escaped along with blanks, control
      // bytes and what lies past ASCII: "a b&c" becomes "a%20b%26c".
      const bool special = c == ' ' || c == '"' || c == '%' || c == '&' || c == ':' || c == '<' || c == '=' ||
                           c == '>' || c == '?' || c == '#' || c == '+' || c >= 127 || c < 32;
      if (special) {
        std::snprintf(escape, sizeof escape, "%%%02X", unsigned(c));
        out += escape;
      } else {
        out += char(c);
      }
    }
  }
  return out;
}

std::string UrlDecode(const std::string& text, bool plusIsSpace) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+' && plusIsSpace) {
      out += ' ';
    } else if (c == '%' && i + 2 < text.size() + 0 && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out += char(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

// Four characters of six bits make three bytes. The padding may be missing, but a foreign
// character, a blank or a line end included, fails the text. On false, *out may already hold the
// bytes decoded until then.
bool DecodeBase64(const std::string& text, std::string* out) {
  out->clear();
  uint32_t bits = 0;
  int count = 0;
  size_t padding = 0;
  for (char c : text) {
    int v;
    if (c >= 'A' && c <= 'Z') v = c - 'A';
    else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
    else if (c >= '0' && c <= '9') v = c - '0' + 52;
    else if (c == '+') v = 62;
    else if (c == '/') v = 63;
    else if (c == '=') {
      ++padding;
      continue;
    } else return false;
    if (padding) return false;  // nothing may follow the padding
    bits = bits << 6 | uint32_t(v);
    if (++count == 4) {
      out->push_back(char(bits >> 16));
      out->push_back(char(bits >> 8));
      out->push_back(char(bits));
      bits = 0;
      count = 0;
    }
  }
  // One character left over has only six bits, too few for a byte.
  if (count == 1 || padding > 2) return false;
  if (count == 2) out->push_back(char(bits >> 4));
  // Three characters hold 18 bits, of which the lowest two are filling: "TWE=" gives 19, 22 and 4,
  // together 79236; shifted by 10 that is 77 ("M"), and by 2 its low byte is 97 ("a").
  if (count == 3) {
    out->push_back(char(bits >> 10));
    out->push_back(char(bits >> 2));
  }
  return true;
}

std::string FormatHttpDate(time_t when) {
  WebState& state = CurrentWebState();
  // The text is built again only when the second changes; both fields are written together, so the
  // cached date always belongs to its second.
  if (when != state.httpDateSecond) {
    tm t{};
    gmtime_r(&when, &t);
    state.httpDate.clear();
    WebDateText(t, &state.httpDate);
    state.httpDateSecond = when;
  }
  return state.httpDate;
}

namespace {

int MonthNumber(const char* name) {
  for (int i = 0; i < 12; ++i)
    if (std::strcmp(name, kMonths[i]) == 0) return i;
  return -1;
}

// Only the first three letters are compared, which lets the long "Sunday" of the older form match
// as well as "Sun".
bool IsDayName(const char* name) {
  for (const char* day : kDays)
    if (std::strncmp(name, day, 3) == 0) return true;
  return false;
}

}  // namespace

// The three forms a peer may send: "Sun, 06 Nov 1994 08:49:37 GMT", the older "Sunday, 06-Nov-94
// 08:49:37 GMT" (a two-digit year below 50 is of this century) and "Sun Nov  6 08:49:37 1994". What
// follows the date (an old browser's "; length=") is left alone.
bool ParseHttpDate(const std::string& text, time_t* when) {
  // Each array is one longer than the width its formats allow, for the ending zero.
  char day[10] = {}, month[4] = {};
  int mday = 0, year = 0, h = -1, m = -1, s = -1, end = 0;
  const char* c = text.c_str();
  // sscanf's count of 7 does not tell whether the closing " GMT" matched, and %n is not counted.
  // end is set only when the format was followed to its end, hence the second test.
  if (std::sscanf(c, "%3[A-Za-z], %2d %3[A-Za-z] %4d %2d:%2d:%2d GMT%n", day, &mday, month, &year, &h, &m, &s, &end) ==
          7 &&
      end > 0) {
  } else if (end = 0; std::sscanf(c, "%9[A-Za-z], %2d-%3[A-Za-z]-%2d %2d:%2d:%2d GMT%n", day, &mday, month, &year, &h,
                                  &m, &s, &end) == 7 &&
                          end > 0) {
    // "94" becomes 1994 and "49" becomes 2049.
    year += year < 50 ? 2000 : 1900;
  } else if (end = 0; !(std::sscanf(c, "%3[A-Za-z] %3[A-Za-z] %2d %2d:%2d:%2d %4d%n", day, month, &mday, &h, &m, &s,
                                    &year, &end) == 7 &&
                        end > 0)) {
    return false;
  }
  const int mon = MonthNumber(month);
  // Second 60 is let through for leap seconds. The names are checked here, since the formats
  // accept any letters; whether the weekday fits the date is not looked at.
  if (!IsDayName(day) || mon < 0 || mday < 1 || mday > 31 || year < 1970 || h > 23 || m > 59 || s > 60) return false;
  tm t{};
  t.tm_mday = mday;
  t.tm_mon = mon;
  t.tm_year = year - 1900;
  t.tm_hour = h;
  t.tm_min = m;
  t.tm_sec = s;
  *when = timegm(&t);
  return true;
}

std::string FormatIPv4(uint32_t address) {
  // Written for every request's log line: by hand rather than through the C library's formatting.
  char text[16];
  char* at = text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    at = std::to_chars(at, text + sizeof text, (address >> shift) & 255).ptr;
    if (shift > 0) *at++ = '.';
  }
  return std::string(text, size_t(at - text));
}

namespace {

// Heads and suffixes are ASCII: the locale's case table is neither needed nor cheap.
inline unsigned char AsciiLower(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u + 32) : u;
}

}  // namespace

bool StartsWithNoCase(const std::string& text, std::string_view prefix, size_t at) {
  // The first test guards the subtraction in the second, which would wrap round if at lay past the
  // end.
  if (text.size() < at || text.size() - at < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (AsciiLower(text[at + i]) != AsciiLower(prefix[i])) return false;
  return true;
}

// Gives the first match at or after from, or npos. An empty text is found at from itself, as long
// as that is not past the end.
size_t FindNoCase(const std::string& text, const std::string& what, size_t from) {
  if (what.empty()) return from <= text.size() ? from : std::string::npos;
  for (size_t i = from; i + what.size() <= text.size(); ++i)
    if (StartsWithNoCase(text, what, i)) return i;
  return std::string::npos;
}

// The escapes stand for bytes of the web's set, and one character may be spread over several, so
// they are decoded before the conversion.
std::string UrlDecodeIncoming(const std::string& text, bool plusIsSpace) {
  return ConvertIncoming(UrlDecode(text, plusIsSpace));
}

// A path is taken as UTF-8 whenever its bytes are well-formed, whatever set the pages use:
// "%C3%A9" is é even on a Latin-1 server. Other bytes are read in the pages' set. A "+" stays a
// plus sign.
std::string UrlDecodePath(const std::string& text) {
  const std::string bytes = UrlDecode(text, false);
  return IsUtf8(bytes) ? Convert(bytes, kCharSetUtf8, kCharSetMac) : ConvertIncoming(bytes);
}

std::string HostFileName(const std::string& name) { return Convert(name, kCharSetMac, kCharSetUtf8); }

void AppendLine(std::string& buffer, const std::string& text) {
  buffer += text;
  buffer += "\r\n";
}

void BlockToPString(const std::string& block, unsigned char* out, size_t most) { ToPString(block, out, most); }

// The byte at position is taken as a separator and dropped: with "ab=cd" and position 2 the result
// is "cd". position ends up at the block's size, so a further call gives an empty text.
std::string RestAfter(const std::string& block, size_t& position) {
  std::string rest = position + 1 < block.size() ? block.substr(position + 1) : std::string();
  position = block.size();
  return rest;
}

std::string HtmlEncodeBlock(const std::string& block) { return EncodeWebTextDefault(block, kWebEncodeHtml); }

std::string HtmlEncodeBytes(const char* bytes, size_t length) {
  return HtmlEncodeBlock(std::string(bytes, length));
}

std::string UrlEncodeBlock(const std::string& block) { return EncodeWebTextDefault(block, kWebEncodeUrl); }

// Both are Pascal strings, with the length in byte 0. In the compact name mode "0x4142" becomes
// the two bytes "AB": reading stops at the first pair that is not hexadecimal, and an odd last
// digit is dropped. Any other text is copied, cut to 31 bytes.
void HexTextToPString(const unsigned char* text, unsigned char* out) {
  const size_t length = text[0];
  if (CompactNameModeOn() && length >= 2 && text[1] == '0' && (text[2] == 'x' || text[2] == 'X')) {
    size_t n = 0;
    for (size_t i = 3; i + 1 <= length; i += 2) {
      const int high = HexValue(char(text[i])), low = HexValue(char(text[i + 1]));
      if (high < 0 || low < 0) break;
      out[++n] = uint8_t(high * 16 + low);
    }
    out[0] = uint8_t(n);
    return;
  }
  const size_t n = std::min<size_t>(length, 31);
  out[0] = uint8_t(n);
  std::memcpy(out + 1, text + 1, n);
}

bool NamesEqual(const unsigned char* name, const char* other) {
  unsigned char second[256];
  BlockToPString(other, second, 255);
  return CompareLanguageNames(name, second) == 0;
}

// The position counts from 1, so that 0 can mean not found: "lo" in "hello" gives 4. An empty
// pattern gives 0 as well.
int32_t FindBytes(const char* pattern, const char* text, int32_t patternLength, int32_t textLength) {
  if (patternLength <= 0 || textLength < patternLength) return 0;
  const std::string_view haystack(text, size_t(textLength)), needle(pattern, size_t(patternLength));
  const size_t at = haystack.find(needle);
  return at == std::string_view::npos ? 0 : int32_t(at) + 1;
}

int32_t FindChar(char c, const std::string& block, size_t start, int16_t script) {
  const bool twoByte = script != kTbRomanScript;
  // The scan begins at 0 even when start lies further on, because only from the beginning is it
  // known which bytes are the second half of a pair; matches before start are passed over.
  for (size_t i = 0; i < block.size(); ++i) {
    if (twoByte && TbCharacterByteType(block.data() + i, 0, script) == kTbFirstByte) {
      ++i;  // the pair is one character: its second byte is never a match
      continue;
    }
    if (i >= start && block[i] == c) return int32_t(i);
  }
  return -1;
}

// Without a double-byte system the script is Roman, and the search compares single bytes only.
int32_t FindChar(char c, const std::string& block, size_t start) {
  const int16_t script = DoubleByteSystem ? int16_t(TbGetScriptVariable(kTbScriptSysScript)) : int16_t(kTbRomanScript);
  return FindChar(c, block, start, script);
}

std::string GetServerToken(bool withFieldName) {
  return withFieldName ? std::string("Server: ") + kServerToken : std::string(kServerToken);
}
