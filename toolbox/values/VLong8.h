// VLong8InMem and VLong8: the Long8 value (kind 12), a signed 64-bit integer over the caller's
// variable or inside the object. Reals are truncated toward zero; narrower reads keep the low bits.
#pragma once

#include "toolbox/values/VNumberInMem.h"

class VLong8InMem : public VNumberInMem<int64_t> {
 public:
  VLong8InMem(int64_t* storage, bool clear) : VNumberInMem(storage, clear) {}

  VValue* Clone() const override;
  int32_t GetValueKind() const override;
};

class VLong8 : public VLong8InMem {
 public:
  explicit VLong8(int64_t value = 0);
  VLong8(const VLong8& other);

 private:
  int64_t fStorage = 0;
};
