// VRealInMem and VReal: the Real value (kind 5), a 64-bit floating-point number over the caller's
// variable or inside the object. Integers read from it are truncated toward zero.
#pragma once

#include "VScalarInMem.h"

class VRealInMem : public VScalarInMem<double> {
 public:
  VRealInMem(double* storage, bool clear) : VScalarInMem(storage, clear) {}

  VValue* Clone() const override;
  bool IsNumeric() const override;
  int32_t GetValueKind() const override;
  bool GetBoolean(int32_t element = -1) const override;
  int16_t GetWord(int32_t element = -1) const override;
  int32_t GetLong(int32_t element = -1) const override;
  int64_t GetLong8(int32_t element = -1) const override;
  int32_t GetHour(int32_t element = -1) const override;
  double GetReal(int32_t element = -1) const override;
  void CopyToValue(VValue& destination, int32_t element = -1) const override;
  void GetString(VString& destination, const VString* format = nullptr, int32_t element = -1) const override;
  void GetValue(VValue& destination, int32_t element = -1) const override;
  void FromBoolean(bool value, int32_t element = -1) override;
  void FromWord(int16_t value, int32_t element = -1) override;
  void FromLong(int32_t value, int32_t element = -1) override;
  void FromLong8(int64_t value, int32_t element = -1) override;
  void FromHour(int32_t seconds, int32_t element = -1) override;
  void FromReal(double value, int32_t element = -1) override;
  void AssignValue(const VValue& source, int32_t element = -1) override;
  void FromString(const VString& source, int32_t element = -1) override;
  void FromValue(const VValue& source, int32_t element = -1) override;
  int32_t CompareTo(const VValue& other, int32_t options = 0, int32_t element = -1) const override;
  int32_t ReadFromStream(VStream& stream, int32_t tag) override;
  int32_t WriteToStream(VStream& stream, int32_t tag) const override;
};

class VReal : public VRealInMem {
 public:
  explicit VReal(double value = 0.0);
  VReal(const VReal& other);

 private:
  double fStorage = 0.0;
};
