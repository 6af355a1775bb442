// ImageBlending: the two functions of the image-blending library ("msimg32.dll"), which is loaded
// by name, never linked. Two pairs of entries: the cached bitmaps' (bound by start-up initialisers
// before the program's main code runs, never released) and the painter's (bound and released with
// the painter's graphics start-up and shut-down). An entry is null when the library or the
// function is missing; every caller tests it and takes its fallback.
#pragma once

#include <cstdint>

#include "platform/host/HostGdiTypes.h"

using AlphaBlendProc = bool (*)(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
                                int sourceY, int sourceWidth, int sourceHeight, BLENDFUNCTION blend);
using TransparentBltProc = bool (*)(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
                                    int sourceY, int sourceWidth, int sourceHeight, uint32_t transparentColor);

// Members of the graphics' record.
extern AlphaBlendProc& AlphaBlendEntry;
extern TransparentBltProc& TransparentBltEntry;
extern AlphaBlendProc& PainterAlphaBlendEntry;
extern TransparentBltProc& PainterTransparentBltEntry;

// The start-up initialisers' look-ups: the library is loaded (and kept) for each.
AlphaBlendProc FindAlphaBlend();
// Binds the cached bitmaps' pair through the two look-ups; run once as the program starts.
void FindSystemImageBlending();
// Only when the version query fails or reports the Windows NT platform; otherwise null, without
// loading anything.
TransparentBltProc FindTransparentBlt();

// For the painter's graphics start-up and shut-down: the library loaded and its module kept, both
// painter entries bound (each null when missing); released: the module freed, both cleared.
void BindPainterImageBlending();
void ReleasePainterImageBlending();

// The blend of the cached bitmaps' alpha drawing: source over, no flags, constant alpha 255,
// per-pixel source alpha (the 32-bit value 0x01FF0000).
constexpr BLENDFUNCTION kPerPixelAlphaBlend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
