// PictureConversions: the conversions between the toolbox's PICT format and metafiles: a PICT
// played into a new enhanced metafile of its frame (and that made a Windows metafile), and an
// enhanced metafile drawn at its pixel size through an offscreen painter into a new PICT.
#pragma once

#include "platform/host/HostGdiTypes.h"
#include "platform/porting/TbTypes.h"

class VEmfData;

// A new metafile owned by the caller, or null when the handle holds no picture or memory ran out
// while it was played (then the flag, when given, is set).
HENHMETAFILE EmfFromPict(TbHandle picture, bool* outOfMemory = nullptr);
// A new Windows metafile owned by the caller (in the pixels of the PICT's frame), or null.
HMETAFILE WmfFromPict(TbHandle picture, bool* outOfMemory = nullptr);

// A new PICT handle owned by the caller, or null; as the engine hands pictures out, it ends with
// six zero bytes counted in its 16-bit size.
TbHandle PictFromEmf(const VEmfData& metafile);
