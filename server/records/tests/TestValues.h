// TestValues: the language values the tests of records and criteria are written with, one maker per kind.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "toolbox/values/LangValue.h"

namespace test_records {

// Each maker pairs a tag with the payload member used for that kind and returns the finished
// value, so a test can write its operands inline.
inline LangValue Long(int32_t n) {
  LangValue v;
  v.tag = kLangLong;
  v.longValue = n;
  return v;
}
inline LangValue Integer(int16_t n) {
  LangValue v;
  v.tag = kLangInteger;
  v.integer = n;
  return v;
}
inline LangValue Long8(int64_t n) {
  LangValue v;
  v.tag = kLangLong8;
  v.long8 = n;
  return v;
}
inline LangValue Real(double x) {
  LangValue v;
  v.tag = kLangReal;
  v.real = x;
  return v;
}
inline LangValue Alpha(const std::string& text) {
  LangValue v;
  v.tag = kLangFixedString;
  v.fixed.capacity = 255;
  // The length goes in the first byte and the characters follow without a terminator: "abc"
  // becomes 3, then three bytes. The text may hold at most 255 bytes.
  v.fixed.string[0] = uint8_t(text.size());
  std::memcpy(v.fixed.string + 1, text.data(), text.size());
  return v;
}
inline LangValue Date(int16_t day, int16_t month, int16_t year) {
  LangValue v;
  v.tag = kLangDate;
  v.date = LangDatePayload{day, month, year};
  return v;
}

}  // namespace test_records
