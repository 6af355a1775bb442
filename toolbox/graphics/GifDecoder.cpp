// GIF through giflib from memory: the first image, placed on the logical screen over white, its
// transparent colour (from the graphics control block before it) left white. The file is read
// record by record: the screen and the image's descriptor are checked before any pixel is
// decoded, and nothing after the first image is read.
#include <gif_lib.h>

#include <cstring>
#include <vector>

#include "toolbox/graphics/ImageDecoders.h"

namespace {

struct Source {
  const uint8_t* bytes;
  int32_t size;
  int32_t at;
};

int ReadFromMemory(GifFileType* gif, GifByteType* buffer, int count) {
  auto* source = static_cast<Source*>(gif->UserData);
  int left = source->size - source->at;
  int n = count < left ? count : left;
  if (n > 0) std::memcpy(buffer, source->bytes + source->at, size_t(n));
  source->at += n;
  return n;
}

// The transparent colour of a graphics control extension, when the extension is one; the rest of
// the extension's blocks are stepped over.
bool ReadExtension(GifFileType* gif, int* transparent) {
  int code = 0;
  GifByteType* block = nullptr;
  if (DGifGetExtension(gif, &code, &block) != GIF_OK) return false;
  if (code == GRAPHICS_EXT_FUNC_CODE && block) {
    GraphicsControlBlock control{};
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) *transparent = control.TransparentColor;
  }
  while (block)
    if (DGifGetExtensionNext(gif, &block) != GIF_OK) return false;
  return true;
}

// The image whose descriptor was just read: refused unless it lies on the screen and has colours;
// then its rows, interlaced ones in their four passes, each drawn as it is decoded.
DecodeResult ReadImage(GifFileType* gif, int transparent, DecodedImage* image) {
  const GifImageDesc& d = gif->Image;
  const ColorMapObject* colors = d.ColorMap ? d.ColorMap : gif->SColorMap;
  bool inside = d.Width > 0 && d.Height > 0 && d.Left >= 0 && d.Top >= 0 && int64_t(d.Left) + d.Width <= gif->SWidth &&
                int64_t(d.Top) + d.Height <= gif->SHeight;
  if (!colors || !inside) return DecodeResult::kUnreadable;
  if (!MakeImage(image, gif->SWidth, gif->SHeight)) return DecodeResult::kNoMemory;
  std::vector<GifPixelType> line(size_t(d.Width));
  auto row = [&](int y) {
    if (DGifGetLine(gif, line.data(), d.Width) != GIF_OK) return false;
    uint32_t* out = image->pixels.data() + size_t(d.Top + y) * size_t(gif->SWidth) + size_t(d.Left);
    for (int x = 0; x < d.Width; ++x) {
      int index = line[size_t(x)];
      if (index == transparent || index >= colors->ColorCount) continue;
      const GifColorType& c = colors->Colors[index];
      out[x] = uint32_t(c.Red) << 16 | uint32_t(c.Green) << 8 | c.Blue;
    }
    return true;
  };
  if (d.Interlace) {
    const int kFirst[4] = {0, 4, 2, 1};
    const int kStep[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
      for (int y = kFirst[pass]; y < d.Height; y += kStep[pass])
        if (!row(y)) return DecodeResult::kUnreadable;
  } else {
    for (int y = 0; y < d.Height; ++y)
      if (!row(y)) return DecodeResult::kUnreadable;
  }
  return DecodeResult::kDone;
}

DecodeResult ReadFirstImage(GifFileType* gif, DecodedImage* image) {
  if (!AcceptableImageSize(gif->SWidth, gif->SHeight)) return DecodeResult::kUnreadable;
  int transparent = NO_TRANSPARENT_COLOR;
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif, &type) != GIF_OK) return DecodeResult::kUnreadable;
    switch (type) {
      case EXTENSION_RECORD_TYPE:
        if (!ReadExtension(gif, &transparent)) return DecodeResult::kUnreadable;
        break;
      case IMAGE_DESC_RECORD_TYPE:
        if (DGifGetImageDesc(gif) != GIF_OK) return DecodeResult::kUnreadable;
        return ReadImage(gif, transparent, image);
      default:
        return DecodeResult::kUnreadable;  // the end, or no GIF record, before any image
    }
  }
}

}  // namespace

DecodeResult DecodeGif(const uint8_t* bytes, int32_t size, DecodedImage* image) {
  Source source{bytes, size, 0};
  int error = 0;
  GifFileType* gif = DGifOpen(&source, ReadFromMemory, &error);
  if (!gif) return DecodeResult::kUnreadable;
  DecodeResult result = ReadFirstImage(gif, image);
  DGifCloseFile(gif, &error);
  return result;
}
