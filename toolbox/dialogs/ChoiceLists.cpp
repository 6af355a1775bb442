/*
 * Converts choice lists between their stored bytes and an in-memory outline list, keeps the index
 * that maps names to numbers, and runs the dialogs for choosing from a list and editing it.
 * Loading goes from the pseudo-resource through the byte reader into a HierList, often a temporary
 * one; storing runs the other way and replaces the resource. The index is looked up afresh in each
 * operation, and changes to it end in CountChange, which marks it and writes it out. Editing takes
 * the structure's lock when it fetches the list and must give it back through ReleaseChoiceList.
 */
#include "toolbox/dialogs/ChoiceLists.h"

#include <algorithm>
#include <cstring>

#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/ArrayElements.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/dialogs/DialogObjects.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/dialogs/SystemDialogs.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/system/NameComparison.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

// Offsets beginning with kHead count from the start of the resource, those beginning with kItem
// from the start of an item record, just after its 16-bit marker.
enum : int32_t {
  kHeadSize = 44,
  kHeadIcon = 32,
  kHeadMark = 36,
  kHeadEditable = 37,
  kHeadLineHeight = 38,
  kItemSize = 50,
  kItemIcon = 0,
  kItemReference = 4,
  kItemStyle = 8,
  kItemEnterable = 9,
  kItemText = 10,
  kItemHasChildren = 46,
  kItemLongText = 47,
  kShortTextRoom = 35,  // bytes 10 to 45: a length byte and 35 characters
  // The writer moves texts of 32 characters or more behind the record, while the reader still
  // accepts up to 35 inside it. A 31-character text is stored inline.
  kLongTextFrom = 32,
  kHeadMarkValue = 255,
  kMaxDepth = 64,  // deeper nesting is damage: it would only deepen the recursion
};

constexpr TbTypeCode kChoiceListIndexType = TbFourCC("LEQ9");
// An entry's 34 bytes are a length byte, 31 characters and the number at offset 32. The head's 10
// bytes hold the count at 0 and the change counter at 2.
constexpr int32_t kIndexHead = 10, kIndexCounterAt = 2, kIndexEntry = 34, kIndexNameRoom = 31, kIndexNumberAt = 32;
constexpr int32_t kLongestRename = 30;
constexpr int32_t kLongestChosenText = 80;
constexpr int16_t kListTextLimit = 255;
constexpr int16_t kListInUseTexts = 301, kListInUseText = 5;

// A forward cursor over borrowed bytes. Reads go through Take, so running past the end gives null
// or false, and the position then stays where it was.
class ListReader {
 public:
  ListReader(const uint8_t* data, int64_t size) : fData(data), fSize(size) {}
  // Compares with the bytes left instead of adding to the position, so a large n cannot overflow
  // the sum.
  bool Has(int64_t n) const { return n >= 0 && fSize - fAt >= n; }
  const uint8_t* Take(int64_t n) {
    if (!Has(n)) return nullptr;
    const uint8_t* p = fData + fAt;
    fAt += n;
    return p;
  }
  bool Word(uint16_t& v) {
    const uint8_t* p = Take(2);
    if (!p) return false;
    v = uint16_t((p[0] << 8) | p[1]);
    return true;
  }

 private:
  const uint8_t* fData;
  int64_t fSize;
  int64_t fAt = 0;
};

uint32_t LongAt(const uint8_t* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; }
// Writes the high byte first: 0x01020304 becomes 01 02 03 04. The four bytes must already exist in
// the vector, since nothing is grown here.
void PutLong(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = uint8_t(v >> (24 - 8 * i));
}

// One item sequence under the parent (null: the top level); false at damage.
bool ReadHierListItems(ListReader& r, HierList* list, HierItem parent, int depth) {
  // The top level is depth 0, so depth 64 is still read and depth 65 counts as damage.
  if (depth > kMaxDepth) return false;
  for (;;) {
    uint16_t marker = 0;
    if (!r.Word(marker)) return false;
    // A 0 ends this sequence only; after a nested one, reading goes on with the parent's next
    // sibling. Any marker other than 0 or 1 means the position can no longer be trusted, so
    // reading stops.
    if (marker == 0) return true;
    if (marker != 1) return false;
    const uint8_t* record = r.Take(kItemSize);
    if (!record) return false;
    unsigned char text[256];
    // The inline length is held to 35, so a stored 200 copies just bytes 11 to 45 of the record.
    const uint8_t shortLength = record[kItemText] < kShortTextRoom ? record[kItemText] : uint8_t(kShortTextRoom);
    text[0] = shortLength;
    std::memcpy(text + 1, record + kItemText + 1, shortLength);
    // The long text replaces whatever the inline field held. It must be consumed here even so,
    // because the children or the next marker follow directly behind it.
    if (record[kItemLongText]) {
      const uint8_t* length = r.Take(1);
      if (!length) return false;
      const uint8_t* chars = r.Take(*length);
      if (!chars) return false;
      text[0] = *length;
      std::memcpy(text + 1, chars, *length);
    }
    // The item joins the list before its children are read, so it stays there if damage turns up
    // further down.
    HierItem item = parent ? AppendHierListChild(list, parent, text, 0) : AppendHierListTopItem(list, text, 0);
    if (!item) return false;
    {
      // The saver's block ends before the recursion, so no item's handle state is held while its
      // children are being added.
      HandleStateSaver lock(item);
      auto* fields = reinterpret_cast<HierListItem*>(*item);
      fields->icon = int32_t(LongAt(record + kItemIcon));
      fields->reference = int32_t(LongAt(record + kItemReference));
      fields->style = record[kItemStyle];
      fields->enterable = record[kItemEnterable];
    }
    // The children form a sequence of their own with its own end marker. A failure inside it ends
    // every enclosing level too.
    if (record[kItemHasChildren] && !ReadHierListItems(r, list, item, depth + 1)) return false;
  }
}

// Writes a chain of siblings and its end marker, in the order the reader expects: record, long
// text, children. A null item writes the end marker alone, so an empty list takes 44 + 2 = 46
// bytes.
void WriteHierListItems(std::vector<uint8_t>& out, HierItem item) {
  for (; item; item = reinterpret_cast<HierListItem*>(*item)->next) {
    const HierListItem& fields = *reinterpret_cast<HierListItem*>(*item);
    out.push_back(0);
    out.push_back(1);
    const size_t at = out.size();
    // The record's place is kept as an index because growing the vector may move its bytes. The
    // zero fill also clears the unused part of the text field.
    out.resize(at + kItemSize, 0);
    PutLong(out, at + kItemIcon, uint32_t(fields.icon));
    PutLong(out, at + kItemReference, uint32_t(fields.reference));
    out[at + kItemStyle] = fields.style;
    out[at + kItemEnterable] = fields.enterable;
    const uint8_t length = fields.text[0];
    const bool longText = length >= kLongTextFrom;
    if (!longText) {
      out[at + kItemText] = length;
      std::memcpy(out.data() + at + kItemText + 1, fields.text + 1, length);
    }
    // This flag must agree with the recursion below: the reader takes the next bytes as a child
    // sequence or as a sibling's marker depending on it.
    out[at + kItemHasChildren] = fields.firstChild != nullptr;
    out[at + kItemLongText] = longText;
    // The length byte goes along with the characters, so a 40-character text adds 41 bytes.
    if (longText) out.insert(out.end(), fields.text, fields.text + 1 + length);
    if (fields.firstChild) WriteHierListItems(out, fields.firstChild);
  }
  out.push_back(0);
  out.push_back(0);
}

// Tests an item before its children and its children before its next sibling, and stops at the
// first text accepted.
bool AnyItemMatches(HierItem item, const std::function<bool(const unsigned char*)>& test) {
  for (; item; item = reinterpret_cast<HierListItem*>(*item)->next) {
    const HierListItem& fields = *reinterpret_cast<HierListItem*>(*item);
    if (test(fields.text)) return true;
    if (fields.firstChild && AnyItemMatches(fields.firstChild, test)) return true;
  }
  return false;
}

bool ReadChoiceListHead(const uint8_t* data, int64_t size, ChoiceListHead* head) {
  // The size is tested first so that the mark is not read beyond the data. On failure the head is
  // left untouched, and callers keep the defaults they started with.
  if (size < kHeadSize || data[kHeadMark] != kHeadMarkValue) return false;
  head->nodeIcon = int32_t(LongAt(data + kHeadIcon));
  head->editable = data[kHeadEditable] != 0;
  head->minimumLineHeight = int16_t((data[kHeadLineHeight] << 8) | data[kHeadLineHeight + 1]);
  return true;
}

// The head of the list stored under the number; false when there is none or it is damaged.
bool ReadStoredChoiceListHead(int16_t number, ChoiceListHead* head) {
  TbHandle data = GetPseudoResource(kChoiceListType, number, false);
  if (!data) return false;
  HandleStateSaver lock(data);
  return ReadChoiceListHead(reinterpret_cast<const uint8_t*>(*data), TbGetHandleSize(data), head);
}

// A list made for one look and disposed at the end of the scope.
struct TemporaryList {
  HierList list;
  TemporaryList() { InitHierList(&list, false, 255); }
  ~TemporaryList() { DisposeHierList(&list); }
};

}  // namespace

int16_t ReadHierListBytes(const uint8_t* data, int64_t size, HierList* list, ChoiceListHead* head) {
  ClearHierList(list);
  ListReader r(data, size);
  const uint8_t* bytes = r.Take(kHeadSize);
  // Without a readable head nothing can be placed, so the list stays empty.
  if (!bytes || !ReadChoiceListHead(bytes, kHeadSize, head)) return kChoiceListDamaged;
  const bool whole = ReadHierListItems(r, list, nullptr, 0);
  // Done after damage as well, so the items that were kept get their lines and a selection.
  RebuildHierListLines(list);
  if (list->firstItem) SelectHierListItem(list, list->firstItem, false, reinterpret_cast<HierItem>(-1));
  return whole ? 0 : kChoiceListDamaged;
}

std::vector<uint8_t> WriteHierListBytes(const HierList* list, const ChoiceListHead& head) {
  std::vector<uint8_t> out(kHeadSize, 0);
  PutLong(out, kHeadIcon, uint32_t(head.nodeIcon));
  out[kHeadMark] = kHeadMarkValue;
  out[kHeadEditable] = head.editable;
  // The height is made unsigned before the shift, so a negative value keeps its bits: -1 is stored
  // as FF FF, 18 as 00 12.
  out[kHeadLineHeight] = uint8_t(uint16_t(head.minimumLineHeight) >> 8);
  out[kHeadLineHeight + 1] = uint8_t(head.minimumLineHeight);
  WriteHierListItems(out, list->firstItem);
  return out;
}

int16_t LoadHierListFromResource(int16_t number, HierList* list, bool withEditable, ChoiceListHead* headOut) {
  ClearHierList(list);
  unsigned char name[256] = {0};
  // The empty name makes the lookup go by number. Numbers of 0 and below are refused here, and the
  // parameter is a copy, so the caller's number does not change.
  TbHandle resource = number > 0 ? GetChoiceListResource(name, &number) : nullptr;
  if (!resource) return kChoiceListMissing;
  HandleStateSaver lock(resource);
  ChoiceListHead head;
  const int16_t err =
      ReadHierListBytes(reinterpret_cast<const uint8_t*>(*resource), TbGetHandleSize(resource), list, &head);
  (void)withEditable;  // the list record keeps no editable flag: the dialogs read it from the head
  // Filled for a damaged list too, with the defaults if the head itself was unreadable; for a
  // missing list it is left alone.
  if (headOut) *headOut = head;
  return err;
}

int16_t StoreListResource(int16_t number, const HierList* list, const ChoiceListHead* given) {
  // Without a head given the one stored before (its icon, editable flag and line height) is kept.
  ChoiceListHead head;
  if (given) {
    head = *given;
  } else {
    // The result is ignored on purpose: when no head is stored, the defaults of icon 0, not
    // editable and height 0 are written.
    ReadStoredChoiceListHead(number, &head);
  }
  const std::vector<uint8_t> bytes = WriteHierListBytes(list, head);
  // The new data are complete before the old resource is touched, so running out of memory here
  // leaves the stored list as it was.
  TbHandle data = TbNewHandle(int32_t(bytes.size()));
  if (!data) return kChoiceListDamaged;
  std::memcpy(*data, bytes.data(), bytes.size());
  if (TbHandle old = GetPseudoResource(kChoiceListType, number, false)) {
    // Removing comes first because the new data take the same type and number. The detached handle
    // is then disposed here.
    RemovePseudoResource(old);
    TbDisposeHandle(old);
  }
  if (!AddPseudoResource(data, kChoiceListType, number)) {
    // A handle that was not added still belongs to this function.
    TbDisposeHandle(data);
    return kChoiceListDamaged;
  }
  MarkChoiceListChanged(data);
  WriteChoiceListIndex();
  return 0;
}

bool ChoiceListMatches(int16_t number, const std::function<bool(const unsigned char*)>& test, bool* loaded) {
  TemporaryList temporary;
  // A damaged list counts as loaded, and the items read before the damage are tested. Only a
  // missing one reports false through loaded.
  const bool found = LoadHierListFromResource(number, &temporary.list, false) != kChoiceListMissing;
  if (loaded) *loaded = found;
  if (!found) return false;
  return AnyItemMatches(temporary.list.firstItem, test);
}

bool LoadChoiceListTexts(int16_t number, std::vector<std::string>* texts) {
  texts->clear();
  TemporaryList temporary;
  if (LoadHierListFromResource(number, &temporary.list, false) == kChoiceListMissing) return false;
  // Following next alone stays on the top level; sublists are skipped. The explicit length keeps
  // any zero byte inside a text.
  for (HierItem item = temporary.list.firstItem; item; item = reinterpret_cast<HierListItem*>(*item)->next) {
    const unsigned char* text = reinterpret_cast<HierListItem*>(*item)->text;
    texts->emplace_back(reinterpret_cast<const char*>(text + 1), text[0]);
  }
  return true;
}

bool LoadChoiceListItems(int16_t number, std::vector<std::pair<int32_t, std::string>>* items) {
  items->clear();
  TemporaryList temporary;
  if (LoadHierListFromResource(number, &temporary.list, false) == kChoiceListMissing) return false;
  for (HierItem item = temporary.list.firstItem; item; item = reinterpret_cast<HierListItem*>(*item)->next) {
    const HierListItem* record = reinterpret_cast<HierListItem*>(*item);
    // Here too a damaged list succeeds with the items that could be read.
    items->emplace_back(record->reference, std::string(reinterpret_cast<const char*>(record->text + 1), record->text[0]));
  }
  return true;
}

namespace {

// The index's entries, bounded by the handle's size; null without an index.
TbHandle ChoiceListIndex(int32_t* count) {
  *count = 0;
  TbHandle index = GetPseudoResource(kChoiceListIndexType, 0, false);
  // An index too short for its head is treated as absent. The count is then 0, so callers' loops
  // never touch the null handle.
  if (!index || TbGetHandleSize(index) < kIndexHead) return nullptr;
  int16_t stored = 0;
  std::memcpy(&stored, *index, 2);
  // The stored count is held to the whole entries present: 78 bytes leave room for (78 - 10) / 34
  // = 2, so a stored 5 becomes 2 and a negative count becomes 0.
  const int64_t room = (int64_t(TbGetHandleSize(index)) - kIndexHead) / kIndexEntry;
  *count = int32_t(stored < 0 ? 0 : std::min<int64_t>(stored, room));
  return index;
}

// Entries count from 1: entry 1 starts at byte 10, entry 3 at 78. The pointer must be taken again
// after the handle is resized, as its bytes may move.
uint8_t* IndexEntry(TbHandle index, int32_t entry) {
  return reinterpret_cast<uint8_t*>(*index) + kIndexHead + int64_t(entry - 1) * kIndexEntry;
}

int16_t EntryNumber(const uint8_t* entry) {
  int16_t number = 0;
  std::memcpy(&number, entry + kIndexNumberAt, 2);
  return number;
}

// Clears the 32 name bytes first, so a shorter name leaves no tail of the former one; the number
// behind them is kept. The limit passed must not exceed 31.
void SetEntryName(uint8_t* entry, const unsigned char* name, int32_t longest) {
  std::memset(entry, 0, kIndexNumberAt);
  entry[0] = uint8_t(name[0] < longest ? name[0] : longest);
  std::memcpy(entry + 1, name + 1, entry[0]);
}

// The last step of a change to the index: the entries and the count must already be in place,
// because this writes them out.
void CountChange(TbHandle index) {
  int32_t counter = 0;
  std::memcpy(&counter, *index + kIndexCounterAt, 4);
  ++counter;
  std::memcpy(*index + kIndexCounterAt, &counter, 4);
  MarkChoiceListChanged(index);
  WriteChoiceListIndex();
}

// Changes the bytes in memory only; CountChange has to follow for the new count to be stored.
void SetCount(TbHandle index, int32_t count) {
  const int16_t stored = int16_t(count);
  std::memcpy(*index, &stored, 2);
}

}  // namespace

int16_t FindChoiceListByName(const unsigned char* name) {
  int32_t count = 0;
  TbHandle index = ChoiceListIndex(&count);
  for (int32_t entry = 1; entry <= count; ++entry) {
    unsigned char stored[32];
    const uint8_t* at = IndexEntry(index, entry);
    // A damaged length byte is held to 31, which with the length itself just fills the 32-byte
    // buffer.
    stored[0] = at[0] < kIndexNameRoom ? at[0] : uint8_t(kIndexNameRoom);
    std::memcpy(stored + 1, at + 1, stored[0]);
    // With duplicate names the entry that comes first in the index is found.
    if (CompareNames(stored, name) == 0) return int16_t(entry);
  }
  return 0;
}

int16_t FindChoiceListIdByName(const unsigned char* name) {
  int32_t count = 0;
  TbHandle index = ChoiceListIndex(&count);
  const int16_t entry = FindChoiceListByName(name);
  // Entry 0 means not found and must not reach IndexEntry, which would then point before the first
  // entry.
  return entry > 0 ? EntryNumber(IndexEntry(index, entry)) : kNoChoiceList;
}

int16_t FindChoiceListById(int16_t number) {
  int32_t count = 0;
  TbHandle index = ChoiceListIndex(&count);
  for (int32_t entry = 1; entry <= count; ++entry)
    if (EntryNumber(IndexEntry(index, entry)) == number) return int16_t(entry);
  return 0;
}

void GetChoiceListName(unsigned char* name, int16_t entry) {
  name[0] = 0;
  int32_t count = 0;
  TbHandle index = ChoiceListIndex(&count);
  if (entry < 1 || entry > count) return;
  const uint8_t* at = IndexEntry(index, entry);
  name[0] = at[0] < kIndexNameRoom ? at[0] : uint8_t(kIndexNameRoom);
  std::memcpy(name + 1, at + 1, name[0]);
}

// An unknown number gives entry 0, which GetChoiceListName refuses, so the name comes back empty.
void GetChoiceListNameById(int16_t number, unsigned char* name) { GetChoiceListName(name, FindChoiceListById(number)); }

std::vector<std::pair<int16_t, std::string>> ChoiceListIndexEntries() {
  std::vector<std::pair<int16_t, std::string>> entries;
  int32_t count = 0;
  TbHandle index = ChoiceListIndex(&count);
  for (int32_t entry = 1; entry <= count; ++entry) {
    const uint8_t* at = IndexEntry(index, entry);
    const uint8_t n = at[0] < kIndexNameRoom ? at[0] : uint8_t(kIndexNameRoom);
    entries.emplace_back(EntryNumber(at), std::string(reinterpret_cast<const char*>(at + 1), n));
  }
  return entries;
}

namespace {

// The list's number from its name when one is given, else its name from the index; false when
// neither names a list.
bool ResolveChoiceList(unsigned char* name, int16_t* number) {
  // A name takes precedence, and the caller's number is overwritten even when the name is unknown,
  // then with kNoChoiceList.
  if (name[0] != 0) {
    *number = FindChoiceListIdByName(name);
    return *number != kNoChoiceList;
  }
  GetChoiceListNameById(*number, name);
  // Any positive number passes, even one the index does not hold; its name is then empty, and the
  // resource lookup that follows decides whether the list exists.
  return *number > 0;
}

}  // namespace

TbHandle GetChoiceListResource(unsigned char* name, int16_t* number) {
  if (!ResolveChoiceList(name, number)) return nullptr;
  return GetPseudoResource(kChoiceListType, *number, false);
}

TbHandle FetchChoiceListResource(unsigned char* name, int16_t* number, bool* lockedElsewhere) {
  *lockedElsewhere = false;
  if (!ResolveChoiceList(name, number)) return nullptr;
  TbHandle list = FetchPseudoResource(kChoiceListType, *number, lockedElsewhere, false);
  // Callers can tell a lock held elsewhere from a list that does not exist by the flag, as both
  // give null.
  return *lockedElsewhere ? nullptr : list;
}

void ReleaseChoiceList(int16_t number) { ReleasePseudoResourceLock(kChoiceListType, number); }

void MarkChoiceListChanged(TbHandle list) { ChangedPseudoResource(list); }

void WriteChoiceListIndex() { UpdatePseudoResFile(CurPseudoResFile()); }

namespace {

// The data become the resource of that type, and the index gains an entry naming it.
bool AddIndexedResource(TbTypeCode type, TbHandle data, const unsigned char* name, int16_t* number, int16_t* entry) {
  *entry = 0;
  int32_t count = 0;
  TbHandle index = ChoiceListIndex(&count);
  if (!index) {
    // The cleared head is already a valid index with a count of 0 and a change counter of 0.
    index = TbNewHandleClear(kIndexHead);
    if (!index || !AddPseudoResource(index, kChoiceListIndexType, 0)) {
      if (index) TbDisposeHandle(index);
      return false;
    }
  }
  if (*number == 0 || *number == kNoChoiceList) *number = UniquePseudoResourceID(type);
  // A number already in use for this type is replaced instead of overwriting its resource; the
  // caller learns the final number through the pointer.
  if (GetPseudoResource(type, *number, false)) *number = UniquePseudoResourceID(type);
  const int32_t size = kIndexHead + (count + 1) * kIndexEntry;
  // Room for the entry is made before the data are added, so a failure to grow leaves no resource
  // without an entry. With 2 entries the new size is 10 + 3 * 34 = 112. Reading the size back
  // shows whether the growth succeeded.
  TbSetHandleSize(index, size);
  if (TbGetHandleSize(index) != size) return false;
  if (!AddPseudoResource(data, type, *number)) {
    // Gives back the room just added, so the index again ends with its last entry.
    TbSetHandleSize(index, size - kIndexEntry);
    return false;
  }
  MarkChoiceListChanged(data);
  // Taken only now, after the resize, when the bytes have their final place.
  uint8_t* at = IndexEntry(index, count + 1);
  SetEntryName(at, name, kIndexNameRoom);
  std::memcpy(at + kIndexNumberAt, number, 2);
  SetCount(index, count + 1);
  *entry = int16_t(count + 1);
  CountChange(index);
  return true;
}

}  // namespace

bool AddChoiceList(TbHandle data, const unsigned char* name, int16_t* number, int16_t* entry) {
  return AddIndexedResource(kChoiceListType, data, name, number, entry);
}

bool AddEnumeration(TbHandle resource, const unsigned char* name, int16_t* number, int16_t* index) {
  return AddIndexedResource(kEnumerationType, resource, name, number, index);
}

bool RenameChoiceList(const unsigned char* name, int16_t number) {
  int32_t count = 0;
  TbHandle index = ChoiceListIndex(&count);
  const int16_t entry = FindChoiceListById(number);
  if (!index || entry == 0) return false;
  // Only the name changes; the list's number, its place in the index and its resource stay.
  SetEntryName(IndexEntry(index, entry), name, kLongestRename);
  CountChange(index);
  return true;
}

bool DeleteChoiceList(int16_t number) {
  int32_t count = 0;
  TbHandle index = ChoiceListIndex(&count);
  const int16_t entry = FindChoiceListById(number);
  if (!index || entry == 0) return false;
  // A list whose resource is already gone still loses its index entry below.
  if (TbHandle list = GetPseudoResource(kChoiceListType, number, false)) {
    RemovePseudoResource(list);
    TbDisposeHandle(list);
  }
  uint8_t* at = IndexEntry(index, entry);
  // Closes the gap: deleting entry 2 of 5 moves 3 * 34 = 102 bytes down, and deleting the last
  // moves none. This has to come before the handle shrinks, which cuts off the final entry.
  std::memmove(at, at + kIndexEntry, size_t(count - entry) * kIndexEntry);
  SetCount(index, count - 1);
  TbSetHandleSize(index, kIndexHead + (count - 1) * kIndexEntry);
  CountChange(index);
  return true;
}

bool GetChoiceFromList(int16_t number, unsigned char* text) {
  text[0] = 0;
  std::vector<std::string> items;
  if (!LoadChoiceListTexts(number, &items)) return false;
  // Counts from 1 like the array's current element; 0 means nothing was chosen.
  int32_t chosen = 0;
  SystemDialogRun run;
  // Puts the list's name and its texts into the dialog's variables. Each text came from a length
  // byte, so it has at most 255 characters and fits the element buffer.
  run.fill = [number, &items](DialogContext* c) {
    unsigned char name[256];
    GetChoiceListNameById(number, name);
    SetDialogVariableText(c, "mess0", name);
    LangValue array;
    if (!InitTextArray(array)) return;
    for (const std::string& item : items) {
      unsigned char element[256];
      element[0] = uint8_t(item.size());
      std::memcpy(element + 1, item.data(), item.size());
      AppendTextToArray(array, element);
    }
    array.array.current = items.empty() ? 0 : 1;
    SetDialogVariableValue(c, "EnumList", array, true);
  };
  run.read = [&chosen](DialogContext* c) {
    LangValue array;
    if (GetDialogVariableValue(c, "EnumList", &array) && array.tag == kLangTextArray) chosen = array.array.current;
  };
  // An editable list may be changed from here: "bModify" ends the choice and opens the editor.
  ChoiceListHead head;
  const bool editable = ReadStoredChoiceListHead(number, &head) && head.editable;
  bool modify = false;
  run.opened = [editable](DialogContext* c) { EnableDialogObject(c, "bModify", editable); };
  // Other objects are ignored here. The flag is needed because accepting the dialog for "bModify"
  // would otherwise look like an ordinary choice.
  run.object = [&modify, editable](DialogContext* c, const unsigned char* name) {
    if (!editable || !MatchPascalName(name, "bModify")) return;
    modify = true;
    AcceptDialogLater(c);
  };
  const std::optional<bool> answer = RunSystemDialog("GetEnumList", run);
  // Tested before the answer, since the editor's result and text then replace those of this
  // dialog.
  if (modify) {
    int16_t edited = number;
    return ModifyChoiceList(&edited, text);
  }
  // The array may come back with no current element, so the position is checked before it is used
  // as an index.
  if (!answer || !*answer || chosen < 1 || chosen > int32_t(items.size())) return false;
  const std::string& item = items[size_t(chosen - 1)];
  text[0] = uint8_t(item.size() < size_t(kLongestChosenText) ? item.size() : size_t(kLongestChosenText));
  std::memcpy(text + 1, item.data(), text[0]);
  return true;
}

namespace {

// A new empty enterable item, selected, for the list's area to edit in place.
void EditNewItem(HierList* list, HierItem item) {
  // A failed allocation arrives here as null and leaves the list unchanged.
  if (!item) return;
  reinterpret_cast<HierListItem*>(*item)->enterable = 1;
  RebuildHierListLines(list);
  SelectHierListItem(list, item, false, reinterpret_cast<HierItem>(-1));
}

void InsertEmptyItem(HierList* list) {
  static const unsigned char kEmpty[1] = {0};
  const int32_t selected = list->selectedLine;
  HierItem before = selected >= 2 && selected <= list->lineCount ? GetHierListLineItem(list, selected) : list->firstItem;
  // An item below the top level is inserted before the top-level item that holds it.
  while (before && reinterpret_cast<HierListItem*>(*before)->parent) before = reinterpret_cast<HierListItem*>(*before)->parent;
  // The list is empty, so there is nothing to insert before.
  if (!before) {
    EditNewItem(list, AppendHierListTopItem(list, kEmpty, 0));
    return;
  }
  HierItem item = NewHierListItem(list, kEmpty, 0, 0, nullptr, nullptr, false, false, 0);
  if (!item) return;
  InsertHierListItemBefore(list, before, item);
  EditNewItem(list, item);
}

void ChangeListInDialog(DialogContext* c, HierList* list, const unsigned char* name) {
  static const unsigned char kEmpty[1] = {0};
  bool added = false;
  if (MatchPascalName(name, "bInsert")) {
    InsertEmptyItem(list);
    added = true;
  } else if (MatchPascalName(name, "bAppend")) {
    EditNewItem(list, AppendHierListTopItem(list, kEmpty, 0));
    added = true;
  } else if (MatchPascalName(name, "bSort")) {
    SortHierList(list, true);
    RebuildHierListLines(list);
  } else if (MatchPascalName(name, "bDelete")) {
    // The edit in progress is dropped and closed before its item goes, so none is left open on an
    // item that no longer exists.
    list->editPending = 0;
    EndDialogListEdit(c, list);
    DeleteHierListSelectedItem(list);
    RebuildHierListLines(list);
  } else {
    // Other objects leave the list as it is, so the refresh below is skipped.
    return;
  }
  // The octal 012 is the length byte, 10, for the ten letters that follow.
  const unsigned char* area = reinterpret_cast<const unsigned char*>("\012MyEnumList");
  SelectChoiceListLine(c, int32_t(HierListReference(list)));
  InvalidateDialogObject(c, area);
  // The item added is typed into where the list is, whichever button was pressed.
  if (added) BeginDialogListEdit(c, area);
}

}  // namespace

void PrepareChoiceListVariable(HierList* list, DialogContext* context, int16_t number) {
  InitHierList(list, false, kListTextLimit);
  list->keepSubLists = 1;
  list->inToolboxDialog = 0;
  // The result is not checked: a missing list leaves this one empty, and ModifyChoiceList then
  // gives it one empty item.
  LoadHierListFromResource(number, list, true);
  SelectChoiceListLine(context, int32_t(HierListReference(list)));
}

void SelectChoiceListLine(DialogContext* context, int32_t line) {
  RetainDialog(context);
  SetDialogVariableLong(context, "MyEnumList", line);
  ReleaseDialog(context);
}

bool ModifyChoiceList(int16_t* number, unsigned char* text) {
  text[0] = 0;
  WriteChoiceListIndex();
  bool busy = false;
  unsigned char name[256] = {0};
  // The name starts empty, so the lookup goes by number and fills it in for the dialog's message
  // text.
  TbHandle fetched = *number > 0 ? FetchChoiceListResource(name, number, &busy) : nullptr;
  // Tested before the null handle, because a locked list gives null as well; here the caller's
  // number is kept.
  if (busy) {
    unsigned char message[256];
    TbGetIndString(message, kListInUseTexts, kListInUseText);
    ShowAttentionAlert(message);
    return false;
  }
  if (!fetched) {
    *number = kNoChoiceList;
    return false;
  }
  // Loading, releasing and storing all use this one copy, so the lock given back is the one that
  // was taken.
  const int16_t listNumber = *number;
  TemporaryList temporary;
  HierList* list = &temporary.list;
  SystemDialogRun run;
  run.fill = [list, listNumber, &name](DialogContext* c) {
    PrepareChoiceListVariable(list, c, listNumber);
    SetDialogVariableText(c, "mess0", name);
    if (list->firstItem) return;
    // An empty list is edited from one empty item.
    HierItem only = AppendHierListTopItem(list, reinterpret_cast<const unsigned char*>(""), 0);
    RebuildHierListLines(list);
    if (only) SelectHierListItem(list, only, false, reinterpret_cast<HierItem>(-1));
    SelectChoiceListLine(c, int32_t(HierListReference(list)));
  };
  run.object = [list](DialogContext* c, const unsigned char* name) {
    ChangeListInDialog(c, list, name);
    EnableDialogObject(c, "bAppend", true);
  };
  run.read = [text](DialogContext* c) {
    int32_t reference = 0, line = 0;
    GetDialogListSelection(c, reinterpret_cast<const unsigned char*>("\012MyEnumList"), &reference, &line, text);
  };
  const std::optional<bool> answer = RunSystemDialog("ModifyEnumList", run);
  // Comes before the answer is examined, so a cancelled dialog or one that could not be shown
  // gives the lock back too.
  ReleaseChoiceList(listNumber);
  if (!answer || !*answer) return false;
  return StoreListResource(listNumber, list) == 0;
}
