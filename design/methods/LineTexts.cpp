#include "design/methods/LineTexts.h"

#include <cstring>
#include <string>

#include "design/methods/CTokens2Text.h"
#include "design/methods/LineStream.h"
#include "language/core/MethodEditorServices.h"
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
  out->selectionStart = position < 0 ? 0 : start < 0 ? 0 : start;
  out->selectionEnd = position < 0 ? out->length : end < 0 ? 0 : end;
  return true;
}
