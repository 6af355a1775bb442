// PseudoResMap: lists grow and shrink by one entry at a time, as the map changes one resource at a
// time; a list handle holds a small head and then the entries packed.
#include "toolbox/streams/PseudoResMap.h"
#include "toolbox/streams/PseudoResChanges.h"

#include <cstring>

#include "toolbox/streams/PseudoResFormat.h"
#include "platform/porting/TbMemory.h"

namespace {

// Keeps a resource map in memory as one handle of list handles, a list per type, and writes a list
// in its stored form. Types and entries are numbered from 1, and 0 stands for not found. Find
// remembers its answers, so the methods that alter the lists call Forget first.
constexpr size_t kListHeadSize = 8;  // count, spare, type
int32_t ListBytes(int32_t count) { return int32_t(kListHeadSize + sizeof(PseudoResEntry) * size_t(count)); }

}  // namespace

bool PseudoResMap::Start() {
  NotePseudoResourceChange();
  Free();
  Forget();
  fLists = TbNewHandle(0);
  fCount = 0;
  // Free returns early when there are no lists, so the flag is cleared here as well.
  changed = false;
  return fLists != nullptr;
}

void PseudoResMap::Free() {
  NotePseudoResourceChange();
  Forget();
  if (!fLists) return;
  // ListOf reads through fLists, so the lists must go before the handle that holds them.
  for (int32_t t = 1; t <= fCount; ++t) TbDisposeHandle(ListOf(t));
  TbDisposeHandle(fLists);
  fLists = nullptr;
  fCount = 0;
  changed = false;
}

void PseudoResMap::TakeFrom(PseudoResMap& other) {
  NotePseudoResourceChange();
  Free();
  other.Forget();
  fLists = other.fLists;
  fCount = other.fCount;
  // Ownership has moved; clearing the other map keeps its Free from disposing of the same lists.
  other.fLists = nullptr;
  other.fCount = 0;
}

int16_t PseudoResMap::FindType(TbTypeCode type) const {
  // Searches from the last type back, so of two equal types the later is found.
  for (int32_t t = fCount; t >= 1; --t) {
    if (TypeAt(t) == type) return t;
  }
  return 0;
}

void PseudoResMap::Find(TbTypeCode type, int16_t id, int16_t* t, int16_t* i) const {
  // Type and id choose one slot, and a different pair landing there simply replaces the old
  // answer.
  Found& found = fFound[(uint32_t(type) ^ uint16_t(id)) % kFoundSlots];
  if (!found.held || found.type != type || found.id != id) {
    // A miss is kept too, with i left 0, so asking again costs no search.
    found = Found{true, type, id, FindType(type), 0};
    const int16_t count = found.t ? CountEntries(found.t) : 0;
    for (int16_t k = 1; k <= count; ++k) {
      if (EntryAt(found.t, k)->id == id) {
        found.i = k;
        break;
      }
    }
  }
  *t = found.t;
  *i = found.i;
}

int16_t PseudoResMap::AddType(TbTypeCode type) {
  NotePseudoResourceChange();
  if (!fLists || fCount == INT16_MAX) return 0;
  Forget();
  TbHandle list = TbNewHandle(ListBytes(0));
  if (!list) return 0;
  HeadOf(list) = ListHead{0, 0, type};
  // The new list is made before the table grows, so a failure at either step leaves fCount and the
  // existing types as they were.
  TbSetHandleSize(fLists, int32_t(sizeof(TbHandle)) * (fCount + 1));
  if (TbMemError() != 0) {
    TbDisposeHandle(list);
    return 0;
  }
  reinterpret_cast<TbHandle*>(*fLists)[fCount] = list;
  return ++fCount;
}

bool PseudoResMap::AddEntry(int16_t t, const PseudoResEntry& entry) {
  NotePseudoResourceChange();
  Forget();
  TbHandle list = ListOf(t);
  int16_t count = HeadOf(list).count;
  if (count == INT16_MAX) return false;
  TbSetHandleSize(list, ListBytes(count + 1));
  if (TbMemError() != 0) return false;
  // The entries are reached afresh after the resize, because growing a handle may move its block.
  EntriesOf(list)[count] = entry;
  HeadOf(list).count = int16_t(count + 1);
  return true;
}

void PseudoResMap::RemoveEntry(int16_t t, int16_t i) {
  NotePseudoResourceChange();
  Forget();
  TbHandle list = ListOf(t);
  int16_t count = HeadOf(list).count;
  PseudoResEntry* entries = EntriesOf(list);
  // Closes the gap: with 5 entries and i = 2, the last 3 move down one place.
  std::memmove(entries + (i - 1), entries + i, sizeof(PseudoResEntry) * size_t(count - i));
  HeadOf(list).count = int16_t(count - 1);
  if (count > 1) {
    TbSetHandleSize(list, ListBytes(count - 1));  // shrinking never fails
    return;
  }
  // A type does not outlive its last entry. Later types then move down by one, so type numbers
  // held by a caller go stale.
  TbDisposeHandle(list);
  auto* lists = reinterpret_cast<TbHandle*>(*fLists);
  std::memmove(lists + (t - 1), lists + t, sizeof(TbHandle) * size_t(fCount - t));
  --fCount;
  TbSetHandleSize(fLists, int32_t(sizeof(TbHandle)) * fCount);
}

int32_t PseudoResMap::StoredLength() const {
  // The type-list count takes 2 bytes, each type 6 and each entry 20: two types with 3 and 1
  // entries give 2 + 12 + 80 = 94.
  int32_t length = 2;
  for (int32_t t = 1; t <= fCount; ++t) {
    length += int32_t(sizeof(PseudoResTypeList)) + int32_t(sizeof(PseudoResMapEntry)) * CountEntries(t);
  }
  return length;
}

// The buffer must hold 6 + 20 * count bytes; the map's leading type-list count is not written
// here.
void PseudoResMap::EncodeList(int16_t t, uint8_t* bytes) const {
  const int16_t count = CountEntries(t);
  const TbTypeCode type = TypeAt(t);
  std::memcpy(bytes, &count, sizeof count);
  std::memcpy(bytes + 2, &type, sizeof type);
  bytes += sizeof(PseudoResTypeList);
  for (int32_t i = 1; i <= count; ++i) {
    const PseudoResEntry& e = *EntryAt(t, i);
    // Drops the bits that live in memory only: 0xA405 is stored as 0x2400.
    const uint16_t stored = uint16_t(e.attributes & kPseudoResStoredBits);
    EncodePseudoResEntry(PseudoResMapEntry{0, e.position, e.length, stored, e.id, e.stamp}, bytes);
    bytes += sizeof(PseudoResMapEntry);
  }
}
