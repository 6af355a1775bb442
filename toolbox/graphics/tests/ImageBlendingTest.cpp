/*
 * The entry points for alpha blending and transparent copies are checked both for when they are
 * bound and for what they draw. Two sets exist: the cached bitmaps' entries, bound at start-up,
 * and the painter's, which are bound and released by calls and must leave the first set alone. An
 * environment variable names the folder where the library is sought, so an empty folder stands for
 * a system without it. The drawing tests blend between small memory surfaces and read the pixels
 * directly.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/host/HostGdi.h"
#include "toolbox/graphics/ImageBlending.h"
#include "tests/TempFolder.h"

namespace {

// A memory context over a 32-bit section whose pixels the test reads directly.
class Surface {
 public:
  Surface(int width, int height, COLORREF fill) : fWidth(width) {
    BITMAPINFO info{};
    // The negative height puts the top row first, and 32-bit rows need no padding, so pixel (x, y)
    // is simply at y * width + x.
    info.bmiHeader = BITMAPINFOHEADER{40, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    fDc = CreateCompatibleDC(nullptr);
    fBitmap = CreateDIBSection(fDc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&fBits), nullptr, 0);
    fOld = SelectObject(fDc, fBitmap);
    HBRUSH brush = CreateSolidBrush(fill);
    RECT all{0, 0, width, height};
    FillRect(fDc, &all, brush);
    DeleteObject(brush);
  }
  ~Surface() {
    // The bitmap must leave the context before it can be deleted, so the old one is selected back
    // first.
    SelectObject(fDc, fOld);
    DeleteObject(fBitmap);
    DeleteDC(fDc);
  }
  HDC dc() const { return fDc; }
  uint32_t& Pixel(int x, int y) { return fBits[y * fWidth + x]; }
  // Drops the top byte, which is alpha or undefined, so that comparisons see colour only.
  uint32_t Rgb(int x, int y) const { return fBits[y * fWidth + x] & 0xFFFFFF; }

 private:
  int fWidth;
  HDC fDc;
  HBITMAP fBitmap;
  HGDIOBJ fOld;
  uint32_t* fBits = nullptr;
};

// The environment variable set for the test and put back at its end.
class SystemLibraries {
 public:
  explicit SystemLibraries(const std::string& folder) {
    // The text is copied at once, because setenv may invalidate the pointer from getenv. fHad
    // tells a variable that was unset from one that was set but empty.
    if (const char* old = std::getenv("Q9_SYSTEM_LIBRARIES")) fOld = old, fHad = true;
    setenv("Q9_SYSTEM_LIBRARIES", folder.c_str(), 1);
  }
  ~SystemLibraries() {
    if (fHad) setenv("Q9_SYSTEM_LIBRARIES", fOld.c_str(), 1);
    else unsetenv("Q9_SYSTEM_LIBRARIES");
  }

 private:
  std::string fOld;
  bool fHad = false;
};

TEST(ImageBlendingTest, TheStartUpInitialisersBindTheCachedBitmapsEntries) {
  // Nothing in the test binds these; they must be filled before it runs.
  EXPECT_NE(AlphaBlendEntry, nullptr);
  EXPECT_NE(TransparentBltEntry, nullptr) << "the system answers the Windows NT platform";
}

TEST(ImageBlendingTest, ThePainterEntriesLiveBetweenStartUpAndShutDown) {
  AlphaBlendProc cached = AlphaBlendEntry;
  BindPainterImageBlending();
  EXPECT_NE(PainterAlphaBlendEntry, nullptr);
  EXPECT_NE(PainterTransparentBltEntry, nullptr);
  ReleasePainterImageBlending();
  EXPECT_EQ(PainterAlphaBlendEntry, nullptr);
  EXPECT_EQ(PainterTransparentBltEntry, nullptr);
  EXPECT_EQ(AlphaBlendEntry, cached) << "the cached bitmaps keep theirs";
  ASSERT_NE(AlphaBlendEntry, nullptr);
  Surface dst(2, 1, RGB(0, 0, 255)), src(2, 1, RGB(255, 0, 0));
  EXPECT_TRUE(AlphaBlendEntry(dst.dc(), 0, 0, 2, 1, src.dc(), 0, 0, 2, 1, BLENDFUNCTION{AC_SRC_OVER, 0, 255, 0}))
      << "still usable after the painter freed its module";
}

TEST(ImageBlendingTest, WithoutTheLibraryEveryEntryStaysNull) {
  TempFolder empty;
  // Destroyed before the folder, so the variable is put back while the folder still exists.
  SystemLibraries none(empty.Path());
  EXPECT_EQ(FindAlphaBlend(), nullptr);
  EXPECT_EQ(FindTransparentBlt(), nullptr);
  BindPainterImageBlending();
  EXPECT_EQ(PainterAlphaBlendEntry, nullptr);
  EXPECT_EQ(PainterTransparentBltEntry, nullptr);
  // Releasing must also work when the binding found nothing.
  ReleasePainterImageBlending();
}

TEST(ImageBlendingTest, AlphaBlendMixesByTheConstantOrThePixelsAlpha) {
  ASSERT_NE(AlphaBlendEntry, nullptr);
  Surface dst(4, 2, RGB(0, 0, 200)), src(2, 1, RGB(200, 0, 0));
  EXPECT_TRUE(AlphaBlendEntry(dst.dc(), 0, 0, 4, 1, src.dc(), 0, 0, 2, 1, BLENDFUNCTION{AC_SRC_OVER, 0, 128, 0}));
  // 200 x 128 / 255 = 100.4 gives 0x64 and 200 x 127 / 255 = 99.6 gives 0x63: the fraction is
  // dropped, not rounded.
  EXPECT_EQ(dst.Rgb(0, 0), 0x640063u) << "red 200 x 128 / 255, blue 200 x 127 / 255";
  EXPECT_EQ(dst.Rgb(3, 0), 0x640063u) << "stretched over four pixels";
  EXPECT_EQ(dst.Rgb(0, 1), 0x0000C8u) << "outside the rectangle";
  // Premultiplied source pixels: an opaque one covers, a transparent one leaves the destination.
  src.Pixel(0, 0) = 0xFF00FF00;
  src.Pixel(1, 0) = 0x00000000;
  // With premultiplied colour the result is source + destination x (255 - alpha) / 255, so the
  // all-zero pixel adds nothing and keeps all of the blue.
  EXPECT_TRUE(AlphaBlendEntry(dst.dc(), 0, 1, 2, 1, src.dc(), 0, 0, 2, 1, kPerPixelAlphaBlend));
  EXPECT_EQ(dst.Rgb(0, 1), 0x00FF00u);
  EXPECT_EQ(dst.Rgb(1, 1), 0x0000C8u);
}

TEST(ImageBlendingTest, BlendingStaysInTheClipAndRefusesASourceOutsideItsBitmap) {
  ASSERT_NE(AlphaBlendEntry, nullptr);
  Surface dst(4, 1, RGB(0, 0, 0)), src(4, 1, RGB(255, 255, 255));
  IntersectClipRect(dst.dc(), 0, 0, 2, 1);
  // Clipping is no failure: the call succeeds although only columns 0 and 1 may change.
  EXPECT_TRUE(AlphaBlendEntry(dst.dc(), 0, 0, 4, 1, src.dc(), 0, 0, 4, 1, BLENDFUNCTION{AC_SRC_OVER, 0, 255, 0}));
  EXPECT_EQ(dst.Rgb(1, 0), 0xFFFFFFu);
  EXPECT_EQ(dst.Rgb(2, 0), 0u) << "clipped";
  // Four columns from column 2 would end at 6, past the source's width of 4, so the call is
  // refused.
  EXPECT_FALSE(AlphaBlendEntry(dst.dc(), 0, 0, 4, 1, src.dc(), 2, 0, 4, 1, BLENDFUNCTION{AC_SRC_OVER, 0, 255, 0}));
}

TEST(ImageBlendingTest, TransparentCopiesLeaveTheTransparentColourOut) {
  ASSERT_NE(TransparentBltEntry, nullptr);
  Surface dst(3, 1, RGB(0, 0, 255)), src(3, 1, RGB(255, 255, 255));
  // The middle pixel alone differs from the transparent white, so it alone is copied and its
  // neighbours keep the blue.
  SetPixel(src.dc(), 1, 0, RGB(255, 0, 0));
  EXPECT_TRUE(TransparentBltEntry(dst.dc(), 0, 0, 3, 1, src.dc(), 0, 0, 3, 1, RGB(255, 255, 255)));
  EXPECT_EQ(dst.Rgb(0, 0), 0x0000FFu);
  EXPECT_EQ(dst.Rgb(1, 0), 0xFF0000u);
  EXPECT_EQ(dst.Rgb(2, 0), 0x0000FFu);
}

}  // namespace
