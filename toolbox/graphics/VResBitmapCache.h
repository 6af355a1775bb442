// VResBitmapCache: the program's one cache of the bitmaps made from picture resources ('PICT' with
// its 'MASK' of the same number), shared by resource number while a user holds one. The map holds
// no references: a listed bitmap takes itself out when it is destroyed, and the cache's end only
// unlists the bitmaps, which live on with their users.
#pragma once

#include <cstdint>
#include <map>

#include "toolbox/values/VObject.h"

class VCachedBitmap;

class VResBitmapCache : public VObject {
 public:
  VResBitmapCache() = default;
  VResBitmapCache(const VResBitmapCache&) = delete;
  VResBitmapCache& operator=(const VResBitmapCache&) = delete;
  ~VResBitmapCache() override;

  // A bitmap with a reference for the caller, null without the picture. A new bitmap is listed
  // only for a process whose language state allows sharing (its first language flag set, its
  // second clear); others get a bitmap of their own.
  VCachedBitmap* GetBitmap(int16_t number);
  void Remove(VCachedBitmap* bitmap);

 private:
  std::map<int16_t, VCachedBitmap*> fBitmaps;
};

// The single cache, null when none was created.
extern VResBitmapCache*& gResBitmapCache;  // a member of the graphics' record

// Creates the cache when there is none; answers it (null when out of memory).
VResBitmapCache* CreateResBitmapCache();
// Deletes the cache, when there is one, and clears its global.
void DeleteResBitmapCache();
// GetBitmap on the single cache; null without one.
VCachedBitmap* GetResourceBitmap(int16_t number);
