/*
 * Builds one tiny image in several file formats in memory and checks that the readers turn each
 * into a picture with the same pixels. The builders take their colours from Expected, and the
 * results are compared with it again. Read takes bytes through a parser (create, open, read,
 * close), while other tests go through ImportBytes or a file on disk. Drawn then plays the picture
 * onto a bitmap, so what is compared is the visible result and not the picture's bytes. JPEG is
 * lossy and uses a plain colour with a tolerance instead.
 */
#include <gtest/gtest.h>

#include <gif_lib.h>
#include <png.h>
#include <tiffio.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "toolbox/graphics/GraphicsCodes.h"
#include "platform/host/HostGdi.h"
#include "toolbox/graphics/ImageDecoders.h"
#include "toolbox/graphics/tests/JpegFile.h"
#include "toolbox/graphics/tests/PictBuilder.h"
#include "toolbox/graphics/tests/TiffFiles.h"
#include "toolbox/graphics/PictureConversions.h"
#include "tests/TempFolder.h"
#include "toolbox/graphics/VEmfData.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/graphics/VImageParser.h"
#include "toolbox/graphics/VOffscreenPainter.h"
#include "toolbox/graphics/VPictData.h"
#include "toolbox/graphics/VPictParser.h"
#include "toolbox/streams/VPtrStream.h"

namespace {

// The test image: 4 x 3 pixels, the top row red, green, blue, white; the rest black.
constexpr int kW = 4;
constexpr int kH = 3;
// Colours are 0x00RRGGBB. In row 0, x must stay below 4, the length of the table.
uint32_t Expected(int x, int y) {
  static const uint32_t kTop[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
  return y == 0 ? kTop[x] : 0;
}

using Bytes = std::vector<uint8_t>;

// The low byte goes first, as BMP files need, and bits above the sixteenth are dropped: 54 becomes
// 36 00 in hexadecimal.
void Put16(Bytes& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void Put32(Bytes& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// A 24-bit bitmap file, bottom-up rows padded to four bytes.
Bytes BmpFile() {
  Bytes b{'B', 'M'};
  // Rounds the row up to a multiple of four: 4 pixels make 12 bytes, which stay 12, so the padding
  // loop below adds nothing at this width. A width of 5 would give 15 bytes and a stride of 16.
  int stride = (kW * 3 + 3) & ~3;
  // The pixels start at byte 54, after a 14-byte file header and a 40-byte info header; with three
  // rows of 12 bytes the file is 90 bytes long.
  Put32(b, uint32_t(54 + stride * kH));
  Put32(b, 0);
  Put32(b, 54);
  Put32(b, 40);
  Put32(b, kW);
  Put32(b, kH);
  Put16(b, 1);
  Put16(b, 24);
  for (int i = 0; i < 6; ++i) Put32(b, 0);
  // A positive height in the header means that the bottom row is stored first, so the coloured top
  // row is written last. Each pixel is stored blue, green, red.
  for (int y = kH - 1; y >= 0; --y) {
    for (int x = 0; x < kW; ++x) {
      uint32_t c = Expected(x, y);
      b.push_back(uint8_t(c));
      b.push_back(uint8_t(c >> 8));
      b.push_back(uint8_t(c >> 16));
    }
    for (int p = kW * 3; p < stride; ++p) b.push_back(0);
  }
  return b;
}

// An 8-bit, one-plane PCX with run-length lines and its palette at the end.
Bytes PcxFile() {
  Bytes b(128, 0);
  b[0] = 10;
  b[1] = 5;
  b[2] = 1;
  b[3] = 8;
  // The header holds the last column and row, not the size: 3 and 2 for an image of 4 x 3.
  b[8] = kW - 1;
  b[10] = kH - 1;
  b[65] = 1;
  b[66] = kW;
  const uint8_t top[4] = {1, 2, 3, 4};
  for (uint8_t index : top) {
    b.push_back(0xC1);  // a run of one, since the index would read as a count byte otherwise
    b.push_back(index);
  }
  for (int y = 1; y < kH; ++y) {
    // A byte with its two top bits set is a count: 0xC4 repeats the next byte four times, which
    // fills one black line with index 0.
    b.push_back(0xC0 | kW);
    b.push_back(0);
  }
  // The byte 12 announces the 768-byte palette that ends the file.
  b.push_back(12);
  Bytes palette(768, 0);
  // Indexes 1 to 4 get the top row's colours in order, stored red, green, blue. Index 0 keeps its
  // zeros and is the black of the other rows.
  for (int i = 1; i <= 4; ++i) {
    uint32_t c = Expected(i - 1, 0);
    palette[size_t(3 * i)] = uint8_t(c >> 16);
    palette[size_t(3 * i + 1)] = uint8_t(c >> 8);
    palette[size_t(3 * i + 2)] = uint8_t(c);
  }
  b.insert(b.end(), palette.begin(), palette.end());
  return b;
}

// Rows run from the top with no padding, red first, 36 bytes in total. The PNG and TIFF builders
// both use this layout.
Bytes Rgb() {
  Bytes rgb;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      uint32_t c = Expected(x, y);
      rgb.push_back(uint8_t(c >> 16));
      rgb.push_back(uint8_t(c >> 8));
      rgb.push_back(uint8_t(c));
    }
  return rgb;
}

Bytes PngFile() {
  png_image png;
  // libpng requires the structure to be cleared before use, its opaque pointer above all.
  std::memset(&png, 0, sizeof(png));
  png.version = PNG_IMAGE_VERSION;
  png.width = kW;
  png.height = kH;
  png.format = PNG_FORMAT_RGB;
  Bytes rgb = Rgb();
  png_alloc_size_t size = 0;
  // With no buffer, the call only works out the size needed; the second call writes into a buffer
  // of that size and sets size to what it really wrote. A row stride of 0 means tightly packed
  // rows.
  png_image_write_to_memory(&png, nullptr, &size, 0, rgb.data(), 0, nullptr);
  Bytes out(size);
  png_image_write_to_memory(&png, out.data(), &size, 0, rgb.data(), 0, nullptr);
  out.resize(size);
  return out;
}

// giflib calls this for each piece of output. UserData is the vector given to EGifOpen, and
// returning the full count reports success.
int WriteGif(GifFileType* gif, const GifByteType* data, int count) {
  auto* out = static_cast<Bytes*>(gif->UserData);
  out->insert(out->end(), data, data + count);
  return count;
}

Bytes GifFile() {
  Bytes out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, WriteGif, &error);
  // A GIF colour map must have a power of two entries, so five colours need a map of eight; the
  // last three are left black.
  GifColorType colors[8] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  ColorMapObject* map = GifMakeMapObject(8, colors);
  EGifPutScreenDesc(gif, kW, kH, 8, 0, map);
  EGifPutImageDesc(gif, 0, 0, kW, kH, false, nullptr);
  for (int y = 0; y < kH; ++y) {
    GifPixelType line[kW];
    for (int x = 0; x < kW; ++x) line[x] = y == 0 ? GifPixelType(x + 1) : 0;
    EGifPutLine(gif, line, kW);
  }
  // Closing writes the end of the file, so the vector is complete only after this call. The map
  // still belongs to this function and is freed separately.
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return out;
}

Bytes TiffFile(const TempFolder& folder) { return TiffFileOf(folder, kW, kH, Rgb()); }

// The picture drawn back onto a bitmap of its size, as 0x00RRGGBB pixels.
std::vector<uint32_t> Drawn(const VPictData& pict) {
  int32_t w = pict.GetWidth();
  int32_t h = pict.GetHeight();
  HENHMETAFILE metafile = EmfFromPict(pict.GetHandle());
  VOffscreenPainter target(w, h, 32);
  RECT all{0, 0, w, h};
  // The metafile is scaled to the rectangle, which has the picture's own size, so one picture
  // pixel lands on one bitmap pixel.
  PlayEnhMetaFile(target.GetDC(), metafile, &all);
  DeleteEnhMetaFile(metafile);
  std::vector<uint32_t> pixels;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      COLORREF c = GetPixel(target.GetDC(), x, y);
      // A COLORREF keeps red in its low byte, so the channels are swapped round to compare with
      // Expected. Pixel x, y ends up at index y * w + x.
      pixels.push_back(uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c));
    }
  return pixels;
}

// Null stands for three outcomes alike: no parser for the kind, a failed Open, or no picture read.
// The stream is declared before the parser that reads from it and so is destroyed after it.
std::unique_ptr<VPictData> Read(int32_t kind, const Bytes& bytes) {
  VPtrStream stream(bytes.data(), int32_t(bytes.size()));
  std::unique_ptr<VImageParser> parser(CreateImageParser(kind, &stream, false));
  if (!parser || parser->Open() != 0) return nullptr;
  std::unique_ptr<VPictData> pict(parser->ReadPictData());
  parser->Close();
  return pict;
}

TEST(PictureReaders, LosslessFormatsReadToTheirExactPixels) {
  TempFolder folder;
  struct Case { const char* name; int32_t kind; Bytes bytes; };
  const Case kCases[] = {
      {"BMP", kImageKindBmp, BmpFile()},
      {"PCX", kImageKindPcx, PcxFile()},
      {"GIF", kImageKindGif, GifFile()},
      {"TIFF", kImageKindTiff, TiffFile(folder)},
  };
  for (const Case& c : kCases) {
    std::unique_ptr<VPictData> pict = Read(c.kind, c.bytes);
    ASSERT_NE(pict, nullptr) << c.name;
    EXPECT_EQ(pict->GetWidth(), kW) << c.name;
    EXPECT_EQ(pict->GetHeight(), kH) << c.name;
    std::vector<uint32_t> pixels = Drawn(*pict);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        EXPECT_EQ(pixels[size_t(y * kW + x)], Expected(x, y)) << c.name << " at " << x << ", " << y;
  }
}

TEST(PictureReaders, PngAndJpegComeInThroughTheImport) {
  Bytes png = PngFile();
  VPictData fromPng;
  fromPng.ImportBytes(png.data(), int32_t(png.size()), kImageKindPng);
  ASSERT_TRUE(fromPng.HasData());
  EXPECT_EQ(fromPng.GetLastError(), 0);
  std::vector<uint32_t> pixels = Drawn(fromPng);
  // Indexes 0 and 3 are the red and white ends of the top row; index 4 is the first pixel of the
  // black second row.
  EXPECT_EQ(pixels[0], 0xFF0000u);
  EXPECT_EQ(pixels[3], 0xFFFFFFu);
  EXPECT_EQ(pixels[4], 0u);

  Bytes jpeg = JpegFile(200, 40, 20);
  std::unique_ptr<VPictData> fromJpeg = Read(kImageKindJpeg, jpeg);
  ASSERT_NE(fromJpeg, nullptr);
  EXPECT_EQ(fromJpeg->GetWidth(), 16);
  // The picture is 16 pixels wide, so index 136 is the pixel at 8, 8. Each channel may be off by
  // 6, as JPEG does not keep exact values.
  uint32_t c = Drawn(*fromJpeg)[8 * 16 + 8];
  EXPECT_NEAR(int(c >> 16), 200, 6);
  EXPECT_NEAR(int((c >> 8) & 0xFF), 40, 6);
  EXPECT_NEAR(int(c & 0xFF), 20, 6);
}

TEST(PictureReaders, DamagedOrForeignDataGivesNoPictureAndError600) {
  TempFolder folder;
  const Bytes kSources[] = {BmpFile(), PcxFile(), GifFile(), PngFile(), JpegFile(1, 2, 3), TiffFile(folder)};
  const int32_t kKinds[] = {kImageKindBmp, kImageKindPcx, kImageKindGif, kImageKindPng, kImageKindJpeg,
                            kImageKindTiff};
  // Sources and kinds are paired by index, so the two lists must keep the same order. Each file is
  // cut to its first third: the 90-byte bitmap becomes 30 bytes, which ends inside its headers.
  for (size_t i = 0; i < 6; ++i) {
    Bytes cut(kSources[i].begin(), kSources[i].begin() + std::ptrdiff_t(kSources[i].size() / 3));
    VPictData value;
    value.ImportBytes(cut.data(), int32_t(cut.size()), kKinds[i]);
    EXPECT_FALSE(value.HasData()) << "kind " << kKinds[i];
    EXPECT_EQ(value.GetLastError(), kPictureUnreadable) << "kind " << kKinds[i];
  }
  Bytes bmp = BmpFile();
  // Bytes 18 to 21 hold the width, low byte first, so FF 7F 00 00 claims 32767 pixels a row.
  bmp[18] = 0xFF;  // a width the data does not hold
  bmp[19] = 0x7F;
  EXPECT_EQ(Read(kImageKindBmp, bmp), nullptr);
  VPictData pcx;
  pcx.ImportBytes(PcxFile().data(), 200, kImageKindPcx);
  EXPECT_EQ(pcx.GetLastError(), kPictureUnreadable) << "PCX cannot be imported through QuickTime";
}

TEST(PictureReaders, APictFileIsReadBehindItsHeaderInHostOrder) {
  PictBuilder pict(12, 34);
  pict.Word(0x0030).Zeros(8).End();
  Bytes file = pict.FileBytes();
  VPtrStream stream(file.data(), int32_t(file.size()));
  VPictParser parser(&stream, true);
  ASSERT_EQ(parser.Open(), 0);
  std::unique_ptr<VPictData> read(parser.ReadPictData());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetWidth(), 34);
  EXPECT_EQ(read->GetHeight(), 12);
  // The size equals that of the picture alone, which shows that the file header has not been kept
  // as part of it.
  EXPECT_EQ(read->GetDataSize(), pict.Size());
}

TEST(PictureReaders, MetafileBitsReadBackAsAMetafile) {
  RECT frame{0, 0, 1000, 1000};
  // Without a file name the metafile is recorded in memory. The frame is in hundredths of a
  // millimetre, so it measures 10 mm each way.
  HDC recording = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
  Rectangle(recording, 0, 0, 5, 5);
  VEmfData original(CloseEnhMetaFile(recording), true);
  Bytes bits(size_t(original.GetDataSize()));
  GetEnhMetaFileBits(original.GetMetafile(), uint32_t(bits.size()), bits.data());
  VPtrStream stream(bits.data(), int32_t(bits.size()));
  std::unique_ptr<VImageParser> parser(CreateImageParser(kImageKindEmf, &stream, false));
  ASSERT_EQ(parser->Open(), 0);
  std::unique_ptr<VEmfData> read(parser->ReadEmfData());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetWidth(), original.GetWidth());
  // A metafile parser does not convert: asked for a PICT, it gives null even though the metafile
  // was read.
  EXPECT_EQ(parser->ReadPictData(), nullptr);
}

// The stream closes when the function returns, so the file is complete before a test opens it.
// Binary mode keeps line-end bytes inside the data unchanged.
void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TEST(PictureFiles, AreLoadedByTheirContentsOrByTheirType) {
  TempFolder folder;
  WriteFile(folder / "photo.png", PngFile());
  // The file type is passed as 0, so the kind has to be found from the file itself.
  VFile png((folder / "photo.png").c_str(), kCharSetAnsi, 0, 0, 0);
  VPictData fromPng(png);
  ASSERT_TRUE(fromPng.HasData());
  EXPECT_EQ(fromPng.GetWidth(), kW);
  EXPECT_EQ(Drawn(fromPng)[1], 0x00FF00u);

  PictBuilder pict(12, 34);
  pict.Word(0x0030).Zeros(8).End();
  WriteFile(folder / "drawing", pict.FileBytes());  // the type names the file without an extension
  VFile pictFile((folder / "drawing").c_str(), kCharSetAnsi, kFileTypePict, 0, 0);
  VPictData fromPict(pictFile);
  ASSERT_TRUE(fromPict.HasData());
  EXPECT_EQ(fromPict.GetWidth(), 34);

  // A missing file does not stop the value from being built; it is left empty with the error set.
  VFile missing((folder / "none.pct").c_str(), kCharSetAnsi, kFileTypePict, 0, 0);
  VPictData none(missing);
  EXPECT_FALSE(none.HasData());
  EXPECT_EQ(none.GetLastError(), kPictureUnreadable);
}

}  // namespace
