// PseudoResMap: the map of an open pseudo-resource file as held in memory: one handle per type
// list, in map order, each holding the list's count, its type and its entries; entries carry the
// handle of their loaded data. Places are 1-based (type index t, entry index i) as the callers
// count them; a pointer to an entry stays valid until its list changes size.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

struct PseudoResEntry {
  TbHandle block;  // the loaded data, or null
  int32_t position;
  int32_t length;  // the data length plus the 8-byte head; 0 for an entry without a data block
  uint16_t attributes;
  int16_t id;
  uint32_t stamp;
};

class PseudoResMap {
 public:
  PseudoResMap() = default;
  PseudoResMap(const PseudoResMap&) = delete;
  PseudoResMap& operator=(const PseudoResMap&) = delete;
  ~PseudoResMap() { Free(); }

  bool Start();  // an empty map; false when memory is short
  void Free();   // the lists go; the data handles are the caller's to free first
  void TakeFrom(PseudoResMap& other);  // this map (freed first) takes the other's lists
  bool IsLoaded() const { return fLists != nullptr; }

  // Inline: every look-up of a resource walks the lists through these.
  int16_t CountTypes() const { return fCount; }
  TbTypeCode TypeAt(int16_t t) const { return HeadOf(ListOf(t)).type; }
  int16_t CountEntries(int16_t t) const { return HeadOf(ListOf(t)).count; }
  PseudoResEntry* EntryAt(int16_t t, int16_t i) const { return EntriesOf(ListOf(t)) + (i - 1); }
  int16_t FindType(TbTypeCode type) const;  // the last list of the type, 0 when none
  // The last list of the type and the first entry of the id in it (0 for either when none). The
  // last answers are kept for the look-ups that follow, until the lists change: a method's code
  // and the method list are looked up at every call of a method.
  void Find(TbTypeCode type, int16_t id, int16_t* t, int16_t* i) const;

  int16_t AddType(TbTypeCode type);          // appended; 0 when memory is short
  bool AddEntry(int16_t t, const PseudoResEntry& entry);
  void RemoveEntry(int16_t t, int16_t i);    // an emptied list goes, the later ones move down

  // The stored length: 2 + the sum of 6 + 20 x N over the lists.
  int32_t StoredLength() const;
  // One list in its stored form (6 + 20 x N bytes, host order, block slots written as 0).
  void EncodeList(int16_t t, uint8_t* bytes) const;

  bool changed = false;

 private:
  struct ListHead {
    int16_t count;
    int16_t spare;
    TbTypeCode type;
  };
  static ListHead& HeadOf(TbHandle list) { return *reinterpret_cast<ListHead*>(*list); }
  static PseudoResEntry* EntriesOf(TbHandle list) {
    return reinterpret_cast<PseudoResEntry*>(*list + sizeof(ListHead));
  }
  TbHandle ListOf(int16_t t) const { return reinterpret_cast<TbHandle*>(*fLists)[t - 1]; }

  struct Found {
    bool held = false;
    TbTypeCode type = 0;
    int16_t id = 0;
    int16_t t = 0;
    int16_t i = 0;
  };
  static constexpr uint32_t kFoundSlots = 8;
  void Forget() const {
    for (Found& found : fFound) found.held = false;
  }

  TbHandle fLists = nullptr;  // TbHandle per list
  int16_t fCount = 0;
  mutable Found fFound[kFoundSlots];
};
