/*
 * Takes pictures between the Windows metafile and enhanced metafile forms and compares them by
 * playing them onto small canvases. One test records a scene, writes it as hex text and rebuilds
 * it from the decoded bits; the other assembles a placeable file byte by byte and reads it through
 * VFile.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "toolbox/graphics/GraphicsCodes.h"
#include "platform/host/HostGdi.h"
#include "toolbox/graphics/tests/PainterFixture.h"
#include "toolbox/graphics/tests/PictureScenes.h"
#include "platform/porting/TbMemory.h"
#include "tests/TempFolder.h"
#include "toolbox/graphics/VEmfData.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/streams/VHandleStream.h"
#include "toolbox/graphics/VOffscreenPainter.h"
#include "toolbox/graphics/VPictData.h"
#include "toolbox/graphics/VPictureRecorder.h"
#include "toolbox/graphics/VWmfData.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);

TEST(VEmfData, GoesOutAsAWindowsMetafileAndComesBack) {
  VPictureRecorder recorder(nullptr, 0, 0, 30, 20, false);
  recorder.EraseRectCoords(0, 0, 30, 20);
  DrawScene(recorder);
  std::unique_ptr<VEmfData> original(recorder.EndRecordingAsData());
  ASSERT_NE(original, nullptr);
  std::string text = HexText([&](VStream& out) { return original->WriteHexAsWmf(out); });
  std::vector<uint8_t> bits = FromHex(text);
  ASSERT_GT(bits.size(), 18u);
  EXPECT_EQ(text.substr(0, 4), "0100");

  ENHMETAHEADER header{};
  GetEnhMetaFileHeader(original->GetMetafile(), sizeof header, &header);
  VEmfData back;
  // The Windows metafile bits carry no physical size, so the frame's extent from the original
  // header goes along; without it the width and height could not be compared.
  back.SetFromWinMetafileBits(bits.data(), int32_t(bits.size()), header.rclFrame.right - header.rclFrame.left,
                              header.rclFrame.bottom - header.rclFrame.top);
  ASSERT_TRUE(back.HasData());
  EXPECT_TRUE(back.OwnsData());
  EXPECT_EQ(back.GetWidth(), original->GetWidth());
  EXPECT_EQ(back.GetHeight(), original->GetHeight());
  Canvas a(30, 20), b(30, 20);
  RECT all{0, 0, 30, 20};
  PlayEnhMetaFile(a.painter.GetDC(), original->GetMetafile(), &all);
  PlayEnhMetaFile(b.painter.GetDC(), back.GetMetafile(), &all);
  EXPECT_EQ(a.Count(kRed), 60);
  EXPECT_EQ(b.Pixels(), a.Pixels()) << b.Picture() << "\n" << a.Picture();

  // Ten bytes are less than the 18-byte header. The object already holds a picture, so this also
  // shows that a failed read leaves it empty.
  back.SetFromWinMetafileBits(bits.data(), 10, 100, 100);
  EXPECT_FALSE(back.HasData()) << "bits cut short make no metafile";
}

// A placeable Windows-metafile file: a box of 40 x 20 units, 96 to the inch, red at its left half.
std::vector<uint8_t> PlaceableFile() {
  std::vector<uint8_t> b;
  auto u16 = [&](int v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
  };
  auto u32 = [&](uint32_t v) {
    u16(int(v & 0xFFFF));
    u16(int(v >> 16));
  };
  u32(0x9AC6CDD7);
  u16(0);
  for (int v : {0, 0, 40, 20}) u16(v);
  u16(96);
  u32(0);
  // The checksum is the exclusive or of the ten 16-bit words before it, so it can only be formed
  // once those 20 bytes are written.
  uint16_t sum = 0;
  for (size_t i = 0; i < 20; i += 2) sum ^= uint16_t(b[i] | (b[i + 1] << 8));
  u16(sum);
  const std::vector<std::vector<int>> records = {
      {0x020C, 20, 40},               // META_SETWINDOWEXT (y, x)
      {0x02FC, 0, 0x00FF, 0, 0},      // META_CREATEBRUSHINDIRECT, red
      {0x012D, 0},                    // META_SELECTOBJECT
      {0x041B, 20, 20, 0, 0},         // META_RECTANGLE (bottom, right, top, left)
  };
  std::vector<uint8_t> body;
  // Sizes count 16-bit words: 9 for the header, 3 for the closing record, and for each record 3
  // plus its parameters. Here that is 12 + 5 + 7 + 4 + 7 = 35, and the longest record has 7.
  size_t words = 9 + 3;
  for (const auto& r : records) words += 3 + r.size() - 1;
  u16(1);
  u16(9);
  u16(0x0300);
  u32(uint32_t(words));
  u16(1);
  u32(7);
  u16(0);
  for (const auto& r : records) {
    u32(uint32_t(3 + r.size() - 1));
    for (int v : r) u16(v);
  }
  u32(3);
  u16(0);
  return b;
}

TEST(PictureReaders, AWindowsMetafileFileReadsAsAnEnhancedMetafile) {
  TempFolder folder;
  std::vector<uint8_t> bytes = PlaceableFile();
  {
    // The inner scope closes the stream, so the bytes are on file before VFile opens it.
    std::ofstream out(folder / "drawing", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  VFile file((folder / "drawing").c_str(), kCharSetAnsi, kFileTypeWmf, 0, 0);
  VEmfData value(file);
  ASSERT_TRUE(value.HasData());
  HDC screen = GetDC(nullptr);
  int32_t pixelsPerInch = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  EXPECT_NEAR(value.GetWidth(), 40 * pixelsPerInch / 96, 1) << "96 units to the inch";
  Canvas c(40, 20);
  RECT all{0, 0, 40, 20};
  PlayEnhMetaFile(c.painter.GetDC(), value.GetMetafile(), &all);
  EXPECT_EQ(c.At(5, 5), kRed);
  EXPECT_EQ(c.At(30, 5), kWhite);
  // The 20 x 20 rectangle has a black outline one pixel wide, 4 * 19 pixels, which leaves 18 x 18
  // red ones inside.
  EXPECT_EQ(c.Count(kRed), 18 * 18) << c.Picture();
  EXPECT_EQ(c.Count(kBlack), 4 * 19) << "the default pen's outline";
}

}  // namespace
