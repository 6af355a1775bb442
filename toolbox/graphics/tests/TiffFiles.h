// TiffFiles: TIFF files written by libtiff itself for the reader tests: 8-bit samples in one strip,
// the rows as given, with an extra alpha sample of the given kind after red, green and blue.
#pragma once

#include <tiffio.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/TempFolder.h"

// Without an alpha kind the samples are red, green and blue.
inline std::vector<uint8_t> TiffFileOf(const TempFolder& folder, int width, int height,
                                       const std::vector<uint8_t>& samples, uint16_t alphaKind = 0) {
  int perPixel = alphaKind ? 4 : 3;
  std::string path = folder / "picture.tif";
  TIFF* tiff = TIFFOpen(path.c_str(), "w");
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, perPixel);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, height);
  if (alphaKind) TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &alphaKind);
  std::vector<uint8_t> row(size_t(width) * size_t(perPixel));
  for (int y = 0; y < height; ++y) {
    std::copy(samples.begin() + y * width * perPixel, samples.begin() + (y + 1) * width * perPixel, row.begin());
    TIFFWriteScanline(tiff, row.data(), uint32_t(y), 0);
  }
  TIFFClose(tiff);
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}
