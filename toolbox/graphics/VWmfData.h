// VWmfData: a picture value of the Windows metafile kind. Windows metafiles have no form in this
// system's drawing layer, so the value never holds data: it answers as the kind does without a
// metafile (no size, no bytes; its stream form has size 0; a clone is null). Its values do not
// read back: no value class is made for the kind when a stream is read.
#pragma once

#include <cstdint>

#include "VImageData.h"

class VWmfData : public VImageData {
 public:
  VWmfData() = default;
  // A PICT would be converted by the engine; without Windows metafiles the value stays empty.
  explicit VWmfData(const VImageData&) {}
  ~VWmfData() override = default;

  VWmfData* Clone() const override { return nullptr; }
  int32_t GetImageKind() const override;
  bool HasData() const override { return true; }
  void* GetData() const override { return nullptr; }
  void* DetachData() override { return nullptr; }
  void AttachData(void*, bool) override {}
};
