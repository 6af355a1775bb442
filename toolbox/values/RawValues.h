// RawValues: a value of a plain type read or written at any address (through memcpy, so that places
// inside packed records and pages need no alignment), and the three-way order of two values.
#pragma once

#include <cstring>

template <typename T>
T LoadValue(const void* p) {
  T value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

template <typename T>
void StoreValue(void* p, T value) {
  std::memcpy(p, &value, sizeof value);
}

// -1, 0 or 1.
template <typename T>
int ThreeWayOrder(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}
