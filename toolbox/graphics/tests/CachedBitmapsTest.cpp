/*
 * Checks how resource bitmaps are shared and how a cached bitmap is drawn: with alpha, stretched,
 * tiled, with a transparent colour, recorded into a metafile and turned grey. Pictures are built
 * in memory from painted rectangles, drawn on a small canvas or port and compared pixel by pixel.
 * The PictureResources tests need a resource file, a process record and the cache, which the
 * fixture sets up and takes down again. The blending entry points are globals too, so a test that
 * clears one restores it through Scoped.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/host/HostGdi.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "tests/ColorIconBuilder.h"
#include "tests/TempFolder.h"
#include "toolbox/graphics/GraphicsCodes.h"
#include "toolbox/graphics/ImageBlending.h"
#include "toolbox/graphics/VCachedBitmap.h"
#include "toolbox/graphics/VPicture.h"
#include "toolbox/graphics/VPictureRecorder.h"
#include "toolbox/graphics/VResBitmapCache.h"
#include "toolbox/graphics/tests/PainterFixture.h"
#include "toolbox/graphics/tests/PictBuilder.h"
#include "toolbox/graphics/tests/WorldPort.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/ProcessRecords.h"

namespace {

struct PaintedRect {
  uint16_t red, green, blue;
  int16_t top, left, bottom, right;
};

// A picture of painted rectangles, frame 0, 0, height, width.
TbHandle Picture(int16_t height, int16_t width, std::initializer_list<PaintedRect> rects) {
  PictBuilder pict(height, width);
  for (const PaintedRect& r : rects) {
    // Each rectangle is written as a colour record followed by the record that paints with it,
    // with the edges in the order top, left, bottom, right.
    pict.Word(0x001A).Word(r.red).Word(r.green).Word(r.blue);
    pict.Word(0x0031).Word(uint16_t(r.top)).Word(uint16_t(r.left)).Word(uint16_t(r.bottom)).Word(uint16_t(r.right));
  }
  pict.End();
  // Tests that convert the handle themselves dispose of it afterwards; the fixture passes its two
  // on to TbAddResource instead.
  TbHandle h = TbNewHandle(pict.Size());
  std::memcpy(*h, pict.Data(), size_t(pict.Size()));
  return h;
}

// Gives back one reference instead of deleting, since the cache may have handed the same object to
// several holders.
struct Release {
  void operator()(VCachedBitmap* b) const { b->Release(); }
};
using Bitmap = std::unique_ptr<VCachedBitmap, Release>;

// A globals' value set for one test.
template <typename T>
class Scoped {
 public:
  // The old value is copied in the initializer list, before the body overwrites the variable, and
  // goes back on every way out of the scope, a failed ASSERT included.
  Scoped(T& variable, T value) : fVariable(variable), fSaved(variable) { variable = value; }
  ~Scoped() { fVariable = fSaved; }

 private:
  T& fVariable;
  T fSaved;
};

// A resource file with 'PICT' 600 (red left half, green right half) and its 'MASK' (the right
// half black, so opaque, the left white), current for the test.
class PictureResources : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string path = fFolder / "pictures.rsr";
    // The resource calls take a Pascal string, whose first byte is the length, so the path must
    // stay within 255 bytes.
    std::string name = char(path.size()) + path;
    TbCreateResFile(reinterpret_cast<const unsigned char*>(name.data()));
    fFile = TbOpenResFile(reinterpret_cast<const unsigned char*>(name.data()));
    ASSERT_NE(fFile, -1);
    TbAddResource(Picture(4, 8, {{0xFFFF, 0, 0, 0, 0, 4, 4}, {0, 0xFFFF, 0, 0, 4, 4, 8}}), kResourceTypePict, 600,
                  nullptr);
    TbAddResource(Picture(4, 8, {{0, 0, 0, 0, 4, 4, 8}}), TbFourCC("MASK"), 600, nullptr);
    fSaved = gCurrentTaskUser;
    // Flag A set is one half of the sharing condition; a test sets flag B to turn sharing off.
    fProcess.fLanguageFlagA = 1;
    gCurrentTaskUser = &fProcess;
    CreateResBitmapCache();
  }
  void TearDown() override {
    // Does nothing when a test has already deleted the cache, because the global is null by then.
    DeleteResBitmapCache();
    gCurrentTaskUser = fSaved;
    TbCloseResFile(fFile);
  }

  TempFolder fFolder;
  int16_t fFile = -1;
  taskuser fProcess;
  taskuser* fSaved = nullptr;
};

TEST_F(PictureResources, ABitmapIsSharedWhileItsUsersHoldIt) {
  VCachedBitmap* first = GetResourceBitmap(600);
  ASSERT_NE(first, nullptr);
  VCachedBitmap* second = GetResourceBitmap(600);
  EXPECT_EQ(second, first);
  EXPECT_EQ(first->GetRefCount(), 2);
  EXPECT_TRUE(first->IsInCache());
  // After both releases the count is 0, so the bitmap is destroyed and unlists itself; the next
  // request converts the picture anew, with a count of 1.
  first->Release();
  second->Release();
  Bitmap third(GetResourceBitmap(600));
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->GetRefCount(), 1) << "converted again";
  EXPECT_EQ(GetResourceBitmap(601), nullptr) << "no picture";
  EXPECT_EQ(GetResourceBitmap(601), nullptr) << "the empty entry left is harmless";
}

TEST_F(PictureResources, AProcessThatMayNotShareGetsABitmapOfItsOwn) {
  // With flag B set the map entry stays null, so the second request cannot find the first bitmap.
  fProcess.fLanguageFlagB = 1;
  Bitmap first(GetResourceBitmap(600));
  Bitmap second(GetResourceBitmap(600));
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first.get(), second.get());
  EXPECT_FALSE(first->IsInCache());
}

TEST_F(PictureResources, TheCachesEndLeavesItsBitmapsToTheirUsers) {
  Bitmap kept(GetResourceBitmap(600));
  ASSERT_TRUE(kept->IsInCache());
  // The cache goes while kept still holds its reference; only the mark is cleared, and kept
  // releases the bitmap at the end of the test.
  DeleteResBitmapCache();
  EXPECT_FALSE(kept->IsInCache());
  EXPECT_EQ(kept->GetWidth(), 8);
}

TEST_F(PictureResources, AMaskGivesAlphaOnlyWithTheBlendingLibrary) {
  ASSERT_NE(AlphaBlendEntry, nullptr) << "the stand-in library is built beside the tests";
  Bitmap masked(VCachedBitmap::VCachedBitmapFromResource(600, 0, 0));
  ASSERT_TRUE(masked->HasAlpha());
  EXPECT_EQ(masked->GetWidth(), 8);
  EXPECT_EQ(masked->GetHeight(), 4);
  Canvas canvas(8, 4);
  canvas.painter.SetBackRGB(RGB(0, 0, 255));
  canvas.painter.EraseRectCoords(0, 0, 8, 4);
  masked->DrawAlpha(canvas.painter.GetDC(), 0, 0, 8, 4);
  EXPECT_EQ(canvas.At(1, 1), RGB(0, 0, 255)) << "white in the mask: transparent";
  EXPECT_EQ(canvas.At(6, 1), RGB(0, 255, 0)) << "black in the mask: opaque";

  // Cleared only after masked was made, so that the last check has an alpha bitmap to draw without
  // the library.
  Scoped<AlphaBlendProc> without(AlphaBlendEntry, nullptr);
  Bitmap plain(VCachedBitmap::VCachedBitmapFromResource(600, 0, 0));
  EXPECT_FALSE(plain->HasAlpha()) << "the mask is ignored";
  Canvas other(8, 4);
  EXPECT_EQ(plain->DrawToDC(other.painter.GetDC(), 0, 0, 8, 4, SRCCOPY), 1);
  EXPECT_EQ(other.At(1, 1), RGB(255, 0, 0));
  EXPECT_EQ(masked->DrawAlpha(other.painter.GetDC(), 0, 0, 8, 4), 0) << "alpha bitmaps are not drawn";
}

TEST(VCachedBitmap, OnlyBothSizesEqualGiveAPlainCopy) {
  TbHandle picture = Picture(2, 4, {{0xFFFF, 0, 0, 0, 0, 1, 4}, {0, 0, 0xFFFF, 1, 0, 2, 4}});
  Bitmap bitmap(VCachedBitmap::VCachedBitmapFromPictures(picture, nullptr, 0, 0));
  struct Case { int32_t width, height; COLORREF row1; };
  // At 4 x 2, row 1 shows the picture's blue second row; at 4 x 4 each picture row covers two
  // canvas rows.
  const Case kCases[] = {{4, 2, RGB(0, 0, 255)}, {4, 4, RGB(255, 0, 0)}};  // stretched: row 1 still red
  for (const Case& c : kCases) {
    Canvas canvas(4, 4);
    bitmap->DrawToDC(canvas.painter.GetDC(), 0, 0, c.width, c.height, SRCCOPY);
    EXPECT_EQ(canvas.At(0, 0), RGB(255, 0, 0)) << c.width << " x " << c.height;
    EXPECT_EQ(canvas.At(0, 1), c.row1) << c.width << " x " << c.height;
  }
  TbDisposeHandle(picture);
}

TEST(VCachedBitmap, TilesOfTheNaturalSizeCoverTheArea) {
  TbHandle picture = Picture(1, 4, {{0xFFFF, 0, 0, 0, 0, 1, 1}, {0, 0xFFFF, 0, 0, 1, 1, 4}});
  Bitmap tile(VCachedBitmap::VCachedBitmapFromPictures(picture, nullptr, 0, 0));
  WorldPort port(12, 3);
  // The area ends at column 10, but the tiles start at 0, 4 and 8 and are drawn whole, so the
  // third reaches column 11 and the loop expects the pattern there too.
  tile->DrawTiled(TbRect{0, 0, 2, 10}, false, TbRGBColor{0, 0, 0});
  for (int x = 0; x < 12; ++x) {
    uint32_t expected = x >= 12 ? 0xFFFFFF : x % 4 == 0 ? 0xFF0000 : 0x00FF00;
    EXPECT_EQ(port.At(x, 0), expected) << "x " << x;
    EXPECT_EQ(port.At(x, 1), expected) << "x " << x << ", second row";
  }
  EXPECT_EQ(port.At(0, 2), 0xFFFFFFu) << "below the area's rows";
  TbDisposeHandle(picture);
}

TEST(VCachedBitmap, TheTransparentColourKeepsTheDestinationWithOrWithoutTheLibrary) {
  TbHandle picture = Picture(2, 2, {{0xFFFF, 0, 0, 0, 0, 2, 1}, {0xFFFF, 0xFFFF, 0xFFFF, 0, 1, 2, 2}});
  Bitmap bitmap(VCachedBitmap::VCachedBitmapFromPictures(picture, nullptr, 0, 0));
  for (bool library : {true, false}) {
    // The true pass stores the entry's own value back, so both passes run the same code and differ
    // only in the pointer.
    Scoped<TransparentBltProc> entry(TransparentBltEntry, library ? TransparentBltEntry : nullptr);
    Canvas canvas(4, 4);
    canvas.painter.SetBackRGB(RGB(0, 0, 255));
    canvas.painter.EraseRectCoords(0, 0, 4, 4);
    // The area puts the red column at x 1 and the white one at x 2; (0, 0) lies outside it and
    // must stay blue.
    bitmap->DrawTransparent(canvas.painter.GetDC(), TbRect{1, 1, 3, 3}, TbRGBColor{0xFFFF, 0xFFFF, 0xFFFF});
    EXPECT_EQ(canvas.At(1, 1), RGB(255, 0, 0)) << "library " << library;
    EXPECT_EQ(canvas.At(2, 1), RGB(0, 0, 255)) << "library " << library << ": white keeps the destination";
    EXPECT_EQ(canvas.At(0, 0), RGB(0, 0, 255)) << "library " << library;
  }
  TbDisposeHandle(picture);
}

TEST(VCachedBitmap, AnAlphaBitmapPrintedComesOutOnWhiteWithWhiteTransparent) {
  ColorIconBuilder builder(4, 1);
  // The icon is red but for a white pixel in column 1, and column 3 is outside the mask; over the
  // blue background below, both of these must show blue.
  builder.Color(0xFFFF, 0xFFFF, 0xFFFF).Color(0xFFFF, 0, 0).Fill(1).Pixel(1, 0, 0).Mask(3, 0, false);
  TbHandle icon = builder.NewHandle();
  Bitmap bitmap(new VCachedBitmap);
  bitmap->SetFromColorIcon(icon);
  ASSERT_TRUE(bitmap->HasAlpha());
  VPictureRecorder recorder(nullptr, 0, 0, 4, 1, true);
  ASSERT_EQ(GetDeviceCaps(recorder.GetDC(), TECHNOLOGY), DT_METAFILE);
  EXPECT_EQ(bitmap->DrawAlpha(recorder.GetDC(), 0, 0, 4, 1), 1);
  std::unique_ptr<VPicture> picture(recorder.EndRecordingAsPicture());
  ASSERT_NE(picture, nullptr);
  Canvas canvas(4, 1);
  canvas.painter.SetBackRGB(RGB(0, 0, 255));
  canvas.painter.EraseRectCoords(0, 0, 4, 1);
  canvas.painter.DrawPicture(*picture, 1.0);
  EXPECT_EQ(canvas.At(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(canvas.At(1, 0), RGB(0, 0, 255)) << "white of the image is transparent too";
  EXPECT_EQ(canvas.At(3, 0), RGB(0, 0, 255)) << "outside the mask";
  TbDisposeHandle(icon);
}

TEST(VCachedBitmap, GreyKeepsBlackAndTheDarkestColours) {
  // The last rectangle's blue of 0x0200 is 2 in eight bits; its weighted grey truncates to 0, and
  // such a pixel keeps its colour.
  TbHandle picture = Picture(1, 3, {{0xFFFF, 0, 0, 0, 0, 1, 1}, {0, 0, 0, 0, 1, 1, 2}, {0, 0, 0x0200, 0, 2, 1, 3}});
  Bitmap bitmap(VCachedBitmap::VCachedBitmapFromPictures(picture, nullptr, 0, 0));
  bitmap->ConvertToGrey();
  Canvas canvas(3, 1);
  bitmap->DrawToDC(canvas.painter.GetDC(), 0, 0, 3, 1, SRCCOPY);
  EXPECT_EQ(canvas.At(0, 0), RGB(76, 76, 76)) << "0.299 x 255, truncated";
  EXPECT_EQ(canvas.At(1, 0), RGB(0, 0, 0));
  EXPECT_EQ(canvas.At(2, 0), RGB(0, 0, 2)) << "a grey value of 0: unchanged";
  TbDisposeHandle(picture);
}

}  // namespace
