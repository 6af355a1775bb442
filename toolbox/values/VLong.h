// VLongInMem and VLong: the Long value (kind 3), a signed 32-bit integer over the caller's variable
// or inside the object. Long8 values keep their low 32 bits; reals are truncated toward zero first.
#pragma once

#include "toolbox/values/VNumberInMem.h"

class VLongInMem : public VNumberInMem<int32_t> {
 public:
  VLongInMem(int32_t* storage, bool clear) : VNumberInMem(storage, clear) {}

  VValue* Clone() const override;
  int32_t GetValueKind() const override;
};

class VLong : public VLongInMem {
 public:
  explicit VLong(int32_t value = 0);
  VLong(const VLong& other);

 private:
  int32_t fStorage = 0;
};
