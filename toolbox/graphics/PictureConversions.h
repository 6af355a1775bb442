// PictureConversions: the two conversions between the toolbox's PICT format and enhanced
// metafiles: a PICT played into a new metafile of its frame, and a metafile drawn at its pixel
// size through an offscreen painter into a new PICT.
#pragma once

#include "HostGdiTypes.h"
#include "TbTypes.h"

class VEmfData;

// A new metafile owned by the caller, or null when the handle holds no picture.
HENHMETAFILE EmfFromPict(TbHandle picture);

// A new PICT handle owned by the caller, or null; as the engine hands pictures out, it ends with
// six zero bytes counted in its 16-bit size.
TbHandle PictFromEmf(const VEmfData& metafile);
