// PascalTexts: the language's length-prefixed texts (at most 255 characters) to and from strings.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>

inline std::string FromPascal(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// Cut to `most` characters (at most 255).
inline void ToPascal(const std::string& s, unsigned char* p, size_t most = 255) {
  p[0] = uint8_t(std::min({s.size(), most, size_t(255)}));
  std::memcpy(p + 1, s.data(), p[0]);
}
