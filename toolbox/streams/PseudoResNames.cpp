// PseudoResNames: resource names and new ids of a pseudo-resource file. Names live in the file's
// own resource 'NAM#' 128: a group per type, a 34-byte record (id, then a 32-byte length-prefixed
// name) per named resource. The list comes from the file, so every walk checks the bytes it reads
// against the list's size and treats what does not fit as absent.
#include <cstring>

#include "toolbox/streams/CPseudoResFile.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/PseudoResRemote.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbRandom.h"

namespace {

constexpr int32_t kRecordSize = 2 + kPseudoResNameSlotSize;  // id, name
constexpr int32_t kGroupHeadSize = 8;                       // type, count
constexpr int32_t kMaxNameLength = kPseudoResNameSlotSize - 1;
constexpr int16_t kLargestID = 32767;
constexpr int32_t kRandomDraws = 16;  // draws before the lowest free id is taken instead

int32_t ReadLong(const uint8_t* at) {
  int32_t value = 0;
  std::memcpy(&value, at, sizeof value);
  return value;
}

void WriteLong(uint8_t* at, int32_t value) { std::memcpy(at, &value, sizeof value); }

// A walk over the groups: offset of the group of the type, -1 when none or the list is damaged.
struct GroupPlace {
  int32_t head = -1;   // offset of the group's type
  int32_t count = 0;   // its records
  int32_t end = 4;     // offset after the last whole group seen
};

GroupPlace FindGroup(const uint8_t* list, int32_t size, TbTypeCode type) {
  GroupPlace place;
  if (size < 4) return place;
  const int32_t groups = ReadLong(list);
  int32_t at = 4;
  for (int32_t g = 0; g < groups && at + kGroupHeadSize <= size; ++g) {
    const int32_t count = ReadLong(list + at + 4);
    if (count < 0 || int64_t(at) + kGroupHeadSize + int64_t(count) * kRecordSize > size) break;
    if (place.head < 0 && TbTypeCode(ReadLong(list + at)) == type) {
      place.head = at;
      place.count = count;
    }
    at += kGroupHeadSize + count * kRecordSize;
    place.end = at;
  }
  return place;
}

// Offset of the record of the id within its group, -1 when none.
int32_t FindRecord(const uint8_t* list, const GroupPlace& group, int16_t id) {
  for (int32_t r = 0; group.head >= 0 && r < group.count; ++r) {
    const int32_t at = group.head + kGroupHeadSize + r * kRecordSize;
    int16_t recordID = 0;
    std::memcpy(&recordID, list + at, sizeof recordID);
    if (recordID == id) return at;
  }
  return -1;
}

void PutName(uint8_t* slot, const unsigned char* name) {
  std::memset(slot, 0, kPseudoResNameSlotSize);
  const uint8_t length = name ? uint8_t(name[0] > kMaxNameLength ? kMaxNameLength : name[0]) : 0;
  slot[0] = length;
  if (length) std::memcpy(slot + 1, name + 1, length);
}

void TakeName(const uint8_t* slot, unsigned char* name) {
  const uint8_t length = slot[0] > kMaxNameLength ? uint8_t(kMaxNameLength) : slot[0];
  name[0] = length;
  std::memcpy(name + 1, slot + 1, length);
}

}  // namespace

// The file's name list, loaded, with the purgeable mark it had before.
static TbHandle OwnNameList(CPseudoResFile& file) {
  int16_t t = 0, i = 0;
  if (!file.FindEntry(kTypeNameList, kNameListID, &t, &i, true)) return nullptr;
  const bool purgeable = file.GetMap().EntryAt(t, i)->attributes & kPseudoResPurgeable;
  TbHandle list = file.GetResource(kTypeNameList, kNameListID, true);
  if (list && purgeable) file.MarkResourcePurgeable(list);
  return list;
}

bool CPseudoResFile::GetResourceName(TbTypeCode type, int16_t id, unsigned char* name) {
  name[0] = 0;
  if (!fLocal) return RemoteResourceName(type, id, name);
  if (!FindEntry(type, id, nullptr, nullptr, true)) return false;
  TbHandle list = OwnNameList(*this);
  if (list) {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(*list);
    const int32_t at = FindRecord(bytes, FindGroup(bytes, TbGetHandleSize(list), type), id);
    if (at >= 0) TakeName(bytes + at + 2, name);
  }
  SetPseudoResError(0);
  return true;
}

bool CPseudoResFile::SetResourceName(TbTypeCode type, int16_t id, const unsigned char* name) {
  if (!fLocal) return SetRemoteResourceName(type, id, name);
  if (!FindEntry(type, id, nullptr, nullptr, true)) return false;
  TbHandle list = OwnNameList(*this);
  if (!list) {
    TbHandle fresh = TbNewHandleClear(4 + kGroupHeadSize + kRecordSize);
    if (!fresh) {
      SetPseudoResError(kPseudoResNoMemory);
      return false;
    }
    uint8_t* bytes = reinterpret_cast<uint8_t*>(*fresh);
    WriteLong(bytes, 1);
    WriteLong(bytes + 4, int32_t(type));
    WriteLong(bytes + 8, 1);
    std::memcpy(bytes + 12, &id, sizeof id);
    PutName(bytes + 14, name);
    if (!AddResource(fresh, kTypeNameList, kNameListID, true)) {
      TbDisposeHandle(fresh);
      return false;
    }
    return true;
  }

  const int32_t size = TbGetHandleSize(list);
  GroupPlace group = FindGroup(reinterpret_cast<uint8_t*>(*list), size, type);
  const int32_t existing = FindRecord(reinterpret_cast<uint8_t*>(*list), group, id);
  if (existing >= 0) {
    PutName(reinterpret_cast<uint8_t*>(*list) + existing + 2, name);
    return ChangedResource(list);
  }
  // A new record goes first in its group; a new group after the last whole group.
  const int32_t insertAt = group.head >= 0 ? group.head + kGroupHeadSize : group.end;
  const int32_t added = group.head >= 0 ? kRecordSize : kGroupHeadSize + kRecordSize;
  TbSetHandleSize(list, size + added);
  if (TbMemError() != kTbNoErr) {
    SetPseudoResError(kPseudoResNoMemory);
    return false;
  }
  uint8_t* bytes = reinterpret_cast<uint8_t*>(*list);
  std::memmove(bytes + insertAt + added, bytes + insertAt, size_t(size - insertAt));
  uint8_t* record = bytes + insertAt;
  if (group.head >= 0) {
    WriteLong(bytes + group.head + 4, group.count + 1);
  } else {
    WriteLong(bytes, ReadLong(bytes) + 1);
    WriteLong(record, int32_t(type));
    WriteLong(record + 4, 1);
    record += kGroupHeadSize;
  }
  std::memcpy(record, &id, sizeof id);
  PutName(record + 2, name);
  return ChangedResource(list);
}

int16_t CPseudoResFile::GetNamedResourceID(TbTypeCode type, const unsigned char* name, bool includeProtected) {
  if (!fLocal) return RemoteNamedResourceID(type, name);
  TbHandle list = gPseudoResManager ? gPseudoResManager->GetResource(kTypeNameList, kNameListID, true) : nullptr;
  if (!list) list = OwnNameList(*this);
  if (list && name) {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(*list);
    const GroupPlace group = FindGroup(bytes, TbGetHandleSize(list), type);
    for (int32_t r = 0; group.head >= 0 && r < group.count; ++r) {
      const uint8_t* record = bytes + group.head + kGroupHeadSize + r * kRecordSize;
      unsigned char stored[kPseudoResNameSlotSize];
      TakeName(record + 2, stored);
      if (stored[0] != name[0] || std::memcmp(stored + 1, name + 1, stored[0]) != 0) continue;
      int16_t id = 0;
      std::memcpy(&id, record, sizeof id);
      if (includeProtected || FindEntry(type, id, nullptr, nullptr, false)) {
        SetPseudoResError(0);
        return id;
      }
      break;
    }
  }
  SetPseudoResError(kPseudoResNotFound);
  return 0;
}

TbHandle CPseudoResFile::GetResourceNames(TbTypeCode type) {
  const int16_t t = fMap.FindType(type);
  const int16_t count = t ? fMap.CountEntries(t) : 0;
  TbHandle names = TbNewHandleClear(count * kPseudoResNameSlotSize);
  if (!names) {
    SetPseudoResError(kPseudoResNoMemory);
    return nullptr;
  }
  TbHandle list = count ? OwnNameList(*this) : nullptr;
  if (list) {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(*list);
    const GroupPlace group = FindGroup(bytes, TbGetHandleSize(list), type);
    for (int32_t i = 1; i <= count; ++i) {
      const int32_t at = FindRecord(bytes, group, fMap.EntryAt(t, i)->id);
      unsigned char* slot = reinterpret_cast<unsigned char*>(*names) + (i - 1) * kPseudoResNameSlotSize;
      if (at >= 0) TakeName(bytes + at + 2, slot);
    }
  }
  SetPseudoResError(0);
  return names;
}

void CPseudoResFile::RemoveNameRecord(TbTypeCode type, int16_t id) {
  int16_t t = 0, i = 0;
  if (!FindEntry(kTypeNameList, kNameListID, &t, &i, true)) return;
  const int16_t keep = PseudoResError;
  TbHandle list = LoadEntry(t, i);
  if (list) {
    const int32_t size = TbGetHandleSize(list);
    uint8_t* bytes = reinterpret_cast<uint8_t*>(*list);
    const GroupPlace group = FindGroup(bytes, size, type);
    const int32_t at = FindRecord(bytes, group, id);
    if (at >= 0) {
      std::memmove(bytes + at, bytes + at + kRecordSize, size_t(size - at - kRecordSize));
      WriteLong(bytes + group.head + 4, group.count - 1);  // an emptied group stays
      TbSetHandleSize(list, size - kRecordSize);
      ChangedResource(list);
    }
  }
  SetPseudoResError(keep);
}

// A random start, then upwards; the top of the range starts over with a new draw. After a few
// fruitless draws (a type nearly full) the lowest free id is answered, and a type with every id
// taken answers 0 with an error instead of searching for ever.
int16_t CPseudoResFile::UniqueID(TbTypeCode type) {
  if (!fLocal) return UniqueRemoteID(type);
  const int16_t t = fMap.FindType(type);
  TbHandle used = TbNewHandleClear((kLargestID + 1) / 8);
  if (!used) {
    SetPseudoResError(kPseudoResNoMemory);
    return 0;
  }
  uint8_t* taken = reinterpret_cast<uint8_t*>(*used);
  for (int32_t i = 1; t && i <= fMap.CountEntries(t); ++i) {
    const int16_t id = fMap.EntryAt(t, i)->id;
    if (id > 0) taken[id / 8] = uint8_t(taken[id / 8] | (1u << (id % 8)));
  }
  auto isFree = [taken](int32_t id) { return !((taken[id / 8] >> (id % 8)) & 1); };
  int32_t answer = 0;
  for (int32_t draw = 0; draw < kRandomDraws && !answer; ++draw) {
    const int32_t r = TbRandom() & 0x7FFF;
    for (int32_t id = r + 1; id <= kLargestID; ++id) {
      if (isFree(id)) {
        answer = id;
        break;
      }
    }
  }
  for (int32_t id = 1; !answer && id <= kLargestID; ++id) {
    if (isFree(id)) answer = id;
  }
  TbDisposeHandle(used);
  SetPseudoResError(answer ? 0 : kPseudoResNoFreeID);
  return int16_t(answer);
}
