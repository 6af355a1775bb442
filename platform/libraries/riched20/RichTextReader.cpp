/*
 * Converts between UTF-16 text and two byte forms, rich text and code page 1252. The reader walks
 * the rich text once with a stack of groups that decides which characters reach the output. The
 * writer uses a small subset of the format from which the reader recovers the same text. The
 * reader and the 8-bit conversions share one table for the bytes 0x80 to 0x9F, indexed to decode
 * and searched to encode.
 */
#include "platform/libraries/riched20/RichTextReader.h"

#include <cctype>
#include <cstdlib>
#include <vector>

namespace {

// Code page 1252 at 0x80..0x9F; the other bytes are their own code points.
constexpr char16_t kHigh1252[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                    0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};

char16_t FromAnsi(uint8_t b) { return b >= 0x80 && b < 0xA0 ? kHigh1252[b - 0x80] : char16_t(b); }

int ToAnsi(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
  for (int i = 0; i < 32; ++i)
    if (kHigh1252[i] == c) return 0x80 + i;
  return -1;
}

// Destinations whose content is not text of the document.
bool IsSkippedDestination(const std::string& word) {
  static const char* const kSkipped[] = {"fonttbl", "colortbl", "stylesheet", "info", "pict", "object",
                                          "header", "footer", "fldinst", "themedata", "listtable"};
  for (const char* s : kSkipped)
    if (word == s) return true;
  return false;
}

}  // namespace

std::u16string PlainTextOfRichText(const std::string& rtf) {
  std::u16string out;
  struct Group {
    bool skip;
    int unicodeSkip;
  };
  std::vector<Group> groups{{false, 1}};
  int pendingSkip = 0;  // characters to drop after a \u
  size_t i = 0, n = rtf.size();
  auto emit = [&](char16_t c) {
    if (pendingSkip > 0) {
      --pendingSkip;
      return;
    }
    if (!groups.back().skip) out.push_back(c);
  };
  while (i < n) {
    char c = rtf[i];
    if (c == '{') {
      groups.push_back(groups.back());
      ++i;
    } else if (c == '}') {
      // The outermost entry stays, so groups.back() remains valid after a surplus closing brace.
      if (groups.size() > 1) groups.pop_back();
      ++i;
    } else if (c == '\\') {
      ++i;
      if (i >= n) break;
      char d = rtf[i];
      if (d == '\\' || d == '{' || d == '}') {
        emit(char16_t(d));
        ++i;
      } else if (d == '*') {
        groups.back().skip = true;
        ++i;
      } else if (d == '\'') {
        unsigned value = 0;
        if (i + 2 < n + 0 && std::isxdigit(uint8_t(rtf[i + 1])) && std::isxdigit(uint8_t(rtf[i + 2])))
          value = unsigned(std::strtoul(rtf.substr(i + 1, 2).c_str(), nullptr, 16));
        emit(FromAnsi(uint8_t(value)));
        i += 3;
      } else if (std::isalpha(uint8_t(d))) {
        size_t start = i;
        while (i < n && std::isalpha(uint8_t(rtf[i]))) ++i;
        std::string word = rtf.substr(start, i - start);
        bool negative = i < n && rtf[i] == '-';
        if (negative) ++i;
        size_t digits = i;
        long value = 0;
        while (i < n && std::isdigit(uint8_t(rtf[i])) && i - digits < 10) value = value * 10 + (rtf[i++] - '0');
        while (i < n && std::isdigit(uint8_t(rtf[i]))) ++i;
        bool hasValue = i > digits;
        if (negative) value = -value;
        // One space ends a control word and belongs to it; a second one is text.
        if (i < n && rtf[i] == ' ') ++i;
        if (word == "par" || word == "line") {
          emit(u'\r');
        } else if (word == "tab") {
          emit(u'\t');
        } else if (word == "u" && hasValue) {
          emit(char16_t(value < 0 ? value + 65536 : value));
          // Set after the emit, which would otherwise drop the character itself.
          pendingSkip = groups.back().unicodeSkip;
        } else if (word == "uc" && hasValue) {
          groups.back().unicodeSkip = int(value < 0 ? 0 : value);
        } else if (IsSkippedDestination(word)) {
          groups.back().skip = true;
        }
      } else {
        ++i;  // a control symbol without text
      }
    } else if (c == '\r' || c == '\n') {
      ++i;
    } else {
      emit(FromAnsi(uint8_t(c)));
      ++i;
    }
  }
  return out;
}

std::string RichTextOfPlainText(const std::u16string& text) {
  std::string out = "{\\rtf1\\ansi\\ansicpg1252\\uc1 ";
  for (char16_t c : text) {
    if (c == u'\r') {
      out += "\\par\n";
    } else if (c == u'\\' || c == u'{' || c == u'}') {
      out.push_back('\\');
      out.push_back(char(c));
    } else if (c >= 32 && c < 0x80) {
      out.push_back(char(c));
    } else {
      out += "\\u" + std::to_string(int16_t(c)) + "?";
    }
  }
  out += "}";
  return out;
}

std::u16string TextOfAnsi(const std::string& bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  for (char b : bytes) out.push_back(FromAnsi(uint8_t(b)));
  return out;
}

std::string AnsiOfText(const std::u16string& text) {
  std::string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    int b = ToAnsi(c);
    out.push_back(b < 0 ? '?' : char(b));
  }
  return out;
}
