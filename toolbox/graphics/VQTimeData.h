// VQTimeData: a PICT held in a QuickTime handle, which keeps the picture's header big-endian as
// QuickTime does. Without QuickTime on this platform the handle is a porting-layer handle; what
// crosses into it has its header turned big-endian, what leaves it back to host order.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/graphics/VImageData.h"

class VQTimeData : public VImageData {
 public:
  VQTimeData() = default;
  VQTimeData(TbHandle picture, bool owns);
  VQTimeData(const void* bytes, int32_t size);
  VQTimeData(const VQTimeData& other);
  explicit VQTimeData(const VImageData& source);
  ~VQTimeData() override;

  VQTimeData* Clone() const override;
  int32_t GetImageKind() const override;
  int32_t GetWidth() const override;
  int32_t GetHeight() const override;
  void SetFromBytes(const void* bytes, int32_t size) override;
  bool ConvertFrom(const VImageData& source) override;
  int32_t GetDataSize() const override;
  int32_t ReadFromStream(VStream& stream, int32_t tag) override;
  int32_t WriteToStream(VStream& stream, int32_t tag) const override;

  TbHandle GetHandle() const { return static_cast<TbHandle>(fData); }
  bool HasMarkerComment() const;
  bool HasQuickTimeImage() const;

 protected:
  void FreeData(void* data) override;

 private:
  int32_t FrameExtent(int32_t lowWord, int32_t highWord) const;
  // Adopts a copy of a host-order PICT with its header turned big-endian.
  void AdoptPictCopy(TbHandle picture);
};
