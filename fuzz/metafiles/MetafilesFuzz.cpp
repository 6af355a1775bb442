// MetafilesFuzz: enhanced and Windows metafiles from outside, as fields, files and the clipboard
// hand them over: the host's reading of their bits, played onto an offscreen bitmap, their header
// and description, the conversions between the two kinds and a Windows-metafile file with its
// placeable header; then the toolbox's readers of metafile files and the conversion to a PICT.
// The seeds are a recording of shapes, lines, text and pixels, in both kinds and as a file.
#include <memory>
#include <vector>

#include "fuzz/FuzzTarget.h"
#include "fuzz/PainterScene.h"
#include "fuzz/StartSystem.h"
#include "platform/host/HostGdi.h"
#include "platform/host/HostMetafileFormats.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/graphics/GraphicsHooks.h"
#include "toolbox/graphics/PictureConversions.h"
#include "toolbox/graphics/VEmfData.h"
#include "toolbox/graphics/VImageParser.h"
#include "toolbox/graphics/VOffscreenPainter.h"
#include "toolbox/graphics/VPictureRecorder.h"
#include "toolbox/streams/VPtrStream.h"

namespace {

constexpr int32_t kDrawnSize = 48;

HENHMETAFILE Recording() {
  VOffscreenPainter pixels(6, 4, 32);
  pixels.SetFillRGB(RGB(0, 200, 100));
  pixels.FillRectCoords(1, 1, 3, 2);
  VPictureRecorder recorder(nullptr, 0, 0, 40, 32, true);
  HDC dc = recorder.GetDC();
  DrawSeedScene(recorder);
  TextOutA(dc, 2, 20, "Text", 4);
  StretchBlt(dc, 20, 20, 12, 8, pixels.GetDC(), 0, 0, 6, 4, SRCCOPY);
  return recorder.EndRecording();
}

std::vector<uint8_t> EnhancedBits(HENHMETAFILE metafile) {
  std::vector<uint8_t> bits(GetEnhMetaFileBits(metafile, 0, nullptr));
  GetEnhMetaFileBits(metafile, uint32_t(bits.size()), bits.data());
  return bits;
}

std::vector<uint8_t> WindowsBits(HENHMETAFILE metafile) {
  std::vector<uint8_t> bits(GetWinMetaFileBits(metafile, 0, nullptr, MM_ANISOTROPIC, nullptr));
  GetWinMetaFileBits(metafile, uint32_t(bits.size()), bits.data(), MM_ANISOTROPIC, nullptr);
  return bits;
}

// A Windows-metafile file: the placeable header (key, no handle, frame, units an inch, the check
// word of the ten words before it), then the bits.
std::vector<uint8_t> PlaceableFile(const std::vector<uint8_t>& bits) {
  const uint16_t words[10] = {uint16_t(kWmfPlaceableKey), uint16_t(kWmfPlaceableKey >> 16), 0, 0, 0, 40, 32, 96, 0, 0};
  std::vector<uint8_t> file;
  uint16_t check = 0;
  for (uint16_t word : words) {
    check ^= word;
    file.push_back(uint8_t(word));
    file.push_back(uint8_t(word >> 8));
  }
  file.push_back(uint8_t(check));
  file.push_back(uint8_t(check >> 8));
  file.insert(file.end(), bits.begin(), bits.end());
  return file;
}

void PlayEnhanced(HENHMETAFILE metafile) {
  VOffscreenPainter target(kDrawnSize, kDrawnSize, 32);
  const RECT all{0, 0, kDrawnSize, kDrawnSize};
  PlayEnhMetaFile(target.GetDC(), metafile, &all);
  ENHMETAHEADER header;
  GetEnhMetaFileHeader(metafile, sizeof header, &header);
  char description[256];
  GetEnhMetaFileDescriptionA(metafile, sizeof description, description);
  WindowsBits(metafile);
  VEmfData data(metafile, false);
  if (TbHandle picture = PictFromEmf(data)) TbDisposeHandle(picture);
}

void ReadEnhanced(const uint8_t* data, size_t size) {
  if (HENHMETAFILE metafile = SetEnhMetaFileBits(uint32_t(size), data)) {
    PlayEnhanced(metafile);
    DeleteEnhMetaFile(metafile);
  }
}

void ReadWindows(const uint8_t* data, size_t size) {
  if (HMETAFILE metafile = SetMetaFileBitsEx(uint32_t(size), data)) {
    VOffscreenPainter target(kDrawnSize, kDrawnSize, 32);
    PlayMetaFile(target.GetDC(), metafile);
    DeleteMetaFile(metafile);
  }
  if (HENHMETAFILE metafile = SetWinMetaFileBits(uint32_t(size), data, nullptr, nullptr)) {
    PlayEnhanced(metafile);
    DeleteEnhMetaFile(metafile);
  }
  if (HENHMETAFILE metafile = HostEnhMetaFileFromWmfFile(uint32_t(size), data)) DeleteEnhMetaFile(metafile);
}

void ReadFileAs(int32_t kind, const uint8_t* data, size_t size) {
  VPtrStream stream(const_cast<uint8_t*>(data), int32_t(size));
  std::unique_ptr<VImageParser> parser(CreateImageParser(kind, &stream, false));
  if (!parser || parser->Open() != 0) return;
  std::unique_ptr<VEmfData> metafile(parser->ReadEmfData());
  parser->Close();
}

}  // namespace

void FuzzStartUp() { StartSystemForFuzzing(InstallGraphicsHooks); }

std::vector<FuzzSeed> FuzzSeeds() {
  HENHMETAFILE metafile = Recording();
  if (!metafile) return {};
  const std::vector<uint8_t> windows = WindowsBits(metafile);
  std::vector<FuzzSeed> seeds = {
      {"enhanced", EnhancedBits(metafile)}, {"windows", windows}, {"windows-file", PlaceableFile(windows)}};
  DeleteEnhMetaFile(metafile);
  return seeds;
}

void FuzzOneInput(const uint8_t* data, size_t size) {
  if (size > size_t(INT32_MAX)) return;
  ReadEnhanced(data, size);
  ReadWindows(data, size);
  ReadFileAs(kImageKindEmf, data, size);
  ReadFileAs(kImageKindWmf, data, size);
}
