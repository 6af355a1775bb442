// PseudoResEntries: the operations of a pseudo-resource file on its map: finding entries, loading
// and counting uses, adding, replacing, marking changed, removing, marks and queries. A protected
// entry is found only by callers that ask for protected resources; its data is plain in memory.
#include <cstring>
#include <vector>

#include "toolbox/streams/CPseudoResFile.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/FileLengths.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/streams/PseudoResChanges.h"
#include "toolbox/streams/PseudoResRemote.h"
#include "toolbox/streams/PseudoResRequests.h"
#include "toolbox/streams/ResourceTypeSwap.h"
#include "toolbox/streams/ResourceWatchers.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/values/VTypedArrays.h"

namespace {

constexpr uint16_t kFreshUseCount = 254;  // a load sets it; the get that follows makes it 255
constexpr uint16_t kKeptOnLoad = kPseudoResWasPurgeable | kPseudoResProtected | kPseudoResProtectedVariant;

enum : int16_t { kWatchChanged = 1, kWatchAdded = 2, kWatchRemoved = 3 };

bool SameUnits(int32_t a, int32_t b) { return PseudoResUnitsOf(a) == PseudoResUnitsOf(b); }

}  // namespace

bool CPseudoResFile::FindEntry(TbTypeCode type, int16_t id, int16_t* typeIndex, int16_t* entryIndex,
                               bool includeProtected) {
  int16_t t = 0;
  int16_t i = 0;
  fMap.Find(type, id, &t, &i);
  int16_t found = 0;
  if (i && (includeProtected || !(fMap.EntryAt(t, i)->attributes & kPseudoResProtected))) found = i;
  if (!found) t = 0;
  if (typeIndex) *typeIndex = t;
  if (entryIndex) *entryIndex = found;
  SetPseudoResError(found ? 0 : kPseudoResNotFound);
  return found != 0;
}

int16_t CPseudoResFile::FindType(TbTypeCode type) { return fMap.FindType(type); }

PseudoResEntry* CPseudoResFile::EntryOfHandle(TbHandle data, int16_t* typeIndex, int16_t* entryIndex) {
  if (!data || !fMap.IsLoaded()) return nullptr;
  for (int32_t t = 1; t <= fMap.CountTypes(); ++t) {
    for (int32_t i = 1; i <= fMap.CountEntries(t); ++i) {
      PseudoResEntry* entry = fMap.EntryAt(t, i);
      if (entry->block != data) continue;
      if (typeIndex) *typeIndex = t;
      if (entryIndex) *entryIndex = i;
      return entry;
    }
  }
  return nullptr;
}

bool CPseudoResFile::FindEntryOfHandle(TbHandle data, int16_t* typeIndex, int16_t* entryIndex) {
  const bool found = EntryOfHandle(data, typeIndex, entryIndex) != nullptr;
  SetPseudoResError(found ? 0 : kPseudoResNoFileOfHandle);
  return found;
}

// ---- getting ----

// A get counts: on the client the use counter goes up by one (255 wraps to 0) and the purgeable
// mark is remembered and cleared, so that nothing in use is purged; the server only moves the mark.
void CPseudoResFile::CountUse(PseudoResEntry& entry) {
  uint16_t attributes = entry.attributes;
  if (!PseudoResOnServer) {
    attributes = uint16_t((attributes & 0xFC00) | ((attributes + 1) & 0x00FF));
  }
  attributes = uint16_t(attributes & ~kPseudoResWasPurgeable);
  if (attributes & kPseudoResPurgeable) attributes |= kPseudoResWasPurgeable;
  entry.attributes = uint16_t(attributes & ~kPseudoResPurgeable);
}

// The map is outside input: an entry's block, past its 8-byte head, must lie in the file before its
// length sizes anything. Without the file's length the read itself decides.
bool CPseudoResFile::BlockInFile(const PseudoResEntry& entry, int32_t length) {
  int32_t fileLength = 0;
  if (!fForkRef || length <= 0 || GetFileLength(fForkRef, &fileLength) != kTbNoErr) return true;
  return entry.position >= 0 && int64_t(entry.position) + 8 + length <= fileLength;
}

TbHandle CPseudoResFile::LoadEntry(int16_t t, int16_t i) {
  if (!fLocal) return LoadRemoteEntry(t, i, false, true);
  PseudoResEntry* entry = fMap.EntryAt(t, i);
  if (!entry->block || !*entry->block) {
    const TbTypeCode type = fMap.TypeAt(t);
    const int32_t length = entry->length > 8 ? entry->length - 8 : 0;
    const bool reuse = entry->block != nullptr;
    TbHandle data = entry->block;
    int16_t err = 0;
    if (PseudoResOnServer && !gPseudoResLoad) {
      if (!data) {
        data = TbNewHandle(0);
        if (data) TbEmptyHandle(data);
      }
      err = data ? 0 : kPseudoResNoMemory;
    } else if (!BlockInFile(*entry, length)) {
      err = kTbEofErr;  // what reading it would answer, without the room its length asks for
    } else {
      if (reuse) {
        TbSetHandleSize(data, length);
        err = TbMemError();
      } else {
        data = TbNewHandle(length);
        err = data ? 0 : kPseudoResNoMemory;
      }
      if (!err && length > 0) err = fForkRef ? ReadFromFork(entry->position + 8, *data, length) : int16_t(kPseudoResNoFile);
    }
    entry = fMap.EntryAt(t, i);
    if (err) {
      if (reuse) {
        TbEmptyHandle(data);
      } else if (data) {
        TbDisposeHandle(data);
        entry->block = nullptr;
        NotePseudoResourceChange();
      }
      entry->attributes = PseudoResOnServer ? uint16_t(entry->attributes & 0x1FFF)
                                            : uint16_t((entry->attributes & kKeptOnLoad) | kFreshUseCount);
      SetPseudoResError(err);
      return nullptr;
    }
    if (*data) ScrambleProtectedData(data, *entry, type);
    if (*data && !fNative && length > 0) SwapPseudoResourceToHost(1, type, length, *data);
    entry->block = data;
    NotePseudoResourceChange();
    entry->attributes = PseudoResOnServer
                            ? uint16_t((entry->attributes & 0x1FFF) | kPseudoResPurgeable)
                            : uint16_t((entry->attributes & kKeptOnLoad) | kPseudoResPurgeable | kFreshUseCount);
  }
  CountUse(*entry);
  SetPseudoResError(0);
  return HandOutPseudoResource(entry->block);
}

TbHandle CPseudoResFile::GetResource(TbTypeCode type, int16_t id, bool includeProtected) {
  PollPseudoResServer(true);
  int16_t t = 0, i = 0;
  if (!FindEntry(type, id, &t, &i, includeProtected)) return nullptr;
  TbHandle data = LoadEntry(t, i);
  if (!data && PseudoResError == 0) SetPseudoResError(kPseudoResNotFound);
  return data;
}

TbHandle CPseudoResFile::GetIndexedResource(TbTypeCode type, int16_t index) {
  if (gPseudoResManager && gPseudoResManager->Current()) PollPseudoResServer(false);
  const int16_t t = fMap.FindType(type);
  if (!t || index < 1 || index > fMap.CountEntries(t)) {
    SetPseudoResError(kPseudoResNotFound);
    return nullptr;
  }
  TbHandle data = fLocal ? LoadEntry(t, index) : LoadRemoteEntry(t, index, true, true);
  if (!data && PseudoResError == 0) SetPseudoResError(kPseudoResNotFound);
  return data;
}

bool CPseudoResFile::VisitResource(TbTypeCode type, int16_t id, bool includeProtected, CPseudoResVisitor& visitor) {
  PollPseudoResServer(true);
  int16_t t = 0, i = 0;
  if (!FindEntry(type, id, &t, &i, includeProtected)) return false;
  const bool wasPurgeable = (fMap.EntryAt(t, i)->attributes & kPseudoResPurgeable) != 0;
  TbHandle data = LoadEntry(t, i);
  if (!data) return false;
  const bool done = visitor.Visit(this, t, i, data);
  // The visitor may have changed the map; the entry is looked for again by its handle.
  if (PseudoResEntry* entry = EntryOfHandle(data)) {
    entry->attributes = wasPurgeable ? uint16_t(entry->attributes | kPseudoResPurgeable)
                                     : uint16_t(entry->attributes & ~kPseudoResPurgeable);
  }
  return done;
}

TbHandle CPseudoResFile::FetchForEditing(TbTypeCode type, int16_t id, bool* busy, bool includeProtected) {
  if (busy) *busy = false;
  if (!fLocal) return FetchRemoteForEditing(type, id, busy);
  return GetResource(type, id, includeProtected);
}

namespace {

uint64_t OwnerKey(TbTypeCode type, int16_t id) { return (uint64_t(type) << 16) | uint16_t(id); }

}  // namespace

// An owner the table does not hold is read from the entry's low bits, where the map keeps it when
// it was set before the table existed; nothing writes owners there.
int16_t CPseudoResFile::GetEditOwner(TbTypeCode type, int16_t id) {
  int16_t t = 0, i = 0;
  if (!fLocal) return RemoteEditOwner(type, id);
  if (!PseudoResOnServer || !FindEntry(type, id, &t, &i, true)) return 0;
  auto it = fEditOwners.find(OwnerKey(type, id));
  return it != fEditOwners.end() ? it->second : int16_t(fMap.EntryAt(t, i)->attributes & kPseudoResCounterBits);
}

void CPseudoResFile::SetEditOwner(TbTypeCode type, int16_t id, int16_t owner) {
  if (owner == 0) {
    fEditOwners.erase(OwnerKey(type, id));
  } else {
    fEditOwners[OwnerKey(type, id)] = owner;
  }
}

void CPseudoResFile::ForgetEditOwner(int16_t owner) {
  std::erase_if(fEditOwners, [owner](const auto& held) { return held.second == owner; });
}

bool CPseudoResFile::ReleaseEditLock(TbTypeCode type, int16_t id) {
  if (!fLocal) return ReleaseRemoteEditLock(type, id);
  return FindEntry(type, id, nullptr, nullptr, true);
}

void CPseudoResFile::FreeLoadedOfType(TbTypeCode type) {
  std::vector<int16_t> loaded;
  if (const int16_t t = fMap.FindType(type)) {
    for (int16_t i = 1; i <= fMap.CountEntries(t); ++i) {
      const PseudoResEntry* entry = fMap.EntryAt(t, i);
      if (entry->block && !(fLocal && (entry->attributes & kPseudoResChanged))) loaded.push_back(entry->id);
    }
  }
  // The map is looked up again after each release: a notice taken while the request went may change it.
  for (int16_t id : loaded) {
    if (!fLocal) ReleaseRemoteEditLock(type, id);
    int16_t t = 0, i = 0;
    fMap.Find(type, id, &t, &i);
    if (i) DisposeLoadedBlock(&fMap.EntryAt(t, i)->block);
  }
}

bool CPseudoResFile::RefreshResource(TbHandle data) {
  if (!fLocal) return RefreshRemote(data);
  const bool held = EntryOfHandle(data) != nullptr;
  SetPseudoResError(held ? 0 : kPseudoResNoFileOfHandle);
  return held;
}

TbHandle CPseudoResFile::ReadResourceCopy(TbTypeCode type, int16_t id, uint32_t* stamp) {
  int16_t t = 0, i = 0;
  if (!FindEntry(type, id, &t, &i, false)) return nullptr;
  const PseudoResEntry entry = *fMap.EntryAt(t, i);
  const int32_t length = entry.length > 8 ? entry.length - 8 : 0;
  if (!BlockInFile(entry, length)) {
    SetPseudoResError(kTbEofErr);  // what reading it would answer, without the room its length asks for
    return nullptr;
  }
  TbHandle copy = TbNewHandle(length);
  if (!copy) {
    SetPseudoResError(kPseudoResNoMemory);
    return nullptr;
  }
  if (length > 0) {
    if (int16_t err = fForkRef ? ReadFromFork(entry.position + 8, *copy, length) : int16_t(kPseudoResNoFile)) {
      TbDisposeHandle(copy);
      SetPseudoResError(err);
      return nullptr;
    }
  }
  if (length > 0 && !fNative) SwapPseudoResourceToHost(1, type, length, *copy);
  if (stamp) *stamp = entry.stamp;
  SetPseudoResError(0);
  return copy;
}

TbHandle CPseudoResFile::FindResourceHandle(TbTypeCode type, int16_t id) {
  int16_t t = 0, i = 0;
  if (!FindEntry(type, id, &t, &i, false)) return nullptr;
  return HandOutPseudoResource(fMap.EntryAt(t, i)->block);
}

// ---- adding and changing ----

bool CPseudoResFile::AddResource(TbHandle data, TbTypeCode type, int16_t id, bool convert) {
  NotePseudoResourceHandedOut(data);
  if (!fLocal) return AddRemote(data, type, id, convert);
  NotifyResourceWatchers(type, id, kWatchAdded);
  int16_t t = 0, i = 0;
  const bool exists = FindEntry(type, id, &t, &i, true);
  fMap.changed = true;
  const uint32_t now = Now();
  if (exists) {
    const bool protectedData = fMap.EntryAt(t, i)->attributes & kPseudoResProtected;
    if (!data && protectedData && !HoldDataForNewKey(t, i)) return false;
    PseudoResEntry* entry = fMap.EntryAt(t, i);
    entry->stamp = now;
    entry->attributes |= kPseudoResChanged;
    if (!data) {
      SetPseudoResError(0);
      return true;
    }
    DisposeLoadedBlock(&entry->block, data);
    FreeSpace(entry->position, entry->length);
    const int32_t length = TbGetHandleSize(data) + 8;
    const int32_t position = AllocateSpace(length);
    entry = fMap.EntryAt(t, i);
    entry->block = data;
    NotePseudoResourceChange();
    entry->length = length;
    if (position < 0) {  // no room: the entry keeps the data but no block, and nothing to write
      entry->position = entry->length = 0;
      entry->attributes &= uint16_t(~kPseudoResChanged);
      return false;
    }
    entry->position = position;
    SetPseudoResError(0);
    return true;
  }

  if (!t) t = fMap.FindType(type);
  if (!t) t = fMap.AddType(type);
  if (!t) {
    SetPseudoResError(kPseudoResNoMemory);
    return false;
  }
  PseudoResEntry entry{data, 0, 0, 0, id, now};
  if (data) {
    entry.length = TbGetHandleSize(data) + 8;
    entry.position = AllocateSpace(entry.length);
    if (entry.position < 0) return false;
    entry.attributes = kPseudoResChanged;
  }
  if (!fMap.AddEntry(t, entry)) {
    FreeSpace(entry.position, entry.length);
    SetPseudoResError(kPseudoResNoMemory);
    return false;
  }
  SetPseudoResError(0);
  return true;
}

// The new block is written before the old one is given up, so that a failed write leaves the
// resource as it was.
bool CPseudoResFile::WriteNewResource(const void* data, int32_t length, TbTypeCode type, int16_t id, uint32_t stamp) {
  NotePseudoResourceChange();
  int16_t t = 0, i = 0;
  const bool exists = FindEntry(type, id, &t, &i, true);
  fMap.changed = true;
  PseudoResEntry entry{nullptr, 0, length + 8, 0, id, stamp};
  if (exists) entry.attributes = fMap.EntryAt(t, i)->attributes;
  entry.attributes = uint16_t((entry.attributes | kPseudoResChanged) &
                              ~(kPseudoResProtected | kPseudoResProtectedVariant));
  entry.position = AllocateSpace(entry.length);
  if (entry.position < 0) return false;
  TbHandle copy = TbNewHandle(length);
  bool written = false;
  if (copy) {
    if (length > 0) std::memcpy(*copy, data, size_t(length));
    written = WriteDataBlock(entry, type, copy);
    TbDisposeHandle(copy);
  } else {
    SetPseudoResError(kPseudoResNoMemory);
  }
  if (!written) {
    FreeSpace(entry.position, entry.length);
    return false;
  }
  entry.attributes &= uint16_t(~kPseudoResChanged);
  if (exists) {
    PseudoResEntry* old = fMap.EntryAt(t, i);
    FreeSpace(old->position, old->length);
    DisposeLoadedBlock(&old->block);
    *old = entry;
  } else {  // a new entry counts only once its block stands in the file
    if (!t) t = fMap.FindType(type);
    if (!t) t = fMap.AddType(type);
    if (!t || !fMap.AddEntry(t, entry)) {
      FreeSpace(entry.position, entry.length);
      SetPseudoResError(kPseudoResNoMemory);
      return false;
    }
  }
  SetPseudoResError(0);
  return true;
}

// Copies go out unprotected; a protected resource's data is never copied this way, so that no
// cache ever holds it in the clear.
bool CPseudoResFile::AddResourceCopy(TbHandle data, TbTypeCode type, int16_t id, uint32_t stamp) {
  NotePseudoResourceChange();
  if (CPseudoResFile* holder = gPseudoResManager ? gPseudoResManager->FileOfHandle(data) : nullptr) {
    const PseudoResEntry* entry = holder->EntryOfHandle(data);
    if (entry && (entry->attributes & kPseudoResProtected)) {
      SetPseudoResError(kPseudoResProtectedCopy);
      return false;
    }
  }
  if (stamp == 0) stamp = Now();
  PseudoResWritten = true;
  HandleStateSaver lock(data);
  return WriteNewResource(data ? *data : nullptr, data ? TbGetHandleSize(data) : 0, type, id, stamp);
}

bool CPseudoResFile::ChangedResource(TbHandle data) {
  NotePseudoResourceHandedOut(data);
  int16_t t = 0, i = 0;
  PseudoResEntry* entry = EntryOfHandle(data, &t, &i);
  if (!entry) {
    SetPseudoResError(kPseudoResNoFileOfHandle);
    return false;
  }
  const TbTypeCode type = fMap.TypeAt(t);
  const int16_t id = entry->id;
  entry->stamp = Now();
  fMap.changed = true;
  NoteResourceChange(type, id);
  NotePseudoResourceChange();
  NotifyResourceWatchers(type, id, kWatchChanged);
  if (!fLocal) return SendResourceData(kRequestChangedResource, data, type, id, true);

  entry = fMap.EntryAt(t, i);
  const int32_t length = TbGetHandleSize(data) + 8;
  if (!SameUnits(entry->length, length) || entry->length <= 0) {
    FreeSpace(entry->position, entry->length);
    const int32_t position = AllocateSpace(length);
    entry = fMap.EntryAt(t, i);
    if (position < 0) {
      entry->position = entry->length = 0;
      entry->attributes &= uint16_t(~kPseudoResChanged);
      return false;
    }
    entry->position = position;
  }
  entry->attributes |= kPseudoResChanged;
  entry->length = length;
  SetPseudoResError(0);
  return true;
}

// ---- removing ----

void CPseudoResFile::TakeOutAt(int16_t t, int16_t i) {
  const PseudoResEntry entry = *fMap.EntryAt(t, i);
  fMap.RemoveEntry(t, i);
  if (fLocal) FreeSpace(entry.position, entry.length);
  fMap.changed = true;
}

bool CPseudoResFile::RemoveAt(int16_t t, int16_t i) {
  const TbTypeCode type = fMap.TypeAt(t);
  const int16_t id = fMap.EntryAt(t, i)->id;
  NotifyResourceWatchers(type, id, kWatchRemoved);
  if (!fLocal) {
    SendRemoval(type, id);
    TakeOutAt(t, i);
    return PseudoResError == 0;
  }
  TakeOutAt(t, i);
  RemoveNameRecord(type, id);
  SetPseudoResError(0);
  return true;
}

bool CPseudoResFile::RemoveResource(TbTypeCode type, int16_t id, bool includeProtected) {
  int16_t t = 0, i = 0;
  if (!FindEntry(type, id, &t, &i, includeProtected)) {
    SetPseudoResError(kPseudoResNoFileOfHandle);
    return false;
  }
  return RemoveAt(t, i);
}

bool CPseudoResFile::RemoveResourceOfHandle(TbHandle data) {
  int16_t t = 0, i = 0;
  if (!EntryOfHandle(data, &t, &i)) {
    SetPseudoResError(kPseudoResNoFileOfHandle);
    return false;
  }
  return RemoveAt(t, i);
}

void CPseudoResFile::RemoveAllOfType(TbTypeCode type) {
  for (int16_t t = fMap.FindType(type); t && fMap.CountEntries(t) > 0; t = fMap.FindType(type)) {
    RemoveAt(t, fMap.CountEntries(t));
  }
}

bool CPseudoResFile::DropEntry(TbTypeCode type, int16_t id) {
  int16_t t = 0, i = 0;
  if (!FindEntry(type, id, &t, &i, true)) return false;
  TakeOutAt(t, i);
  PseudoResWritten = true;
  SetPseudoResError(0);
  return true;
}

// The data on disk is scrambled with the key of the stamp and protection bits it was written
// under. Before either changes, a protected entry's data (or data about to be protected) is read
// back under the old key and held until the update writes it under the new one.
bool CPseudoResFile::HoldDataForNewKey(int16_t t, int16_t i) {
  PseudoResEntry* entry = fMap.EntryAt(t, i);
  const bool onDisk = entry->length >= int32_t(sizeof(PseudoResDataHead));
  if (!onDisk || (entry->block && *entry->block)) {
    if (entry->block) TbHNoPurge(entry->block);
    entry->attributes &= uint16_t(~kPseudoResPurgeable);
    return true;
  }
  if (!LoadEntry(t, i)) return false;
  entry = fMap.EntryAt(t, i);
  TbHNoPurge(entry->block);
  entry->attributes = uint16_t((entry->attributes | kPseudoResChanged) & ~kPseudoResPurgeable);
  return true;
}

// ---- marks ----

bool CPseudoResFile::SetResourceMark(TbHandle data, int16_t operation) {
  NotePseudoResourceChange();
  int16_t t = 0, i = 0;
  PseudoResEntry* entry = EntryOfHandle(data, &t, &i);
  if (!entry) {
    SetPseudoResError(kPseudoResNoFileOfHandle);
    return false;
  }
  const bool newKey = operation == kPseudoResMarkProtect || operation == kPseudoResMarkProtectFirstVariant ||
                      operation == kPseudoResMarkUnprotect;
  if (newKey) {
    if (!HoldDataForNewKey(t, i)) return false;
    entry = fMap.EntryAt(t, i);
  }
  uint16_t& a = entry->attributes;
  switch (operation) {
    case kPseudoResMarkLock:
      a |= kPseudoResLocked;
      TbHLock(data);
      break;
    case kPseudoResMarkUnlock:
      a &= uint16_t(~kPseudoResLocked);
      TbHUnlock(data);
      break;
    case kPseudoResMarkPurgeable: a |= kPseudoResPurgeable; break;
    case kPseudoResMarkNonPurgeable: a &= uint16_t(~kPseudoResPurgeable); break;
    case kPseudoResMarkDetach:
      a &= uint16_t(~(kPseudoResLocked | kPseudoResPurgeable | kPseudoResChanged));
      entry->block = nullptr;
      NotePseudoResourceChange();
      break;
    // The protection bits live in the map, so the map is written again with the data.
    case kPseudoResMarkProtect:
      a |= kPseudoResChanged | kPseudoResProtected | kPseudoResProtectedVariant;
      fMap.changed = true;
      break;
    case kPseudoResMarkProtectFirstVariant:
      a = uint16_t((a | kPseudoResChanged | kPseudoResProtected) & ~kPseudoResProtectedVariant);
      fMap.changed = true;
      break;
    case kPseudoResMarkUnprotect:
      a = uint16_t((a | kPseudoResChanged) & ~(kPseudoResProtected | kPseudoResProtectedVariant));
      fMap.changed = true;
      break;
    default: break;
  }
  SetPseudoResError(0);
  return true;
}

bool CPseudoResFile::LockResource(TbHandle data) { return SetResourceMark(data, kPseudoResMarkLock); }
bool CPseudoResFile::UnlockResource(TbHandle data) { return SetResourceMark(data, kPseudoResMarkUnlock); }
bool CPseudoResFile::MarkResourcePurgeable(TbHandle data) { return SetResourceMark(data, kPseudoResMarkPurgeable); }
bool CPseudoResFile::MarkResourceNonPurgeable(TbHandle data) {
  return SetResourceMark(data, kPseudoResMarkNonPurgeable);
}
bool CPseudoResFile::DetachResource(TbHandle data) { return SetResourceMark(data, kPseudoResMarkDetach); }
bool CPseudoResFile::ProtectResource(TbHandle data) { return SetResourceMark(data, kPseudoResMarkProtect); }

bool CPseudoResFile::WasPurgeable(TbHandle data) {
  const PseudoResEntry* entry = EntryOfHandle(data);
  SetPseudoResError(entry ? 0 : kPseudoResNoFileOfHandle);
  return entry && (entry->attributes & kPseudoResWasPurgeable);
}

// ---- queries ----

int16_t CPseudoResFile::CountTypes() {
  SetPseudoResError(0);
  return fMap.CountTypes();
}

TbTypeCode CPseudoResFile::GetIndexedType(int16_t index) {
  if (index < 1 || index > fMap.CountTypes()) return kPseudoResUnknownType;
  return fMap.TypeAt(index);
}

int16_t CPseudoResFile::CountResources(TbTypeCode type, bool includeProtected) {
  const int16_t t = fMap.FindType(type);
  if (!t) {
    SetPseudoResError(kPseudoResNotFound);
    return 0;
  }
  int16_t count = 0;
  for (int32_t i = 1; i <= fMap.CountEntries(t); ++i) {
    if (includeProtected || !(fMap.EntryAt(t, i)->attributes & kPseudoResProtected)) ++count;
  }
  SetPseudoResError(0);
  return count;
}

int32_t CPseudoResFile::GetResourceSize(TbTypeCode type, int16_t id) {
  int16_t t = 0, i = 0;
  if (!FindEntry(type, id, &t, &i, true)) return -1;
  const int32_t length = fMap.EntryAt(t, i)->length;
  return length > 8 ? length - 8 : 0;
}

bool CPseudoResFile::GetResourceInfo(TbHandle data, int16_t* id, TbTypeCode* type) {
  int16_t t = 0;
  const PseudoResEntry* entry = EntryOfHandle(data, &t);
  if (id) *id = entry ? entry->id : kPseudoResNoID;
  if (type) *type = entry ? fMap.TypeAt(t) : kPseudoResNoType;
  SetPseudoResError(entry ? 0 : kPseudoResNotFound);
  return entry != nullptr;
}

bool CPseudoResFile::GetIndexedInfo(uint16_t* attributes, TbTypeCode type, int16_t index, int16_t* id) {
  PollPseudoResServer(false);
  const int16_t t = fMap.FindType(type);
  if (!t || index < 1 || index > fMap.CountEntries(t)) {
    SetPseudoResError(kPseudoResNotPseudoFile);
    return false;
  }
  const PseudoResEntry* entry = fMap.EntryAt(t, index);
  if (attributes) *attributes = entry->attributes;
  if (id) *id = entry->id;
  SetPseudoResError(0);
  return true;
}

uint32_t CPseudoResFile::GetStamp(TbTypeCode type, int16_t id, bool includeProtected) {
  int16_t t = 0, i = 0;
  if (!FindEntry(type, id, &t, &i, includeProtected)) return 0;
  return fMap.EntryAt(t, i)->stamp;
}

uint32_t CPseudoResFile::GetStampOfHandle(TbHandle data) {
  const PseudoResEntry* entry = EntryOfHandle(data);
  SetPseudoResError(entry ? 0 : kPseudoResNotFound);
  return entry ? entry->stamp : 0;
}

VLongArray* CPseudoResFile::GetTypes() {
  const int16_t count = fMap.CountTypes();
  auto* types = new VLongArray(int16_t(count > 0 ? count : 1), 0);
  if (types) types->Reserve(count, false);
  if (!types || types->GetCapacity() < count) {
    delete types;
    SetPseudoResError(kPseudoResNoMemory);
    return nullptr;
  }
  for (int32_t t = 1; t <= count; ++t) {
    const int32_t type = int32_t(fMap.TypeAt(t));
    types->Add(&type);
  }
  SetPseudoResError(0);
  return types;
}

VWordArray* CPseudoResFile::GetResourceIDs(TbTypeCode type) {
  const int16_t t = fMap.FindType(type);
  const int16_t count = t ? fMap.CountEntries(t) : 0;
  auto* ids = new VWordArray(int16_t(count > 0 ? count : 1), 0);
  if (ids) ids->Reserve(count, false);
  if (!ids || ids->GetCapacity() < count) {
    delete ids;
    SetPseudoResError(kPseudoResNoMemory);
    return nullptr;
  }
  for (int32_t i = 1; i <= count; ++i) ids->Add(&fMap.EntryAt(t, i)->id);
  SetPseudoResError(0);
  return ids;
}

static void PutListRecord(uint8_t* at, TbTypeCode type, int16_t id, int32_t length, int32_t position, uint32_t stamp) {
  std::memcpy(at, &type, 4);
  std::memcpy(at + 4, &id, 2);
  std::memcpy(at + 6, &length, 4);
  std::memcpy(at + 10, &position, 4);
  std::memcpy(at + 14, &stamp, 4);
}

TbHandle CPseudoResFile::ListResources() {
  int32_t total = 0;
  for (int32_t t = 1; t <= fMap.CountTypes(); ++t) total += fMap.CountEntries(t);
  TbHandle list = TbNewHandle(total * kPseudoResListRecordSize);
  if (!list) {
    SetPseudoResError(kPseudoResNoMemory);
    return nullptr;
  }
  uint8_t* at = reinterpret_cast<uint8_t*>(*list);
  for (int32_t t = 1; t <= fMap.CountTypes(); ++t) {
    for (int32_t i = 1; i <= fMap.CountEntries(t); ++i, at += kPseudoResListRecordSize) {
      const PseudoResEntry& e = *fMap.EntryAt(t, i);
      PutListRecord(at, fMap.TypeAt(t), e.id, e.length > 8 ? e.length - 8 : 0, e.position, e.stamp);
    }
  }
  SetPseudoResError(0);
  return list;
}

TbHandle CPseudoResFile::ListDuplicateIDs(PseudoResProgress progress, void* userData) {
  int32_t total = 0;
  for (int32_t t = 1; t <= fMap.CountTypes(); ++t) total += fMap.CountEntries(t);
  TbHandle list = TbNewHandle(0);
  if (!list) {
    SetPseudoResError(kPseudoResNoMemory);
    return nullptr;
  }
  auto fail = [&](int16_t error) -> TbHandle {
    TbDisposeHandle(list);
    SetPseudoResError(error);
    return nullptr;
  };
  if (progress && progress(0, total, userData)) return fail(kPseudoResCancelled);
  int32_t k = 0;
  for (int32_t t = 1; t <= fMap.CountTypes(); ++t) {
    for (int32_t i = 1; i <= fMap.CountEntries(t); ++i) {
      if (progress && progress(k++, total, userData)) return fail(kPseudoResCancelled);
      const PseudoResEntry earlier = *fMap.EntryAt(t, i);
      for (int32_t later = i + 1; later <= fMap.CountEntries(t); ++later) {
        const PseudoResEntry& next = *fMap.EntryAt(t, later);
        if (next.id != earlier.id) continue;
        const int32_t size = TbGetHandleSize(list);
        TbSetHandleSize(list, size + kPseudoResListRecordSize);
        if (TbMemError() != kTbNoErr) return fail(kPseudoResNoMemory);
        PutListRecord(reinterpret_cast<uint8_t*>(*list) + size, fMap.TypeAt(t), earlier.id,
                      next.length > 8 ? next.length - 8 : 0, earlier.position, earlier.stamp);
        break;
      }
    }
  }
  if (progress && progress(total, total, userData)) return fail(kPseudoResCancelled);
  SetPseudoResError(0);
  return list;
}
