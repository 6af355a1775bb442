// VWmfData: a picture value of the Windows metafile kind. It is made from a PICT by the engine's
// conversion and holds the Windows metafile until it is destroyed, but shows none of it as a
// picture value: no size, no data handed out, nothing set from bytes and a clone that is null. Its
// hexadecimal form is the metafile's bits. No value class is made for the kind when a stream is
// read, so its stream form is that of the enhanced metafile it converts to, which reads back
// whole; without a metafile the form is the kind's own, of size 0.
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
  int32_t WriteToStream(VStream& stream, int32_t tag) const override;

  HMETAFILE GetMetafile() const { return static_cast<HMETAFILE>(fData); }

 protected:
  void FreeData(void* data) override;
};
