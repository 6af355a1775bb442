// The scrap's pictures on the headless screen's clipboard: a picture put into the scrap is there as a
// PNG file of its pixels, and a PNG file another program put there (with its text) is read back
// from the scrap as a picture and that text; data that is no PNG file leaves the scrap without one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/DisplayClipboard.h"
#include "platform/display/DisplayState.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbScrap.h"
#include "toolbox/graphics/ImageDecoders.h"
#include "toolbox/graphics/PictureFiles.h"
#include "toolbox/graphics/PictureImport.h"
#include "toolbox/graphics/VPictData.h"

namespace {

DecodedImage Halves(int32_t width, int32_t height, uint32_t left, uint32_t right) {
  DecodedImage image;
  EXPECT_TRUE(MakeImage(&image, width, height));
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) image.pixels[size_t(y) * width + x] = x < width / 2 ? left : right;
  return image;
}

std::vector<uint8_t> PngOf(const DecodedImage& image) {
  VPictData* picture = PictureFromPixels(image);
  EXPECT_NE(picture, nullptr);
  TbHandle file = PictureToFileBytes(picture->GetHandle(), TbFourCC("PNGf"));
  delete picture;
  std::vector<uint8_t> png(reinterpret_cast<const uint8_t*>(*file), reinterpret_cast<const uint8_t*>(*file) + TbGetHandleSize(file));
  TbDisposeHandle(file);
  return png;
}

class ScrapPicturesTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetDisplayState(); }
  void TearDown() override {
    TbZeroScrap();
    ResetDisplayState();
  }
};

TEST_F(ScrapPicturesTest, APictureInTheScrapIsOnTheClipboardAsAPngFileOfItsPixels) {
  VPictData* picture = PictureFromPixels(Halves(40, 20, 0xFF0000, 0x0000FF));
  ASSERT_NE(picture, nullptr);
  TbZeroScrap();
  ASSERT_EQ(TbPutScrap(TbGetHandleSize(picture->GetHandle()), kTbScrapPicture, *picture->GetHandle()), 0);
  delete picture;
  std::vector<uint8_t> png;
  ASSERT_TRUE(DisplayGetClipboardImage(&png));
  DecodedImage shown;
  ASSERT_EQ(DecodePng(png.data(), int32_t(png.size()), &shown), DecodeResult::kDone);
  ASSERT_EQ(shown.width, 40);
  ASSERT_EQ(shown.height, 20);
  EXPECT_EQ(shown.pixels[10 * 40 + 5] & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(shown.pixels[10 * 40 + 35] & 0xFFFFFF, 0x0000FFu);
}

TEST_F(ScrapPicturesTest, AnotherProgramsPngFileAndTextAreReadBackFromTheScrap) {
  DisplayPutClipboardImage(PngOf(Halves(16, 12, 0x00FF00, 0x00FF00)), "caption");
  TbHandle h = TbNewHandle(0);
  ASSERT_GT(TbGetScrap(h, kTbScrapPicture, nullptr), 0);
  int32_t width = 0, height = 0;
  EXPECT_TRUE(PictureSize(h, &width, &height));
  EXPECT_EQ(width, 16);
  EXPECT_EQ(height, 12);
  const int32_t length = TbGetScrap(h, kTbScrapText, nullptr);
  ASSERT_EQ(length, 7);
  EXPECT_EQ(std::string(*h, 7), "caption");
  TbDisposeHandle(h);
}

TEST_F(ScrapPicturesTest, DataThatIsNoPngFileGivesNoPicture) {
  DisplayPutClipboardImage({'n', 'o', 't', ' ', 'p', 'n', 'g'}, "text alone");
  EXPECT_LT(TbGetScrap(nullptr, kTbScrapPicture, nullptr), 0);
  EXPECT_EQ(TbGetScrap(nullptr, kTbScrapText, nullptr), 10);
}

}  // namespace
