// TbPalettes: colour palettes made from 'pltt' resources: a 16-bit entry count, 14 further header
// bytes, then entries of 16 bytes whose first six bytes are the red, green and blue components.
// The resource is stored big-endian; the palette made from it is in host order.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

constexpr TbTypeCode kTbTypePalette = TbFourCC("pltt");
constexpr int32_t kTbPaletteHeaderSize = 16;
constexpr int32_t kTbPaletteEntrySize = 16;

// A new palette of the resource, owned by the caller; null when there is no such resource.
TbHandle TbGetNewPalette(int16_t id);
void TbDisposePalette(TbHandle palette);
int16_t TbPaletteCount(TbHandle palette);  // 0 for a null or damaged palette
// The entry's colour; black for an entry outside the palette.
void TbGetEntryColor(TbHandle palette, int16_t entry, TbRGBColor* color);
