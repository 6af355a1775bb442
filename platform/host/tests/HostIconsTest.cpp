#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/host/tests/GdiTestSupport.h"
#include "platform/host/HostIcons.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);

// One-bit rows of a 4-pixel-wide bitmap, padded to 16 bits: the high nibble of each byte.
HBITMAP MonoRows(int height, const std::vector<uint8_t>& nibbles) {
  std::vector<uint8_t> rows(size_t(height) * 2, 0);
  for (int y = 0; y < height; ++y) rows[size_t(y) * 2] = uint8_t(nibbles[size_t(y)] << 4);
  return CreateBitmap(4, height, 1, 1, rows.data());
}

// A 4 x 2 image: red on the left, black on the right but for one white pixel at 3, 0.
HBITMAP Image() {
  const uint32_t pixels[8] = {0xFF0000, 0xFF0000, 0, 0xFFFFFF, 0xFF0000, 0xFF0000, 0, 0};
  return CreateBitmap(4, 2, 1, 32, pixels);
}

// The icon over a blue destination: the mask's black left half takes the image, its white right
// half leaves blue (the white image pixel inverts it); a background brush shows instead of blue.
TEST(HostIconsTest, TheMaskKeepsTheDestinationAndTheImageIsExclusiveOredOntoIt) {
  HBITMAP mask = MonoRows(2, {0x3, 0x3});  // set bits: white, on the right
  HBITMAP image = Image();
  ICONINFO info{true, 0, 0, mask, image};
  HICON icon = CreateIconIndirect(&info);
  DeleteObject(mask);
  DeleteObject(image);
  ASSERT_NE(icon, nullptr) << "the icon keeps its own copy of the bitmaps";

  TestCanvas canvas(6, 4, kBlue);
  ASSERT_TRUE(DrawIconEx(canvas.dc(), 1, 1, icon, 0, 0, 0, nullptr, DI_NORMAL));
  EXPECT_EQ(canvas.At(1, 1), kRed);
  EXPECT_EQ(canvas.At(2, 2), kRed);
  EXPECT_EQ(canvas.At(3, 2), kBlue) << "transparent";
  EXPECT_EQ(canvas.At(4, 1), kYellow) << "a white image pixel over the transparent part inverts";
  EXPECT_EQ(canvas.Count(kBlue), 24 - 8 + 3);

  TestCanvas over(6, 4, kBlue);
  ASSERT_TRUE(DrawIconEx(over.dc(), 1, 1, icon, 0, 0, 0, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)),
                         DI_NORMAL));
  EXPECT_EQ(over.At(3, 2), RGB(255, 255, 255)) << "the brush shows through";
  EXPECT_EQ(over.At(4, 1), RGB(0, 0, 0));
  EXPECT_EQ(over.At(1, 1), kRed);
  EXPECT_EQ(over.At(0, 0), kBlue) << "outside the icon";

  TestCanvas stretched(8, 4, kBlue);
  ASSERT_TRUE(DrawIconEx(stretched.dc(), 0, 0, icon, 8, 4, 0, nullptr, DI_NORMAL));
  EXPECT_EQ(stretched.Count(kRed), 16);

  EXPECT_TRUE(DestroyIcon(icon));
  EXPECT_FALSE(DestroyIcon(icon));
  EXPECT_FALSE(DrawIconEx(canvas.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
}

TEST(HostIconsTest, AMonochromeIconHoldsItsImageBelowItsMask) {
  HBITMAP both = MonoRows(4, {0x3, 0x3, 0x2, 0x0});  // mask rows, then image rows (white at 2, 2)
  ICONINFO info{true, 0, 0, both, nullptr};
  HICON icon = CreateIconIndirect(&info);
  DeleteObject(both);
  ASSERT_NE(icon, nullptr);
  TestCanvas canvas(4, 2, kBlue);
  ASSERT_TRUE(DrawIconEx(canvas.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
  EXPECT_EQ(canvas.At(0, 0), RGB(0, 0, 0)) << "opaque and black";
  EXPECT_EQ(canvas.At(3, 0), kBlue) << "transparent";
  EXPECT_EQ(canvas.At(2, 0), kYellow) << "transparent and inverted";
  DestroyIcon(icon);

  ICONINFO none{true, 0, 0, nullptr, nullptr};
  EXPECT_EQ(CreateIconIndirect(&none), nullptr);
  HBITMAP mask = MonoRows(2, {0, 0});
  HBITMAP wide = CreateBitmap(5, 2, 1, 32, nullptr);
  ICONINFO unequal{true, 0, 0, mask, wide};
  EXPECT_EQ(CreateIconIndirect(&unequal), nullptr) << "a mask and an image of different sizes";
  DeleteObject(mask);
  DeleteObject(wide);
}

}  // namespace
