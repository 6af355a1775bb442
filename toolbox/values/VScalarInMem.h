// VScalarInMem: what the scalar values share: a pointer to the storage (the caller's variable, or
// the owning class's own field), zeroing, the raw form and the kind code of the stream form. A
// value built over no storage reads as zero, ignores what it is given and streams zeros.
#pragma once

#include <cstring>

#include "toolbox/values/VStream.h"
#include "toolbox/values/VValue.h"

template <typename T>
class VScalarInMem : public VValueSingle {
 public:
  bool IsConvertible() const override { return true; }
  void Clear() override {
    Put(T{});
    fNull = false;
  }
  int32_t GetRawSize() const override { return int32_t(sizeof(T)); }
  void* WriteRaw(void* buffer, int32_t = -1) const override {
    T value = Get();
    std::memcpy(buffer, &value, sizeof(T));
    return static_cast<char*>(buffer) + sizeof(T);
  }
  const void* ReadRaw(const void* raw, int32_t = -1) override {
    T value;
    std::memcpy(&value, raw, sizeof(T));
    Put(value);
    fNull = false;
    return static_cast<const char*>(raw) + sizeof(T);
  }

  T* GetStorage() const { return fValue; }

 protected:
  VScalarInMem(T* storage, bool clear) : fValue(storage) {
    if (clear && storage) *storage = T{};
  }
  VScalarInMem(const VScalarInMem&) = delete;
  VScalarInMem& operator=(const VScalarInMem&) = delete;

  T Get() const { return fValue ? *fValue : T{}; }
  void Put(const T& value) {
    if (fValue) *fValue = value;
  }
  // A setter the kind honours: the value, then not null.
  void Store(const T& value) {
    Put(value);
    SetNull(false);
  }
  // The kind code in front of the value when the tag asks for it.
  void WriteKind(VStream& stream, int32_t tag) const {
    if (tag == kValueTag) stream.PutLong(GetValueKind());
  }

  T* fValue;
};

// -1, 0 or 1.
template <typename T>
int32_t CompareScalars(T a, T b) {
  return a == b ? 0 : (a > b ? 1 : -1);
}
