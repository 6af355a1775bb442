/*
 * The GIF writer's output is judged by an independent reader, giflib, and at a few places byte by
 * byte. One test converts a whole picture and compares it with the same picture drawn into a
 * 32-bit world. The other two hand the writer indexed pixels and a colour table directly, to pin
 * down the exact code stream and to make the compressor run out of codes. The helpers build the
 * picture, and decode a file into plain RGB pixels for the comparisons.
 */
#include <gtest/gtest.h>

#include <gif_lib.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/porting/TbMemory.h"
#include "toolbox/graphics/GifWriter.h"
#include "platform/porting/TbPictures.h"
#include "toolbox/graphics/tests/PainterFixture.h"
#include "toolbox/graphics/tests/PictBuilder.h"
#include "toolbox/graphics/tests/WorldPort.h"
#include "toolbox/values/ByteBuffer.h"

namespace {

using Bytes = std::vector<uint8_t>;

// What giflib reads back: the size, the transparent index (-1 for none) and the pixels as RGB.
struct ReadBack {
  // The value -1 stays where the file has no control extension, or does not hold exactly one
  // image.
  int width = 0, height = 0, transparent = -1, firstIndex = -1;
  std::string version;
  std::vector<COLORREF> pixels;
};

// The read callback for giflib: UserData points to the bytes and the position reached. It gives at
// most what is left, so at the end it answers fewer bytes than asked, down to 0, and never reads
// past the vector.
int ReadBytes(GifFileType* gif, GifByteType* out, int count) {
  auto* source = static_cast<std::pair<const Bytes*, size_t>*>(gif->UserData);
  int n = int(std::min<size_t>(size_t(count), source->first->size() - source->second));
  std::memcpy(out, source->first->data() + source->second, size_t(n));
  source->second += size_t(n);
  return n;
}

ReadBack ReadWithGiflib(const Bytes& bytes) {
  ReadBack r;
  std::pair<const Bytes*, size_t> source{&bytes, 0};
  int error = 0;
  GifFileType* gif = DGifOpen(&source, ReadBytes, &error);
  EXPECT_NE(gif, nullptr) << GifErrorString(error);
  if (!gif) return r;
  EXPECT_EQ(DGifSlurp(gif), GIF_OK) << GifErrorString(gif->Error);
  r.version.assign(reinterpret_cast<const char*>(bytes.data()), 6);
  r.width = gif->SWidth;
  r.height = gif->SHeight;
  // With any other number of images the pixels stay empty, and the callers' comparison of sizes
  // fails.
  if (gif->ImageCount == 1) {
    GraphicsControlBlock control;
    if (DGifSavedExtensionToGCB(gif, 0, &control) == GIF_OK) r.transparent = control.TransparentColor;
    const SavedImage& image = gif->SavedImages[0];
    r.firstIndex = image.RasterBits[0];
    // An image's own colour table takes precedence over the one for the whole screen.
    ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
    for (int i = 0; i < image.ImageDesc.Width * image.ImageDesc.Height; ++i) {
      GifColorType c = map->Colors[image.RasterBits[i]];
      r.pixels.push_back(RGB(c.Red, c.Green, c.Blue));
    }
  }
  // Closing frees the saved images and colour tables, so all results have been copied into r by
  // now.
  DGifCloseFile(gif, &error);
  return r;
}

Bytes HandleBytes(TbHandle h) { return Bytes(*h, *h + TbGetHandleSize(h)); }

// A picture of rectangles in colours of the classic table, its frame at (top, left).
PictBuilder Drawing(int16_t top, int16_t left, int16_t height, int16_t width) {
  PictBuilder pict(0, 0);
  Bytes& b = const_cast<Bytes&>(pict.Bytes());
  int16_t header[5] = {0, top, left, int16_t(top + height), int16_t(left + width)};
  // Overwrites the empty frame given to the builder: a size word of 0, then top, left, bottom and
  // right. Drawing(50, 60, 300, 400) gives 0, 50, 60, 350, 460.
  std::memcpy(b.data(), header, sizeof header);
  struct Fill { uint16_t r, g, b; int16_t t, l, bo, ri; };
  // Later fills cover earlier ones where they overlap, as green does red from row 50, column 120.
  // None reaches the top-left pixel, which stays white; the test of transparency relies on that.
  const Fill kFills[] = {{0xFFFF, 0, 0, 10, 10, 100, 150}, {0, 0xFFFF, 0, 50, 120, 250, 390},
                         {0, 0, 0xFFFF, 200, 5, 295, 100}, {0, 0, 0, 0, 395, 300, 400}};
  for (const Fill& f : kFills) {
    // Opcode 0x001A sets the foreground colour and 0x0031 paints a rectangle. Its corners are in
    // the frame's coordinates: with the frame at 50, 60 the red one runs from 60, 70 to 150, 210.
    pict.Word(0x001A).Word(f.r).Word(f.g).Word(f.b);
    pict.Word(0x0031).Word(uint16_t(top + f.t)).Word(uint16_t(left + f.l)).Word(uint16_t(top + f.bo))
        .Word(uint16_t(left + f.ri));
  }
  return pict.End();
}

// The caller disposes of the handle.
TbHandle NewHandleOf(const PictBuilder& pict) {
  TbHandle h = TbNewHandle(pict.Size());
  std::memcpy(*h, pict.Data(), size_t(pict.Size()));
  return h;
}

TEST(GifWriter, GiflibReadsBackThePixelsOfThePicture) {
  PictBuilder pict = Drawing(50, 60, 300, 400);
  TbHandle picture = NewHandleOf(pict);
  TbHandle gif = PictureToGif(picture);
  ASSERT_NE(gif, nullptr);
  ReadBack read = ReadWithGiflib(HandleBytes(gif));
  EXPECT_EQ(read.width, 400) << "whatever the frame's origin";
  EXPECT_EQ(read.height, 300);
  // The same picture drawn into a 32-bit world.
  WorldPort world(400, 300);
  // The target rectangle starts at 0, 0 while the picture's frame starts at 50, 60, so drawing
  // moves it to the world's corner, as the GIF has it.
  TbRect frame{0, 0, 300, 400};
  TbDrawPicture(picture, &frame);
  std::vector<COLORREF> drawn;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) {
      uint32_t p = world.At(x, y);
      // World pixels hold red in the higher bits and blue in the lowest, a COLORREF the reverse,
      // so the channels are taken apart and packed again.
      drawn.push_back(RGB(p >> 16, (p >> 8) & 0xFF, p & 0xFF));
    }
  ASSERT_EQ(read.pixels.size(), drawn.size());
  int differing = 0;
  for (size_t i = 0; i < drawn.size(); ++i) differing += read.pixels[i] != drawn[i];
  // Makes sure something was drawn, as two blank images would also agree.
  EXPECT_EQ(drawn[10 * 400 + 10], RGB(255, 0, 0)) << "the red rectangle drawn";
  EXPECT_EQ(differing, 0) << "first at " << [&] {
    for (size_t i = 0; i < drawn.size(); ++i)
      if (read.pixels[i] != drawn[i]) return std::to_string(i % 400) + ", " + std::to_string(i / 400);
    return std::string("none");
  }();
  EXPECT_EQ(read.version, "GIF89a") << "the top-left pixel is white";
  EXPECT_EQ(read.pixels[0], RGB(255, 255, 255));
  EXPECT_EQ(read.transparent, read.firstIndex) << "the transparent colour is the top-left pixel's";
  Bytes bytes = HandleBytes(gif);
  // 0xE7 is 1 110 0 111 read as flag 1, resolution 7 (8 bits), not sorted, size 7: a global table
  // of 2^(7+1) = 256 colours, hence 768 bytes.
  EXPECT_EQ(bytes[10], 0xE7) << "8 bits on the default table";
  EXPECT_EQ(bytes[13 + 768], 0x21) << "a 768-byte colour table, then the control extension";
  TbDisposeHandle(gif);
  TbDisposeHandle(picture);
}

TEST(GifWriter, AOnePixelImageIsOneSubBlockOfThreeCodes) {
  const uint8_t pixel = 5;
  TbHandle table = TbNewHandleClear(8 + 256 * 8);
  int16_t last = 255;
  // The word at offset 6 is the index of the last entry, one less than the count.
  std::memcpy(*table + 6, &last, 2);
  ByteBuffer buffer;
  InitWriteBuffer(&buffer, false, true);
  ASSERT_EQ(WriteGif(&buffer, 1, 1, false, 0, -1, table, GifPixelSource{&pixel, 1}), 0);
  Bytes bytes(static_cast<uint8_t*>(GetWriteBufferData(&buffer)),
              static_cast<uint8_t*>(GetWriteBufferData(&buffer)) + GetWriteBufferPosition(&buffer));
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "GIF87a") << "no transparency asked";
  // Header 13, table 768, image descriptor 10: then the data.
  const Bytes data(bytes.begin() + 13 + 768 + 10, bytes.end());
  // Clear 256, the pixel 5, end 257 in 9 bits each, least significant bit first.
  const Bytes expected = {8, 4, 0x00, 0x0B, 0x04, 0x04, 0x00, 0x3B};
  // 256 + (5 << 9) + (257 << 18) is 0x04040B00, stored lowest byte first as 00 0B 04 04. Around it
  // stand the code size 8, the block length 4, the closing empty block and the trailer 0x3B.
  EXPECT_EQ(data, expected);
  DisposeWriteBuffer(&buffer);
  TbDisposeHandle(table);
}

TEST(GifWriter, ManyStringsClearTheTableAndStillReadBack) {
  const int w = 300, h = 200;
  std::vector<uint8_t> pixels(size_t(w * h));
  // A fixed seed gives the same pixels on every run. 60,000 random pixels form far more strings
  // than the 4,096 codes GIF allows.
  std::mt19937 random(7);
  for (auto& p : pixels) p = uint8_t(random() % 6);
  TbHandle table = TbNewHandleClear(8 + 6 * 8);
  int16_t last = 5;
  std::memcpy(*table + 6, &last, 2);
  for (int i = 0; i < 6; ++i) {
    uint16_t entry[4] = {uint16_t(i), uint16_t(i * 10000), uint16_t(60000 - i * 10000), uint16_t(i * 5000)};
    std::memcpy(*table + 8 + i * 8, entry, 8);
  }
  ByteBuffer buffer;
  InitWriteBuffer(&buffer, false, true);
  ASSERT_EQ(WriteGif(&buffer, w, h, false, 0, 0, table, GifPixelSource{pixels.data(), w}), 0);
  Bytes bytes(static_cast<uint8_t*>(GetWriteBufferData(&buffer)),
              static_cast<uint8_t*>(GetWriteBufferData(&buffer)) + GetWriteBufferPosition(&buffer));
  // Size bits of 2 mean 2^(2+1) = 8 places, the smallest table that holds 6 colours.
  EXPECT_EQ(bytes[10], 0x80 | (2 << 5) | 2) << "6 colours: 3 bits";
  ReadBack read = ReadWithGiflib(bytes);
  EXPECT_EQ(read.transparent, 0) << "no white in the table: the start";
  ASSERT_EQ(read.pixels.size(), pixels.size());
  for (size_t i = 0; i < pixels.size(); ++i) {
    // The file keeps the high byte of each 16-bit component: index 3 is 30000, 30000, 15000 and
    // reads back as 117, 117, 58.
    COLORREF expected = RGB((pixels[i] * 10000) >> 8, (60000 - pixels[i] * 10000) >> 8, (pixels[i] * 5000) >> 8);
    ASSERT_EQ(read.pixels[i], expected) << "pixel " << i;
  }
  DisposeWriteBuffer(&buffer);
  TbDisposeHandle(table);
}

}  // namespace
