// HostBitmaps: bitmaps of the drawing layer: device bitmaps (monochrome or in the screen's
// format), DIB sections whose pixels the caller reads and writes in the Windows layout, and the
// transfers of device-independent pixels to and from contexts.
#pragma once

#include <cstdint>

#include "platform/host/HostGdiTypes.h"

// bitsPixel 1: rows of bits, most significant first, padded to 16 bits, 1 = white; 32: rows of
// blue, green, red, unused bytes. Other depths make a bitmap in the screen's format.
HBITMAP CreateBitmap(int width, int height, uint32_t planes, uint32_t bitsPixel, const void* bits);
// In the format of the context's current bitmap: a memory context holding its first monochrome
// bitmap gives monochrome bitmaps, as on Windows.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// Depths 1, 2, 4, 8 (colour table from the header), 16 (5-5-5), 24 and 32; a negative height makes
// the rows top-down. The pixels start zeroed.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, uint32_t usage, void** bits, void* section,
                         uint32_t offset);

// A bitmap compatible with the context, of the header's size; with CBM_INIT its pixels are those
// given, in the layout the information describes.
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, uint32_t init, const void* bits,
                       const BITMAPINFO* info, uint32_t usage);

// Brings the pixels of every DIB section up to date with what was drawn into it.
bool GdiFlush();

// Rows of the source in the layout the header describes, onto the context (no stretching in the
// first form). Both answer the number of rows drawn.
int SetDIBitsToDevice(HDC dc, int x, int y, uint32_t width, uint32_t height, int sourceX, int sourceY,
                      uint32_t startScan, uint32_t scanLines, const void* bits, const BITMAPINFO* info,
                      uint32_t usage);
int StretchDIBits(HDC dc, int x, int y, int width, int height, int sourceX, int sourceY, int sourceWidth,
                  int sourceHeight, const void* bits, const BITMAPINFO* info, uint32_t usage, uint32_t rop);
// Copies rows of a bitmap out as 32-bit pixels (the header asks for 32 bits per pixel); with no
// buffer, fills the header's size fields. Answers the number of rows.
int GetDIBits(HDC dc, HBITMAP bitmap, uint32_t start, uint32_t lines, void* bits, BITMAPINFO* info,
              uint32_t usage);
