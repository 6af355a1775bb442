// TIFF through libtiff from memory (its client procedures over the bytes), read as RGBA from the
// top-left corner; transparent pixels show white. libtiff hands every alpha out associated (the
// colours already multiplied by it, unassociated alpha converted), so white only fills what the
// alpha leaves.
#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "toolbox/graphics/ImageDecoders.h"

namespace {

// The handle that libtiff passes back to each procedure below. It borrows the caller's bytes and
// lives on DecodeTiff's stack, so the TIFF has to be closed before that function returns.
struct Source {
  const uint8_t* bytes;
  toff_t size;
  toff_t at;
};

tsize_t Read(thandle_t h, tdata_t buffer, tsize_t count) {
  auto* s = static_cast<Source*>(h);
  // A seek may leave the position past the end; the test keeps the unsigned difference from
  // wrapping round to a huge count.
  toff_t left = s->at < s->size ? s->size - s->at : 0;
  // A read at the end comes back short: 20 bytes asked for at 90 of 100 give 10.
  auto n = toff_t(count) < left ? toff_t(count) : left;
  std::memcpy(buffer, s->bytes + s->at, size_t(n));
  s->at += n;
  return tsize_t(n);
}

tsize_t Write(thandle_t, tdata_t, tsize_t) { return 0; }

// toff_t is unsigned, so a negative offset arrives wrapped and the addition wraps it back to the
// position meant.
toff_t Seek(thandle_t h, toff_t offset, int whence) {
  auto* s = static_cast<Source*>(h);
  toff_t base = whence == SEEK_CUR ? s->at : whence == SEEK_END ? s->size : 0;
  s->at = base + offset;
  return s->at;
}

int Close(thandle_t) { return 0; }

toff_t Size(thandle_t h) { return static_cast<Source*>(h)->size; }

// Answering 0 says that no mapping is available, which leaves libtiff with Read and Seek.
int Map(thandle_t, tdata_t*, toff_t*) { return 0; }

void Unmap(thandle_t, tdata_t, toff_t) {}

void Quiet(const char*, const char*, va_list) {}

}  // namespace

DecodeResult DecodeTiff(const uint8_t* bytes, int32_t size, DecodedImage* image) {
  // These handlers are global to libtiff, not tied to this one image, and stay set after the
  // return.
  TIFFSetErrorHandler(Quiet);
  TIFFSetWarningHandler(Quiet);
  Source source{bytes, toff_t(size), 0};
  TIFF* tiff = TIFFClientOpen("memory", "rm", &source, Read, Write, Seek, Close, Size, Map, Unmap);
  if (!tiff) return DecodeResult::kUnreadable;
  // Stays 0 when the file lacks the tag, so the size check below sees a defined value.
  uint32_t width = 0;
  uint32_t height = 0;
  TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
  DecodeResult result = DecodeResult::kUnreadable;
  if (AcceptableImageSize(width, height)) {
    if (!MakeImage(image, int32_t(width), int32_t(height))) {
      result = DecodeResult::kNoMemory;
    } else {
      std::vector<uint32_t> raster;
      try {
        raster.resize(size_t(width) * height);
      } catch (const std::bad_alloc&) {
        // The early return skips the common close at the end, so it closes here.
        TIFFClose(tiff);
        return DecodeResult::kNoMemory;
      }
      // The last argument, 0, lets libtiff carry on after a decoding error, so a partly damaged
      // image can still count as done.
      if (TIFFReadRGBAImageOriented(tiff, width, height, raster.data(), ORIENTATION_TOPLEFT, 0)) {
        for (size_t i = 0; i < raster.size(); ++i) {
          uint32_t p = raster[i];
          uint32_t a = TIFFGetA(p);
          // Adds the white that the alpha leaves: a component of 64 with alpha 128 gives 64 + 127
          // = 191, and a fully transparent 0 gives 255. The minimum catches components larger than
          // their alpha.
          auto over = [a](uint32_t c) { return std::min<uint32_t>(255, c + 255 - a); };
          // libtiff packs red in the lowest byte; the image wants it in bits 16 to 23.
          image->pixels[i] = over(TIFFGetR(p)) << 16 | over(TIFFGetG(p)) << 8 | over(TIFFGetB(p));
        }
        result = DecodeResult::kDone;
      }
    }
  }
  TIFFClose(tiff);
  return result;
}
