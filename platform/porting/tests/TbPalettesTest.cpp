/*
 * Builds palette resources byte by byte, adds them to a resource file and checks the count and
 * colours read back through the palette calls. StoredPalette takes the count apart from the
 * colours, so a test can store a count that does not match.
 */
#include "platform/porting/TbPalettes.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/porting/TbMemory.h"
#include "tests/TestResourceFiles.h"

namespace {

class TbPalettesTest : public ResourceFilesFixture {};

// A 'pltt' resource as files store it: big-endian, entries of 16 bytes.
TbHandle StoredPalette(const std::vector<TbRGBColor>& colours, uint16_t count) {
  // A 16-byte header whose first two bytes are the count, high byte first.
  std::vector<uint8_t> bytes(16, 0);
  bytes[0] = uint8_t(count >> 8);
  bytes[1] = uint8_t(count);
  for (const TbRGBColor& c : colours) {
    for (uint16_t component : {c.red, c.green, c.blue}) {
      bytes.push_back(uint8_t(component >> 8));
      bytes.push_back(uint8_t(component));
    }
    // Three components take 6 bytes; 10 zero bytes fill the entry up to 16.
    bytes.resize(bytes.size() + 10, 0);
  }
  TbHandle h = TbNewHandle(int32_t(bytes.size()));
  std::memcpy(*h, bytes.data(), bytes.size());
  return h;
}

TEST_F(TbPalettesTest, APaletteOfTheResourceAnswersItsColoursInHostOrder) {
  CreateAndOpen("palettes.rsrc");
  TbAddResource(StoredPalette({{0x1234, 0x5678, 0x9ABC}, {0xFFFF, 0, 0x8000}}, 2), kTbTypePalette, 2000, nullptr);
  // The resource is 32 bytes long, a header and one entry, though it claims 40.
  TbAddResource(StoredPalette({{1, 2, 3}}, 40), kTbTypePalette, 2001, nullptr);  // counts more than it holds
  TbHandle palette = TbGetNewPalette(2000);
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(TbPaletteCount(palette), 2);
  TbRGBColor c;
  // Entries count from 0, so this is the second colour and index 2 is past the end.
  TbGetEntryColor(palette, 1, &c);
  EXPECT_TRUE(c.red == 0xFFFF && c.green == 0 && c.blue == 0x8000);
  TbGetEntryColor(palette, 0, &c);
  EXPECT_TRUE(c.red == 0x1234 && c.green == 0x5678 && c.blue == 0x9ABC);
  TbGetEntryColor(palette, 2, &c);
  EXPECT_TRUE(c.red == 0 && c.green == 0 && c.blue == 0) << "outside the palette: black";
  TbDisposePalette(palette);
  TbHandle cut = TbGetNewPalette(2001);
  EXPECT_EQ(TbPaletteCount(cut), 1) << "the count is held to what the resource holds";
  TbDisposePalette(cut);
  // No resource has this number, so no palette is made.
  EXPECT_EQ(TbGetNewPalette(2002), nullptr);
}

}  // namespace
