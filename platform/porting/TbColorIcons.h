// TbColorIcons: the colour icon resource ('cicn') as the layer keeps it in memory, its numbers in
// host order once loaded: a 50-byte pixel map record, the 14-byte mask and image bit map records, a
// 4-byte handle field, then the mask bits, the image bits, the colour table and the pixel data. The
// handle field holds no address here: the pixel data always follow the colour table. Every offset
// and size is checked against the data before anything is read through it.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

constexpr TbTypeCode kTbTypeColorIcon = TbFourCC("cicn");

// Offsets of the records inside the data.
enum : int32_t {
  kTbIconPixMap = 0,
  kTbIconMaskMap = 50,
  kTbIconImageMap = 64,
  kTbIconDataHandle = 78,
  kTbIconBits = 82,
};

struct TbColorIconLayout {
  int16_t rowBytes = 0;  // of the pixel map, its two flag bits removed
  TbRect bounds{};
  int16_t pixelType = 0;
  int16_t pixelSize = 0;
  int16_t maskRowBytes = 0;
  TbRect maskBounds{};
  int16_t imageRowBytes = 0;
  TbRect imageBounds{};
  int32_t maskOffset = 0;
  int32_t imageOffset = 0;
  int32_t tableOffset = 0;
  int32_t tableEntries = 0;  // the table's size field + 1
  int32_t pixelOffset = 0;
  int32_t pixelBytes = 0;
  int32_t width() const { return bounds.right - bounds.left; }
  int32_t height() const { return bounds.bottom - bounds.top; }
};

// False when the data are too short for what their records announce, or the sizes make no icon
// (no width or height, a depth other than 1, 2, 4 or 8, rows too short for their pixels).
bool TbReadColorIconLayout(const void* data, int32_t size, TbColorIconLayout* layout);

struct TbPixMap;

// The icon's pixel map over its data (valid while the data stay locked), with the colour table
// given; and a new handle holding a copy of the icon's table, for it.
void TbColorIconPixMap(const void* data, const TbColorIconLayout& layout, TbHandle table, TbPixMap* map);
TbHandle TbNewColorIconTable(const void* data, const TbColorIconLayout& layout);

// The numbers of the data turned between the file's order and the host's (TbResources' rule for
// the type); data that do not hold a whole icon are left as they are.
void TbConvertColorIcon(uint8_t direction, void* data, int32_t size);

// Draws the icon's pixel map through its mask in the current port, its bounds mapped onto the
// rectangle, with the port's clip.
void TbPlotCIcon(const TbRect* rect, TbHandle icon);
// The same in a transfer mode of TbGWorld.h (kTbSrcCopy, kTbSrcOr ...) instead of the copy.
void TbPlotCIconWithMode(const TbRect* rect, TbHandle icon, int16_t mode);
