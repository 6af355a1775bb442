// SortedSearch: the binary search of the kept-sorted containers (VArray, VIndList): the 0-based
// place of a probe among count sorted elements, found or where it would be inserted.
#pragma once

#include <cstdint>

// order(i): the probe against element i, negative, 0 or positive. Stops at the first equal element
// it meets; true when it met one.
template <typename Order>
bool FindSortedPlace(int32_t count, Order order, int32_t* position) {
  int32_t hi = count, lo = 0;
  bool found = false;
  while (lo < hi) {
    int32_t mid = (lo + hi) >> 1;
    int32_t c = order(mid);
    if (c < 0) {
      hi = mid;
    } else if (c == 0) {
      lo = mid;
      found = true;
      break;
    } else {
      lo = mid + 1;
    }
  }
  *position = lo;
  return found;
}
