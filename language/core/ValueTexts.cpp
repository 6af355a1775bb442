/*
 * Moves characters between length-prefixed strings and the values that hold text in three layouts:
 * a short string, a length with a handle, and a fixed string with a capacity. The two readers into
 * a buffer differ only in the limit they pass to CopyText, which also tells text kinds from
 * others. Handles stored or returned here are new ones, never the source's own.
 */
#include "language/core/ValueTexts.h"

#include <cstring>

#include "toolbox/values/MemoryHandles.h"
#include "toolbox/system/ToolboxStrings.h"

namespace {

// The characters of a text value, at most limit of them, bounded by what its handle holds.
void CopyOutOfText(const LangValue& value, int32_t limit, unsigned char* out) {
  int32_t n = value.text.length;
  if (!value.text.handle || n <= 0) n = 0;
  // The stated length may exceed what the handle holds: length 7 over a 5-byte handle copies 5
  // characters.
  if (n > 0 && n > TbGetHandleSize(value.text.handle)) n = TbGetHandleSize(value.text.handle);
  if (n > limit) n = limit;
  out[0] = uint8_t(n);
  if (n > 0) std::memcpy(out + 1, *value.text.handle, size_t(n));
}

bool CopyText(const LangValue& value, int32_t limit, unsigned char* out) {
  out[0] = 0;
  switch (value.tag) {
    case kLangText: CopyOutOfText(value, limit, out); break;
    case kLangShortString: std::memcpy(out, value.string, size_t(value.string[0]) + 1); break;
    case kLangFixedString: std::memcpy(out, value.fixed.string, size_t(value.fixed.string[0]) + 1); break;
    default: return false;
  }
  if (out[0] > limit) TruncatePString(out, int16_t(limit));
  return true;
}

}  // namespace

void SetValueText(const unsigned char* text, LangValue& value) {
  if (value.tag == kLangFixedString) {
    // The capacity is held to 0 to 255, the range of a length byte; a capacity of -1 leaves an
    // empty string.
    int16_t capacity = value.fixed.capacity < 0 ? 0 : value.fixed.capacity > 255 ? 255 : value.fixed.capacity;
    std::memcpy(value.fixed.string, text, size_t(text[0]) + 1);
    if (value.fixed.string[0] > capacity) TruncatePString(value.fixed.string, capacity);
    return;
  }
  value.tag = kLangText;
  // Emptied before the allocation, so a failed one still leaves a valid empty text.
  value.text = LangTextPayload{0, nullptr};
  TbHandle h = NewMemHandle(text[0]);
  if (!h) return;
  if (text[0] > 0) std::memcpy(*h, text + 1, text[0]);
  value.text = LangTextPayload{int16_t(text[0]), h};
}

void GetValueText80(const LangValue& value, unsigned char* out) { CopyText(value, 80, out); }

bool GetValueText255(const LangValue& value, unsigned char* out) { return CopyText(value, 255, out); }

TbHandle GetValueTextHandle(const LangValue& value) {
  if (value.tag == kLangFixedString) {
    int32_t n = value.fixed.string[0];
    if (n == 0) return nullptr;
    TbHandle h = NewMemHandle(n);
    if (h) std::memcpy(*h, value.fixed.string + 1, size_t(n));
    return h;
  }
  if (value.tag != kLangText || value.text.length <= 0 || !value.text.handle) return nullptr;
  TbHandle copy = nullptr;
  DuplicateMemHandle(value.text.handle, &copy);
  return copy;
}
