// VWordInMem and VWord: the Word value (kind 2), a signed 16-bit integer over the caller's variable
// or inside the object. Wider numbers keep their low 16 bits; reals are truncated toward zero first.
#pragma once

#include "toolbox/values/VNumberInMem.h"

class VWordInMem : public VNumberInMem<int16_t> {
 public:
  VWordInMem(int16_t* storage, bool clear) : VNumberInMem(storage, clear) {}

  VValue* Clone() const override;
  int32_t GetValueKind() const override;
  // Assigning and comparing go through the other value's Long.
  void AssignValue(const VValue& source, int32_t element = -1) override;
  int32_t CompareTo(const VValue& other, int32_t options = 0, int32_t element = -1) const override;
};

class VWord : public VWordInMem {
 public:
  explicit VWord(int16_t value = 0);
  VWord(const VWord& other);

 private:
  int16_t fStorage = 0;
};
