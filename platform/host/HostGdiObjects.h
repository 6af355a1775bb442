// HostGdiObjects: pens, brushes and the stock objects of the drawing layer, and the calls every
// object shares (DeleteObject, GetObjectA, GetObjectType). An object deleted while a device
// context still holds it is freed when the last context lets it go, so no context draws with a
// freed object. Stock objects are never freed.
#pragma once

#include <cstdint>

#include "platform/host/HostGdiTypes.h"

HPEN CreatePen(uint32_t style, int width, COLORREF color);
// Geometric pens take their colour or pattern from the brush description. PS_USERSTYLE takes 1 to
// 16 style entries (dash, gap...: pixels for a cosmetic pen, logical units for a geometric one);
// PS_ALTERNATE (every other pixel) is for cosmetic pens. Dashed and dotted pens draw their gaps in
// the background colour when the background mode is opaque (HostPenStyles.h).
HPEN ExtCreatePen(uint32_t style, uint32_t width, const LOGBRUSH* brush, uint32_t styleCount,
                  const uint32_t* styles);

HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
// The bitmap is copied: the brush does not keep it. A monochrome bitmap draws its clear bits in
// the text colour and its set bits in the background colour of the context it fills.
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);

HGDIOBJ GetStockObject(int which);
bool DeleteObject(HGDIOBJ object);
uint32_t GetObjectType(HGDIOBJ object);  // OBJ_PEN, OBJ_BRUSH, ...; 0 for a dead handle
// Bitmaps fill a BITMAP, palettes a 16-bit entry count, fonts a LOGFONTA, pens and brushes a
// LOGBRUSH-like description (style, colour, hatch). With no buffer, answers the size needed.
int GetObjectA(HGDIOBJ object, int size, void* buffer);

// Palettes exist so that callers on true-colour devices find what they expect: nothing here
// indexes pixels through them.
HPALETTE CreatePalette(const PALETTEENTRY* entries, int count);
uint32_t GetPaletteEntries(HPALETTE palette, uint32_t start, uint32_t count, PALETTEENTRY* entries);
