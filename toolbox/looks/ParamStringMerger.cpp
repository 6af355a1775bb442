/*
 * Merges two length-prefixed strings of semicolon-separated fields, taking a field from the
 * changed string where it has text there and otherwise from the base.
 */
#include "toolbox/looks/ParamStringMerger.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t kMostFields = 49;
constexpr uint8_t kFieldEnd = ';';

// The start and length of each field, a byte each, as the merger keeps them.
struct Split {
  uint8_t start[kMostFields];
  uint8_t length[kMostFields];
  int32_t count = 0;
};

Split SplitFields(const unsigned char* text) {
  Split split;
  // A null text counts as empty and still yields one empty field.
  int32_t length = text ? text[0] : 0;
  int32_t start = 1;
  // Running one past the end closes the last field, which has no separator after it.
  for (int32_t i = 1; i <= length + 1 && split.count < kMostFields; ++i) {
    if (i <= length && text[i] != kFieldEnd) continue;
    split.start[split.count] = uint8_t(start);
    split.length[split.count] = uint8_t(i - start);
    ++split.count;
    start = i + 1;
  }
  return split;
}

}  // namespace

ParamStringMerger::ParamStringMerger(const unsigned char* base, const unsigned char* changed, unsigned char* out) {
  out[0] = 0;
  // Without changes the result is empty, not a copy of the base.
  if (!changed || changed[0] == 0) return;
  Split b = SplitFields(base), c = SplitFields(changed);
  int32_t fields = std::max(b.count, c.count);
  int32_t n = 0;
  auto append = [&](const unsigned char* from, int32_t count) {
    // The length must fit one byte, so text beyond 255 characters is cut.
    count = std::min(count, 255 - n);
    std::memcpy(out + 1 + n, from, size_t(count));
    n += count;
  };
  for (int32_t i = 0; i < fields; ++i) {
    if (i > 0 && n < 255) out[1 + n++] = kFieldEnd;
    // Base "a;b;c" with changed ";x" gives "a;x;c".
    if (i < c.count && c.length[i] > 0)
      append(changed + c.start[i], c.length[i]);
    else if (i < b.count)
      append(base + b.start[i], b.length[i]);
  }
  out[0] = uint8_t(n);
}
