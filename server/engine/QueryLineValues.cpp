/*
 * Copies a short-string criterion value into a fixed string of capacity 255; a value of another
 * tag passes unchanged.
 */
#include "server/engine/QueryLineValues.h"

#include <cstring>

LangValue QueryLineValue(const LangValue& value) {
  if (value.tag != kLangShortString) return value;
  LangValue fixed;
  fixed.tag = kLangFixedString;
  fixed.fixed.capacity = 255;
  // The length byte goes along: "abc" copies 4 bytes.
  std::memcpy(fixed.fixed.string, value.string, size_t(value.string[0]) + 1);
  return fixed;
}
