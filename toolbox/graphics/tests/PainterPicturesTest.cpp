/*
 * Records drawings into pictures, replays them on a Canvas and checks the pixels, then does the
 * same for copies between two painters. RecordScene and Framed supply pictures; the tests then set
 * a display format, a size or a transfer mode on them and draw them. The copy tests compare pixel
 * counts before and after each raster or blending mode. Blending depends on entries shared by the
 * painters, which BoundBlending binds for part of one test only.
 */
#include <gtest/gtest.h>

#include <memory>

#include "toolbox/graphics/ImageBlending.h"
#include "toolbox/graphics/tests/PainterFixture.h"
#include "toolbox/graphics/tests/PictureScenes.h"
#include "toolbox/graphics/VEmfData.h"
#include "toolbox/graphics/VPictData.h"
#include "toolbox/graphics/VPicture.h"
#include "toolbox/graphics/VPictureRecorder.h"
#include "toolbox/graphics/VShape.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);

std::unique_ptr<VPicture> RecordScene(int32_t x, int32_t y) {
  VPictureRecorder recorder(nullptr, x, y, 30, 20, false);
  // This must be EXPECT and not ASSERT, because ASSERT returns without a value and this function
  // has to return a picture.
  EXPECT_TRUE(recorder.IsRecording());
  recorder.EraseRectCoords(x, y, 30, 20);
  DrawScene(recorder, x, y);
  // The fill starts 10 pixels beyond the 30-pixel frame. It must neither show in the replay nor
  // widen the picture.
  recorder.FillRectCoords(x + 40, y, 10, 10);  // outside the frame
  // The recorder hands over a plain pointer, which the unique_ptr takes charge of at once.
  return std::unique_ptr<VPicture>(recorder.EndRecordingAsPicture());
}

TEST(PictureRecorder, ARecordedPictureReplaysToTheSamePixels) {
  Canvas direct(30, 20);
  DrawScene(direct.painter, 0, 0);
  // The second origin checks that a scene recorded away from 0, 0 still replays at the picture's
  // own corner.
  for (int32_t origin : {0, 15}) {
    std::unique_ptr<VPicture> picture = RecordScene(origin, origin);
    ASSERT_NE(picture, nullptr);
    // The size comes back from the frame in hundredths of a millimetre, to a pixel.
    EXPECT_NEAR(picture->GetWidth(), 30, 1);
    EXPECT_NEAR(picture->GetHeight(), 20, 1);
    // Format 5 stretches the picture to the size set on it. Setting 30 x 20 removes the possible
    // one-pixel error of the frame, so that the pixels can be compared exactly.
    picture->displayFormat = 5;
    picture->SetSize(30, 20);
    Canvas replayed(30, 20);
    replayed.painter.DrawPicture(*picture, 1.0);
    EXPECT_EQ(replayed.Pixels(), direct.Pixels()) << "recorded at " << origin << "\n"
                                                  << replayed.Picture() << "\n"
                                                  << direct.Picture();
  }
}

TEST(PictureRecorder, TheMetafileCarriesTheDescriptionAndTheFrame) {
  VPictureRecorder recorder(nullptr, 0, 0, 200, 200, false);
  recorder.FrameRectCoords(0, 0, 10, 10);
  std::unique_ptr<VEmfData> data(recorder.EndRecordingAsData());
  ASSERT_NE(data, nullptr);
  char description[64] = {};
  uint32_t length = GetEnhMetaFileDescriptionA(data->GetMetafile(), sizeof(description), description);
  ASSERT_GT(length, 0u);
  EXPECT_STREQ(description, "Mirval");
  // The description is two strings with a null between them. The first has six characters, so the
  // second starts at index 7.
  EXPECT_STREQ(description + 7, "Temporary picture");
  ENHMETAHEADER header{};
  ASSERT_GT(GetEnhMetaFileHeader(data->GetMetafile(), sizeof(header), &header), 0u);
  HDC screen = GetDC(nullptr);
  // The frame is in hundredths of a millimetre, the screen size in millimetres. On a screen 480 mm
  // and 1920 pixels wide, 200 pixels give 200 * 480 * 100 / 1920 = 5000, or 50 mm. Multiplying
  // before the integer division keeps the precision.
  int32_t right = 200 * GetDeviceCaps(screen, HORZSIZE) * 100 / GetDeviceCaps(screen, HORZRES);
  int32_t bottom = 200 * GetDeviceCaps(screen, VERTSIZE) * 100 / GetDeviceCaps(screen, VERTRES);
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(header.rclFrame.left, 0);
  EXPECT_EQ(header.rclFrame.right, right);
  EXPECT_EQ(header.rclFrame.bottom, bottom);
  EXPECT_EQ(recorder.EndRecordingAsPicture(), nullptr) << "a second end gives nothing";
}

// A 10 x 10 picture with a black border and a white inside, placed by each display format.
std::unique_ptr<VPicture> Framed() {
  VPictureRecorder recorder(nullptr, 0, 0, 10, 10, false);
  // The erase records a white inside. Without it the picture would hold only the border, and the
  // tests of white pixels would have nothing to look at.
  recorder.EraseRectCoords(0, 0, 10, 10);
  recorder.FrameRectCoords(0, 0, 10, 10);
  return std::unique_ptr<VPicture>(recorder.EndRecordingAsPicture());
}

TEST(PainterPictures, DisplayFormatsPlaceThePictureInItsRectangle) {
  // The picture is 10 x 10 and its rectangle 40 x 20 at 4, 2. Format 1 keeps the size at the
  // corner; 2 centres it, 4 + (40 - 10) / 2 = 19; 4 enlarges it in proportion by the smaller
  // ratio, 2, to 20 x 20; 5 stretches it; 6 centres the proportional size, 4 + (40 - 20) / 2 = 14.
  // Format 9 gives an empty rectangle at the corner.
  struct Case { int16_t format; RECT placed; };
  const Case kCases[] = {
      {1, {4, 2, 14, 12}},  {2, {19, 7, 29, 17}}, {4, {4, 2, 24, 22}},
      {5, {4, 2, 44, 22}},  {6, {14, 2, 34, 22}}, {9, {4, 2, 4, 2}},
  };
  for (const Case& c : kCases) {
    std::unique_ptr<VPicture> picture = Framed();
    picture->displayFormat = c.format;
    picture->SetPosition(4, 2);
    picture->SetSize(40, 20);
    RECT placed;
    RECT frame;
    Canvas canvas(50, 30);
    canvas.painter.ComputePictureRects(*picture, &placed, &frame, 1.0);
    EXPECT_EQ(RectText(placed), RectText(c.placed)) << "format " << c.format;
    EXPECT_EQ(RectText(frame), RectText(RECT{4, 2, 44, 22}));
  }
}

TEST(PainterPictures, TilingRepeatsThePictureAcrossTheFrameAndClipsAtItsEdge) {
  std::unique_ptr<VPicture> picture = Framed();
  picture->displayFormat = 3;
  picture->SetPosition(0, 0);
  picture->SetSize(25, 15);
  Canvas canvas(40, 30);
  canvas.painter.DrawPicture(*picture, 1.0);
  EXPECT_EQ(canvas.At(0, 0), kBlack);
  EXPECT_EQ(canvas.At(10, 10), kBlack) << canvas.Picture();
  EXPECT_EQ(canvas.At(20, 0), kBlack);
  EXPECT_EQ(canvas.At(5, 5), kWhite);
  // Tiles start at x 0, 10 and 20 and at y 0 and 10. The last column and row would reach 30 and 20
  // but are cut at 25 and 15.
  EXPECT_EQ(RectText(canvas.Inked()), RectText(RECT{0, 0, 25, 15})) << canvas.Picture();
}

TEST(PainterPictures, TransferMode8LeavesWhitePixelsUnchanged) {
  std::unique_ptr<VPicture> picture = Framed();
  picture->transferMode = 8;
  Canvas canvas(10, 10);
  canvas.painter.SetFillRGB(kRed);
  canvas.painter.FillRectCoords(0, 0, 10, 10);
  canvas.painter.DrawPicture(*picture, 1.0);
  // The recorded black border is drawn, while the recorded white inside lets the red below show
  // through.
  EXPECT_EQ(canvas.At(0, 0), kBlack);
  EXPECT_EQ(canvas.At(5, 5), kRed) << canvas.Picture();
}

TEST(PainterPictures, APictureWithoutDrawingFormDrawsNothing) {
  VPicture gif(nullptr, 0, 101);
  EXPECT_EQ(gif.GetPicture(), nullptr);
  EXPECT_EQ(gif.GetWidth(), 0);
  Canvas canvas(10, 10);
  canvas.painter.DrawPicture(gif, 1.0);
  EXPECT_EQ(canvas.Count(kWhite), 100);
}

TEST(PainterCopies, CopiesMoveAndCombinePixelsBetweenPainters) {
  Canvas source(10, 10);
  source.painter.FillRectCoords(0, 0, 5, 10);
  Canvas target(20, 20);
  // The copies build on one another, so their order matters: each count below depends on what the
  // previous copy left in the target.
  source.painter.CopyBits(VRect(0, 0, 10, 10), target.painter, VRect(5, 5, 10, 10), 0);
  EXPECT_EQ(target.Count(kBlack), 50);
  EXPECT_EQ(target.At(5, 5), kBlack);
  EXPECT_EQ(target.At(10, 5), kWhite);
  source.painter.CopyBits(VRect(0, 0, 10, 10), target.painter, VRect(5, 5, 10, 10), 2);
  EXPECT_EQ(target.Count(kBlack), 100) << "exclusive or of the same pixels gives zero";
  source.painter.CopyBits(VRect(0, 0, 10, 10), target.painter, VRect(5, 5, 10, 10), 2);
  EXPECT_EQ(target.Count(kBlack), 50) << "and a second one the pixels again";
  source.painter.CopyBits(VRect(0, 0, 10, 10), target.painter, VRect(0, 0, 20, 20), 0);
  // The black half of the source, 5 x 10, becomes 10 x 20 and the copy overwrites the whole
  // target.
  EXPECT_EQ(target.Count(kBlack), 200) << "stretched to twice the size";
  source.painter.CopyBits(VRect(0, 0, 10, 10), target.painter, VRect(0, 0, 20, 20), 6);
  EXPECT_EQ(target.Count(kBlack), 200) << "mode 6 has no raster operation";
}

TEST(PainterCopies, TransparentCopyLeavesOutWhite) {
  Canvas source(10, 10);
  source.painter.FillRectCoords(2, 2, 3, 3);
  Canvas target(10, 10);
  target.painter.SetFillRGB(kRed);
  target.painter.FillRectCoords(0, 0, 10, 10);
  target.painter.TransparentCopy(target.painter.GetDC(), 0, 0, 10, 10, source.painter.GetDC(), 0, 0);
  EXPECT_EQ(target.Count(kBlack), 9);
  // The nine black pixels replace red ones, leaving 100 - 9 = 91.
  EXPECT_EQ(target.Count(kRed), 91);
}

// The painter's blending entries for the time of a test.
class BoundBlending {
 public:
  BoundBlending() { BindPainterImageBlending(); }
  // Releasing in the destructor also covers an early return from the ASSERT in the test.
  ~BoundBlending() { ReleasePainterImageBlending(); }
};

TEST(PainterCopies, AlphaCopiesBlendWithTheSourcePaintersOpacityWhenTheLibraryIsBound) {
  Canvas unbound(4, 4);
  // This has to come before BoundBlending is created, while the entries are still unbound.
  unbound.painter.PaintRectBlended(0, 0, 4, 4, 128, 10);
  EXPECT_EQ(unbound.Count(kWhite), 16) << "without the library nothing is drawn";

  BoundBlending bound;
  ASSERT_NE(PainterAlphaBlendEntry, nullptr);
  Canvas canvas(8, 4);
  canvas.painter.PaintRectBlended(0, 0, 4, 4, 128, 10);
  COLORREF mixed = canvas.At(1, 1);
  // Opacity 128 of 255 leaves 255 - 128 = 127 of the white.
  EXPECT_NEAR(GetRValue(mixed), 127, 1) << "black over white at half opacity";
  EXPECT_EQ(canvas.At(5, 1), kWhite);

  Canvas source(2, 2);
  source.painter.SetFillRGB(kRed);
  source.painter.FillRectCoords(0, 0, 2, 2);
  source.painter.SetAlpha(255);
  Canvas target(4, 4);
  source.painter.CopyBits(VRect(0, 0, 2, 2), target.painter, VRect(0, 0, 4, 4), 10);
  EXPECT_EQ(target.Count(kRed), 16) << "opaque and stretched";
}

}  // namespace
