// ACachedResourceArray: the program's resources that lists, buttons and windows draw again and
// again, each loaded once and counted by use, kept sorted by id with a prepared bitmap. An array
// made to release at once frees a resource when its last use goes; the others keep it until a purge
// (the memory-shortage procedure asks the icon list for the bytes it lacks). A permanent entry is
// never released by counts. AIconArray holds colour icons, APictArray pictures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/porting/TbTypes.h"

class VCachedBitmap;

constexpr int16_t kPermanentUseCount = int16_t(0x8300);
constexpr int16_t kLockPicture = int16_t(0x8000);

class ACachedResourceArray {
 public:
  struct Entry {
    int16_t id = 0;
    int16_t useCount = 0;
    TbHandle handle = nullptr;
    VCachedBitmap* bitmap = nullptr;
  };

  explicit ACachedResourceArray(bool releaseAtOnce) : fReleaseAtOnce(releaseAtOnce) {}
  virtual ~ACachedResourceArray() = default;
  ACachedResourceArray(const ACachedResourceArray&) = delete;
  ACachedResourceArray& operator=(const ACachedResourceArray&) = delete;

  // The entry's index, or -1 when it could not be made.
  int32_t AcquireResource(int16_t id, int16_t flags);
  TbHandle AcquirePermanentResource(int16_t id, int16_t flags);
  TbHandle GetResourceHandle(int16_t id, int16_t flags);
  // By id, else by handle; true when the resource was released.
  bool ReleaseResourceUse(int16_t id, TbHandle handle);
  int32_t PurgeUnused(int32_t limit);
  void DeleteAll();

  Entry* EntryAt(int32_t index) { return index >= 0 && index < int32_t(fEntries.size()) ? &fEntries[size_t(index)] : nullptr; }
  Entry* Find(int16_t id);
  int32_t Count() const { return int32_t(fEntries.size()); }

 protected:
  virtual TbHandle LoadResource(int16_t id, int16_t flags) = 0;
  virtual int32_t FreeResource(TbHandle handle, int16_t id) = 0;
  // Frees one entry's bitmap and handle; the bytes freed.
  int32_t Free(Entry& entry);

 private:
  std::vector<Entry> fEntries;
  bool fReleaseAtOnce;
};

class AIconArray : public ACachedResourceArray {
 public:
  explicit AIconArray(bool releaseAtOnce) : ACachedResourceArray(releaseAtOnce) {}
  ~AIconArray() override { DeleteAll(); }

 protected:
  TbHandle LoadResource(int16_t id, int16_t flags) override;
  int32_t FreeResource(TbHandle handle, int16_t id) override;
};

class APictArray : public ACachedResourceArray {
 public:
  explicit APictArray(bool releaseAtOnce) : ACachedResourceArray(releaseAtOnce) {}
  ~APictArray() override { DeleteAll(); }

 protected:
  TbHandle LoadResource(int16_t id, int16_t flags) override;
  int32_t FreeResource(TbHandle handle, int16_t id) override;

 private:
  std::vector<int16_t> fLocked;  // the ids loaded with kLockPicture
};

// The program-wide icon list: its entries stay loaded when their count falls to 0.
class AIconList {
 public:
  AIconList() : fIcons(false) {}
  // One use of the icon, its bitmap prepared on the first; null when there is no such icon.
  TbHandle GetCachedBitmap(int16_t id, VCachedBitmap** bitmap);
  bool ReleaseIcon(int16_t id, TbHandle handle) { return fIcons.ReleaseResourceUse(id, handle); }
  bool DrawIconById(const TbRect* rect, int16_t id);
  int32_t PurgeUnused(int32_t limit) { return fIcons.PurgeUnused(limit); }
  AIconArray& Icons() { return fIcons; }

 private:
  AIconArray fIcons;
};

// Made on first use.
AIconList* GetIconList();
// Frees it and every icon it holds (the program's end, and the tests).
void DisposeIconList();
// The memory-shortage procedure's purge of the icons no longer in use.
int32_t PurgeIcons();
