// CBitMask: a fixed set of bits, the first one the most significant bit of its first byte, as the
// tokeniser's date and time scanners keep their allowed characters. Without its bytes (allocation
// failed) it holds nothing: Set does nothing and Test answers false.
#pragma once

#include <cstdint>
#include <memory>

#include "toolbox/values/VObject.h"

class CBitMask : public VObject {
 public:
  explicit CBitMask(int32_t bits);
  ~CBitMask() override = default;

  void Set(int32_t bit);
  void SetRange(int32_t first, int32_t count);
  bool Test(int32_t bit) const;
  int32_t Bits() const { return fBits; }

 private:
  int32_t fBits = 0;
  std::unique_ptr<uint8_t[]> fBytes;
};
