/*
 * Scans one of two small tables for the first match: one keyed by file type for reading, one by
 * format for writing. 'GIF ' reads as 101, yet 101 is written as 'GIFf', which reads back as 0.
 */
#include "toolbox/values/PictureFormats.h"

namespace {

struct Pairing {
  TbTypeCode type;
  int32_t format;
};

constexpr Pairing kReadTypes[] = {
    {TbFourCC("PICT"), 1},   {TbFourCC("EMF "), 2},   {TbFourCC("WMF "), 3},   {TbFourCC("DXF "), 4},
    {TbFourCC("EPSF"), 5},   {TbFourCC("BMP "), 100}, {TbFourCC("GIF "), 101}, {TbFourCC("PCX "), 102},
    {TbFourCC("JPEG"), 103}, {TbFourCC("TIFF"), 104}, {TbFourCC("QTIM"), 105},
};

// Formats 2 to 5, 102 and 105 can be read but have no entry here, so asking for their file type
// gives 0.
constexpr Pairing kWriteTypes[] = {
    {TbFourCC("PICT"), 1},   {TbFourCC("BMPf"), 100}, {TbFourCC("GIFf"), 101}, {TbFourCC("JPEG"), 103},
    {TbFourCC("TIFF"), 104}, {TbFourCC("PNGf"), 107}, {TbFourCC("8BPS"), 108},
};

}  // namespace

int32_t PictureFormatOfType(TbTypeCode type) {
  for (const Pairing& p : kReadTypes)
    if (p.type == type) return p.format;
  return 0;
}

TbTypeCode FileTypeOfPictureFormat(int32_t format) {
  for (const Pairing& p : kWriteTypes)
    if (p.format == format) return p.type;
  return 0;
}
