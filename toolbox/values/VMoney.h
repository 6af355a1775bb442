// VMoney: the money value (kind 11), an amount in ten-thousandths of a unit held as a 12-byte big
// integer. Whole units given to it are multiplied in the big integer's own arithmetic, so amounts
// beyond 2^31 units keep their value. Its text is the count of ten-thousandths; it has no getters,
// no raw bytes and no stream form.
#pragma once

#include "toolbox/values/VBigLong.h"

class VMoney : public VValueSingle {
 public:
  VMoney();
  explicit VMoney(const VBigLongInMem& units);
  VMoney(const VMoney& other);

  VValue* Clone() const override;
  bool IsConvertible() const override;
  bool IsNumeric() const override;
  int32_t GetValueKind() const override;
  void GetString(VString& destination, const VString* format = nullptr, int32_t element = -1) const override;
  // A big integer destination takes the amount in ten-thousandths.
  void CopyToValue(VValue& destination, int32_t element = -1) const override;
  void FromLong(int32_t units, int32_t element = -1) override;
  void FromReal(double units, int32_t element = -1) override;  // whole units, truncated toward zero
  void FromLong8(int64_t tenThousandths, int32_t element = -1) override;
  void FromString(const VString& tenThousandths, int32_t element = -1) override;
  int32_t CompareTo(const VValue& other, int32_t options = 0, int32_t element = -1) const override;
  int32_t GetRawSize() const override;

  const VLong12& GetAmount() const { return fAmount; }

 private:
  void StoreUnits(const VBigLongInMem& units);

  VLong12 fAmount;
};
