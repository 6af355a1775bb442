// VResBitmapCache: the program's one cache of the bitmaps made from picture resources, created and
// deleted by the toolbox.
#pragma once

#include "toolbox/values/VObject.h"

class VResBitmapCache : public VObject {};

// The single cache, null when none was created.
extern VResBitmapCache* gResBitmapCache;

// Creates the cache when there is none; answers it (null when out of memory).
VResBitmapCache* CreateResBitmapCache();

// Deletes the cache, when there is one, and clears its global.
void DisposeResBitmapCache();
