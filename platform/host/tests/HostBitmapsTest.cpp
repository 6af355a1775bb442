/*
 * Creates bitmaps through the GDI calls and compares two views of the same pixels: the one drawing
 * calls give and the raw memory behind a section. Most section tests draw through a memory
 * context, flush, then read the bits by row offset, which pins down byte order, row order and
 * padding. The last tests turn to lifetime: what deleting a selected object does, and that a
 * bitmap can be selected into one context only.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/host/tests/GdiTestSupport.h"

namespace {

// Builds a header with room for a colour table inside the caller's vector; three colours take 40 +
// 4 * 3 = 52 bytes. The returned pointer refers to that vector, so it goes stale when the vector
// is refilled by another call or destroyed. A negative height means the top row comes first.
BITMAPINFO* Header(std::vector<uint8_t>& storage, int width, int height, int bits, int colors) {
  storage.assign(sizeof(BITMAPINFOHEADER) + 4 * size_t(colors), 0);
  auto* info = reinterpret_cast<BITMAPINFO*>(storage.data());
  info->bmiHeader = BITMAPINFOHEADER{40, width, height, 1, uint16_t(bits), BI_RGB, 0, 2800, 2800, uint32_t(colors), 0};
  return info;
}

TEST(HostBitmapsTest, ATopDown32BitSectionShowsWhatIsDrawnAtOnce) {
  std::vector<uint8_t> storage;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, Header(storage, 4, -3, 32, 0), DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(dib, nullptr);
  auto* pixels = static_cast<uint32_t*>(bits);
  EXPECT_EQ(pixels[0], 0u) << "sections start zeroed";
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, dib);
  SetPixel(dc, 2, 1, RGB(0x11, 0x22, 0x33));
  // GDI may hold drawing back in a batch, so the bits are read directly only after a flush.
  GdiFlush();
  // Row 1, column 2 of a four-pixel row is index 6. A COLORREF keeps red in its low byte while the
  // section keeps blue there, so the value reads 0x112233. The top byte carries no colour and is
  // masked off.
  EXPECT_EQ(pixels[1 * 4 + 2] & 0x00FFFFFF, 0x00112233u) << "blue, green, red bytes";
  pixels[0] = 0x00ABCDEF;
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0xAB, 0xCD, 0xEF)) << "what the caller writes is drawn";
  BITMAP info;
  GetObjectA(dib, sizeof info, &info);
  EXPECT_EQ(info.bmWidthBytes, 16);
  EXPECT_EQ(info.bmBits, bits);
  // The old bitmap goes back first, so that the section is no longer selected when it is deleted.
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(dib);
}

TEST(HostBitmapsTest, IndexedSectionsHoldTheIndexesOfTheirColours) {
  std::vector<uint8_t> storage;
  BITMAPINFO* info = Header(storage, 5, -2, 8, 3);
  // RGBQUAD lists blue, green, red, so {0, 0, 255, 0} is red.
  RGBQUAD colors[3] = {{255, 255, 255, 0}, {0, 0, 255, 0}, {0, 255, 0, 0}};  // white, red, green
  std::memcpy(info->bmiColors, colors, sizeof colors);
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(dib, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, dib);
  EXPECT_EQ(GetPixel(dc, 4, 1), kWhite) << "index 0 is white";
  SetPixel(dc, 1, 0, kRed);
  SetPixel(dc, 3, 1, RGB(10, 240, 10));  // nearest: green
  GdiFlush();
  auto* rows = static_cast<uint8_t*>(bits);
  BITMAP b;
  GetObjectA(dib, sizeof b, &b);
  EXPECT_EQ(b.bmWidthBytes, 8) << "rows padded to 32 bits";
  EXPECT_EQ(rows[1], 1);
  // Five one-byte pixels are padded to eight, so row 1 starts at byte 8 and this is its column 3.
  EXPECT_EQ(rows[8 + 3], 2);
  EXPECT_EQ(rows[0], 0);
  rows[8 + 0] = 1;
  EXPECT_EQ(GetPixel(dc, 0, 1), kRed) << "bits written after the flush are read back";
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(dib);
}

TEST(HostBitmapsTest, BottomUpSectionsStoreTheLastRowFirst) {
  std::vector<uint8_t> storage;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, Header(storage, 2, 2, 24, 0), DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, dib);
  SetPixel(dc, 0, 0, RGB(1, 2, 3));
  GdiFlush();
  auto* rows = static_cast<uint8_t*>(bits);
  // Two 24-bit pixels take 6 bytes, padded to 8. The bottom row fills bytes 0 to 7, so the pixel
  // drawn at 0, 0 starts at byte 8 as 3, 2, 1.
  EXPECT_EQ(rows[8 + 0], 3) << "top row last, blue first";
  EXPECT_EQ(rows[8 + 2], 1);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(dib);
}

TEST(HostBitmapsTest, UnsupportedHeadersAndSizesMakeNoBitmap) {
  std::vector<uint8_t> storage;
  EXPECT_EQ(CreateDIBSection(nullptr, Header(storage, 4, 4, 7, 0), DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
  EXPECT_EQ(CreateDIBSection(nullptr, Header(storage, 0, 4, 32, 0), DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
  // These sides would need 40,000,000,000 bytes, more than a 32-bit size can express.
  EXPECT_EQ(CreateDIBSection(nullptr, Header(storage, 100000, 100000, 32, 0), DIB_RGB_COLORS, nullptr, nullptr, 0),
            nullptr);
  EXPECT_EQ(CreateBitmap(0, 5, 1, 32, nullptr), nullptr);
}

TEST(HostBitmapsTest, RowsComeOutAs32BitPixels) {
  TestCanvas c(3, 2);
  SetPixel(c.dc(), 2, 0, RGB(9, 8, 7));
  HBITMAP bitmap = static_cast<HBITMAP>(GetCurrentObject(c.dc(), OBJ_BITMAP));
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{40, 3, -2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  uint32_t out[6] = {};
  // The result is the number of rows copied. The bitmap is read while still selected in the
  // canvas's context.
  EXPECT_EQ(GetDIBits(c.dc(), bitmap, 0, 2, out, &info, DIB_RGB_COLORS), 2);
  EXPECT_EQ(out[2] & 0xFFFFFF, 0x090807u);
  // Index 3 is the first pixel of the second row, which still has the canvas's white.
  EXPECT_EQ(out[3] & 0xFFFFFF, 0xFFFFFFu);
}

TEST(HostBitmapsTest, ObjectsDeletedWhileSelectedLiveUntilReleased) {
  TestCanvas c(10, 10);
  HBRUSH brush = CreateSolidBrush(kRed);
  HGDIOBJ old = SelectObject(c.dc(), brush);
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_EQ(GetObjectType(brush), 0u) << "the caller's handle is gone";
  Rectangle(c.dc(), 0, 0, 5, 5);
  EXPECT_EQ(c.At(2, 2), kRed) << "the context still draws with it";
  // Taking the brush out of the context ends its last use, which is why the second delete finds
  // nothing.
  SelectObject(c.dc(), old);
  EXPECT_FALSE(DeleteObject(brush)) << "freed once released";
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(GetObjectType(GetStockObject(BLACK_BRUSH)), OBJ_BRUSH) << "stock objects stay";
}

TEST(HostBitmapsTest, ABitmapLivesInOneContextAtATime) {
  HBITMAP bitmap = CreateBitmap(4, 4, 1, 32, nullptr);
  HDC a = CreateCompatibleDC(nullptr), b = CreateCompatibleDC(nullptr);
  HGDIOBJ oldA = SelectObject(a, bitmap);
  EXPECT_NE(oldA, HGDIOBJ(nullptr));
  EXPECT_EQ(SelectObject(b, bitmap), HGDIOBJ(nullptr));
  // Putting the first context's own bitmap back frees the shared one for the second context.
  SelectObject(a, oldA);
  HGDIOBJ oldB = SelectObject(b, bitmap);
  EXPECT_NE(oldB, HGDIOBJ(nullptr));
  SelectObject(b, oldB);
  EXPECT_TRUE(DeleteObject(oldA)) << "a context's own bitmap cannot be deleted, but asking is harmless";
  DeleteDC(a);
  DeleteDC(b);
  DeleteObject(bitmap);
}

}  // namespace
