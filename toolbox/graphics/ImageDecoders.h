// ImageDecoders: the foreign picture formats read into pixels: BMP and PCX by hand (Windows' own
// device-independent bitmaps, plain or 8-bit run-length, and the PC Paintbrush format), PNG
// through libpng, JPEG through libjpeg, GIF through giflib (its first image) and TIFF through
// libtiff. Every decoder checks the sizes it reads against the bytes it has before it decodes;
// images of more than 16 million pixels are refused. No decoder lets an exception out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct DecodedImage {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, rows from the top
};

// The answer of a decoder: done, not enough memory, or data that is not a readable picture.
enum class DecodeResult { kDone, kNoMemory, kUnreadable };

DecodeResult DecodeBmp(const uint8_t* bytes, int32_t size, DecodedImage* image);
DecodeResult DecodePcx(const uint8_t* bytes, int32_t size, DecodedImage* image);
DecodeResult DecodePng(const uint8_t* bytes, int32_t size, DecodedImage* image);
DecodeResult DecodeJpeg(const uint8_t* bytes, int32_t size, DecodedImage* image);
DecodeResult DecodeGif(const uint8_t* bytes, int32_t size, DecodedImage* image);
DecodeResult DecodeTiff(const uint8_t* bytes, int32_t size, DecodedImage* image);
// The decoder of the image kind; unreadable for a kind without one.
DecodeResult DecodeImage(const uint8_t* bytes, int32_t size, int32_t imageKind, DecodedImage* image);

// Sizes a decoder accepts, and the room for them made without throwing.
bool AcceptableImageSize(int64_t width, int64_t height);
bool MakeImage(DecodedImage* image, int32_t width, int32_t height);
