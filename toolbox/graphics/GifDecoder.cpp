// GIF through giflib from memory: the first image, placed on the logical screen over white, its
// transparent colour (from the graphics control block) left white.
#include <gif_lib.h>

#include <cstring>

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

}  // namespace

DecodeResult DecodeGif(const uint8_t* bytes, int32_t size, DecodedImage* image) {
  Source source{bytes, size, 0};
  int error = 0;
  GifFileType* gif = DGifOpen(&source, ReadFromMemory, &error);
  if (!gif) return DecodeResult::kUnreadable;
  DecodeResult result = DecodeResult::kUnreadable;
  if (DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0 && AcceptableImageSize(gif->SWidth, gif->SHeight)) {
    const SavedImage& first = gif->SavedImages[0];
    const GifImageDesc& d = first.ImageDesc;
    const ColorMapObject* colors = d.ColorMap ? d.ColorMap : gif->SColorMap;
    GraphicsControlBlock control{};
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif, 0, &control);
    bool inside = d.Left >= 0 && d.Top >= 0 && d.Left + d.Width <= gif->SWidth && d.Top + d.Height <= gif->SHeight;
    if (colors && inside && first.RasterBits) {
      if (!MakeImage(image, gif->SWidth, gif->SHeight)) {
        result = DecodeResult::kNoMemory;
      } else {
        for (int y = 0; y < d.Height; ++y)
          for (int x = 0; x < d.Width; ++x) {
            int index = first.RasterBits[size_t(y) * size_t(d.Width) + size_t(x)];
            if (index == control.TransparentColor || index >= colors->ColorCount) continue;
            const GifColorType& c = colors->Colors[index];
            image->pixels[size_t(d.Top + y) * size_t(gif->SWidth) + size_t(d.Left + x)] =
                uint32_t(c.Red) << 16 | uint32_t(c.Green) << 8 | c.Blue;
          }
        result = DecodeResult::kDone;
      }
    }
  }
  DGifCloseFile(gif, &error);
  return result;
}
