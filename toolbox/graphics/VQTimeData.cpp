/*
 * Fills, measures and writes out a picture handle whose header words stand high byte first.
 * Host-order pictures pass through a copy or a fresh drawing before SwapPictHeader turns their
 * header, so the source keeps its own bytes. The size methods read the frame straight from that
 * header, and writing sends the handle's bytes unchanged. Each path that fills the object sets the
 * handle and the ownership flag together.
 */
#include "toolbox/graphics/VQTimeData.h"

#include <cstring>

#include "toolbox/graphics/GraphicsCodes.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/graphics/PictSearches.h"
#include "toolbox/graphics/PictureConversions.h"
#include "toolbox/graphics/VEmfData.h"
#include "toolbox/graphics/VPictData.h"
#include "toolbox/values/VStream.h"

VQTimeData::VQTimeData(TbHandle picture, bool owns) {
  fData = picture;
  fOwnsData = owns ? 1 : 0;
}

VQTimeData::VQTimeData(const void* bytes, int32_t size) { SetFromBytes(bytes, size); }

// TbHandToHand replaces the handle in the local variable with a duplicate. If that fails, the new
// object stays without data.
VQTimeData::VQTimeData(const VQTimeData& other) : VImageData() {
  TbHandle copy = other.GetHandle();
  if (copy && TbHandToHand(&copy) == 0) {
    fData = copy;
    fOwnsData = 1;
  }
}

VQTimeData::VQTimeData(const VImageData& source) { ConvertFrom(source); }

VQTimeData::~VQTimeData() { ReleaseData(); }

VQTimeData* VQTimeData::Clone() const { return new VQTimeData(*this); }

int32_t VQTimeData::GetImageKind() const { return kImageKindQuickTime; }

// The words are put together byte by byte, so the host's order does not matter. They are signed:
// left FF F6 (-10) and right 00 5A (90) give a width of 100. A missing or too short handle gives
// 0.
int32_t VQTimeData::FrameExtent(int32_t lowWord, int32_t highWord) const {
  TbHandle h = GetHandle();
  if (!h || !*h || TbGetHandleSize(h) < kPictHeaderSize) return 0;
  const auto* p = reinterpret_cast<const uint8_t*>(*h);
  auto word = [p](int32_t i) { return int16_t((p[2 * i] << 8) | p[2 * i + 1]); };
  return int32_t(word(highWord)) - word(lowWord);
}

int32_t VQTimeData::GetWidth() const { return FrameExtent(2, 4); }

int32_t VQTimeData::GetHeight() const { return FrameExtent(1, 3); }

void VQTimeData::FreeData(void* data) { TbDisposeHandle(static_cast<TbHandle>(data)); }

void VQTimeData::SetFromBytes(const void* bytes, int32_t size) {
  ReleaseData();
  TbHandle h = TbNewHandle(size < 0 ? 0 : size);
  if (h && size > 0) std::memcpy(*h, bytes, size_t(size));
  fData = h;
  fOwnsData = h ? 1 : 0;
}

void VQTimeData::AdoptPictCopy(TbHandle picture) {
  TbHandle copy = picture;
  if (!copy || TbHandToHand(&copy) != 0) return;
  SwapPictHeader(*copy, TbGetHandleSize(copy));
  fData = copy;
  fOwnsData = 1;
}

// The old data goes first, so a failed conversion or another kind of source leaves the object
// empty and returns false.
bool VQTimeData::ConvertFrom(const VImageData& source) {
  ReleaseData();
  if (!source.HasData()) return false;
  if (source.GetImageKind() == kImageKindPict) {
    AdoptPictCopy(static_cast<const VPictData&>(source).GetHandle());
  } else if (source.GetImageKind() == kImageKindEmf) {
    // The metafile drawn into a new PICT, which becomes the QuickTime handle.
    TbHandle picture = PictFromEmf(static_cast<const VEmfData&>(source));
    if (picture) {
      SwapPictHeader(*picture, TbGetHandleSize(picture));
      fData = picture;
      fOwnsData = 1;
    }
  } else if (source.GetImageKind() == kImageKindQuickTime) {
    // No header swap here: the source already holds its header big-endian.
    TbHandle copy = static_cast<const VQTimeData&>(source).GetHandle();
    if (copy && TbHandToHand(&copy) == 0) {
      fData = copy;
      fOwnsData = 1;
    }
  }
  return fData != nullptr;
}

int32_t VQTimeData::GetDataSize() const {
  TbHandle h = GetHandle();
  return h ? TbGetHandleSize(h) : 0;
}

int32_t VQTimeData::ReadFromStream(VStream&, int32_t) { return kPictureNotSupported; }

// After the kinds come a length and that many bytes; without data the length is 0 and nothing
// follows.
int32_t VQTimeData::WriteToStream(VStream& stream, int32_t tag) const {
  WriteKinds(stream, tag);
  TbHandle h = GetHandle();
  int32_t size = (h && *h) ? TbGetHandleSize(h) : 0;
  stream.PutLong(size);
  if (size > 0) {
    HandleStateSaver saver(h);
    stream.PutData(*h, size);
  }
  return stream.GetError();
}

bool VQTimeData::HasMarkerComment() const { return PictHandleHasMarkerComment(GetHandle()); }

bool VQTimeData::HasQuickTimeImage() const { return PictHandleHasQuickTimeImage(GetHandle()); }
