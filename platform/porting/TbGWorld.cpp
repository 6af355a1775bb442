/*
 * Creates and disposes of offscreen worlds and copies bits between them, window ports and bare
 * pixels in memory. A new world ties together a DIB section, a memory context and a pixel map
 * whose base address points straight at the section's pixels, and it is then entered in the
 * porting state's list of worlds. That list is how later calls recognise a world, whether by its
 * pointer, its port or its pixel map. A transfer looks up a context for both ends: the destination
 * must have one, while a source without one is decoded to 32-bit pixels first. GDI is flushed
 * around direct pixel access, since drawing may still be queued.
 */
#include "platform/porting/TbGWorld.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "platform/host/HostGdi.h"
#include "platform/porting/PortingState.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbPortDrawing.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbRegionGdi.h"

namespace {

constexpr int32_t kColorTableHeader = kTbColorTableHeader;
constexpr int32_t kColorTableEntry = int32_t(sizeof(TbColorSpec));

// Holds the worlds between TbNewGWorld and TbDisposeGWorld; the list's pointers are the record of
// which worlds are alive.
std::vector<TbGWorldPtr>& Worlds() { return CurrentPortingState().ports.worlds; }

// The colours of a colour table handle (host byte order).
std::vector<RGBQUAD> TableColors(TbHandle table, int limit) {
  std::vector<RGBQUAD> colors;
  for (const TbColorSpec& e : TbColorTableEntries(table)) {
    // The limit is the number of colours the depth can index, so surplus entries of a longer table
    // are dropped.
    if (int(colors.size()) == limit) break;
    colors.push_back(RGBQUAD{uint8_t(e.blue >> 8), uint8_t(e.green >> 8), uint8_t(e.red >> 8), 0});
  }
  return colors;
}

// The classic table of a depth: white and black for one bit, the 256-colour table for eight.
std::vector<RGBQUAD> ClassicColors(int depth) {
  if (depth == 1) return {RGBQUAD{255, 255, 255, 0}, RGBQUAD{0, 0, 0, 0}};
  std::vector<RGBQUAD> colors;
  for (int i = 0; i < 256; ++i) {
    TbRGBColor c = TbClassicTableColor(i);
    colors.push_back(RGBQUAD{uint8_t(c.blue >> 8), uint8_t(c.green >> 8), uint8_t(c.red >> 8), 0});
  }
  return colors;
}

// Builds a table that TbColorTableEntries can read back; the caller owns the handle. Multiplying
// by 257 spreads a byte over 16 bits, 0x80 to 0x8080 and 0xFF to 0xFFFF, so the shift by 8 in
// TableColors returns the same byte.
TbHandle NewColorTable(const std::vector<RGBQUAD>& colors) {
  TbHandle table = TbNewHandleClear(kColorTableHeader + int32_t(colors.size()) * kColorTableEntry);
  if (!table) return nullptr;
  int16_t last = int16_t(colors.size() - 1);
  std::memcpy(*table + 6, &last, 2);
  for (size_t i = 0; i < colors.size(); ++i) {
    TbColorSpec e{int16_t(i), uint16_t(colors[i].rgbRed * 257), uint16_t(colors[i].rgbGreen * 257),
                 uint16_t(colors[i].rgbBlue * 257)};
    std::memcpy(*table + kColorTableHeader + i * kColorTableEntry, &e, sizeof e);
  }
  return table;
}

// Returns a BITMAPINFO as raw bytes, because the colours follow the header directly and their
// number varies. The negative height makes the rows run from the top down, as the pixel maps here
// expect.
std::vector<uint8_t> InfoWith(int width, int height, int depth, const std::vector<RGBQUAD>& colors) {
  std::vector<uint8_t> storage(sizeof(BITMAPINFOHEADER) + colors.size() * sizeof(RGBQUAD));
  BITMAPINFOHEADER h{40, width, -height, 1, uint16_t(depth), BI_RGB, 0, 2835, 2835, uint32_t(colors.size()), 0};
  std::memcpy(storage.data(), &h, sizeof h);
  if (!colors.empty()) std::memcpy(storage.data() + sizeof h, colors.data(), colors.size() * sizeof(RGBQUAD));
  return storage;
}

// The modes speak of ink, where black is set, but in RGB black is all zeros, so the logic is
// inverted. With kTbSrcOr a white source pixel must leave the destination alone and a black one
// must blacken it, which on RGB values is SRCAND. Bits above the low six are dropped, and modes
// not listed become a plain copy.
uint32_t RopOf(int16_t mode) {
  switch (mode & 0x3F) {
    case kTbSrcOr: return SRCAND;
    case kTbSrcXor: return 0x00990066;  // not (source xor destination)
    case kTbSrcBic: return MERGEPAINT;
    case kTbNotSrcCopy: return NOTSRCCOPY;
    case kTbNotSrcOr: return 0x00220326;  // destination and not source
    case kTbNotSrcXor: return SRCINVERT;
    case kTbNotSrcBic: return SRCPAINT;
    default: return SRCCOPY;
  }
}

// The context that stands behind a bit map: a world's, or a port's; null for bare pixels.
HDC ContextOf(const TbBitMap* bits) {
  for (TbGWorldPtr w : Worlds()) {
    const auto* pm = reinterpret_cast<const TbPixMap*>(*w->pixMap);
    // Matching the base address as well lets a caller's own copy of a world's pixel map find the
    // world. The null check keeps bit maps without pixels, such as those made for window ports,
    // from matching here.
    if (bits == reinterpret_cast<const TbBitMap*>(pm) || (bits->baseAddr && bits->baseAddr == pm->baseAddr)) {
      GdiFlush();
      return TbGetPortHDCOf(&w->port);
    }
  }
  TbPort* port = TbPortOfBits(bits);
  return port ? TbGetPortHDCOf(port) : nullptr;
}

// Bare pixels as a device-independent image: rows from the top, 32-bit pixels.
bool DecodeBare(const TbBitMap* bits, const TbPortDrawing* colours, std::vector<uint32_t>* pixels, int* width,
                int* height) {
  if (!bits->baseAddr) return false;
  bool pixMap = bits->rowBytes & 0x8000;
  // The top two bits of rowBytes are flags, not length.
  int rowBytes = bits->rowBytes & 0x3FFF;
  const auto* pm = reinterpret_cast<const TbPixMap*>(bits);
  int depth = pixMap ? pm->pixelSize : 1;
  int w = bits->bounds.right - bits->bounds.left, h = bits->bounds.bottom - bits->bounds.top;
  // Refuses rows too short for their width: 20 one-bit pixels need at least 3 bytes, as 2 hold
  // just 16.
  if (w <= 0 || h <= 0 || rowBytes * 8 < w * depth) return false;
  std::vector<RGBQUAD> colors;
  if (!pixMap) {
    // A bit map's clear bits take the back colour, its set bits (black ink) the fore colour.
    TbRGBColor back = colours ? colours->back : TbRGBColor{0xFFFF, 0xFFFF, 0xFFFF};
    TbRGBColor fore = colours ? colours->fore : TbRGBColor{0, 0, 0};
    colors = {RGBQUAD{uint8_t(back.blue >> 8), uint8_t(back.green >> 8), uint8_t(back.red >> 8), 0},
              RGBQUAD{uint8_t(fore.blue >> 8), uint8_t(fore.green >> 8), uint8_t(fore.red >> 8), 0}};
  } else if (depth <= 8) {
    colors = TableColors(pm->pmTable, 1 << depth);
  }
  if (depth <= 8 && colors.empty()) colors = ClassicColors(depth == 8 ? 8 : 1);
  pixels->assign(size_t(w) * h, 0);
  const auto* base = reinterpret_cast<const uint8_t*>(bits->baseAddr);
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = base + size_t(y) * rowBytes;
    for (int x = 0; x < w; ++x) {
      uint32_t p = 0;
      if (depth == 32) {
        p = (uint32_t(row[x * 4 + 1]) << 16) | (uint32_t(row[x * 4 + 2]) << 8) | row[x * 4 + 3];  // x, r, g, b
      } else if (depth == 16) {
        // Bare 16-bit pixels are read high byte first, five bits a component. Repeating the top
        // bits below fills the byte's range: 31 becomes 255 and 16 becomes 132.
        uint32_t v = (uint32_t(row[x * 2]) << 8) | row[x * 2 + 1];
        uint32_t r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
        p = (((r << 3) | (r >> 2)) << 16) | (((g << 3) | (g >> 2)) << 8) | ((b << 3) | (b >> 2));
      } else if (depth == 1 || depth == 2 || depth == 4 || depth == 8) {
        int perByte = 8 / depth;
        // The leftmost pixel sits in the highest bits. At depth 1, x = 10 reads byte 1 shifted
        // right by 5; at depth 4, x = 1 reads the low half of byte 0. An index beyond the table
        // leaves the pixel black.
        size_t index = (row[x / perByte] >> (8 - depth * (x % perByte + 1))) & ((1 << depth) - 1);
        if (index < colors.size()) p = (uint32_t(colors[index].rgbRed) << 16) | (uint32_t(colors[index].rgbGreen) << 8) | colors[index].rgbBlue;
      } else {
        return false;
      }
      (*pixels)[size_t(y) * w + x] = p;
    }
  }
  *width = w;
  *height = h;
  return true;
}

}  // namespace

std::vector<TbColorSpec> TbColorTableEntries(TbHandle table) {
  std::vector<TbColorSpec> entries;
  if (!table || !*table || TbGetHandleSize(table) < kColorTableHeader) return entries;
  int16_t last;
  std::memcpy(&last, *table + 6, 2);
  // Trusts neither size alone: a 24-byte handle has room for 2 entries, so a stored last index of
  // 255 still gives 2. A stored -1 gives none.
  int count = std::min<int>(last + 1, (TbGetHandleSize(table) - kColorTableHeader) / kColorTableEntry);
  for (int i = 0; i < count; ++i) {
    TbColorSpec e;
    std::memcpy(&e, *table + kColorTableHeader + i * kColorTableEntry, sizeof e);
    entries.push_back(e);
  }
  return entries;
}

TbOSErr TbNewGWorld(TbGWorldPtr* world, int16_t depth, const TbRect* bounds, TbHandle colorTable, void*, int32_t) {
  if (!world || !bounds) return kTbParamErr;
  *world = nullptr;
  if (depth == 0) depth = 32;
  if (depth != 1 && depth != 8 && depth != 16 && depth != 32) return kTbParamErr;
  int width = bounds->right - bounds->left, height = bounds->bottom - bounds->top;
  if (width <= 0 || height <= 0) return kTbParamErr;
  std::vector<RGBQUAD> colors;
  if (depth <= 8) {
    // The caller's table is just read here; the world gets a table of its own from NewColorTable
    // below.
    colors = TableColors(colorTable, 1 << depth);
    if (colors.empty()) colors = ClassicColors(depth);
  }
  std::vector<uint8_t> info = InfoWith(width, height, depth, colors);
  void* pixels = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS, &pixels,
                                    nullptr, 0);
  if (!bitmap) return kTbMemFullErr;
  auto* w = new (std::nothrow) TbGWorld{};
  TbHandle pm = TbNewHandleClear(sizeof(TbPixMap));
  HDC dc = w && pm ? CreateCompatibleDC(TbGetNullPortHDC()) : nullptr;
  // Reached when the world, the handle or the context could not be made. Nothing refers to the
  // bitmap yet, so what exists can be released directly.
  if (!dc) {
    DeleteObject(bitmap);
    if (pm) TbDisposeHandle(pm);
    delete w;
    return kTbMemFullErr;
  }
  w->dc = dc;
  w->bitmap = bitmap;
  // The context's first bitmap is kept because TbDisposeGWorld must select it back before deleting
  // the section.
  w->displacedBitmap = SelectObject(dc, bitmap);
  w->pixMap = pm;
  BITMAP b;
  GetObjectA(bitmap, sizeof b, &b);
  TbPixMap map{};
  map.baseAddr = static_cast<TbPtr>(pixels);
  // The row length comes from the bitmap because DIB rows are padded to four bytes: 5 pixels at 16
  // bits take 10 bytes but occupy 12, stored as 0x800C.
  map.rowBytes = int16_t(b.bmWidthBytes | 0x8000);
  map.bounds = *bounds;
  map.hRes = map.vRes = 72 << 16;
  map.pixelType = depth > 8 ? 16 : 0;
  map.pixelSize = depth;
  map.cmpCount = depth > 8 ? 3 : 1;
  // Direct pixels have three components of 8 or 5 bits; indexed ones have a single component as
  // wide as the pixel.
  map.cmpSize = depth == 32 ? 8 : depth == 16 ? 5 : depth;
  map.pmTable = depth <= 8 ? NewColorTable(colors) : nullptr;
  std::memcpy(*pm, &map, sizeof map);
  TbPort& port = w->port;
  port.portVersion = int16_t(0xC000);
  port.portBounds = *bounds;
  port.portRect = *bounds;
  port.visRgn = TbNewRgn();
  TbRectRgn(port.visRgn, bounds);
  port.clipRgn = TbNewRgn();
  // The clip starts at the widest rectangle the coordinates allow, so it restricts nothing until a
  // program sets it.
  TbSetRectRgn(port.clipRgn, -32768, -32768, 32767, 32767);
  port.portPixMap = pm;
  TbRegisterWorldDC(&port, dc);
  // Listed last, so that the failure paths above leave no entry behind.
  Worlds().push_back(w);
  *world = w;
  return kTbNoErr;
}

void TbDisposeGWorld(TbGWorldPtr world) {
  // The pointer is compared, not followed, so null or a world already taken off the list is
  // ignored.
  auto found = std::find(Worlds().begin(), Worlds().end(), world);
  if (found == Worlds().end()) return;
  Worlds().erase(found);
  // The current port must not go on pointing into memory that is freed below.
  if (TbGetPort() == &world->port) TbSetPort(nullptr);
  TbReleasePortDrawing(&world->port);
  // GDI does not delete a bitmap while it is selected into a context, so the displaced one goes
  // back first.
  SelectObject(world->dc, world->displacedBitmap);
  DeleteObject(world->bitmap);
  DeleteDC(world->dc);
  TbDisposeRgn(world->port.visRgn);
  TbDisposeRgn(world->port.clipRgn);
  TbPixMap map;
  // The map is copied out to reach its colour table, which has to be disposed of before the handle
  // that names it.
  std::memcpy(&map, *world->pixMap, sizeof map);
  if (map.pmTable) TbDisposeHandle(map.pmTable);
  TbDisposeHandle(world->pixMap);
  delete world;
}

void TbSetGWorld(TbPort* port, void*) { TbSetPort(port); }

void TbGetGWorld(TbPort** port, void** device) {
  if (port) *port = TbGetPort();
  if (device) *device = nullptr;
}

// The handle stays the world's property and is disposed of with it; a pointer not in the list
// gives null.
TbHandle TbGetGWorldPixMap(TbGWorldPtr world) {
  return std::find(Worlds().begin(), Worlds().end(), world) != Worlds().end() ? world->pixMap : nullptr;
}

bool TbLockPixels(TbHandle pixMap) {
  if (!pixMap) return false;
  GdiFlush();  // the pixels are read after this
  return true;
}

void TbUnlockPixels(TbHandle) {}

// The result is borrowed: a world's lies inside its pixel map handle, a window port's in its
// drawing state, where the next call for that port rewrites it.
const TbBitMap* TbGetPortBitMapForCopyBits(TbPort* port) {
  for (TbGWorldPtr w : Worlds())
    if (&w->port == port) return reinterpret_cast<const TbBitMap*>(*w->pixMap);
  TbPortDrawing* d = TbDrawingOf(port);
  if (!d) return nullptr;
  d->portBits = TbBitMap{nullptr, 0, port->portRect};
  return &d->portBits;
}

void TbCopyBits(const TbBitMap* source, const TbBitMap* destination, const TbRect* sourceRect,
                const TbRect* destinationRect, int16_t mode, TbRegion* mask) {
  if (!source || !destination || !sourceRect || !destinationRect) return;
  HDC dst = ContextOf(destination);
  if (!dst) return;
  // Fore and back colours come from the current port, which need not be the destination.
  TbPortDrawing* current = TbDrawingOf(TbGetPort());
  // Colours and clip are changed below for this one transfer; RestoreDC takes both back.
  int saved = SaveDC(dst);
  if (current) {
    SetTextColor(dst, TbColorRef(current->fore));
    SetBkColor(dst, TbColorRef(current->back));
  }
  if (mask) {
    POINT origin{0, 0};
    GetWindowOrgEx(dst, &origin);
    // The mask is in the port's coordinates but a clip region is in device ones, so the window
    // origin is subtracted: with an origin of 10, a mask edge at 30 lands at 20.
    HRGN clip = TbRegionToHRGN(mask, -origin.x, -origin.y);
    ExtSelectClipRgn(dst, clip, RGN_AND);
    // ExtSelectClipRgn works on a copy of the region, so this one can go at once.
    DeleteObject(clip);
  }
  const TbRect& s = *sourceRect;
  const TbRect& d = *destinationRect;
  uint32_t rop = RopOf(mode);
  if (HDC src = ContextOf(source)) {
    StretchBlt(dst, d.left, d.top, d.right - d.left, d.bottom - d.top, src, s.left, s.top, s.right - s.left,
               s.bottom - s.top, rop);
  } else {
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    if (DecodeBare(source, current, &pixels, &w, &h)) {
      std::vector<uint8_t> info = InfoWith(w, h, 32, {});
      // The decoded image starts at 0, so the source bounds are subtracted: with bounds from 100,
      // a source left of 110 reads from column 10. When decoding fails, nothing is drawn.
      StretchDIBits(dst, d.left, d.top, d.right - d.left, d.bottom - d.top, s.left - source->bounds.left,
                    s.top - source->bounds.top, s.right - s.left, s.bottom - s.top, pixels.data(),
                    reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS, rop);
    }
  }
  RestoreDC(dst, saved);
  GdiFlush();
}

// When the current port yields no bit map, TbCopyBits gets null and returns without drawing.
void TbStdBits(const TbBitMap* source, const TbRect* sourceRect, const TbRect* destinationRect, int16_t mode,
               TbRegion* mask) {
  TbCopyBits(source, TbGetPortBitMapForCopyBits(TbGetPort()), sourceRect, destinationRect, mode, mask);
}
