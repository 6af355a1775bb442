// PNG through libpng's simplified reading: any colour type becomes 8-bit RGB, composed over white
// where the picture is transparent. Samples are taken as the file's chunks describe them; a 16-bit
// file without gamma or colour-space chunks holds sRGB values as an 8-bit one does (libpng would
// take them as linear light), which is how other programs show it.
#include <png.h>

#include <cstring>
#include <new>

#include "toolbox/graphics/ImageDecoders.h"

DecodeResult DecodePng(const uint8_t* bytes, int32_t size, DecodedImage* image) {
  png_image png;
  std::memset(&png, 0, sizeof(png));
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, bytes, size_t(size))) return DecodeResult::kUnreadable;
  if (!AcceptableImageSize(png.width, png.height)) {
    png_image_free(&png);
    return DecodeResult::kUnreadable;
  }
  if (!MakeImage(image, int32_t(png.width), int32_t(png.height))) {
    png_image_free(&png);
    return DecodeResult::kNoMemory;
  }
  png_color white{255, 255, 255};
  png.format = PNG_FORMAT_BGR;
  png.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
  std::vector<uint8_t> rows;
  try {
    rows.resize(size_t(png.width) * png.height * 3);
  } catch (const std::bad_alloc&) {
    png_image_free(&png);
    return DecodeResult::kNoMemory;
  }
  if (!png_image_finish_read(&png, &white, rows.data(), 0, nullptr)) {
    png_image_free(&png);
    return DecodeResult::kUnreadable;
  }
  for (size_t i = 0; i < image->pixels.size(); ++i) {
    const uint8_t* p = rows.data() + 3 * i;
    image->pixels[i] = uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
  }
  return DecodeResult::kDone;
}
