// VIndexedList: item number i is kept under the key i - 1; each level takes eight bits of the key,
// the top level first. A node whose count falls to 0 is freed at once, up to an empty root.
#include "toolbox/values/VIndexedList.h"

#include "toolbox/values/VMemoryMgr.h"

struct VIndexedList::Node {
  void* entries[256];  // items at the last level, nodes above it
  int32_t count;       // entries that are not null
};

namespace {

constexpr int32_t kEntryBits = 8;
constexpr uint32_t kEntryMask = 255;

uint32_t EntryOf(uint32_t key, int32_t shift) { return (key >> shift) & kEntryMask; }

}  // namespace

int32_t VIndexedList::LevelShiftFor(uint32_t maximum) {
  if (maximum & 0xFF000000u) return 24;
  if (maximum & 0x00FF0000u) return 16;
  if (maximum & 0x0000FF00u) return 8;
  return 0;
}

VIndexedList::VIndexedList(uint32_t maximum) : VValueMultiple(-1), fLevelShift(LevelShiftFor(maximum)) {}

VIndexedList::VIndexedList(const VIndexedList& other) : VValueMultiple(-1), fLevelShift(other.fLevelShift) {
  if (!other.fRoot) return;
  fRoot = CopyTree(other.fRoot, fLevelShift);
  if (fRoot) fCount = other.fCount;
}

VIndexedList::~VIndexedList() { FreeTree(fRoot, fLevelShift, false); }

VIndexedList::Node* VIndexedList::NewNode() {
  return reinterpret_cast<Node*>(gDefaultMemoryMgr->NewClearedPtr(sizeof(Node)));
}

void VIndexedList::FreeTree(Node* node, int32_t shift, bool deleteItems) {
  if (!node) return;
  for (void* entry : node->entries) {
    if (!entry) continue;
    if (shift > 0)
      FreeTree(static_cast<Node*>(entry), shift - kEntryBits, deleteItems);
    else if (deleteItems)
      delete static_cast<VObject*>(entry);
  }
  gDefaultMemoryMgr->DisposePtr(node);
}

VIndexedList::Node* VIndexedList::CopyTree(const Node* node, int32_t shift) {
  Node* copy = NewNode();
  if (!copy) return nullptr;
  copy->count = node->count;
  for (uint32_t e = 0; e <= kEntryMask; ++e) {
    void* entry = node->entries[e];
    if (!entry || shift == 0) {
      copy->entries[e] = entry;
      continue;
    }
    copy->entries[e] = CopyTree(static_cast<const Node*>(entry), shift - kEntryBits);
    if (!copy->entries[e]) {
      copy->entries[e] = nullptr;
      FreeTree(copy, shift, false);
      return nullptr;
    }
  }
  return copy;
}

int32_t VIndexedList::GetCapacity() const { return fLevelShift < 24 ? 256 << fLevelShift : kLargestNumber; }

VObject* VIndexedList::Get(int32_t number) const {
  if (number < 1 || number > GetCapacity()) return nullptr;
  uint32_t key = uint32_t(number - 1);
  const Node* node = fRoot;
  for (int32_t shift = fLevelShift; node; shift -= kEntryBits) {
    void* entry = node->entries[EntryOf(key, shift)];
    if (shift == 0) return static_cast<VObject*>(entry);
    node = static_cast<const Node*>(entry);
  }
  return nullptr;
}

// Frees the nodes of the path that hold nothing, from the deepest up; entries[d] is the entry of
// path[d] that leads to path[d + 1].
void VIndexedList::Prune(Node* const* path, const uint32_t* entries, int32_t depth) {
  for (int32_t d = depth - 1; d >= 0 && path[d]->count == 0; --d) {
    gDefaultMemoryMgr->DisposePtr(path[d]);
    if (d == 0) {
      fRoot = nullptr;
    } else {
      path[d - 1]->entries[entries[d - 1]] = nullptr;
      --path[d - 1]->count;
    }
  }
}

bool VIndexedList::Store(VObject* item, int32_t number) {
  if (number < 1 || number > GetCapacity()) return false;
  uint32_t key = uint32_t(number - 1);
  Node* path[4];
  uint32_t entries[4];
  int32_t depth = 0;
  Node** slot = &fRoot;
  for (int32_t shift = fLevelShift;; shift -= kEntryBits) {
    if (!*slot) {
      if (!item) return true;
      *slot = NewNode();
      if (!*slot) {
        Prune(path, entries, depth);
        return false;
      }
      if (depth > 0) ++path[depth - 1]->count;
    }
    path[depth] = *slot;
    entries[depth] = EntryOf(key, shift);
    ++depth;
    if (shift == 0) break;
    slot = reinterpret_cast<Node**>(&path[depth - 1]->entries[entries[depth - 1]]);
  }
  Node* leaf = path[depth - 1];
  void*& entry = leaf->entries[entries[depth - 1]];
  if (entry && !item) {
    --fCount;
    --leaf->count;
  } else if (!entry && item) {
    ++fCount;
    ++leaf->count;
  }
  entry = item;
  Prune(path, entries, depth);
  return true;
}

void VIndexedList::Set(VObject* item, int32_t number) { Store(item, number); }

void VIndexedList::Remove(int32_t number, bool keep) {
  VObject* item = Get(number);
  if (!item) return;
  Store(nullptr, number);
  if (!keep) delete item;
}

void VIndexedList::DeleteAll(bool keep) {
  FreeTree(fRoot, fLevelShift, !keep);
  fRoot = nullptr;
  fCount = 0;
}

bool VIndexedList::Rebuild(int32_t shift, int32_t from, int32_t delta) {
  VIndexedList rebuilt(0);
  rebuilt.fLevelShift = shift;
  int32_t number = 0;
  while (VObject* item = NextFrom(&number)) {
    int64_t target = number >= from ? int64_t(number) + delta : number;
    if (target < 1 || target > rebuilt.GetCapacity()) continue;
    if (!rebuilt.Store(item, int32_t(target))) return false;
  }
  FreeTree(fRoot, fLevelShift, false);
  fLevelShift = shift;
  fRoot = rebuilt.fRoot;
  fCount = rebuilt.fCount;
  rebuilt.fRoot = nullptr;
  return true;
}

void VIndexedList::InsertRange(int32_t first, int32_t n) {
  int32_t highest = kLargestNumber;
  if (n <= 0 || (!Get(kLargestNumber) && !PreviousFrom(&highest)) || highest < first) return;
  Rebuild(fLevelShift, first, n);
}

void VIndexedList::DeleteRange(int32_t first, int32_t n, bool keep) {
  if (n <= 0) return;
  int64_t end = int64_t(first) + n;  // first number above the range
  for (int32_t number = first - 1; VObject* item = NextFrom(&number);) {
    if (number >= end) break;
    Store(nullptr, number);
    if (!keep) delete item;
  }
  Rebuild(fLevelShift, end > kLargestNumber ? kLargestNumber : int32_t(end), -n);
}

void VIndexedList::SetMaxIndex(uint32_t maximum) {
  int32_t shift = LevelShiftFor(maximum);
  if (shift != fLevelShift) Rebuild(shift, kLargestNumber, 0);
}

namespace {

// Depth-first search for the first item whose key is at or after key (backward: at or before).
// A subtree entered past the starting entry is searched from its first (last) entry.
void* Search(void* const* entries, int32_t shift, uint32_t key, bool whole, uint32_t prefix, bool forward,
             uint32_t* found) {
  int32_t start = whole ? (forward ? 0 : 255) : int32_t(EntryOf(key, shift));
  for (int32_t e = start; forward ? e <= 255 : e >= 0; e += forward ? 1 : -1) {
    void* entry = entries[e];
    if (!entry) continue;
    uint32_t here = prefix | (uint32_t(e) << shift);
    if (shift == 0) {
      *found = here;
      return entry;
    }
    bool restart = whole || e != start;
    auto* below = static_cast<void* const*>(entry);
    if (void* item = Search(below, shift - kEntryBits, key, restart, here, forward, found)) return item;
  }
  return nullptr;
}

}  // namespace

VObject* VIndexedList::NextFrom(int32_t* number) const {
  if (!fRoot || *number >= kLargestNumber || *number >= GetCapacity()) return nullptr;
  uint32_t key = *number < 0 ? 0 : uint32_t(*number);  // the key of the number above
  uint32_t found = 0;
  void* item = Search(fRoot->entries, fLevelShift, key, false, 0, true, &found);
  if (!item) return nullptr;
  *number = int32_t(found + 1);
  return static_cast<VObject*>(item);
}

VObject* VIndexedList::PreviousFrom(int32_t* number) const {
  if (!fRoot || *number < 2) return nullptr;
  int64_t below = int64_t(*number) - 1;
  if (below > GetCapacity()) below = GetCapacity();
  uint32_t found = 0;
  void* item = Search(fRoot->entries, fLevelShift, uint32_t(below - 1), false, 0, false, &found);
  if (!item) return nullptr;
  *number = int32_t(found + 1);
  return static_cast<VObject*>(item);
}

VObject* VIndexedIterator::Next() {
  VObject* item = nullptr;
  if (fList && fPosition != 0) {
    int32_t number = fPosition == -1 ? 0 : fPosition;
    item = fList->NextFrom(&number);
    if (item) fPosition = number;
  }
  if (!item) fPosition = 0;
  return item;
}

VObject* VIndexedIterator::Previous() {
  VObject* item = nullptr;
  if (fList && fPosition != 0 && fPosition != 1) {
    int32_t number = fPosition;
    if (fPosition == -1) {
      number = VIndexedList::kLargestNumber;
      item = fList->Get(number);
    }
    if (!item) item = fList->PreviousFrom(&number);
    if (item) fPosition = number;
  }
  if (!item) fPosition = 0;
  return item;
}

VObject* VIndexedIterator::First() {
  fPosition = fList ? -1 : 0;
  return Next();
}

VObject* VIndexedIterator::Last() {
  fPosition = fList ? -1 : 0;
  return Previous();
}

VObject* VIndexedIterator::Current() const {
  return fList && fPosition > 0 ? fList->Get(fPosition) : nullptr;
}
