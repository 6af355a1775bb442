// RasterImagesFuzz: the raster pictures the system reads from outside (BMP, PCX, PNG, JPEG, GIF,
// TIFF): each format's reader over a stream of the input, as pictures are read from files and
// fields, which decodes and writes the pixels as a PICT; the import by content, as the system
// finds an importer for a file whatever its type; and QuickTime's importers (the client library's
// PNG and JPEG readers), given the bytes by each format and by content.
#include <cstring>
#include <memory>
#include <vector>

#include "fuzz/FuzzTarget.h"
#include "fuzz/StartGraphics.h"
#include "fuzz/rasterimages/RasterImageFiles.h"
#include "toolbox/graphics/GraphicsCodes.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/graphics/PictureImport.h"
#include "toolbox/graphics/QuickTimeBridge.h"
#include "toolbox/graphics/VImageParser.h"
#include "toolbox/graphics/VPictData.h"
#include "toolbox/streams/VPtrStream.h"

namespace {

constexpr int32_t kRasterKinds[] = {kImageKindBmp, kImageKindGif, kImageKindPcx, kImageKindJpeg, kImageKindTiff};

void ReadAs(int32_t kind, const uint8_t* data, size_t size) {
  VPtrStream stream(const_cast<uint8_t*>(data), int32_t(size));
  std::unique_ptr<VImageParser> parser(CreateImageParser(kind, &stream, false));
  if (!parser || parser->Open() != 0) return;
  std::unique_ptr<VPictData> picture(parser->ReadPictData());
  parser->Close();
}

void ImportThroughQuickTime(const uint8_t* data, size_t size) {
  for (int32_t kind : {kImageKindPng, kImageKindJpeg}) {
    VPictData picture;
    picture.ImportBytes(data, int32_t(size), kind);
  }
  TbHandle handle = TbNewHandle(int32_t(size));
  if (!handle) return;
  if (size) std::memcpy(*handle, data, size);
  if (TbHandle picture = PictureFromAnyHandle(handle)) TbDisposeHandle(picture);
  TbDisposeHandle(handle);
}

}  // namespace

void FuzzStartUp() { StartGraphicsForFuzzing(); }

std::vector<FuzzSeed> FuzzSeeds() {
  return {{"bmp-8", WriteBmpFile(8)},
          {"bmp-24", WriteBmpFile(24)},
          {"pcx", WritePcxFile()},
          {"png", WritePngFile(false)},
          {"png-alpha", WritePngFile(true)},
          {"jpeg", WriteJpegFile(false)},
          {"jpeg-progressive", WriteJpegFile(true)},
          {"gif", WriteGifFile(1)},
          {"gif-frames", WriteGifFile(3)},
          {"tiff", WriteTiffFile(kTiffNoCompression, false)},
          {"tiff-lzw-alpha", WriteTiffFile(kTiffLzw, true)},
          {"tiff-packbits", WriteTiffFile(kTiffPackBits, false)},
          {"tiff-deflate", WriteTiffFile(kTiffDeflate, false)}};
}

void FuzzOneInput(const uint8_t* data, size_t size) {
  if (size > size_t(INT32_MAX)) return;
  for (int32_t kind : kRasterKinds) ReadAs(kind, data, size);
  int32_t error = 0;
  const int32_t kind = ImageKindFromContent(data, int32_t(size));
  std::unique_ptr<VPictData> imported(PictureFromImageBytes(data, int32_t(size), kind, &error));
  ImportThroughQuickTime(data, size);
}
