/*
 * Checks, byte-swaps and draws colour icons that are held as one flat block of memory.
 * TbReadColorIconLayout turns the block's records into offsets and sizes, and the code that
 * follows works from that layout. It expects host-order numbers, so a block in file order has to
 * go through TbConvertColorIcon first. Drawing locks the handle, reads the layout, builds a
 * temporary colour table and a mask region, and copies the pixels through the mask into the
 * current port.
 */
#include "platform/porting/TbColorIcons.h"

#include <cstring>
#include <vector>

#include "platform/porting/TbByteSwap.h"
#include "platform/porting/TbGWorld.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbRegion.h"
#include "platform/porting/TbResources.h"

namespace {

constexpr int32_t kTableHeader = kTbColorTableHeader;
constexpr int32_t kTableEntry = int32_t(sizeof(TbColorSpec));
constexpr int32_t kMaxTableEntries = 256;

// The 32-bit and 16-bit fields of the three records and the handle field.
constexpr int32_t kHeaderLongs[] = {0, 18, 22, 26, 38, 42, 46, 50, 64, 78};
// Together the two lists cover the 82 header bytes once each: ten longs make 40 bytes and
// twenty-one shorts make 42. An offset listed twice would be swapped back.
constexpr int32_t kHeaderShorts[] = {4, 6, 8, 10, 12, 14, 16, 30, 32, 34, 36, 54, 56, 58, 60, 62, 68, 70, 72, 74, 76};

// Copied out with memcpy because the offset need not be aligned for a 16-bit read.
int16_t Short(const uint8_t* data, int32_t offset) {
  int16_t v;
  std::memcpy(&v, data + offset, 2);
  return v;
}

TbRect RectAt(const uint8_t* data, int32_t offset) {
  return TbRect{Short(data, offset), Short(data, offset + 2), Short(data, offset + 4), Short(data, offset + 6)};
}

int32_t Height(const TbRect& r) { return r.bottom - r.top; }
int32_t Width(const TbRect& r) { return r.right - r.left; }

// Empty bounds pass, so a mask or image of no size is accepted. Otherwise a row needs a bit per
// pixel: 4 row bytes serve a width of up to 32.
bool BitMapFits(int16_t rowBytes, const TbRect& bounds) {
  return rowBytes >= 0 && Height(bounds) >= 0 && Width(bounds) >= 0 && int32_t(rowBytes) * 8 >= Width(bounds);
}

void SwapHeader(uint8_t* data) {
  for (int32_t offset : kHeaderLongs) TbSwapLong(data + offset);
  for (int32_t offset : kHeaderShorts) TbSwapShort(data + offset);
}

// The layout must come from host-order numbers, as the entry count is taken from it and not from
// the table being swapped. Each entry is four 16-bit fields.
void SwapTable(uint8_t* data, const TbColorIconLayout& layout) {
  TbSwapLong(data + layout.tableOffset);
  TbSwapShorts(data + layout.tableOffset + 4, 2);
  TbSwapShorts(data + layout.tableOffset + kTableHeader, layout.tableEntries * 4);
}

// The mask's set bits as a region of the destination rectangle.
TbRegion* MaskRegion(const uint8_t* data, const TbColorIconLayout& layout, const TbRect& destination) {
  TbRegion* mask = TbNewRgn();
  TbRegion* run = TbNewRgn();
  int32_t w = Width(layout.maskBounds), h = Height(layout.maskBounds);
  int32_t dw = Width(destination), dh = Height(destination);
  for (int32_t y = 0; mask && run && y < h; ++y) {
    const uint8_t* row = data + layout.maskOffset + y * layout.maskRowBytes;
    for (int32_t x = 0; x < w;) {
      // The leftmost pixel is the top bit of its byte: x = 10 tests row[1] against 0x20.
      if (!(row[x / 8] & (0x80 >> (x % 8)))) {
        ++x;
        continue;
      }
      int32_t start = x;
      while (x < w && (row[x / 8] & (0x80 >> (x % 8)))) ++x;
      // Multiplying before dividing keeps the scaling exact up to the last step, and neighbouring
      // rows compute the same shared edge, so enlarging leaves no gaps. With w = 32 and dw = 16, a
      // run from 8 to 24 covers 4 to 12.
      TbSetRectRgn(run, int16_t(destination.left + start * dw / w), int16_t(destination.top + y * dh / h),
                   int16_t(destination.left + x * dw / w), int16_t(destination.top + (y + 1) * dh / h));
      TbUnionRgn(mask, run, mask);
    }
  }
  if (run) TbDisposeRgn(run);
  return mask;
}

void Plot(const uint8_t* data, const TbColorIconLayout& layout, const TbRect& destination, TbPort* port, int16_t mode) {
  // BitMapFits lets an empty mask through, and MaskRegion divides by its width and height.
  if (Width(layout.maskBounds) <= 0 || Height(layout.maskBounds) <= 0) return;
  TbHandle table = TbNewColorIconTable(data, layout);
  TbRegion* mask = MaskRegion(data, layout, destination);
  if (table && mask) {
    // The result goes into the mask, so the port's own clip region is not altered.
    if (port->clipRgn) TbSectRgn(mask, port->clipRgn, mask);
    TbPixMap map;
    TbColorIconPixMap(data, layout, table, &map);
    TbCopyBits(reinterpret_cast<const TbBitMap*>(&map), TbGetPortBitMapForCopyBits(port), &layout.bounds,
               &destination, mode, mask);
  }
  // Released only after the copy, because the pixel map refers to the table by its handle.
  if (mask) TbDisposeRgn(mask);
  if (table) TbDisposeHandle(table);
}

}  // namespace

bool TbReadColorIconLayout(const void* bytes, int32_t size, TbColorIconLayout* layout) {
  const auto* data = static_cast<const uint8_t*>(bytes);
  if (!data || !layout || size < kTbIconBits) return false;
  // Filled locally and handed over at the end, so a refusal leaves the caller's layout unchanged.
  TbColorIconLayout l;
  l.rowBytes = int16_t(Short(data, 4) & 0x3FFF);
  l.bounds = RectAt(data, 6);
  l.pixelType = Short(data, 30);
  l.pixelSize = Short(data, 32);
  l.maskRowBytes = int16_t(Short(data, 54) & 0x3FFF);
  l.maskBounds = RectAt(data, 56);
  l.imageRowBytes = int16_t(Short(data, 68) & 0x3FFF);
  l.imageBounds = RectAt(data, 70);
  bool depth = l.pixelSize == 1 || l.pixelSize == 2 || l.pixelSize == 4 || l.pixelSize == 8;
  if (!depth || l.width() <= 0 || l.height() <= 0 || int32_t(l.rowBytes) * 8 < l.width() * l.pixelSize ||
      !BitMapFits(l.maskRowBytes, l.maskBounds) || !BitMapFits(l.imageRowBytes, l.imageBounds))
    return false;
  // A plane can take 16383 * 65535 bytes, about 1.07 billion, and three of them exceed 32 bits.
  // The running offset is therefore 64 bits wide until it has been compared with the size.
  int64_t offset = kTbIconBits;
  l.maskOffset = int32_t(offset);
  offset += int64_t(l.maskRowBytes) * Height(l.maskBounds);
  l.imageOffset = int32_t(offset);
  offset += int64_t(l.imageRowBytes) * Height(l.imageBounds);
  if (offset + kTableHeader > size) return false;
  l.tableOffset = int32_t(offset);
  // Read only now that the table header is known to lie within the data. A field of 15 means 16
  // entries; -1 would mean none and is refused.
  l.tableEntries = Short(data, l.tableOffset + 6) + 1;
  if (l.tableEntries < 1 || l.tableEntries > kMaxTableEntries) return false;
  offset += kTableHeader + int64_t(l.tableEntries) * kTableEntry;
  l.pixelOffset = int32_t(offset);
  l.pixelBytes = int32_t(l.rowBytes) * l.height();
  if (offset + l.pixelBytes > size) return false;
  *layout = l;
  return true;
}

void TbColorIconPixMap(const void* data, const TbColorIconLayout& layout, TbHandle table, TbPixMap* map) {
  *map = TbPixMap{};
  map->baseAddr = reinterpret_cast<TbPtr>(const_cast<uint8_t*>(static_cast<const uint8_t*>(data) + layout.pixelOffset));
  // The top bit marks the record as a pixel map, which matters because Plot passes it on as a
  // TbBitMap pointer.
  map->rowBytes = int16_t(layout.rowBytes | 0x8000);
  map->bounds = layout.bounds;
  map->pixelType = layout.pixelType;
  map->pixelSize = layout.pixelSize;
  map->cmpCount = 1;
  map->cmpSize = layout.pixelSize;
  map->pmTable = table;
}

// The caller owns the new handle and gets null when it can't be allocated. The layout must already
// have been checked against the data, since the copy does no check of its own.
TbHandle TbNewColorIconTable(const void* data, const TbColorIconLayout& layout) {
  TbHandle table = TbNewHandle(kTableHeader + layout.tableEntries * kTableEntry);
  if (table) std::memcpy(*table, static_cast<const uint8_t*>(data) + layout.tableOffset, size_t(TbGetHandleSize(table)));
  return table;
}

void TbConvertColorIcon(uint8_t direction, void* bytes, int32_t size) {
  auto* data = static_cast<uint8_t*>(bytes);
  if (!data || size < kTbIconBits) return;
  TbColorIconLayout layout;
  if (direction == kTbToHost) {
    // The layout is read from a copy turned to host order, so that bad data stay untouched.
    std::vector<uint8_t> probe(data, data + size);
    SwapHeader(probe.data());
    // The table's position has to be worked out here, because its size field must be in host order
    // before TbReadColorIconLayout can read it. Negative heights can pull the sum below the
    // header, hence the lower bound in the test that follows.
    int64_t table = kTbIconBits + int64_t(Short(probe.data(), 54) & 0x3FFF) * Height(RectAt(probe.data(), 56)) +
                    int64_t(Short(probe.data(), 68) & 0x3FFF) * Height(RectAt(probe.data(), 70));
    if (table < kTbIconBits || table + kTableHeader > size) return;
    TbSwapShort(probe.data() + table + 6);
    if (!TbReadColorIconLayout(probe.data(), size, &layout)) return;
  } else if (!TbReadColorIconLayout(data, size, &layout)) {
    return;
  }
  // Reached only with a complete layout, taken while the numbers were in host order. The mask,
  // image and pixel bytes stay as they are.
  SwapHeader(data);
  SwapTable(data, layout);
}

void TbPlotCIcon(const TbRect* rect, TbHandle icon) { TbPlotCIconWithMode(rect, icon, kTbSrcCopy); }

void TbPlotCIconWithMode(const TbRect* rect, TbHandle icon, int16_t mode) {
  TbPort* port = TbGetPort();
  if (!rect || !icon || !*icon || !port) return;
  // The data pointer is used across the allocations in Plot, so the block must not move meanwhile.
  // Restoring the saved state leaves a handle locked if it was locked before.
  uint8_t state = TbHGetState(icon);
  TbHLock(icon);
  TbColorIconLayout layout;
  const auto* data = reinterpret_cast<const uint8_t*>(*icon);
  if (TbReadColorIconLayout(data, TbGetHandleSize(icon), &layout)) Plot(data, layout, *rect, port, mode);
  TbHSetState(icon, state);
}
