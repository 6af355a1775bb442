// TbGWorld: offscreen graphics worlds and the bit transfers between ports. A world is a colour
// port over a DIB section of the drawing layer (depth 1, 8 with the classic colour table, 16 or 32;
// 0 means 32), whose pixel map describes the section's own pixels: rows from the top, 32-bit pixels
// as blue, green, red, unused bytes. Pixels never move, so locking them always succeeds.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/host/HostGdiTypes.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbRegion.h"
#include "platform/porting/TbTypes.h"

// A bit map or pixel map as the transfers take it; a pixel map has bit 15 of rowBytes set and
// goes on with the fields of TbPixMap. In memory only: the base address is a real pointer.
struct TbBitMap {
  TbPtr baseAddr;
  int16_t rowBytes;
  TbRect bounds;
};

struct TbPixMap {
  TbPtr baseAddr;
  int16_t rowBytes;  // bit 15 set; the low 14 bits count
  TbRect bounds;
  int16_t pmVersion;
  int16_t packType;
  int32_t packSize;
  int32_t hRes;  // fixed point, 72 dpi
  int32_t vRes;
  int16_t pixelType;  // 0 indexed, 16 direct
  int16_t pixelSize;
  int16_t cmpCount;
  int16_t cmpSize;
  int32_t planeBytes;
  TbHandle pmTable;  // colour table: seed (4), flags (2), entries - 1 (2), then value, red, green, blue
  int32_t pmReserved;
};

// A colour table as the layer keeps it, in host order: seed (4), flags (2), the entry count - 1
// (2), then the entries.
struct TbColorSpec {
  int16_t value;
  uint16_t red, green, blue;
};
static_assert(sizeof(TbColorSpec) == 8);
constexpr int32_t kTbColorTableHeader = 8;

// The entries of a table handle, no more than it holds.
std::vector<TbColorSpec> TbColorTableEntries(TbHandle table);

struct TbGWorld {
  TbPort port;  // first, so that the world is a port
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ displacedBitmap;
  TbHandle pixMap;  // holds a TbPixMap
};

using TbGWorldPtr = TbGWorld*;


// Transfer modes of the bit transfers, as QuickDraw names them (black source pixels are ink).
enum : int16_t {
  kTbSrcCopy = 0,
  kTbSrcOr = 1,
  kTbSrcXor = 2,
  kTbSrcBic = 3,
  kTbNotSrcCopy = 4,
  kTbNotSrcOr = 5,
  kTbNotSrcXor = 6,
  kTbNotSrcBic = 7,
};

TbOSErr TbNewGWorld(TbGWorldPtr* world, int16_t depth, const TbRect* bounds, TbHandle colorTable, void* device,
                    int32_t flags);
void TbDisposeGWorld(TbGWorldPtr world);
void TbSetGWorld(TbPort* port, void* device);  // a world or any port becomes the current port
void TbGetGWorld(TbPort** port, void** device);
TbHandle TbGetGWorldPixMap(TbGWorldPtr world);
bool TbLockPixels(TbHandle pixMap);
void TbUnlockPixels(TbHandle pixMap);

// The bit map that stands for a port in the transfers: a world's pixel map, or for a window's
// port a bit map of its bounds without pixels of its own.
const TbBitMap* TbGetPortBitMapForCopyBits(TbPort* port);

// Rectangles are in each bit map's own coordinates (its bounds); the mask region, when given,
// clips the destination. Black and white one-bit sources take the current port's fore and back
// colours. A source that is no port's is read from its pixels.
void TbCopyBits(const TbBitMap* source, const TbBitMap* destination, const TbRect* sourceRect,
                const TbRect* destinationRect, int16_t mode, TbRegion* mask);
// To the current port.
void TbStdBits(const TbBitMap* source, const TbRect* sourceRect, const TbRect* destinationRect, int16_t mode,
               TbRegion* mask);
