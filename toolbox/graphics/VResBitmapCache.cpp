/*
 * Hands out one shared bitmap per resource number, converting the picture and its mask on the
 * first request and adding a reference on later ones. The map owns nothing; fInCache on a listed
 * bitmap mirrors its presence here, so listing and unlisting change both together. The free
 * functions work on the single global instance, which has to be created before GetResourceBitmap
 * can answer anything but null.
 */
#include "toolbox/graphics/VResBitmapCache.h"

#include "platform/porting/TbResources.h"
#include "toolbox/graphics/GraphicsCodes.h"
#include "toolbox/graphics/VCachedBitmap.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/ProcessRecords.h"

namespace {

constexpr TbTypeCode kMaskResourceType = TbFourCC("MASK");

bool ProcessSharesBitmaps() {
  return gCurrentTaskUser && gCurrentTaskUser->fLanguageFlagA && !gCurrentTaskUser->fLanguageFlagB;
}

}  // namespace

VResBitmapCache::~VResBitmapCache() {
  for (auto& [number, bitmap] : fBitmaps)
    if (bitmap) bitmap->fInCache = 0;
  fBitmaps.clear();
}

VCachedBitmap* VResBitmapCache::GetBitmap(int16_t number) {
  // operator[] inserts a null entry for a new number, and a failed or unshared request leaves it
  // null, so the next call tries the conversion again.
  VCachedBitmap*& entry = fBitmaps[number];
  if (entry) {
    entry->Retain();
    return entry;
  }
  TbHandle picture = TbGetResource(kResourceTypePict, number);
  if (!picture) return nullptr;
  VCachedBitmap* bitmap =
      VCachedBitmap::VCachedBitmapFromPictures(picture, TbGetResource(kMaskResourceType, number), 0, 0);
  if (ProcessSharesBitmaps()) {
    bitmap->fResourceNumber = number;
    bitmap->fInCache = 1;
    entry = bitmap;
  }
  return bitmap;
}

void VResBitmapCache::Remove(VCachedBitmap* bitmap) {
  auto found = fBitmaps.find(bitmap->fResourceNumber);
  if (found == fBitmaps.end()) return;
  bitmap->fInCache = 0;
  fBitmaps.erase(found);
}

VResBitmapCache* CreateResBitmapCache() {
  if (!gResBitmapCache) gResBitmapCache = new VResBitmapCache;
  return gResBitmapCache;
}

void DeleteResBitmapCache() {
  delete gResBitmapCache;
  gResBitmapCache = nullptr;
}

VCachedBitmap* GetResourceBitmap(int16_t number) {
  return gResBitmapCache ? gResBitmapCache->GetBitmap(number) : nullptr;
}
