/*
 * Writes a stored line as plain Macintosh text and relates its tokens to character ranges. Each
 * function reads the records in order and hands them to a CTokens2Text writer that adds to one
 * styled string; the plain text's length before and after a token gives its range.
 * LineTextWithToken names a token by its byte position in the stream, while TokenAtOffset and
 * LineText count tokens from 1.
 */
#include "design/methods/LineTexts.h"

#include <cstring>
#include <string>
#include <vector>

#include "design/methods/CTokens2Text.h"
#include "design/methods/LineStream.h"
#include "language/core/MethodEditorServices.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/values/MemoryHandles.h"

bool LineTextWithToken(TbHandle defaultTable, TbHandle line, int16_t position, MethodLineText* out) {
  *out = MethodLineText{};
  if (!line || !*line) return false;
  CTokens2Text writer(defaultTable);
  VSharedUniString styled;
  int32_t start = -1, end = -1;
  int32_t at = 0;
  for (;;) {
    const int32_t tokenStart = at;
    const TokenRecord r = ReadRecord(line, &at);
    if (r.Kind() == 8) break;
    const int32_t before = int32_t(PlainMacText(styled).size());
    writer.WriteToken(styled, r);
    // Matches only the exact first byte of a record; a position inside one selects nothing.
    if (tokenStart == position) {
      start = before;
      end = int32_t(PlainMacText(styled).size());
    }
  }
  const std::string text = PlainMacText(styled);
  out->text = NewMemHandle(int32_t(text.size()));
  if (!out->text) return false;
  if (!text.empty()) std::memcpy(*out->text, text.data(), text.size());
  out->length = int32_t(text.size());
  // A negative position selects 0 to the full length; a position that matched no token gives the
  // empty range 0 to 0.
  out->selectionStart = position < 0 ? 0 : start < 0 ? 0 : start;
  out->selectionEnd = position < 0 ? out->length : end < 0 ? 0 : end;
  return true;
}

namespace {

constexpr int32_t kLineTextStep = 10000;

// The texts of the line's tokens, one after the other, with their records.
struct TokenTexts {
  // Both vectors share one index: entry i of each belongs to token i + 1.
  std::vector<std::string> texts;
  std::vector<TokenRecord> records;
};

TokenTexts TextsOf(TbHandle defaultTable, TbHandle line) {
  TokenTexts out;
  if (!line || !*line) return out;
  CTokens2Text writer(defaultTable);
  VSharedUniString styled;  // the writer spaces a token by what it wrote before
  size_t written = 0;
  int32_t at = 0;
  for (;;) {
    const TokenRecord r = ReadRecord(line, &at);
    if (r.Kind() == 8) break;
    writer.WriteToken(styled, r);
    const std::string plain = PlainMacText(styled);
    // Only what this token added, including any spacing the writer put before it, so the pieces
    // joined together give the whole line.
    out.texts.push_back(plain.substr(written));
    written = plain.size();
    out.records.push_back(r);
  }
  return out;
}

}  // namespace

int16_t TokenAtOffset(TbHandle defaultTable, TbHandle line, int32_t offset, TokenRecord* record) {
  const TokenTexts t = TextsOf(defaultTable, line);
  int64_t sum = 0;
  for (size_t i = 0; i < t.texts.size(); ++i) {
    sum += int64_t(t.texts[i].size());
    // An offset on a boundary belongs to the token before it. With texts of 3 and 2 characters,
    // offset 3 gives token 1, offset 4 gives token 2 and offset 6 gives 0.
    if (sum >= offset) {
      if (record) *record = t.records[i];
      return int16_t(i + 1);
    }
  }
  return 0;
}

TbHandle LineText(TbHandle defaultTable, TbHandle line, int16_t token, int32_t* offset, int32_t* length) {
  *offset = -1;
  *length = -1;
  const TokenTexts t = TextsOf(defaultTable, line);
  std::string text;
  for (size_t i = 0; i < t.texts.size(); ++i) {
    if (int32_t(i + 1) == token) {
      *offset = int32_t(text.size());
      *length = int32_t(t.texts[i].size());
    }
    text += t.texts[i];
  }
  // Rounds up to a whole step, with at least one: 12345 characters ask for 20000 bytes, then
  // shrink to 12345. A null line has no tokens and yields an empty text.
  const int32_t size = int32_t((text.size() / kLineTextStep + 1) * kLineTextStep);
  TbHandle h = NewMemHandle(size);
  if (!h) return nullptr;
  if (!text.empty()) std::memcpy(*h, text.data(), text.size());
  TbSetHandleSize(h, int32_t(text.size()));
  return h;
}
