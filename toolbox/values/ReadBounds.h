// ReadBounds: the one rule that every reader of outside input keeps before a count or a length it
// read sizes an allocation or a loop: the least bytes that many items take must fit in what
// remains of the input, and in the 32-bit sizes of the toolbox's blocks and streams. Reckoned in
// 64 bits, so that no product of a count and an item size wraps.
#pragma once

#include <cstdint>

// What a source answers when it cannot tell how much it still holds (the archive layers): only the
// 32-bit bound applies then.
constexpr int64_t kRemainingUnknown = -1;

constexpr bool CountFits(int64_t count, int64_t itemBytes, int64_t remaining) {
  if (count < 0 || itemBytes < 0) return false;
  if (itemBytes > 0 && count > INT32_MAX / itemBytes) return false;
  return remaining < 0 || count * itemBytes <= remaining;
}

// A block of count elements of elementBytes each, as the toolbox's 32-bit sizes can tell it.
constexpr bool BlockFits(int64_t count, int64_t elementBytes) {
  return CountFits(count, elementBytes, kRemainingUnknown);
}
