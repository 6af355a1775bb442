// VBlob: the binary value (kind 9), an uninterpreted run of bytes in a relocatable block of the
// memory manager, which the blob owns. It has no conversions, no text, no comparison and no stream
// or raw form: code that knows it holds a blob brackets its access to the bytes with LockData and
// UnlockData.
#pragma once

#include "toolbox/values/VMemoryMgr.h"
#include "toolbox/values/VValue.h"

class VBlob : public VValueSingle {
 public:
  VBlob() = default;
  // A failed allocation leaves a blob that keeps the count but holds no block.
  VBlob(const void* bytes, int32_t count);
  VBlob(const VBlob&) = delete;
  VBlob& operator=(const VBlob&) = delete;
  ~VBlob() override;

  VValue* Clone() const override;  // null when memory is out
  bool IsConvertible() const override;
  bool IsNumeric() const override;
  int32_t GetValueKind() const override;
  int32_t CompareTo(const VValue& other, int32_t options = 0, int32_t element = -1) const override;

  int32_t GetSize() const { return fCount; }
  void* LockData();  // null without a block
  void UnlockData();

 private:
  VBlockRef fBlock = nullptr;
  int32_t fCount = 0;
};
