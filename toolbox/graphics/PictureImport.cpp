#include "PictureImport.h"

#include <cstring>

#include "GraphicsCodes.h"
#include "HostBitmaps.h"
#include "ImageDecoders.h"
#include "VOffscreenPainter.h"
#include "VPictData.h"

VPictData* PictureFromPixels(const DecodedImage& image) {
  VOffscreenPainter painter(image.width, image.height, 32);
  auto* bits = static_cast<uint8_t*>(painter.GetBits());
  if (!bits) return nullptr;
  GdiFlush();
  int32_t stride = (image.width < 8 ? 8 : image.width) * 4;
  for (int32_t y = 0; y < image.height; ++y)
    std::memcpy(bits + size_t(y) * size_t(stride), image.pixels.data() + size_t(y) * size_t(image.width),
                size_t(image.width) * 4);
  return painter.GetPicture();
}

VPictData* PictureFromImageBytes(const void* bytes, int32_t size, int32_t imageKind, int32_t* error) {
  *error = kPictureUnreadable;
  if (!bytes || size <= 0) return nullptr;
  const auto* data = static_cast<const uint8_t*>(bytes);
  if (imageKind == kImageKindPict) {
    if (size < kPictHeaderSize) return nullptr;
    auto* pict = new VPictData(bytes, size);
    *error = pict && pict->HasData() ? kPictureDone : kPictureNoMemory;
    if (*error != kPictureDone) {
      delete pict;
      return nullptr;
    }
    return pict;
  }
  DecodedImage image;
  DecodeResult result = DecodeResult::kUnreadable;
  switch (imageKind) {
    case kImageKindBmp:
      result = DecodeBmp(data, size, &image);
      break;
    case kImageKindGif:
      result = DecodeGif(data, size, &image);
      break;
    case kImageKindPcx:
      result = DecodePcx(data, size, &image);
      break;
    case kImageKindJpeg:
      result = DecodeJpeg(data, size, &image);
      break;
    case kImageKindTiff:
      result = DecodeTiff(data, size, &image);
      break;
    case kImageKindPng:
      result = DecodePng(data, size, &image);
      break;
    default:
      break;
  }
  if (result != DecodeResult::kDone) {
    *error = result == DecodeResult::kNoMemory ? kPictureNoMemory : kPictureUnreadable;
    return nullptr;
  }
  VPictData* pict = PictureFromPixels(image);
  *error = pict ? kPictureDone : kPictureNoMemory;
  return pict;
}
