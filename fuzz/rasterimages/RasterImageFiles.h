// RasterImageFiles: small pictures of every raster format the system reads, written by each
// format's own library (libpng, libjpeg, giflib, libtiff) or, for BMP and PCX, field by field as
// their layouts give them: the seeds of the raster readers.
#pragma once

#include <cstdint>
#include <vector>

std::vector<uint8_t> WriteBmpFile(int32_t bitsPerPixel);
std::vector<uint8_t> WritePcxFile();
std::vector<uint8_t> WritePngFile(bool withAlpha);
std::vector<uint8_t> WriteJpegFile(bool progressive);
std::vector<uint8_t> WriteGifFile(int32_t frames);
// libtiff's compression codes.
constexpr uint16_t kTiffNoCompression = 1;
constexpr uint16_t kTiffLzw = 5;
constexpr uint16_t kTiffPackBits = 32773;
constexpr uint16_t kTiffDeflate = 8;
std::vector<uint8_t> WriteTiffFile(uint16_t compression, bool withAlpha);
