/*
 * Picks a decoder by image kind and offers a shared size check and a pixel buffer filled with
 * white, reporting failed allocation as a result rather than an exception.
 */
#include "toolbox/graphics/ImageDecoders.h"

#include <cstddef>
#include <new>

#include "toolbox/graphics/GraphicsCodes.h"

namespace {

constexpr int64_t kLargestImage = 16 * 1024 * 1024;

}  // namespace

bool AcceptableImageSize(int64_t width, int64_t height) {
  // The side limits are tested before the product, so the multiplication cannot overflow; 4096 by
  // 4096 is exactly the limit and passes, 32767 by 513 does not.
  return width > 0 && height > 0 && width <= 32767 && height <= 32767 && width * height <= kLargestImage;
}

bool MakeImage(DecodedImage* image, int32_t width, int32_t height) {
  if (!AcceptableImageSize(width, height)) return false;
  image->width = width;
  image->height = height;
  image->pixels.clear();
  std::vector<uint32_t> pixels;
  // The toolbox reports failures as codes: an allocation that fails is one, not an exception.
  try {
    pixels.assign(size_t(width) * size_t(height), 0xFFFFFF);
  } catch (const std::bad_alloc&) {
    return false;
  }
  // Swapped in only after the fill succeeded; a failed allocation leaves the new width and height
  // with no pixels.
  image->pixels.swap(pixels);
  return true;
}

DecodeResult DecodeImage(const uint8_t* data, int32_t size, int32_t imageKind, DecodedImage* image) {
  switch (imageKind) {
    case kImageKindBmp: return DecodeBmp(data, size, image);
    case kImageKindGif: return DecodeGif(data, size, image);
    case kImageKindPcx: return DecodePcx(data, size, image);
    case kImageKindJpeg: return DecodeJpeg(data, size, image);
    case kImageKindTiff: return DecodeTiff(data, size, image);
    case kImageKindPng: return DecodePng(data, size, image);
    default: return DecodeResult::kUnreadable;
  }
}
