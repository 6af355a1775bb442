// VArrayImage: the value array of pictures (kind 109). Each element is a picture value (kind 10)
// that the array owns, or null. Pictures are kept and copied, never converted, compared or streamed.
#pragma once

#include "toolbox/values/VArrayValue.h"

class VArrayImage : public VArrayValue {
 public:
  explicit VArrayImage(int32_t count = 0);
  VArrayImage(const VArrayImage& other);
  VArrayImage& operator=(const VArrayImage& other);
  ~VArrayImage() override;

  VValue* Clone() const override;
  bool IsConvertible() const override;
  int32_t GetValueKind() const override;
  int32_t GetElementKind() const override;
  void GetValue(VValue& destination, int32_t element = -1) const override;
  // A copy of a picture value; anything else leaves the element null.
  void FromValue(const VValue& source, int32_t element = -1) override;
  int32_t CompareTo(const VValue& other, int32_t options = 0, int32_t element = -1) const override;
  int32_t FindValue(const VValueSingle& value, int32_t start, bool forward, int32_t comparison) const override;
  int32_t CompareElements(const void* a, const void* b) const override;
  bool SetCount(int32_t n, bool reallocate) override;
  void DuplicateElementObjects() override;
  void DeleteElementObjects(int32_t first, int32_t count) override;

  void SetElementFrom(const VValue& picture, int32_t n);
};
