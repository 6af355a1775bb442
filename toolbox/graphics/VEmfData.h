// VEmfData: a picture held as an enhanced metafile, the drawing form of pictures. Its bytes (the
// stream and hexadecimal forms) are the metafile's bits; its size in pixels comes from the frame
// in its header, measured on the screen.
#pragma once

#include <cstdint>

#include "HostGdiTypes.h"
#include "VImageData.h"

class VEmfData : public VImageData {
 public:
  VEmfData() = default;
  VEmfData(HENHMETAFILE metafile, bool owns);
  VEmfData(const void* bytes, int32_t size);
  VEmfData(const VEmfData& other);  // an owned copy of the metafile
  explicit VEmfData(const VImageData& source);
  explicit VEmfData(VFile& file);
  ~VEmfData() override;

  VEmfData* Clone() const override;
  int32_t GetImageKind() const override;
  int32_t GetWidth() const override;
  int32_t GetHeight() const override;
  void GetSize(int32_t* width, int32_t* height) const override;
  void SetFromBytes(const void* bytes, int32_t size) override;
  bool ConvertFrom(const VImageData& source) override;
  void LoadFromFile(VFile& file) override;
  int32_t WriteHex(VStream& stream) const override;
  int32_t GetDataSize() const override;
  int32_t ReadFromStream(VStream& stream, int32_t tag) override;
  int32_t WriteToStream(VStream& stream, int32_t tag) const override;

  HENHMETAFILE GetMetafile() const { return static_cast<HENHMETAFILE>(fData); }

 protected:
  void FreeData(void* data) override;
};
