#include "toolbox/graphics/VResBitmapCache.h"

VResBitmapCache* gResBitmapCache = nullptr;

VResBitmapCache* CreateResBitmapCache() {
  if (!gResBitmapCache) gResBitmapCache = new VResBitmapCache;
  return gResBitmapCache;
}

void DisposeResBitmapCache() {
  delete gResBitmapCache;
  gResBitmapCache = nullptr;
}
