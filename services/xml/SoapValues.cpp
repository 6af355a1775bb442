// SoapValues: the received texts are cut as the language reads them (80 characters for numbers,
// dates and times, 32767 for texts); the local offset from UTC is read once per run.
#include "services/xml/SoapValues.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "app/dataentry/WebValues.h"
#include "language/core/RealTextConversion.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/NumberTexts.h"
#include "toolbox/values/TimeTexts.h"

namespace {

constexpr size_t kMostNumberText = 80;
constexpr size_t kMostText = 32767;

// The first byte is the length, 0 to 255, so zero bytes inside the text are copied like other
// characters.
std::string FromPascal(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// The caller owns the handle returned. It is null when the allocation fails, so callers derive the
// stored length from the handle and not from the bytes.
TbHandle HandleOf(const std::string& bytes) {
  TbHandle h = NewMemHandle(int32_t(bytes.size()));
  if (h && !bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
  return h;
}

}  // namespace

// The output needs room for `most` + 1 bytes, and `most` may not pass 255 because the length is
// kept in one byte. No zero byte is added at the end.
void SoapPascal(const std::string& text, size_t most, unsigned char* out) {
  const size_t n = std::min(text.size(), most);
  out[0] = uint8_t(n);
  std::memcpy(out + 1, text.data(), n);
}

std::string SoapValueToText(const LangValue& v) {
  unsigned char text[256] = {0};
  char piece[64];
  switch (v.tag) {
    case kLangReal:
      RealToText(v.real, text, true);
      return FromPascal(text);
    case kLangText: return v.text.handle && v.text.length > 0 ? std::string(*v.text.handle, size_t(v.text.length)) : "";
    case kLangDate:
      std::snprintf(piece, sizeof piece, "%04d-%02d-%02d", v.date.year, v.date.month, v.date.day);
      return piece;
    case kLangBoolean: return v.boolean ? "1" : "0";
    case kLangInteger: return std::to_string(v.integer);
    case kLangLong: return std::to_string(v.longValue);
    case kLangTime: {
      FormatTime(v.longValue, text, 1);
      const long offset = LocalTimeOffset();  // asked each time: it changes with daylight saving
      // The sign is split off first, because signed division would carry a minus into both hours
      // and minutes. An offset of -12600 seconds gives '-', 12600 / 3600 = 3 and 210 % 60 = 30, so
      // "-03:30".
      const long magnitude = offset < 0 ? -offset : offset;
      std::snprintf(piece, sizeof piece, "%c%02ld:%02ld", offset < 0 ? '-' : '+', magnitude / 3600, magnitude / 60 % 60);
      return FromPascal(text) + piece;
    }
    case kLangShortString: return FromPascal(v.string);
    // A fixed string's characters follow its capacity word.
    case kLangFixedString: return FromPascal(v.fixed.string);
    case kLangBlob:
      return v.sized.handle && v.sized.size > 0 ? std::string(*v.sized.handle, size_t(v.sized.size)) : "";
    default: return {};
  }
}

// Takes "2004-03-04T10:00" apart at positions 4, 7 and 10, the day being the 10 - 7 - 1 = 2
// characters after the second "-". Without a "T" the count becomes so large that substr runs to
// the end. With a single "-" only the year is set, and month and day keep their earlier values.
void ParseXsdDate(const std::string& text, LangDatePayload& date) {
  const size_t first = text.find('-');
  if (first == std::string::npos) return;
  date.year = int16_t(std::strtol(text.substr(0, first).c_str(), nullptr, 10));
  const size_t second = text.find('-', first + 1);
  if (second == std::string::npos) return;
  date.month = int16_t(std::strtol(text.substr(first + 1, second - first - 1).c_str(), nullptr, 10));
  date.day = int16_t(std::strtol(text.substr(second + 1, text.find('T', second) - second - 1).c_str(), nullptr, 10));
}

// The tag set by the caller chooses the reading. Handles are newly made here and replace what the
// value held, so it should come in without one of its own.
void TextToSoapValue(const std::string& text, LangValue& v) {
  unsigned char p[256];
  SoapPascal(text, kMostNumberText, p);
  const std::string shortText = text.substr(0, kMostNumberText);
  switch (v.tag) {
    case kLangReal: {
      double x = 0;
      TextToReal(p, &x, true);
      v.real = x;
      break;
    }
    case kLangDate: ParseXsdDate(shortText, v.date); break;
    case kLangBoolean:
      // False needs one of these four spellings exactly; other texts, an empty one included, are
      // true.
      v.boolean = !((shortText.size() == 1 && shortText == "0") ||
                    (shortText.size() == 5 && (shortText == "false" || shortText == "False" || shortText == "FALSE")));
      break;
    case kLangInteger: v.integer = int16_t(PStringToLong(p)); break;
    case kLangLong: v.longValue = PStringToLong(p); break;
    case kLangTime: {
      int32_t seconds = 0;
      PStringToTime(p, &seconds);
      v.longValue = seconds;
      break;
    }
    case kLangBlob:
      v.sized.handle = text.empty() ? nullptr : HandleOf(text);
      // The size follows the handle, so an empty text and a failed allocation both leave an empty
      // BLOB with a null handle.
      v.sized.size = v.sized.handle ? int32_t(text.size()) : 0;
      break;
    default: {
      // The tag is rewritten so that it agrees with the text stored below. The cut at 32767 keeps
      // the length within int16_t.
      v.tag = kLangText;
      const std::string cut = text.substr(0, kMostText);
      v.text.length = int16_t(cut.size());
      v.text.handle = cut.empty() ? nullptr : HandleOf(cut);
      if (!v.text.handle) v.text.length = 0;
      break;
    }
  }
}

// Three bytes become four digits of 6 bits each. The single byte "M" (0x4D) gives n = 0x4D0000,
// digits 19 and 16, and so "TQ==".
std::string Base64Encode(const std::string& bytes) {
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // The step through uint8_t matters where char is signed: a byte from 0x80 up would otherwise
    // be widened with its sign and fill the upper bits of n.
    uint32_t n = uint32_t(uint8_t(bytes[i])) << 16;
    if (i + 1 < bytes.size()) n |= uint32_t(uint8_t(bytes[i + 1])) << 8;
    if (i + 2 < bytes.size()) n |= uint8_t(bytes[i + 2]);
    out += kDigits[(n >> 18) & 63];
    out += kDigits[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kDigits[n & 63] : '=';
  }
  return out;
}
