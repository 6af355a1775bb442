// VRealInMem and VReal: the Real value (kind 5), a 64-bit floating-point number over the caller's
// variable or inside the object. Integers read from it are truncated toward zero.
#pragma once

#include "toolbox/values/VNumberInMem.h"

class VRealInMem : public VNumberInMem<double> {
 public:
  VRealInMem(double* storage, bool clear) : VNumberInMem(storage, clear) {}

  VValue* Clone() const override;
  int32_t GetValueKind() const override;
  // The language's text of the real with the system's decimal separator, then the number format.
  void GetString(VString& destination, const VString* format = nullptr, int32_t element = -1) const override;
};

class VReal : public VRealInMem {
 public:
  explicit VReal(double value = 0.0);
  VReal(const VReal& other);

 private:
  double fStorage = 0.0;
};
