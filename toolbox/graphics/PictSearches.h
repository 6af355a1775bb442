// PictSearches: the three questions the system asks of a PICT's opcodes: does it hold
// QuickTime images, does it carry the system's own marker comment, and must the component sizes
// of its direct-pixel records be lowered before the porting layer draws them. The bytes are a
// picture without file header.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

bool PictHasQuickTimeImage(const void* bytes, int32_t size);
bool PictHasMarkerComment(const void* bytes, int32_t size);

// The same questions of a picture in a handle (false for none or a purged one); the handle is
// locked for the search and its state put back.
bool PictHandleHasQuickTimeImage(TbHandle picture);
bool PictHandleHasMarkerComment(TbHandle picture);

// Lowers to 8 every component size above 8 in the direct-pixel records; true when it changed
// something. The handle's state is put back.
bool LimitPictComponentSize(TbHandle picture);
