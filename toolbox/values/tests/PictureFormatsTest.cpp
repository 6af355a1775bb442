/*
 * Checks two one-way tables: the type code of a picture that is read gives a format number, and a
 * format number gives the type a file is written under. They are not inverses, and 0 means no
 * match in both.
 */
#include <gtest/gtest.h>

#include "toolbox/values/PictureFormats.h"

namespace {

TEST(PictureFormats, ReadingTypesGiveTheirFormat) {
  struct Case { TbTypeCode type; int32_t format; };
  // Type codes must match exactly, so 'BMP ' is known here and 'BMPf' is not.
  const Case kCases[] = {
      {TbFourCC("PICT"), 1},   {TbFourCC("EMF "), 2},   {TbFourCC("WMF "), 3},   {TbFourCC("DXF "), 4},
      {TbFourCC("EPSF"), 5},   {TbFourCC("BMP "), 100}, {TbFourCC("GIF "), 101}, {TbFourCC("PCX "), 102},
      {TbFourCC("JPEG"), 103}, {TbFourCC("TIFF"), 104}, {TbFourCC("QTIM"), 105},
      // written types are not read types
      {TbFourCC("BMPf"), 0}, {TbFourCC("GIFf"), 0}, {TbFourCC("PNGf"), 0}, {TbFourCC("8BPS"), 0}, {0, 0},
      // the bytes of 'PICT' in the other order
      {TbFourCC("TCIP"), 0},
  };
  for (const Case& c : kCases) EXPECT_EQ(PictureFormatOfType(c.type), c.format) << std::hex << c.type;
}

TEST(PictureFormats, FormatsAreWrittenUnderTheirFileType) {
  struct Case { int32_t format; TbTypeCode type; };
  // Format 100 is read as 'BMP ' but written as 'BMPf', while 103 is 'JPEG' both ways. Formats 2
  // to 5, 102 and 105 can be read but have no type for writing.
  const Case kCases[] = {
      {1, TbFourCC("PICT")},   {100, TbFourCC("BMPf")}, {101, TbFourCC("GIFf")}, {103, TbFourCC("JPEG")},
      {104, TbFourCC("TIFF")}, {107, TbFourCC("PNGf")}, {108, TbFourCC("8BPS")},
      {2, 0}, {3, 0}, {4, 0}, {5, 0}, {102, 0}, {105, 0}, {106, 0}, {0, 0}, {-1, 0},
  };
  for (const Case& c : kCases) EXPECT_EQ(FileTypeOfPictureFormat(c.format), c.type) << c.format;
}

}  // namespace
