// JPEG through libjpeg from memory, decompressed to RGB. The library reports errors by a long
// jump out of its calls, so the jump target frame holds nothing that needs destruction.
// jpeglib.h needs size_t and FILE declared before it.
#include <csetjmp>
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include "toolbox/graphics/ImageDecoders.h"

namespace {

struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf back;
};

void OnJpegError(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->back, 1); }

void Silent(j_common_ptr) {}

// Fills the image row by row; false when the library gave up.
bool Decompress(jpeg_decompress_struct* info, JpegError* error, DecodedImage* image, uint8_t* row) {
  if (setjmp(error->back)) return false;
  jpeg_start_decompress(info);
  while (info->output_scanline < info->output_height) {
    JSAMPROW rows[1] = {row};
    uint32_t y = info->output_scanline;
    jpeg_read_scanlines(info, rows, 1);
    uint32_t* out = image->pixels.data() + size_t(y) * size_t(image->width);
    for (int32_t x = 0; x < image->width; ++x)
      out[x] = uint32_t(row[3 * x]) << 16 | uint32_t(row[3 * x + 1]) << 8 | row[3 * x + 2];
  }
  jpeg_finish_decompress(info);
  return true;
}

bool ReadHeader(jpeg_decompress_struct* info, JpegError* error, const uint8_t* bytes, int32_t size) {
  if (setjmp(error->back)) return false;
  jpeg_mem_src(info, bytes, static_cast<unsigned long>(size));
  if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK) return false;
  info->out_color_space = JCS_RGB;
  return true;
}

}  // namespace

DecodeResult DecodeJpeg(const uint8_t* bytes, int32_t size, DecodedImage* image) {
  if (size < 4) return DecodeResult::kUnreadable;
  jpeg_decompress_struct info{};
  JpegError error{};
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = OnJpegError;
  error.manager.output_message = Silent;
  jpeg_create_decompress(&info);
  DecodeResult result = DecodeResult::kUnreadable;
  if (ReadHeader(&info, &error, bytes, size)) {
    if (!AcceptableImageSize(info.image_width, info.image_height)) {
      result = DecodeResult::kUnreadable;
    } else if (!MakeImage(image, int32_t(info.image_width), int32_t(info.image_height))) {
      result = DecodeResult::kNoMemory;
    } else {
      std::vector<uint8_t> row(size_t(info.image_width) * 3);
      result = Decompress(&info, &error, image, row.data()) ? DecodeResult::kDone : DecodeResult::kUnreadable;
    }
  }
  jpeg_destroy_decompress(&info);
  return result;
}
