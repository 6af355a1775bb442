// VWmfData: a picture value of the Windows metafile kind. It is made from a PICT by the engine's
// conversion and holds the Windows metafile until it is destroyed, but shows none of it as a
// picture value: no size, no data handed out, nothing set from bytes, a stream form of size 0 and
// a clone that is null. Its only use of the metafile is its hexadecimal form, the metafile's bits.
// Its values do not read back: no value class is made for the kind when a stream is read.
#pragma once

#include <cstdint>

#include "platform/host/HostGdiTypes.h"
#include "toolbox/graphics/VImageData.h"

class VWmfData : public VImageData {
 public:
  VWmfData() = default;
  // A PICT that holds a picture is converted by the engine; any other value leaves it empty.
  explicit VWmfData(const VImageData& source);
  ~VWmfData() override;

  VWmfData* Clone() const override { return nullptr; }
  int32_t GetImageKind() const override;
  bool HasData() const override { return true; }
  void* GetData() const override { return nullptr; }
  void* DetachData() override { return nullptr; }
  void AttachData(void*, bool) override {}
  int32_t WriteHex(VStream& stream) const override;

  HMETAFILE GetMetafile() const { return static_cast<HMETAFILE>(fData); }

 protected:
  void FreeData(void* data) override;
};
