// GifWriter: pictures turned into GIF images by the system itself: the PICT drawn into an 8-bit
// offscreen world of the porting layer, and its pixels encoded with the world's colour table as a
// GIF file image (GIF89a with a transparent colour, GIF87a without) in a write buffer.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

struct ByteBuffer;

// Rows from the top, one byte a pixel.
struct GifPixelSource {
  const uint8_t* rows;
  int32_t rowBytes;
};

// The GIF of the picture in a new handle of exactly its bytes, or null.
TbHandle PictureToGif(TbHandle picture);

// 0 when done. A negative transparency start means no transparent colour; otherwise the colour
// is the top-left pixel's when it is white, else the table's first white entry, else the start.
// The rows are written in order whatever the interlace flag says.
int16_t WriteGif(ByteBuffer* buffer, int32_t width, int32_t height, bool interlace, uint8_t background,
                 int32_t transparencyStart, TbHandle colorTable, const GifPixelSource& pixels);
