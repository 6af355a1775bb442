/*
 * Plays one small picture per row encoding through PictPlayer and compares the eight pixels on the
 * canvas with those the case expects. PictureOf turns a case into picture bytes, choosing the
 * record's layout from the opcode and the top bit of the row bytes, so a case must keep these two
 * in step with its stored rows. The 3-bit and 24-bit cases expect an all-white canvas although
 * Play succeeds: such a record draws nothing and does not fail the picture.
 */
#include <gtest/gtest.h>

#include <vector>

#include "toolbox/graphics/GraphicsCodes.h"
#include "toolbox/graphics/PictPlayer.h"
#include "toolbox/graphics/tests/PainterFixture.h"
#include "toolbox/graphics/tests/PictBuilder.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// One pixel record of 4 x 2 pixels: how its header describes the rows, the rows as stored, and
// the pixels it shows. Indexed pixel maps carry the colour table white, red, green, blue.
struct Case {
  const char* name;
  uint16_t opcode;
  uint16_t rowBytes;  // as written: the top bit marks a pixel map
  uint16_t packType;
  uint16_t pixelSize;
  uint16_t componentCount;
  std::vector<uint8_t> rows;
  const COLORREF* shown;  // 8 pixels, the top row first
};

PictBuilder PictureOf(const Case& c) {
  PictBuilder pict(2, 4);
  bool direct = c.opcode == kPictOpDirectBitsRect || c.opcode == kPictOpDirectBitsRegion;
  pict.Word(c.opcode);
  // Only the direct records have this long word ahead of their row bytes; writing it for an
  // indexed record would shift every field after it.
  if (direct) pict.Long(0x000000FF);
  pict.Word(c.rowBytes).Word(0).Word(0).Word(2).Word(4);
  // A plain bit map goes straight from its bounds to the rectangles. A pixel map, direct or
  // flagged by the top bit, has the longer header in between.
  if (direct || (c.rowBytes & 0x8000)) {
    pict.Word(0).Word(c.packType).Long(0).Long(0x00480000).Long(0x00480000);
    pict.Word(direct ? 16 : 0).Word(c.pixelSize).Word(c.componentCount).Word(direct ? 8 : c.pixelSize);
    pict.Long(0).Long(0).Long(0);
  }
  if (!direct && (c.rowBytes & 0x8000)) {
    // The count is stored as the last index, so 3 announces the four entries that follow, each an
    // index and three 16-bit components.
    pict.Long(0).Word(0).Word(3);
    pict.Word(0).Word(0xFFFF).Word(0xFFFF).Word(0xFFFF);
    pict.Word(1).Word(0xFFFF).Word(0).Word(0);
    pict.Word(2).Word(0).Word(0xFFFF).Word(0);
    pict.Word(3).Word(0).Word(0).Word(0xFFFF);
  }
  pict.Word(0).Word(0).Word(2).Word(4);  // source
  pict.Word(0).Word(0).Word(2).Word(4);  // destination
  pict.Word(kPictModeSrcCopy);
  // The region opcodes carry a mask between the mode and the rows. Its size of 10 covers just the
  // size word and a rectangle of the whole picture, so the masked cases must show the same pixels
  // as the unmasked ones.
  if (c.opcode == kPictOpBitsRegion || c.opcode == kPictOpPackBitsRegion || c.opcode == kPictOpDirectBitsRegion)
    pict.Word(10).Word(0).Word(0).Word(2).Word(4);
  for (uint8_t b : c.rows) pict.Byte(b);
  pict.End();
  return pict;
}

TEST(PictPixels, EveryDepthAndPackingDrawsItsPixels) {
  // The bottom row mirrors the top one, so swapped rows or a row read from the wrong offset change
  // the result.
  const COLORREF kColours[8] = {kRed, kGreen, kBlue, kWhite, kWhite, kBlue, kGreen, kRed};
  // A set bit is black: 0xA0 starts with 1010, which gives black, white, black, white.
  const COLORREF kBits[8] = {kBlack, kWhite, kBlack, kWhite, kWhite, kBlack, kWhite, kBlack};
  const COLORREF kRuns[8] = {kRed, kGreen, kBlue, kWhite, kWhite, kWhite, kWhite, kRed};
  const COLORREF kNothing[8] = {kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite};
  // Packed rows start with their byte count. In the 2-bit case, 4 is the count, 0 announces one
  // literal byte, 0x6C is 01 10 11 00 (red, green, blue, white), and 0xFA repeats the next byte
  // seven times, filling the 8 row bytes. Packing by words repeats whole pixels: 0xFE gives 0x7FFF
  // three times. Rows of fewer than 8 bytes are stored unpacked even under the packing opcode.
  const Case kCases[] = {
      {"bit map", kPictOpBitsRect, 2, 0, 1, 1, {0xA0, 0, 0x50, 0}, kBits},
      {"bit map of rows too short to pack", kPictOpPackBitsRect, 2, 0, 1, 1, {0xA0, 0, 0x50, 0}, kBits},
      {"2 bits, packed", kPictOpPackBitsRect, 0x8008, 0, 2, 1, {4, 0, 0x6C, 0xFA, 0, 4, 0, 0x39, 0xFA, 0}, kColours},
      {"4 bits, packed",
       kPictOpPackBitsRect,
       0x8008,
       0,
       4,
       1,
       {5, 1, 0x12, 0x30, 0xFB, 0, 5, 1, 0x03, 0x21, 0xFB, 0},
       kColours},
      {"8 bits, packed",
       kPictOpPackBitsRect,
       0x8008,
       0,
       8,
       1,
       {7, 3, 1, 2, 3, 0, 0xFD, 0, 7, 3, 0, 3, 2, 1, 0xFD, 0},
       kColours},
      {"8 bits, masked by a region",
       kPictOpPackBitsRegion,
       0x8008,
       0,
       8,
       1,
       {7, 3, 1, 2, 3, 0, 0xFD, 0, 7, 3, 0, 3, 2, 1, 0xFD, 0},
       kColours},
      {"8 bits, unpacked", kPictOpBitsRect, 0x8004, 0, 8, 1, {1, 2, 3, 0, 0, 3, 2, 1}, kColours},
      {"3 bits", kPictOpBitsRect, 0x8004, 0, 3, 1, {1, 2, 3, 0, 0, 3, 2, 1}, kNothing},
      {"16 bits, unpacked",
       kPictOpDirectBitsRect,
       0x8008,
       1,
       16,
       3,
       {0x7C, 0, 0x03, 0xE0, 0, 0x1F, 0x7F, 0xFF, 0x7F, 0xFF, 0, 0x1F, 0x03, 0xE0, 0x7C, 0},
       kColours},
      {"16 bits, packed by words",
       kPictOpDirectBitsRect,
       0x8008,
       3,
       16,
       3,
       {9, 3, 0x7C, 0, 0x03, 0xE0, 0, 0x1F, 0x7F, 0xFF, 6, 0xFE, 0x7F, 0xFF, 0, 0x7C, 0},
       kRuns},
      {"32 bits, packed by planes",
       kPictOpDirectBitsRect,
       0x8010,
       4,
       32,
       3,
       {13, 11, 0xFF, 0, 0, 0xFF, 0,    0xFF, 0,    0xFF, 0,    0,    0xFF, 0xFF,
        13, 11, 0xFF, 0, 0, 0xFF, 0xFF, 0,    0xFF, 0,    0xFF, 0xFF, 0,    0},
       kColours},
      {"32 bits, packed by planes behind alpha, masked by a region",
       kPictOpDirectBitsRegion,
       0x8010,
       4,
       32,
       4,
       {15, 0xFD, 0, 11, 0xFF, 0, 0, 0xFF, 0,    0xFF, 0,    0xFF, 0,    0,    0xFF, 0xFF,
        15, 0xFD, 0, 11, 0xFF, 0, 0, 0xFF, 0xFF, 0,    0xFF, 0,    0xFF, 0xFF, 0,    0},
       kColours},
      {"32 bits, unpacked",
       kPictOpDirectBitsRect,
       0x8010,
       1,
       32,
       3,
       {0, 0xFF, 0,    0,    0, 0, 0xFF, 0,    0, 0, 0,    0xFF, 0, 0xFF, 0xFF, 0xFF,
        0, 0xFF, 0xFF, 0xFF, 0, 0, 0,    0xFF, 0, 0, 0xFF, 0,    0, 0xFF, 0,    0},
       kColours},
      {"32 bits without the pad byte",
       kPictOpDirectBitsRect,
       0x8010,
       2,
       32,
       3,
       {0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0},
       kColours},
      {"24 bits", kPictOpDirectBitsRect, 0x800C, 1, 24, 3, std::vector<uint8_t>(24, 0), kNothing},
  };
  for (const Case& c : kCases) {
    PictBuilder pict = PictureOf(c);
    Canvas canvas(4, 2);
    PictPlayer player(canvas.painter.GetDC(), RECT{0, 0, 4, 2});
    ASSERT_TRUE(player.Play(pict.Data(), pict.Size())) << c.name;
    std::vector<COLORREF> shown = canvas.Pixels();
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(shown[i], c.shown[i]) << c.name << ": pixel " << i % 4 << ", " << i / 4;
  }
}

}  // namespace
