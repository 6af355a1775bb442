// VPictData: a picture in the toolbox's own PICT format, held in a porting-layer handle whose
// 10-byte header (size, frame top, left, bottom, right) stays in host byte order while the opcodes
// that follow are big-endian. Wherever the picture leaves memory the header is turned big-endian.
// The value also keeps the enhanced-metafile rendering the painter makes when it first draws it.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/graphics/VImageData.h"

class VEmfData;

class VPictData : public VImageData {
 public:
  VPictData() = default;
  VPictData(const void* bytes, int32_t size);
  VPictData(TbHandle picture, bool owns);
  VPictData(const VPictData& other);  // an owned copy of the handle, no cached rendering
  explicit VPictData(const VImageData& source);
  explicit VPictData(VFile& file);
  ~VPictData() override;

  VPictData* Clone() const override;
  int32_t GetImageKind() const override;
  int32_t GetWidth() const override;
  int32_t GetHeight() const override;
  void AttachData(void* data, bool owns) override;
  void SetFromBytes(const void* bytes, int32_t size) override;
  bool ConvertFrom(const VImageData& source) override;
  void LoadFromFile(VFile& file) override;
  int32_t WriteHex(VStream& stream) const override;
  int32_t ReadHex(VStream& stream, uint8_t terminator, int32_t swap) override;
  int32_t GetDataSize() const override;
  int32_t ReadFromStream(VStream& stream, int32_t tag) override;
  int32_t WriteToStream(VStream& stream, int32_t tag) const override;

  TbHandle GetHandle() const { return static_cast<TbHandle>(fData); }
  // Imports the bytes of an image kind through QuickTime; error 600 for a kind QuickTime cannot
  // import or without QuickTime, 100 or 600 when the bytes cannot be read.
  void ImportBytes(const void* bytes, int32_t size, int32_t imageKind);

  // The painter's cached rendering, owned by the value.
  void SetCachedEmf(VEmfData* rendering);
  VEmfData* GetCachedEmf() const { return fCachedEmf; }

  bool HasMarkerComment() const;
  bool HasQuickTimeImage() const;

 protected:
  void FreeData(void* data) override;

 private:
  void DropCache();
  // One of the two frame extents of the host-order header, 0 without data.
  int32_t FrameExtent(int32_t lowWord, int32_t highWord) const;

  VEmfData* fCachedEmf = nullptr;
};

// The five header words of a PICT (or as many as the bytes hold) turned to the other order.
void SwapPictHeader(void* bytes, int32_t size);
