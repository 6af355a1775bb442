// VEmpty: the value of kind 0. Created null and stays null; every getter answers the default,
// every setter is ignored, and it compares with nothing (-1000).
#pragma once

#include "toolbox/values/VValue.h"

class VEmpty : public VValueSingle {
 public:
  VEmpty() { fNull = true; }

  VValue* Clone() const override;
  bool IsConvertible() const override;
  void SetNull(bool null, int32_t element = -1) override;
  int32_t GetValueKind() const override;
  int32_t CompareTo(const VValue& other, int32_t options = 0, int32_t element = -1) const override;
  // Only the kind code, under the tag 'VVAL'; nothing to read.
  int32_t ReadFromStream(VStream& stream, int32_t tag) override;
  int32_t WriteToStream(VStream& stream, int32_t tag) const override;
};
