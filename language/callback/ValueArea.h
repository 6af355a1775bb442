// ValueArea: where the block carries a value of each field type, for the selectors that read,
// write and convert field values: alpha at 310, real at 288, a date at 298, Boolean and integer at
// 308, long integer and time at 304, a 64-bit integer in the 8 bytes at 258, text, picture and
// BLOB as a handle at 394 (a text's length at 392).
#pragma once

#include <cstdint>
#include <cstring>

#include "language/core/TableDescriptors.h"
#include "toolbox/values/DateRec.h"
#include "toolbox/values/EngineBlock.h"
#include "toolbox/values/LangValue.h"

// The longest alpha value the area carries.
constexpr int32_t kAlphaValueLength = 80;

// The 64-bit integer's place: the last 8 bytes of the string at 10.
constexpr size_t kLong8Offset = 248;

inline DateRec AreaDate(const EngineBlock& block) {
  return DateRec{block.small[1], block.small[2], block.small[3]};
}

inline void SetAreaDate(EngineBlock& block, const DateRec& date) {
  block.small[1] = date.day;
  block.small[2] = date.month;
  block.small[3] = date.year;
}

inline int64_t AreaLong8(const EngineBlock& block) {
  int64_t value;
  std::memcpy(&value, block.text + kLong8Offset, sizeof value);
  return value;
}

inline void SetAreaLong8(EngineBlock& block, int64_t value) {
  std::memcpy(block.text + kLong8Offset, &value, sizeof value);
}

// A value read from a field of that type written into its place; a text, picture or BLOB handle
// passes to the block.
void ValueIntoArea(const LangValue& value, uint8_t type, EngineBlock& block);
