/*
 * Moves pictures between PICT handles, plain pixel arrays and file formats. Reading recognises the
 * kind by content and hands the bytes to the importers; writing either passes the handle to an
 * encoder or has PicturePixels draw it and encodes the pixels here. DecodedImage is the common
 * form between the steps: 0x00RRGGBB values, rows from the top, without padding. Drawing goes
 * through an offscreen painter, and GdiFlush must come between GDI drawing and any direct look at
 * the pixels.
 */
#include "toolbox/graphics/PictureFiles.h"

#include <tiffio.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/host/HostBitmaps.h"
#include "platform/host/HostDrawing.h"
#include "platform/host/HostGdiObjects.h"
#include "platform/porting/TbColorIcons.h"
#include "platform/porting/TbGWorld.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbQuickDraw.h"
#include "toolbox/graphics/GifWriter.h"
#include "toolbox/graphics/GraphicsCodes.h"
#include "toolbox/graphics/ImageDecoders.h"
#include "toolbox/graphics/PictPlayer.h"
#include "toolbox/graphics/PictureImport.h"
#include "toolbox/graphics/QuickTimeBridge.h"
#include "toolbox/graphics/QuickTimeCalls.h"
#include "toolbox/graphics/VOffscreenPainter.h"
#include "toolbox/graphics/VPictData.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr TbTypeCode kTiffType = TbFourCC("TIFF");
constexpr int32_t kBmpFileHead = 14;
constexpr int32_t kBmpInfoHead = 40;

// Gives null when no handle can be made. Empty input skips the copy and gives an empty handle.
TbHandle HandleOf(const Bytes& bytes) {
  TbHandle h = NewMemHandleQuiet(int32_t(bytes.size()));
  if (h && !bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
  return h;
}


// Appends the low bytes first: 0x1234 with width 2 becomes 34 12.
void PutLittle(Bytes& out, uint32_t value, int width) {
  for (int i = 0; i < width; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

Bytes EncodeBmp(const DecodedImage& image) {
  // BMP rows are padded to a multiple of four bytes: 5 pixels take 15 bytes, and (15 + 3) & ~3
  // gives 16.
  const uint32_t rowBytes = (uint32_t(image.width) * 3 + 3) & ~3u;
  const uint32_t dataSize = rowBytes * uint32_t(image.height);
  Bytes out;
  out.reserve(kBmpFileHead + kBmpInfoHead + dataSize);
  out.push_back('B');
  out.push_back('M');
  PutLittle(out, kBmpFileHead + kBmpInfoHead + dataSize, 4);
  PutLittle(out, 0, 4);
  PutLittle(out, kBmpFileHead + kBmpInfoHead, 4);
  PutLittle(out, kBmpInfoHead, 4);
  PutLittle(out, uint32_t(image.width), 4);
  // A positive height declares bottom-up rows, which is why the loop below starts with the last
  // one.
  PutLittle(out, uint32_t(image.height), 4);
  PutLittle(out, 1, 2);   // planes
  PutLittle(out, 24, 2);  // bits per pixel
  PutLittle(out, 0, 4);   // no compression
  PutLittle(out, dataSize, 4);
  PutLittle(out, 2835, 4);  // 72 dots per inch, in dots per metre
  PutLittle(out, 2835, 4);
  PutLittle(out, 0, 4);
  PutLittle(out, 0, 4);
  for (int32_t y = image.height - 1; y >= 0; --y) {
    const size_t start = out.size();
    for (int32_t x = 0; x < image.width; ++x) {
      const uint32_t p = image.pixels[size_t(y) * size_t(image.width) + size_t(x)];
      // The lowest byte of a pixel is blue, so this writes blue, green, red as BMP wants them.
      out.insert(out.end(), {uint8_t(p), uint8_t(p >> 8), uint8_t(p >> 16)});
    }
    // Fills the row's padding with zeros.
    out.resize(start + rowBytes, 0);
  }
  return out;
}

// libtiff writes through these into a growing buffer.
struct Sink {
  // The position may lie beyond the end of the bytes after a seek; reads there give nothing and a
  // write fills the gap with zeros.
  Bytes bytes;
  toff_t at = 0;
};
tsize_t SinkRead(thandle_t h, tdata_t buffer, tsize_t count) {
  auto* s = static_cast<Sink*>(h);
  // The comparison comes before the subtraction because the values are unsigned: a position past
  // the end would otherwise wrap to a huge count.
  const toff_t left = s->at < s->bytes.size() ? s->bytes.size() - s->at : 0;
  const toff_t n = toff_t(count) < left ? toff_t(count) : left;
  std::memcpy(buffer, s->bytes.data() + s->at, size_t(n));
  s->at += n;
  return tsize_t(n);
}
tsize_t SinkWrite(thandle_t h, tdata_t buffer, tsize_t count) {
  auto* s = static_cast<Sink*>(h);
  if (s->at + toff_t(count) > s->bytes.size()) s->bytes.resize(size_t(s->at + toff_t(count)));
  std::memcpy(s->bytes.data() + s->at, buffer, size_t(count));
  s->at += toff_t(count);
  return count;
}
// The offset is unsigned, so a step backwards arrives as a wrapped value and the addition wraps it
// back to the right position.
toff_t SinkSeek(thandle_t h, toff_t offset, int whence) {
  auto* s = static_cast<Sink*>(h);
  const toff_t base = whence == SEEK_CUR ? s->at : whence == SEEK_END ? s->bytes.size() : 0;
  s->at = base + offset;
  return s->at;
}
// Nothing is released here: the Sink belongs to EncodeTiff, which takes the bytes after the close.
int SinkClose(thandle_t) { return 0; }
toff_t SinkSize(thandle_t h) { return static_cast<Sink*>(h)->bytes.size(); }
// Zero tells libtiff that the data cannot be mapped, so it uses the read and seek functions.
int SinkMap(thandle_t, tdata_t*, toff_t*) { return 0; }
void SinkUnmap(thandle_t, tdata_t, toff_t) {}

// The output is replaced only when every row was written; on failure it stays as it was.
bool EncodeTiff(const DecodedImage& image, Bytes* out) {
  Sink sink;
  TIFF* tiff = TIFFClientOpen("memory", "w", &sink, SinkRead, SinkWrite, SinkSeek, SinkClose, SinkSize, SinkMap,
                              SinkUnmap);
  if (!tiff) return false;
  // The tags describe the layout of the rows and must be set before the first scanline is written.
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(image.width));
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(image.height));
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 1);
  Bytes row(size_t(image.width) * 3);
  bool written = true;
  for (int32_t y = 0; y < image.height && written; ++y) {
    for (int32_t x = 0; x < image.width; ++x) {
      const uint32_t p = image.pixels[size_t(y) * size_t(image.width) + size_t(x)];
      // Red goes first here, the reverse of the BMP order.
      row[size_t(x) * 3] = uint8_t(p >> 16);
      row[size_t(x) * 3 + 1] = uint8_t(p >> 8);
      row[size_t(x) * 3 + 2] = uint8_t(p);
    }
    written = TIFFWriteScanline(tiff, row.data(), uint32_t(y), 0) == 1;
  }
  // Closing writes out what libtiff still holds, including the directory, into the sink. The bytes
  // are complete only after this, and the sink must still exist.
  TIFFClose(tiff);
  if (written) *out = std::move(sink.bytes);
  return written;
}

}  // namespace

// Sizes the image from the picture's frame before anything is drawn. Play's result is not
// consulted, so a picture that stops early still yields what it drew, over white.
bool PicturePixels(TbHandle picture, DecodedImage* image) {
  if (!PictureSize(picture, &image->width, &image->height) ||
      !AcceptableImageSize(image->width, image->height) || !MakeImage(image, image->width, image->height))
    return false;
  VOffscreenPainter painter(image->width, image->height, 32);
  auto* bits = static_cast<const uint8_t*>(painter.GetBits());
  if (!bits) return false;
  RECT all{0, 0, image->width, image->height};
  ::FillRect(painter.GetDC(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  // Plays from a copy, so the drawing does not depend on the handle's block staying in place.
  const Bytes bytes(*picture, *picture + TbGetHandleSize(picture));
  PictPlayer(painter.GetDC(), all).Play(bytes.data(), int32_t(bytes.size()));
  GdiFlush();
  // The painter's rows are at least 8 pixels wide: a 5-pixel picture has a stride of 32 bytes, not
  // 20.
  const size_t stride = size_t(image->width < 8 ? 8 : image->width) * 4;
  for (int32_t y = 0; y < image->height; ++y)
    for (int32_t x = 0; x < image->width; ++x) {
      const uint8_t* p = bits + size_t(y) * stride + size_t(x) * 4;
      image->pixels[size_t(y) * size_t(image->width) + size_t(x)] = uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
  return true;
}

bool PictureSize(TbHandle picture, int32_t* width, int32_t* height) {
  *width = *height = 0;
  if (!picture || !*picture || TbGetHandleSize(picture) < kPictHeaderSize) return false;
  int16_t frame[4];
  // Skips the 16-bit size; the four words are top, left, bottom, right. The subtractions are done
  // in int, so even a frame from -32768 to 32767 does not overflow.
  std::memcpy(frame, *picture + 2, sizeof frame);
  *width = frame[3] - frame[1];
  *height = frame[2] - frame[0];
  return *width > 0 && *height > 0;
}

TbHandle PictureFromFileBytes(const uint8_t* bytes, int32_t size) {
  const int32_t kind = ImageKindFromContent(bytes, size);
  if (kind == 0) return nullptr;
  int32_t error = 0;
  std::unique_ptr<VPictData> picture(PictureFromImageBytes(bytes, size, kind, &error));
  if (!picture) return nullptr;
  // Detaching hands the handle to the caller; the unique_ptr then destroys only the object around
  // it.
  return static_cast<TbHandle>(picture->DetachData());
}

TbHandle PictureOfColorIcon(TbHandle icon) {
  TbColorIconLayout layout;
  if (!icon || !*icon || !TbReadColorIconLayout(*icon, TbGetHandleSize(icon), &layout)) return nullptr;
  if (!AcceptableImageSize(layout.width(), layout.height())) return nullptr;
  // The order is top, left, bottom, right, so the height comes before the width.
  const TbRect bounds{0, 0, int16_t(layout.height()), int16_t(layout.width())};
  TbGWorldPtr world = nullptr;
  if (TbNewGWorld(&world, 32, &bounds, nullptr, nullptr, 0) != 0 || !world) return nullptr;
  TbPort* savedPort = nullptr;
  void* savedDevice = nullptr;
  // The current port and device are global state, so they are saved before the switch and restored
  // once the icon is plotted.
  TbGetGWorld(&savedPort, &savedDevice);
  TbSetGWorld(&world->port, nullptr);
  TbEraseRect(&bounds);
  TbPlotCIcon(&bounds, icon);
  TbSetGWorld(savedPort, savedDevice);
  // The pixels belong to the world, so the picture is made before the world is disposed of.
  TbHandle picture = PictureOfWorld(world);
  TbDisposeGWorld(world);
  return picture;
}

TbHandle PictureOfWorld(TbGWorldPtr world) {
  if (!world) return nullptr;
  GdiFlush();  // what a painter drew over the world's context reaches its pixels
  // A 32-bit world's pixels are blue, green, red and an unused byte, rows from the top.
  const TbPixMap& map = *reinterpret_cast<const TbPixMap*>(*TbGetGWorldPixMap(world));
  if (map.pixelSize != 32) return nullptr;
  DecodedImage image;
  image.width = map.bounds.right - map.bounds.left;
  image.height = map.bounds.bottom - map.bounds.top;
  if (!AcceptableImageSize(image.width, image.height)) return nullptr;
  image.pixels.resize(size_t(image.width) * size_t(image.height));
  for (int32_t y = 0; y < image.height; ++y) {
    // The top two bits of rowBytes are flags, not length: 0x8190 masked gives 0x190, or 400 bytes,
    // which is 100 pixels.
    const auto* row = reinterpret_cast<const uint32_t*>(map.baseAddr + int64_t(y) * (map.rowBytes & 0x3FFF));
    // Clears the unused byte, whose content is arbitrary.
    for (int32_t x = 0; x < image.width; ++x) image.pixels[size_t(y) * size_t(image.width) + size_t(x)] = row[x] & 0xFFFFFF;
  }
  std::unique_ptr<VPictData> picture(PictureFromPixels(image));
  return picture ? static_cast<TbHandle>(picture->DetachData()) : nullptr;
}

TbHandle PictureToFileBytes(TbHandle picture, TbTypeCode fileType) {
  int32_t width, height;
  if (!PictureSize(picture, &width, &height)) return nullptr;
  if (fileType == kQTFileTypePng || fileType == kQTFileTypeJpeg) return ConvertPictureFormat(picture, fileType);
  if (fileType == kQTFileTypeGif || fileType == kFileTypeGif) return PictureToGif(picture);
  // Turns away unknown types before the costly drawing; only BMP and TIFF go on to the pixels.
  if (fileType != kQTFileTypeBmp && fileType != kFileTypeBmp && fileType != kTiffType) return nullptr;
  DecodedImage image;
  if (!PicturePixels(picture, &image)) return nullptr;
  if (fileType == kTiffType) {
    Bytes tiff;
    return EncodeTiff(image, &tiff) ? HandleOf(tiff) : nullptr;
  }
  return HandleOf(EncodeBmp(image));
}

TbHandle RedrawPicture(TbHandle picture, int32_t width, int32_t height, const RECT& destination, int32_t depth) {
  int32_t ownWidth, ownHeight;
  // The picture's own size serves only to prove that there is something to draw; the new size
  // comes from the caller.
  if (!PictureSize(picture, &ownWidth, &ownHeight) || !AcceptableImageSize(width, height)) return nullptr;
  VOffscreenPainter painter(width, height, depth == 0 ? 32 : depth);
  if (!painter.GetBits()) return nullptr;
  RECT all{0, 0, width, height};
  ::FillRect(painter.GetDC(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  const Bytes bytes(*picture, *picture + TbGetHandleSize(picture));
  // The whole frame is scaled into the destination, and the canvas outside it stays white.
  PictPlayer(painter.GetDC(), destination).Play(bytes.data(), int32_t(bytes.size()));
  GdiFlush();
  std::unique_ptr<VPictData> drawn(painter.GetPicture());
  return drawn ? static_cast<TbHandle>(drawn->DetachData()) : nullptr;
}
