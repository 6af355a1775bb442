// HostPixelFormats: rows of device-independent pixels (1 to 32 bits, colour tables, 5-5-5) to and
// from the layer's 32-bit pixels, for DIB sections and the DIB transfers.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/host/HostGdiTypes.h"

struct HostPixelFormat {
  int bitsPixel = 32;
  std::vector<RGBQUAD> colors;  // depths up to 8
};

int HostDibStride(int width, int bitsPixel);  // rows padded to 32 bits
bool HostPixelFormatFromInfo(const BITMAPINFO* info, HostPixelFormat* format);
void HostDecodeRow(const HostPixelFormat& format, const uint8_t* row, int width, uint32_t* out);
void HostEncodeRow(const HostPixelFormat& format, const uint32_t* pixels, int width, uint8_t* row);
