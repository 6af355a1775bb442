// VEmfData: a picture held as an enhanced metafile, the drawing form of pictures. Its bytes (the
// stream and hexadecimal forms) are the metafile's bits; its size in pixels comes from the frame
// in its header, measured on the screen. It also goes out as a Windows metafile's bits and is made
// from them.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/host/HostGdiTypes.h"
#include "toolbox/graphics/VImageData.h"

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

  // The metafile's bits as a Windows metafile (GetWinMetaFileBits), as hexadecimal text.
  int32_t WriteHexAsWmf(VStream& stream) const;
  // Replaces the metafile with one made of a Windows metafile's bits, drawn anisotropically into
  // the extents (hundredths of a millimetre); the value owns it.
  void SetFromWinMetafileBits(const void* bits, int32_t size, int32_t xExtent, int32_t yExtent);
  // The Windows metafile's bits, converted against a memory context in the compatible graphics
  // mode; false without a metafile.
  bool WinMetafileBits(std::vector<uint8_t>* bits) const;

  HENHMETAFILE GetMetafile() const { return static_cast<HENHMETAFILE>(fData); }

 protected:
  void FreeData(void* data) override;
};
