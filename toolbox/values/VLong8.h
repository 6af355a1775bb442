// VLong8InMem and VLong8: the Long8 value (kind 12), a signed 64-bit integer over the caller's
// variable or inside the object. Reals are truncated toward zero; narrower reads keep the low bits.
#pragma once

#include "VScalarInMem.h"

class VLong8InMem : public VScalarInMem<int64_t> {
 public:
  VLong8InMem(int64_t* storage, bool clear) : VScalarInMem(storage, clear) {}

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

class VLong8 : public VLong8InMem {
 public:
  explicit VLong8(int64_t value = 0);
  VLong8(const VLong8& other);

 private:
  int64_t fStorage = 0;
};
