/*
 * Keeps loaded resources in a vector sorted by id, so that a lookup is a binary search and a
 * second request finds the handle already there. A request takes one use and loads if needed; a
 * release drops one use; a purge walks the entries whose count is 0. Loading and freeing go
 * through the virtual LoadResource and FreeResource, which must mirror each other: icons are
 * private copies that get disposed, pictures are the resource itself, pinned and later unpinned.
 * The icon list adds a prepared bitmap to each entry, and Free gives back bitmap and handle
 * together.
 */
#include "toolbox/dialogs/ACachedResourceArray.h"

#include <algorithm>
#include <memory>

#include "platform/porting/TbColorIcons.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "toolbox/graphics/GraphicsCodes.h"
#include "toolbox/dialogs/DialogsState.h"
#include "toolbox/graphics/VCachedBitmap.h"

namespace {

constexpr int32_t kPictureReleaseBytes = 4;

std::unique_ptr<AIconList>& TheIconList() { return CurrentDialogsState().iconList; }

}  // namespace

// The pointer leads into the vector, so it holds only until the next insertion or DeleteAll.
ACachedResourceArray::Entry* ACachedResourceArray::Find(int16_t id) {
  auto at = std::lower_bound(fEntries.begin(), fEntries.end(), id, [](const Entry& e, int16_t v) { return e.id < v; });
  return at != fEntries.end() && at->id == id ? &*at : nullptr;
}

int32_t ACachedResourceArray::AcquireResource(int16_t id, int16_t flags) {
  auto at = std::lower_bound(fEntries.begin(), fEntries.end(), id, [](const Entry& e, int16_t v) { return e.id < v; });
  if (at != fEntries.end() && at->id == id) {
    if (at->handle) {
      if (at->useCount != kPermanentUseCount) ++at->useCount;
    } else {
      // A freed entry stays in its place with a null handle, so it is loaded again here and its
      // count starts over at 1.
      at->handle = LoadResource(id, flags);
      at->useCount = 1;
    }
    return int32_t(at - fEntries.begin());
  }
  Entry entry;
  entry.id = id;
  entry.useCount = 1;
  entry.handle = LoadResource(id, flags);
  // Inserting at the lower bound keeps the ids sorted, but shifts the indexes of the entries
  // behind it.
  at = fEntries.insert(at, entry);
  return int32_t(at - fEntries.begin());
}

TbHandle ACachedResourceArray::AcquirePermanentResource(int16_t id, int16_t flags) {
  Entry* entry = EntryAt(AcquireResource(id, flags));
  if (!entry) return nullptr;
  entry->useCount = kPermanentUseCount;
  return entry->handle;
}

TbHandle ACachedResourceArray::GetResourceHandle(int16_t id, int16_t flags) {
  Entry* entry = EntryAt(AcquireResource(id, flags));
  return entry ? entry->handle : nullptr;
}

int32_t ACachedResourceArray::Free(Entry& entry) {
  int32_t freed = 0;
  if (entry.bitmap) {
    entry.bitmap->Release();
    entry.bitmap = nullptr;
  }
  if (entry.handle) freed = FreeResource(entry.handle, entry.id);
  entry.handle = nullptr;
  return freed;
}

// The count stops at 0, and a permanent entry is left alone. True means that the handle was freed
// now, not merely that a use was given back.
bool ACachedResourceArray::ReleaseResourceUse(int16_t id, TbHandle handle) {
  Entry* entry = Find(id);
  if (!entry && handle) {
    for (Entry& e : fEntries)
      if (e.handle == handle) entry = &e;
  }
  if (!entry || entry->useCount == kPermanentUseCount) return false;
  if (entry->useCount > 0) --entry->useCount;
  if (entry->useCount != 0 || !fReleaseAtOnce || !entry->handle) return false;
  Free(*entry);
  return true;
}

// A limit of 0 or less purges everything unused. Otherwise whole entries go until the sum reaches
// the limit: pictures count 4 bytes each, so a limit of 10 frees three (4, 8, 12).
int32_t ACachedResourceArray::PurgeUnused(int32_t limit) {
  int32_t freed = 0;
  for (Entry& entry : fEntries) {
    if (limit > 0 && freed >= limit) break;
    if (entry.useCount == 0 && entry.handle) freed += Free(entry);
  }
  return freed;
}

// Derived destructors must call this themselves, because Free needs their FreeResource, which is
// out of reach once the base destructor runs.
void ACachedResourceArray::DeleteAll() {
  for (Entry& entry : fEntries) Free(entry);
  fEntries.clear();
}

TbHandle AIconArray::LoadResource(int16_t id, int16_t) {
  TbHandle resource = TbGetResource(kTbTypeColorIcon, id);
  if (!resource) return nullptr;
  TbHandle copy = resource;
  // TbHandToHand replaces the handle in copy with a new one, so the entry owns its data apart from
  // the resource and FreeResource may dispose of it.
  return TbHandToHand(&copy) == 0 ? copy : nullptr;
}

int32_t AIconArray::FreeResource(TbHandle handle, int16_t) {
  const int32_t size = TbGetHandleSize(handle);
  TbDisposeHandle(handle);
  return size;
}

TbHandle APictArray::LoadResource(int16_t id, int16_t flags) {
  TbHandle picture = TbGetResource(kResourceTypePict, id);
  if (!picture) return nullptr;
  if (flags == kLockPicture) {
    TbHLock(picture);
    fLocked.push_back(id);
  } else {
    TbHNoPurge(picture);
  }
  return picture;
}

int32_t APictArray::FreeResource(TbHandle handle, int16_t id) {
  // The id tells which of the two pins LoadResource set, so that the matching one is undone.
  const auto locked = std::find(fLocked.begin(), fLocked.end(), id);
  if (locked != fLocked.end()) {
    TbHUnlock(handle);
    fLocked.erase(locked);
  } else {
    TbHPurge(handle);
  }
  return kPictureReleaseBytes;
}

// Each call takes a use that the caller must give back, even when it asks for no bitmap. The
// bitmap remains the entry's and goes with it in Free.
TbHandle AIconList::GetCachedBitmap(int16_t id, VCachedBitmap** bitmap) {
  if (bitmap) *bitmap = nullptr;
  ACachedResourceArray::Entry* entry = fIcons.EntryAt(fIcons.AcquireResource(id, 0));
  if (!entry || !entry->handle) return nullptr;
  if (!entry->bitmap) {
    entry->bitmap = new VCachedBitmap;
    entry->bitmap->SetFromColorIcon(entry->handle);
  }
  if (bitmap) *bitmap = entry->bitmap;
  return entry->handle;
}

bool AIconList::DrawIconById(const TbRect* rect, int16_t id) {
  TbHandle icon = GetCachedBitmap(id, nullptr);
  if (icon) TbPlotCIcon(rect, icon);
  // Balances the use taken above. The icon list does not release at once, so the icon stays loaded
  // for the next drawing.
  return fIcons.ReleaseResourceUse(id, icon);
}

AIconList* GetIconList() {
  if (!TheIconList()) TheIconList() = std::make_unique<AIconList>();
  return TheIconList().get();
}

void DisposeIconList() { TheIconList().reset(); }

// Does not make the list just to purge it.
int32_t PurgeIcons() { return TheIconList() ? TheIconList()->PurgeUnused(0) : 0; }
