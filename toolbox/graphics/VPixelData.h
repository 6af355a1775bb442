// VPixelData: a picture value that carries an opaque reference to pixels kept elsewhere. It is
// only held and handed on: it has no size, no bytes and no stream form, and never frees what it
// refers to.
#pragma once

#include <cstdint>

#include "toolbox/graphics/VImageData.h"

class VPixelData : public VImageData {
 public:
  VPixelData() = default;
  VPixelData(void* reference, bool owns);
  ~VPixelData() override { ReleaseData(); }

  VPixelData* Clone() const override;  // an empty pixel value
  int32_t GetImageKind() const override;
  int32_t ReadFromStream(VStream& stream, int32_t tag) override;
  int32_t WriteToStream(VStream& stream, int32_t tag) const override;
};
