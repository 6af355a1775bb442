/*
 * Gives a painter a memory bitmap to draw into and encodes that bitmap as a picture. The
 * constructor makes the context and bitmap and attaches the context to the base painter, whose
 * drawing then lands in the bitmap's memory. GetPicture sends WritePicture through a handle
 * stream; that writes the header and calls WritePixels for one record or for each band.
 * IconToPictureHandle draws first and then takes the same route. The colour table filled at
 * construction serves both the bitmap and the indexed records, so the two agree.
 */
#include "toolbox/graphics/VOffscreenPainter.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "toolbox/graphics/DefaultColorTables.h"
#include "toolbox/graphics/GraphicsCodes.h"
#include "toolbox/graphics/GraphicsGlobals.h"
#include "platform/host/HostBitmaps.h"
#include "platform/host/HostDeviceContext.h"
#include "platform/host/HostGdiObjects.h"
#include "platform/porting/TbPackBits.h"
#include "platform/porting/TbQuickDraw.h"
#include "toolbox/streams/VHandleStream.h"
#include "toolbox/graphics/VPictData.h"

namespace {

constexpr int32_t kPixelsPerMetre = 2800;
constexpr uint32_t kResolution = 0x00480000;  // 72 pixels per inch, fixed point
constexpr int32_t kLargestExtent = 32767;
constexpr int32_t kLargestRowBytes = 0x7FFF;  // beside the flag that marks a pixel map

// Gives the table size for indexed depths and 0 for direct ones. The -1 for other depths must be
// caught before the result is used as a size, as the constructor and WritePicture both do.
int32_t ColorEntries(int32_t depth) {
  switch (depth) {
    case 1:
      return 2;
    case 2:
      return 4;
    case 4:
      return 16;
    case 8:
      return 256;
    case 16:
    case 24:
    case 32:
      return 0;
    default:
      return -1;
  }
}

void PutRect(VStream& s, int16_t top, int16_t left, int16_t bottom, int16_t right) {
  s.PutWord(top).PutWord(left).PutWord(bottom).PutWord(right);
}

// A packed row: its length (16-bit for rows wider than 250 bytes) and the packed bytes.
void PutPackedRow(VStream& s, const uint8_t* row, int32_t count, bool wide) {
  // Sized for a row that does not compress at all, where each run of literals costs one more byte:
  // 300 bytes get 300 + 3 + 1 = 304.
  std::vector<char> packed(size_t(count + (count + 126) / 127 + 1));
  TbPtr source = reinterpret_cast<TbPtr>(const_cast<uint8_t*>(row));
  TbPtr destination = packed.data();
  // The call moves both pointers forward, so the packed length is the distance destination has
  // travelled. The count goes in as 16 bits, which the row limit in WritePicture respects.
  TbPackBits(&source, &destination, int16_t(count));
  auto length = int32_t(destination - packed.data());
  if (wide)
    s.PutWord(int16_t(length));
  else
    s.PutByte(uint8_t(length));
  s.PutData(packed.data(), length);
}

}  // namespace

VOffscreenPainter::VOffscreenPainter(int32_t width, int32_t height, int32_t depth)
    : fWidth(width), fHeight(height) {
  HDC dc = CreateCompatibleDC(TbGetPortHDC());
  if (!dc) return;
  if (depth == 0) depth = GetDeviceCaps(dc, BITSPIXEL);
  int32_t entries = ColorEntries(depth);
  // The context is deleted here because it was not attached yet: the destructor would find no base
  // context to delete.
  if (entries < 0) {
    DeleteDC(dc);
    return;
  }
  std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + size_t(entries) * sizeof(RGBQUAD));
  auto* header = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
  header->biSize = sizeof(BITMAPINFOHEADER);
  // The bitmap can be larger than the size asked for, since it is at least 8 columns by 1 row.
  // fWidth and fHeight keep the request, and the picture's frame is made from them.
  header->biWidth = width < 8 ? 8 : width;
  // A negative height asks for rows from the top down, so the first row in memory is the top one.
  // WritePixels depends on this when it walks the rows forward.
  header->biHeight = -(height < 1 ? 1 : height);
  header->biPlanes = 1;
  header->biBitCount = uint16_t(depth);
  header->biCompression = BI_RGB;
  header->biXPelsPerMeter = header->biYPelsPerMeter = kPixelsPerMetre;
  header->biClrUsed = uint32_t(entries);
  // This platform lends no palette: the indexed depths take the system's default tables.
  fColors = DefaultColorTable(depth);
  // The table's own size sets the length copied, so it must not hold more colours than the entries
  // reserved in info.
  if (entries > 0) std::memcpy(info.data() + sizeof(BITMAPINFOHEADER), fColors.data(), fColors.size() * sizeof(RGBQUAD));
  fBitmap = CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS, &fBits, nullptr, 0);
  // The displaced bitmap is kept for the destructor: a bitmap has to leave its context before it
  // can be deleted.
  if (fBitmap) fDisplacedBitmap = SelectObject(dc, fBitmap);
  // Attached even when no bitmap could be made, so that the destructor still finds the context.
  // Whether there is a bitmap is told by fBitmap alone.
  AttachDC(dc);
}

VOffscreenPainter::~VOffscreenPainter() {
  // Read first, because DetachDC(true) clears both context handles and the context is still needed
  // for the final delete.
  HDC dc = GetBaseDC();
  if (dc && fDisplacedPalette) SelectPalette(dc, fDisplacedPalette, false);
  if (dc && fDisplacedBitmap) SelectObject(dc, fDisplacedBitmap);
  // Runs while the context still exists, since it puts the saved pen, brush, font and colours back
  // into it.
  DetachDC(true);
  if (fBitmap) DeleteObject(fBitmap);
  if (dc) DeleteDC(dc);
}

VPictData* VOffscreenPainter::GetPicture() {
  if (!fBitmap) return nullptr;
  TbHandle handle = nullptr;
  bool written = false;
  {
    // The stream has a block of its own so that it is gone before the handle is disposed or handed
    // on.
    VHandleStream stream(&handle);
    if (stream.OpenWriting() != 0) {
      if (handle) TbDisposeHandle(handle);
      return nullptr;
    }
    written = WritePicture(stream);
    // Closed even after a failed write, and a failure to close also spoils the picture.
    if (stream.CloseWriting(true) != 0) written = false;
  }
  if (!written) {
    if (handle) TbDisposeHandle(handle);
    return nullptr;
  }
  return new VPictData(handle, true);
}

TbHandle VOffscreenPainter::IconToPictureHandle(HICON icon) {
  HDC dc = GetDC();
  if (!dc || !fBitmap) return nullptr;
  if (!DrawIconEx(dc, 0, 0, icon, 0, 0, 0, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)), DI_NORMAL))
    return nullptr;
  VPictData* picture = GetPicture();
  if (!picture) return nullptr;
  // The handle is taken out before the picture object is deleted, so it outlives that object and
  // belongs to the caller.
  auto handle = static_cast<TbHandle>(picture->DetachData());
  delete picture;
  return handle;
}

// The picture's frame and clip, then the bitmap as pixel records: one when its rows fit the
// format's row bytes (15 bits beside the flag), else bands of columns side by side that each do.
// A one-bit bitmap is written as an indexed pixel map of two colours, so that its picture keeps
// what was drawn.
bool VOffscreenPainter::WritePicture(VStream& s) {
  BITMAP bitmap{};
  if (!GetObjectA(fBitmap, sizeof(bitmap), &bitmap) || !bitmap.bmBits) return false;
  // GDI may hold drawing calls back in a batch. Without the flush, the bits read directly below
  // could lack the latest drawing.
  GdiFlush();
  int32_t depth = bitmap.bmBitsPixel;
  int32_t entries = ColorEntries(depth);
  if (entries < 0) return false;
  // Rectangles are written as signed 16-bit words, so a larger extent would wrap in the casts
  // below.
  if (fWidth > kLargestExtent || fHeight > kLargestExtent || bitmap.bmWidth > kLargestExtent ||
      bitmap.bmHeight > kLargestExtent)
    return false;
  auto height = int16_t(fHeight);
  auto width = int16_t(fWidth);
  s.PutWord(0);
  PutRect(s, 0, 0, height, width);
  // The order changes here: the size word and frame have to be written before this call, and the
  // opcodes after it.
  s.SetByteOrder(kSetBigEndian, kSetLittleEndian);
  s.PutWord(int16_t(kPictOpVersion)).PutWord(0x02FF);
  s.PutWord(int16_t(kPictOpHeader)).PutLong(-1).PutLong(0).PutLong(0);
  // Fixed-point values with the whole part in the high word: a height of 100 becomes 0x00640000.
  s.PutLong(int32_t(height) * 65536).PutLong(int32_t(width) * 65536).PutLong(0);
  // Ten bytes are a region with nothing but its bounds: a 2-byte size and an 8-byte rectangle.
  s.PutWord(int16_t(kPictOpClipRegion)).PutWord(10);
  PutRect(s, 0, 0, height, width);

  // A 24-bit bitmap also counts four bytes a pixel, because its record declares 32-bit pixels. At
  // that size 8191 columns take 32764 bytes and fit, while 8192 need bands.
  int32_t rowBytes = entries > 0 ? (bitmap.bmWidthBytes + 1) & ~1 : bitmap.bmWidth * (depth == 16 ? 2 : 4);
  if (rowBytes <= kLargestRowBytes) {
    WritePixels(s, bitmap, 0, bitmap.bmWidth);
  } else {
    // Bands start on whole bytes of every depth.
    int32_t band = (entries > 0 ? (kLargestRowBytes - 1) * 8 / depth : kLargestRowBytes / (depth / 8)) & ~15;
    // At 32 bits, 32767 / 4 = 8191 rounds down to 8176 columns, so a bitmap 10000 wide gives
    // records for 0 to 8176 and 8176 to 10000.
    for (int32_t x = 0; x < fWidth; x += band) WritePixels(s, bitmap, x, std::min(x + band, int32_t(bitmap.bmWidth)));
  }
  // Opcodes of a version 2 picture start at even positions, and packed rows can end at an odd one.
  if (s.GetPos() % 2) s.PutByte(0);
  s.PutWord(int16_t(kPictOpEnd));
  // The puts are not tested one by one; an error in any of them is expected to show here.
  return s.GetError() == 0;
}

// One pixel record of the bitmap's columns from left to right: its bounds and source start at 0,
// its destination at left.
void VOffscreenPainter::WritePixels(VStream& s, const BITMAP& bitmap, int32_t left, int32_t right) {
  int32_t depth = bitmap.bmBitsPixel;
  int32_t entries = ColorEntries(depth);
  auto height = int16_t(fHeight);
  auto bmHeight = int16_t(bitmap.bmHeight);
  auto columns = int16_t(right - left);
  // Leaves out columns that exist only because of the minimum width: a painter 5 wide has a bitmap
  // of 8 columns, of which 5 are shown.
  auto shown = int16_t(std::min(right, fWidth) - left);
  const auto* bits = static_cast<const uint8_t*>(bitmap.bmBits);
  int32_t stride = bitmap.bmWidthBytes;
  if (entries > 0) {
    // A record that ends the bitmap's rows takes the rest of the stride, as a whole bitmap does.
    int32_t first = left * depth / 8;
    int32_t used = right == bitmap.bmWidth ? stride - first : (columns * depth + 7) / 8;
    int32_t rowBytes = (used + 1) & ~1;
    s.PutWord(int16_t(kPictOpPackBitsRect)).PutWord(int16_t(0x8000 | rowBytes));
    PutRect(s, 0, 0, bmHeight, columns);
    s.PutWord(0).PutWord(0).PutLong(0).PutLong(int32_t(kResolution)).PutLong(int32_t(kResolution));
    s.PutWord(0).PutWord(int16_t(depth)).PutWord(1).PutWord(int16_t(depth));
    s.PutLong(0).PutLong(0).PutLong(0);
    // The table's size field holds its last index, so 256 colours are written as 255.
    s.PutLong(0).PutWord(0).PutWord(int16_t(entries - 1));
    for (int32_t i = 0; i < entries; ++i) {
      RGBQUAD c = size_t(i) < fColors.size() ? fColors[size_t(i)] : RGBQUAD{0, 0, 0, 0};
      // Multiplying by 257 repeats the byte in both halves of the word: 0x80 becomes 0x8080, and
      // 255 becomes the full 65535.
      s.PutWord(int16_t(i)).PutWord(int16_t(c.rgbRed * 257)).PutWord(int16_t(c.rgbGreen * 257));
      s.PutWord(int16_t(c.rgbBlue * 257));
    }
    PutRect(s, 0, 0, height, shown);
    PutRect(s, 0, int16_t(left), height, int16_t(left + shown));
    s.PutWord(0);
    std::vector<uint8_t> padded(size_t(rowBytes), 0);
    // The bounds written above promise bmHeight rows, so that many must follow even when fewer are
    // shown.
    for (int32_t row = 0; row < bmHeight; ++row) {
      const uint8_t* line = bits + size_t(row) * size_t(stride) + first;
      std::copy(line, line + used, padded.begin());
      // Readers expect rows under 8 bytes unpacked and without a length, and judge this by the row
      // bytes in the record. Both tests must therefore use that same rowBytes.
      if (rowBytes >= 8)
        PutPackedRow(s, padded.data(), rowBytes, rowBytes > 250);
      else
        s.PutData(padded.data(), rowBytes);
    }
    return;
  }
  bool sixteen = depth == 16;
  int32_t rowBytes = columns * (sixteen ? 2 : 4);
  s.PutWord(int16_t(kPictOpDirectBitsRect)).PutLong(0x000000FF).PutWord(int16_t(0x8000 | rowBytes));
  PutRect(s, 0, 0, bmHeight, columns);
  // Pack type 1 means the 16-bit pixels follow unpacked; type 4 means each row is packed one
  // colour component after another. The row loop below must match this choice.
  s.PutWord(0).PutWord(sixteen ? 1 : 4).PutLong(0).PutLong(int32_t(kResolution)).PutLong(int32_t(kResolution));
  s.PutWord(16).PutWord(sixteen ? 16 : 32).PutWord(3).PutWord(sixteen ? 5 : 8);
  s.PutLong(0).PutLong(0).PutLong(0);
  PutRect(s, 0, 0, height, shown);
  PutRect(s, 0, int16_t(left), height, int16_t(left + shown));
  s.PutWord(0);
  int32_t bytesPerPixel = depth / 8;
  std::vector<uint8_t> planes(size_t(columns) * 3);
  for (int32_t row = 0; row < bmHeight; ++row) {
    const uint8_t* line = bits + size_t(row) * size_t(stride) + size_t(left) * size_t(bytesPerPixel);
    if (sixteen) {
      // The bitmap stores the low byte first, so the two bytes are joined into a value and the
      // stream puts them in its own order. Unpacked rows carry no length.
      for (int32_t x = 0; x < columns; ++x) s.PutWord(int16_t(line[2 * x] | (line[2 * x + 1] << 8)));
      continue;
    }
    // Bitmap pixels lie as blue, green, red, while the planes go red, green, blue. With 8 columns,
    // red fills bytes 0 to 7, green 8 to 15 and blue 16 to 23.
    for (int32_t x = 0; x < columns; ++x) {
      const uint8_t* pixel = line + x * bytesPerPixel;
      planes[size_t(x)] = pixel[2];
      planes[size_t(columns + x)] = pixel[1];
      planes[size_t(2 * columns + x)] = pixel[0];
    }
    // The length's width follows the declared four bytes a pixel, not the three that are packed:
    // 63 columns declare 252 bytes and need a 16-bit length, although only 189 are packed.
    PutPackedRow(s, planes.data(), columns * 3, columns * 4 > 250);
  }
}
