// VArrayBoolean: the value array of Booleans (kind 100), one bit per element: element n is bit
// (n-1) mod 8 of byte (n-1) div 8. The block holds whole bytes for a capacity rounded up to a
// multiple of 8. Booleans do not sort and do not reverse.
#pragma once

#include "toolbox/values/VArrayValue.h"

class VArrayBoolean : public VArrayValue {
 public:
  explicit VArrayBoolean(int32_t count = 0);
  VArrayBoolean(const VArrayBoolean& other);

  VValue* Clone() const override;
  bool IsConvertible() const override;
  int32_t GetValueKind() const override;
  int32_t GetElementKind() const override;
  bool GetBoolean(int32_t element = -1) const override;
  int16_t GetWord(int32_t element = -1) const override;
  int32_t GetLong(int32_t element = -1) const override;
  int32_t GetHour(int32_t element = -1) const override;
  double GetReal(int32_t element = -1) const override;
  void CopyToValue(VValue& destination, int32_t element = -1) const override;
  void GetValue(VValue& destination, int32_t element = -1) const override;
  void FromBoolean(bool value, int32_t element = -1) override;
  void FromWord(int16_t value, int32_t element = -1) override;
  void FromLong(int32_t value, int32_t element = -1) override;
  void FromHour(int32_t seconds, int32_t element = -1) override;
  void FromReal(double value, int32_t element = -1) override;
  void AssignValue(const VValue& source, int32_t element = -1) override;
  void FromString(const VString& source, int32_t element = -1) override;
  void FromValue(const VValue& source, int32_t element = -1) override;
  int32_t CompareTo(const VValue& other, int32_t options = 0, int32_t element = -1) const override;
  int32_t ReadFromStream(VStream& stream, int32_t tag) override;
  int32_t WriteToStream(VStream& stream, int32_t tag) const override;

  bool SetCount(int32_t n, bool reallocate) override;
  int32_t FindValue(const VValueSingle& value, int32_t start, bool forward, int32_t comparison) const override;
  void Sort(bool descending) override;
  void Reverse() override;
  void ApplyPermutation(const int32_t* permutation) override;
  void MoveElements(int32_t from, int32_t to, int32_t count) override;
  int32_t CompareElements(const void* a, const void* b) const override;

  // The first element from start on (towards the end or element 1) equal to the value; -1 when none.
  int32_t FindBoolean(bool value, int32_t start, bool forward, int32_t comparison) const;

 private:
  bool Bit(int32_t n) const;  // n valid
  void SetBit(int32_t n, bool value);
};
