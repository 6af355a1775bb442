/*
 * Builds small colour icons in memory and checks that their data are converted, measured and drawn
 * as expected, and that a pixel map's rows can be copied into a new block. The layout tests work
 * on plain byte vectors from Icon(), while the plotting tests take the PortingScreen fixture and
 * draw into an offscreen world. Those tests make the world's port current, draw, read the pixels
 * straight from its pixel map, and set the port back before the world is disposed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/porting/TbColorIcons.h"
#include "platform/porting/TbGWorld.h"
#include "platform/porting/TbPictures.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/tests/PortingScreen.h"
#include "tests/ColorIconBuilder.h"

namespace {

// A 4 x 3 icon: red pixels, its top-left pixel blue, the last column outside the mask.
ColorIconBuilder Icon() {
  ColorIconBuilder icon(4, 3);
  icon.Color(0xFFFF, 0xFFFF, 0xFFFF).Color(0xFFFF, 0, 0).Color(0, 0, 0xFFFF).Fill(1).Pixel(0, 0, 2);
  for (int y = 0; y < 3; ++y) icon.Mask(3, y, false);
  return icon;
}

TEST(TbColorIcons, TheLayoutIsReadInHostOrderAfterLoading) {
  std::vector<uint8_t> data = Icon().HostBytes();
  TbColorIconLayout layout;
  ASSERT_TRUE(TbReadColorIconLayout(data.data(), int32_t(data.size()), &layout));
  EXPECT_EQ(layout.width(), 4);
  EXPECT_EQ(layout.height(), 3);
  EXPECT_EQ(layout.pixelSize, 8);
  EXPECT_EQ(layout.rowBytes, 4) << "the flag bits are not part of the row bytes";
  EXPECT_EQ(layout.maskRowBytes, 2);
  // The mask's 3 rows of 2 bytes take 6 bytes, and the image's rows take another 6, so the colour
  // table begins 12 bytes after the records. The table is 8 bytes of header and 3 entries of 8,
  // and the pixels follow it.
  EXPECT_EQ(layout.maskOffset, kTbIconBits);
  EXPECT_EQ(layout.imageOffset, kTbIconBits + 6);
  EXPECT_EQ(layout.tableOffset, kTbIconBits + 12);
  EXPECT_EQ(layout.tableEntries, 3);
  EXPECT_EQ(layout.pixelOffset, kTbIconBits + 12 + 8 + 24);
  EXPECT_EQ(int32_t(data.size()), layout.pixelOffset + layout.pixelBytes);
  uint16_t red;
  // Skips the table's 8-byte header, the 8 bytes of entry 0 and the 2 bytes ahead of the red in
  // entry 1, which Icon() made pure red.
  std::memcpy(&red, data.data() + layout.tableOffset + 8 + 8 + 2, 2);
  EXPECT_EQ(red, 0xFFFF) << "the table's entries are in host order too";

  TbConvertColorIcon(kTbFromHost, data.data(), int32_t(data.size()));
  EXPECT_EQ(data, Icon().FileBytes()) << "written back, the data are as the file held them";
}

// The sizes must be checked before the first byte is swapped: a conversion that gave up halfway
// would leave data in neither byte order.
TEST(TbColorIcons, DataShorterThanTheirRecordsSayAreNoIconAndStayAsTheyAre) {
  struct Case { const char* what; std::vector<uint8_t> bytes; };
  std::vector<uint8_t> cut = Icon().FileBytes();
  cut.resize(cut.size() - 1);
  // Forty entries of 8 bytes would need 320 bytes, but the icon was built with three colours.
  std::vector<uint8_t> tooManyEntries = ColorIconBuilder(Icon()).ClaimEntries(40).FileBytes();
  std::vector<uint8_t> headerOnly = Icon().FileBytes();
  headerOnly.resize(kTbIconBits);
  const Case kCases[] = {{"one pixel byte missing", cut},
                         {"a table claiming more entries than it holds", tooManyEntries},
                         {"the records without bits", headerOnly}};
  for (const Case& c : kCases) {
    // The conversion works in place, so it gets a copy and the case keeps the bytes to compare
    // with.
    std::vector<uint8_t> data = c.bytes;
    TbConvertColorIcon(kTbToHost, data.data(), int32_t(data.size()));
    EXPECT_EQ(data, c.bytes) << c.what;
    TbColorIconLayout layout;
    EXPECT_FALSE(TbReadColorIconLayout(data.data(), int32_t(data.size()), &layout)) << c.what;
  }
}

class TbColorIconPlotting : public PortingScreen {};

TEST_F(TbColorIconPlotting, TheIconIsDrawnThroughItsMask) {
  TbGWorldPtr world = nullptr;
  TbRect bounds{0, 0, 8, 8};
  ASSERT_EQ(TbNewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), kTbNoErr);
  TbSetGWorld(&world->port, nullptr);
  TbRGBColor green{0, 0xFFFF, 0};
  TbRGBBackColor(&green);
  TbEraseRect(&bounds);
  TbHandle icon = Icon().NewHandle();
  TbRect place{2, 1, 5, 5};  // top, left, bottom, right: the icon's own size at (1, 2)
  TbPlotCIcon(&place, icon);
  TbHandle pm = TbGetGWorldPixMap(world);
  auto* map = reinterpret_cast<TbPixMap*>(*pm);
  // Reads one pixel from the world's memory. The row bytes carry flags in their top two bits,
  // which must be masked off before they serve as a stride, and the pixel's top byte is left out
  // of the comparison.
  auto at = [&](int x, int y) {
    return reinterpret_cast<uint32_t*>(map->baseAddr + y * (map->rowBytes & 0x3FFF))[x] & 0xFFFFFF;
  };
  struct Case { int x, y; uint32_t expected; const char* what; };
  // With the icon's corner at x 1, y 2, its column 2 and row 2 land on (3, 4). Column 3 lands on x
  // 4, which the mask leaves out, so the green background must show there.
  const Case kCases[] = {{1, 2, 0x0000FFu, "the icon's first pixel"},
                         {2, 2, 0xFF0000u, "an icon pixel"},
                         {3, 4, 0xFF0000u, "the last opaque pixel"},
                         {4, 3, 0x00FF00u, "a pixel outside the mask"},
                         {0, 2, 0x00FF00u, "left of the icon"},
                         {1, 5, 0x00FF00u, "below the icon"}};
  for (const Case& c : kCases) EXPECT_EQ(at(c.x, c.y), c.expected) << c.what;
  TbDisposeHandle(icon);
  TbSetGWorld(nullptr, nullptr);
  TbDisposeGWorld(world);
}

TEST_F(TbColorIconPlotting, AWorldsRowsAreCopiedIntoANewBlock) {
  TbGWorldPtr world = nullptr;
  TbRect bounds{0, 0, 2, 3};
  ASSERT_EQ(TbNewGWorld(&world, 8, &bounds, nullptr, nullptr, 0), kTbNoErr);
  TbSetGWorld(&world->port, nullptr);
  TbBackColor(35);
  TbEraseRect(&bounds);
  TbHandle pm = TbGetGWorldPixMap(world);
  auto* map = reinterpret_cast<TbPixMap*>(*pm);
  TbPtr original = map->baseAddr;
  // The same handle is source and destination, so the map itself ends up pointing at the new block
  // and the old address has to be remembered beforehand.
  ASSERT_EQ(TbConvertPixMap(pm, pm, &bounds, &bounds, kTbConvertToNewBuffer), kTbNoErr);
  EXPECT_NE(map->baseAddr, original);
  EXPECT_EQ(uint8_t(map->baseAddr[0]), 35);
  EXPECT_EQ(uint8_t(map->baseAddr[(map->rowBytes & 0x3FFF) + 2]), 35) << "the second row";
  // The new block is released by hand and the old one put back, so that the world is disposed with
  // the pixels it was created with.
  TbDisposePtr(map->baseAddr);
  map->baseAddr = original;
  EXPECT_EQ(TbConvertPixMap(pm, pm, &bounds, &bounds, kTbConvertToWindowsPixels), kTbParamErr)
      << "8-bit pixels cannot become 4 bytes a pixel in place";
  TbSetGWorld(nullptr, nullptr);
  TbDisposeGWorld(world);
}

}  // namespace
