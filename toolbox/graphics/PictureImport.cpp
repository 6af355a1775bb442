/*
 * Turns image bytes into pictures: ImageKindFromContent names the format, PictureFromImageBytes
 * decodes it into a DecodedImage, and PictureFromPixels copies that into an offscreen painter
 * which makes the PICT. Bytes already in PICT format skip the decoding. The VPictData returned
 * belongs to the caller.
 */
#include "toolbox/graphics/PictureImport.h"

#include <cstring>
#include <new>

#include "toolbox/graphics/GraphicsCodes.h"
#include "platform/host/HostBitmaps.h"
#include "toolbox/graphics/ImageDecoders.h"
#include "toolbox/graphics/VOffscreenPainter.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/graphics/VPictData.h"

VPictData* PictureFromPixels(const DecodedImage& image) {
  VOffscreenPainter painter(image.width, image.height, 32);
  auto* bits = static_cast<uint8_t*>(painter.GetBits());
  if (!bits) return nullptr;
  // Lets pending GDI work finish before the bitmap's memory is written directly.
  GdiFlush();
  // Rows in the painter hold at least 8 pixels, so a 5-pixel image copies 20 bytes into each
  // 32-byte row.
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
  try {
    result = DecodeImage(data, size, imageKind, &image);
  } catch (const std::bad_alloc&) {
    // Running out of memory while decoding is reported like the decoder's own kNoMemory instead of
    // leaving as an exception.
    result = DecodeResult::kNoMemory;
  }
  if (result != DecodeResult::kDone) {
    *error = result == DecodeResult::kNoMemory ? kPictureNoMemory : kPictureUnreadable;
    return nullptr;
  }
  VPictData* pict = PictureFromPixels(image);
  *error = pict ? kPictureDone : kPictureNoMemory;
  return pict;
}

int32_t ImageKindFromContent(const uint8_t* b, int32_t size) {
  // Four bytes cover the short signatures below; PNG and PCX ask for more themselves.
  if (!b || size < 4) return 0;
  if (size >= 8 && b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G') return kImageKindPng;
  if (b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return kImageKindJpeg;
  if (b[0] == 'G' && b[1] == 'I' && b[2] == 'F' && b[3] == '8') return kImageKindGif;
  if (b[0] == 'B' && b[1] == 'M') return kImageKindBmp;
  if ((b[0] == 'I' && b[1] == 'I' && b[2] == 42 && b[3] == 0) || (b[0] == 'M' && b[1] == 'M' && b[2] == 0 && b[3] == 42))
    return kImageKindTiff;
  // PCX is tested last because only two bytes identify it; the 128 bytes are its header.
  if (b[0] == 10 && b[2] == 1 && size >= 128) return kImageKindPcx;
  return 0;
}

// Reads all or fails: a short read counts as failure, while an empty file succeeds with no bytes.
// Once opened, the file is closed on success and failure alike.
bool ReadWholeFile(VFile& file, std::vector<uint8_t>* bytes) {
  constexpr int32_t kLargestPictureFile = 256 * 1024 * 1024;
  if (file.OpenFile(kFileOpenRead, 0) != 0) return false;
  int32_t size = file.GetFileSize(0);
  // The limit is checked before the buffer is sized, so a huge file costs no memory.
  bool read = size >= 0 && size <= kLargestPictureFile;
  if (read) {
    bytes->resize(size_t(size));
    int32_t count = size;
    read = size == 0 || (file.Read(bytes->data(), &count) == 0 && count == size);
  }
  file.CloseFile(false);
  return read;
}
