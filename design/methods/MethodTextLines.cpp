/*
 * Turns a UTF-8 buffer into method lines, each with its text, its token stream where one was made,
 * and a mark telling how the reading went. The buffer is cut at line ends, then each line is
 * decoded to UTF-16 and given to the parser. The streams belong to the returned lines until
 * DisposeMethodTextLines frees them.
 */
#include "design/methods/MethodTextLines.h"

#include "design/methods/CParser.h"
#include "design/methods/WordResolver.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"

namespace {

constexpr char16_t kReplacement = u'\uFFFD';

bool IsControl(char32_t c) { return (c < 0x20 && c != u'\t') || (c >= 0x7F && c <= 0x9F); }

struct Decoded {
  std::u16string text;
  bool invalid = false;
  bool controls = false;
  bool tooLong = false;
};

// One UTF-8 sequence at the position: the code point and its length, or 0 for a byte that starts
// none (overlong forms, surrogates and values past U+10FFFF are no UTF-8).
size_t DecodeOne(const uint8_t* p, size_t n, char32_t* out) {
  const uint8_t b = p[0];
  size_t length = 0;
  char32_t c = 0, least = 0;
  if (b < 0x80) return *out = b, 1;
  // C0 and C1 could begin only overlong forms, so two-byte sequences start at C2.
  if (b >= 0xC2 && b <= 0xDF) length = 2, c = b & 0x1F, least = 0x80;
  else if (b >= 0xE0 && b <= 0xEF) length = 3, c = b & 0x0F, least = 0x800;
  else if (b >= 0xF0 && b <= 0xF4) length = 4, c = b & 0x07, least = 0x10000;
  else return 0;
  if (n < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    c = (c << 6) | (p[i] & 0x3F);
  }
  // E0 80 80 has a valid shape but yields 0, below the least value 0x800 for three bytes, and is
  // refused.
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  *out = c;
  return length;
}

Decoded DecodeLine(const uint8_t* p, size_t n) {
  Decoded d;
  for (size_t at = 0; at < n;) {
    if (d.text.size() > size_t(kLongestMethodLine)) {
      d.tooLong = true;
      return d;
    }
    char32_t c = 0;
    const size_t used = DecodeOne(p + at, n - at, &c);
    if (used == 0) {
      d.invalid = true;
      d.text.push_back(kReplacement);
      // Only one byte is skipped, so a valid character right after a bad byte is still read.
      ++at;
      continue;
    }
    at += used;
    if (IsControl(c)) {
      d.controls = true;
      continue;
    }
    if (c >= 0x10000) {
      // U+1F600 leaves 0xF600, which gives the surrogates D83D and DE00.
      c -= 0x10000;
      d.text.push_back(char16_t(0xD800 + (c >> 10)));
      d.text.push_back(char16_t(0xDC00 + (c & 0x3FF)));
    } else {
      d.text.push_back(char16_t(c));
    }
  }
  return d;
}

MethodTextLine ReadLine(const uint8_t* p, size_t n, TbHandle defaultTable) {
  MethodTextLine line;
  Decoded d = DecodeLine(p, n);
  line.text = std::move(d.text);
  // Length is tested first because decoding stopped early and the text is incomplete. This return
  // and the next leave the line without a stream.
  if (d.tooLong) {
    line.mark = kLineLongerThanStored;
    line.text.resize(size_t(kLongestMethodLine));
    return line;
  }
  if (d.invalid) {
    line.mark = kLineNotUtf8;
    return line;
  }
  CParser parser;
  line.parseError = parser.Parse(defaultTable, VSharedUniString(line.text.data(), int32_t(line.text.size())), true,
                                 nullptr);
  if (line.parseError == kParseLineTooLong) {
    line.mark = kLineRefusedByTokeniser;
    return line;
  }
  // The stream is kept for other parse errors too, so a reader must look at parseError as well as
  // the mark.
  line.stream = parser.TakeStream();
  line.mark = d.controls ? kLineControlsLeftOut : kLineTaken;
  return line;
}

}  // namespace

std::vector<MethodTextLine> ReadMethodTextLines(const uint8_t* utf8, size_t size, TbHandle defaultTable) {
  std::vector<MethodTextLine> lines;
  size_t start = 0;
  // Runs one step past the last byte so that a final line without a line end is also read.
  for (size_t at = 0; at <= size; ++at) {
    const bool end = at == size;
    if (!end && utf8[at] != '\r' && utf8[at] != '\n') continue;
    // A closing line end adds no empty line: "a\n" gives one line, "a\n\nb" three, an empty buffer
    // none.
    if (!end || at > start) lines.push_back(ReadLine(utf8 + start, at - start, defaultTable));
    if (!end && utf8[at] == '\r' && at + 1 < size && utf8[at + 1] == '\n') ++at;
    start = at + 1;
  }
  return lines;
}

void DisposeMethodTextLines(std::vector<MethodTextLine>& lines) {
  for (MethodTextLine& line : lines)
    if (line.stream) TbDisposeHandle(line.stream);
  lines.clear();
}

// The text is a Pascal string with its length in the first byte; a mark of 0 or less leaves it
// empty.
void MethodLineMarkText(int16_t mark, unsigned char* text) {
  text[0] = 0;
  if (mark > 0) TbGetIndString(text, kLineMarksList, mark);
}
