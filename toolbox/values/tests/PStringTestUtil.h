// Helpers of the value tests: length-prefixed strings from literals and back.
#pragma once

#include <cstring>
#include <string>

struct P {
  unsigned char bytes[257] = {0};
  explicit P(const std::string& s) {
    bytes[0] = static_cast<unsigned char>(s.size());
    std::memcpy(bytes + 1, s.data(), s.size());
  }
  operator unsigned char*() { return bytes; }
  operator const unsigned char*() const { return bytes; }
};

inline std::string S(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }
