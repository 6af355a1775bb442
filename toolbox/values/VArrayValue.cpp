// VArrayValue: element numbers run from 1. The block holds exactly the elements (no headroom), so
// an array that grows one element at a time resizes its block at every step. A run of elements
// deleted past the end is cut there, and an append that finds no room answers -1, so that no
// element is lost and no failure looks like success.
#include "toolbox/values/VArrayValue.h"

#include <cstring>

#include "platform/porting/TbErrors.h"
#include "toolbox/values/VStack.h"
#include "toolbox/values/VStream.h"

namespace {

constexpr int32_t kExchangeBuffer = 256;  // bounds the element size of a sort or a reversal

}  // namespace

// Locks the block for the lifetime of the object; without a block there is no data and the
// destructor unlocks nothing. Element addresses are good only within that lifetime, so the block
// must not be resized or replaced meanwhile.
VArrayValue::BlockLock::BlockLock(const VArrayValue& array)
    : fBlock(array.fBlock),
      fData(fBlock ? gDefaultMemoryMgr->LockBlock(fBlock) : nullptr),
      fSize(array.fElementSize) {}

VArrayValue::BlockLock::~BlockLock() {
  if (fBlock) gDefaultMemoryMgr->UnlockBlock(fBlock);
}

VArrayValue::VArrayValue(int32_t elementSize)
    : VValueMultiple(-1), fElementSize(elementSize), fBlock(gDefaultMemoryMgr->NewEmptyBlock()) {}

// Leaves the link group first, so that no other member can reach this array afterwards. A class
// whose elements are objects has to delete them in its own destructor.
VArrayValue::~VArrayValue() {
  LinkArray(nullptr);
  if (fBlock) gDefaultMemoryMgr->DisposeBlock(fBlock);
}

int32_t VArrayValue::GetStorageSize() const { return fBlock ? gDefaultMemoryMgr->GetBlockSize(fBlock) : 0; }

// The same count returns at once, even with reallocate set. A smaller count without it leaves the
// block and the capacity alone, so going from 10 to 4 and back to 8 needs no resize.
bool VArrayValue::SetCount(int32_t n, bool reallocate) {
  if (n == fCount) return true;
  if (n < 0) n = 0;
  if (n > fCapacity || reallocate) {
    // Computed in 64 bits: 300000000 elements of 8 bytes would need 2400000000, more than the
    // manager's 32-bit size can express, and are refused.
    int64_t bytes = int64_t(fElementSize) * n;
    if (!fBlock || bytes > INT32_MAX || !gDefaultMemoryMgr->SetBlockSizeCleared(fBlock, int32_t(bytes)))
      return false;
    fCapacity = n;
  }
  fCount = n;
  // The current element never lies past the last one; 0 means that there is none.
  if (fCurrent > n) fCurrent = n;
  return true;
}

bool VArrayValue::BeginStreamRead(VStream& stream, int32_t count, int64_t leastBytes, int32_t* answer) {
  // The stream is checked before the block is sized, so a count from damaged data cannot ask for
  // memory that the stream could never fill.
  if (count <= 0 || !stream.CanHold(leastBytes, 1)) {
    SetCount(0, false);
    *answer = stream.GetError();
    return false;
  }
  if (!SetCount(count, false)) {
    SetCount(0, false);
    int32_t error = gDefaultMemoryMgr->GetLastError();
    *answer = error != 0 ? error : kTbMemFullErr;  // a size the manager was never asked for
    return false;
  }
  return true;
}

int32_t VArrayValue::EndStreamRead(VStream& stream) {
  if (stream.GetError() != 0) SetCount(0, false);
  return stream.GetError();
}

// Replaces n by the real element number, which callers then use directly. With no current element,
// -1 is refused as well, because fCurrent is then 0.
bool VArrayValue::CheckIndex(int32_t& n) const {
  if (n == -1) n = fCurrent;
  if (n >= 1 && n <= fCount) return true;
  n = -1;
  return false;
}

void VArrayValue::SetCurrentElement(int32_t n) {
  if (n > fCount) n = fCount;
  fCurrent = n < 0 ? 0 : n;
}

// Grows at the end, then shifts the tail up. Inserting 3 elements at 2 into 5 moves the 4 elements
// from 2 on to 5, and MoveElements clears 2 to 4 for the new ones.
bool VArrayValue::InsertElements(int32_t position, int32_t count, bool noResort) {
  int32_t old = fCount;
  bool grown = SetCount(old + count, false);
  // After a failed growth this moves nothing: the tail would end at old + count, which is past the
  // capacity, and MoveElements refuses that.
  if (position <= old) MoveElements(position, position + count, old - position + 1);
  if (fKeepsSorted && !noResort) Sort(false);
  return grown;
}

void VArrayValue::DeleteElements(int32_t position, int32_t count) {
  if (position < 1 || position > fCount || count <= 0) return;
  if (count > fCount - position + 1) count = fCount - position + 1;
  // The objects are deleted before the move, which overwrites their pointers as plain bytes.
  DeleteElementObjects(position, count);
  // The move clears the slots it leaves at the end, so a SetCount that deletes the objects there
  // finds null pointers, not those just moved down.
  if (position + count <= fCount) MoveElements(position + count, position, fCount - position - count + 1);
  SetCount(fCount - count, true);
}

void VArrayValue::MoveElements(int32_t from, int32_t to, int32_t count) {
  if (from < 1 || from > fCount || to < 1 || to > fCount || from == to || count < 1) return;
  // The run may reach past the count but not past the capacity, which is what the block really
  // holds.
  if (int64_t(to) + count - 1 > fCapacity) return;
  BlockLock lock(*this);
  std::memmove(lock.Element(to), lock.Element(from), size_t(count) * size_t(fElementSize));
  // The whole distance of the move is cleared, so that no pointer remains in two slots. Moving 4
  // elements from 2 to 5 clears 2 to 4; moving 2 elements from 4 to 2 clears 4 and 5. Elements
  // lying in the gap are lost, so the run has to include all that is to survive.
  int32_t uncovered = to > from ? to - from : from - to;
  int32_t firstCleared = to > from ? from : to + count;
  std::memset(lock.Element(firstCleared), 0, size_t(uncovered) * size_t(fElementSize));
}

int32_t VArrayValue::AppendElement(bool alsoLinked) {
  int32_t n = fCount + 1;
  // Sorting is held back, because n has to name the new, still empty element until it is set.
  if (!InsertElements(n, 1, true)) return -1;
  if (!alsoLinked || !fLinkGroup) return n;
  // Every other member gets an element at the same number; one that cannot grow undoes them all.
  int32_t done = 0;
  bool failed = false;
  for (int32_t i = 1; i <= fLinkGroup->GetCount() && !failed; ++i) {
    auto* member = static_cast<VArrayValue*>(fLinkGroup->GetNth(i));
    if (member == this) continue;
    failed = !member->InsertElements(n, 1, true);
    if (!failed) ++done;
  }
  if (!failed) return n;
  // The group is walked in the same order as before, so the members that grew come first and the
  // count reaches 0 before the one that failed.
  for (int32_t i = 1; i <= fLinkGroup->GetCount() && done > 0; ++i) {
    auto* member = static_cast<VArrayValue*>(fLinkGroup->GetNth(i));
    if (member == this) continue;
    member->DeleteElements(n, 1);
    --done;
  }
  DeleteElements(n, 1);
  return -1;
}

// Each append sets its new element with the setter it is named after; the current element is kept.
template <typename Setter>
int32_t VArrayValue::AppendWith(bool alsoLinked, Setter set) {
  // The new element is current while the setter runs. Afterwards the old number is restored, cut
  // to the count in case the array has become shorter.
  int32_t saved = fCurrent;
  int32_t n = AppendElement(alsoLinked);
  if (n < 0) return -1;
  fCurrent = n;
  set(n);
  fCurrent = saved > fCount ? fCount : saved;
  return n;
}

int32_t VArrayValue::AppendBoolean(bool value, bool alsoLinked) {
  return AppendWith(alsoLinked, [&](int32_t n) { FromBoolean(value, n); });
}

int32_t VArrayValue::AppendWord(int16_t value, bool alsoLinked) {
  return AppendWith(alsoLinked, [&](int32_t n) { FromWord(value, n); });
}

int32_t VArrayValue::AppendLong(int32_t value, bool alsoLinked) {
  return AppendWith(alsoLinked, [&](int32_t n) { FromLong(value, n); });
}

int32_t VArrayValue::AppendHour(int32_t seconds, bool alsoLinked) {
  return AppendWith(alsoLinked, [&](int32_t n) { FromHour(seconds, n); });
}

int32_t VArrayValue::AppendReal(double value, bool alsoLinked) {
  return AppendWith(alsoLinked, [&](int32_t n) { FromReal(value, n); });
}

int32_t VArrayValue::AppendDate(const DateRec& date, bool alsoLinked) {
  return AppendWith(alsoLinked, [&](int32_t n) { FromDate(&date, n); });
}

int32_t VArrayValue::AppendString(const VString& value, bool alsoLinked) {
  return AppendWith(alsoLinked, [&](int32_t n) { FromString(value, n); });
}

int32_t VArrayValue::AppendAssignedValue(const VValue& value, bool alsoLinked) {
  return AppendWith(alsoLinked, [&](int32_t n) { AssignValue(value, n); });
}

int32_t VArrayValue::AppendElementObject(VObject* object, bool alsoLinked) {
  // On success the slot owns the object; a failed append never calls the setter, so the object is
  // deleted just once below.
  int32_t n = AppendWith(alsoLinked, [&](int32_t at) { SetElementObject(object, at); });
  if (n < 0) delete object;  // it was given to the array, which found no room for it
  return n;
}

// Sorts only when the setting is switched on; setting it again does nothing, and switching it off
// keeps the present order.
void VArrayValue::SetSorted(bool keep) {
  bool wasKept = fKeepsSorted != 0;
  fKeepsSorted = keep ? 1 : 0;
  if (keep && !wasKept) Sort(false);
}

// A group has at least two members. When one of two leaves, the last one is released too and the
// list is deleted; from a group of three the other two stay linked.
void VArrayValue::LeaveLinkGroup() {
  VChainListPtrOf<VObject*>* group = fLinkGroup;
  if (!group) return;
  fLinkGroup = nullptr;
  group->DeleteItem(this, true);
  if (group->GetCount() > 1) return;
  if (auto* last = static_cast<VArrayValue*>(group->GetFirst())) {
    last->fLinkGroup = nullptr;
    group->DeleteItem(last, true);
  }
  delete group;
}

void VArrayValue::LinkArray(VArrayValue* other) {
  // Comes before other's group is looked at: if the two arrays are alone in one group, leaving
  // dissolves it and other then needs a new one.
  LeaveLinkGroup();
  if (!other || other == this) return;
  if (!other->fLinkGroup) {
    auto* group = new VChainListPtrOf<VObject*>;
    if (!group) return;
    if (group->Add(other) == 0) {
      delete group;
      return;
    }
    other->fLinkGroup = group;
  }
  if (other->fLinkGroup->Add(this) == 0) {
    // A group made just above holds only other at this point and is dissolved again; an older
    // group keeps its members.
    if (other->fLinkGroup->GetCount() < 2) other->LeaveLinkGroup();
    return;
  }
  fLinkGroup = other->fLinkGroup;
}

// Takes over the bytes of the other's block without deleting this array's objects or cloning the
// other's: the caller releases the old ones first and calls DuplicateElementObjects after. The
// last element becomes the current one. If the block cannot be copied, the array ends up empty.
void VArrayValue::InitFrom(const VArrayValue& other) {
  LeaveLinkGroup();
  VBlockRef copy = other.fBlock ? gDefaultMemoryMgr->DuplicateBlock(other.fBlock) : nullptr;
  fKeepsSorted = other.fKeepsSorted;
  if (!copy) {
    SetCount(0, true);
    return;
  }
  if (fBlock) gDefaultMemoryMgr->DisposeBlock(fBlock);
  fBlock = copy;
  fElementSize = other.fElementSize;
  fCapacity = other.fCapacity;
  fCount = other.fCount;
  fCurrent = other.fCount;
}

// Afterwards each array owns a set of element objects of its own: the copy gets new ones.
void VArrayValue::CopyFrom(const VArrayValue& other) {
  // The copy is made before anything is given up, so a lack of memory leaves this array as it was.
  // Unlike InitFrom, this keeps the link group and the sorted setting and takes the other's
  // current element.
  VBlockRef copy = other.fBlock ? gDefaultMemoryMgr->DuplicateBlock(other.fBlock) : nullptr;
  if (!copy) return;
  DeleteElementObjects(1, fCount);
  if (fBlock) gDefaultMemoryMgr->DisposeBlock(fBlock);
  fBlock = copy;
  fElementSize = other.fElementSize;
  fCapacity = other.fCapacity;
  fCount = other.fCount;
  fCurrent = other.fCurrent;
  DuplicateElementObjects();
}

// Takes indexes from 0, while Element and fCurrent count from 1. The current element follows its
// content, and the permutation records the same swap.
void VArrayValue::Exchange(const BlockLock& lock, int32_t i, int32_t j, int32_t* permutation) {
  char buffer[kExchangeBuffer];
  std::memcpy(buffer, lock.Element(i + 1), size_t(fElementSize));
  std::memcpy(lock.Element(i + 1), lock.Element(j + 1), size_t(fElementSize));
  std::memcpy(lock.Element(j + 1), buffer, size_t(fElementSize));
  if (permutation) {
    int32_t t = permutation[i];
    permutation[i] = permutation[j];
    permutation[j] = t;
  }
  if (fCurrent == i + 1)
    fCurrent = j + 1;
  else if (fCurrent == j + 1)
    fCurrent = i + 1;
}

// An iterative quicksort over 0-based ranges with the last element as pivot. The larger part of
// each partition waits on a stack, the smaller one is done at once, so the stack stays shallow.
void VArrayValue::SortRanges(bool descending, int32_t* permutation) {
  const int32_t sign = descending ? -1 : 1;
  BlockLock lock(*this);
  auto cmp = [&](int32_t a, int32_t b) {
    return sign * CompareElements(lock.Element(a + 1), lock.Element(b + 1));
  };
  VLongStack ranges;
  int32_t lo = 0, hi = fCount - 1;
  for (;;) {
    // A range just taken up, if longer than 5 elements, gets its middle element as pivot; with the
    // last one, a range already in order would split off a single element at a time.
    if (hi - lo > 4) Exchange(lock, (lo + hi) / 2, hi, permutation);
    while (lo < hi) {
      // i passes elements up to the pivot and j those from the pivot on. With 3 1 2 the pivot is
      // 2: 3 and 1 are swapped, the scans cross at index 1, and the swap with the end gives 1 2 3.
      int32_t i = lo, j = hi - 1;
      for (;;) {
        while (i <= j && cmp(i, hi) <= 0) ++i;
        while (j >= i && cmp(j, hi) >= 0) --j;
        if (i >= j) break;
        Exchange(lock, i, j, permutation);
      }
      Exchange(lock, i, hi, permutation);
      int32_t p = i;
      // With the range 0 to 9 and the pivot at 6, the left part has 6 elements and the right 3, so
      // 0 to 5 waits and 7 to 9 goes on.
      bool leftLarger = p - lo > hi - p;
      int32_t keepLo = leftLarger ? lo : p + 1, keepHi = leftLarger ? p - 1 : hi;
      if (keepHi > keepLo && (!ranges.Push(keepLo) || !ranges.Push(keepHi))) return;
      if (leftLarger)
        lo = p + 1;
      else
        hi = p - 1;
    }
    if (ranges.GetCount() == 0) return;
    // Popped in the reverse of the order in which the bounds were pushed.
    hi = int32_t(ranges.Pop());
    lo = int32_t(ranges.Pop());
  }
}

void VArrayValue::Sort(bool descending) {
  if (fCount < 2 || fElementSize > kExchangeBuffer) return;
  int32_t* permutation = nullptr;
  if (fLinkGroup) {
    // All members must have the same count, since the permutation is applied to each; otherwise
    // nothing is sorted, this array included.
    for (int32_t i = 1; i <= fLinkGroup->GetCount(); ++i)
      if (static_cast<VArrayValue*>(fLinkGroup->GetNth(i))->GetCount() != fCount) return;
    permutation = reinterpret_cast<int32_t*>(gDefaultMemoryMgr->NewPtr(fCount * int32_t(sizeof(int32_t))));
    if (!permutation) return;
    // Starts as the identity, and each exchange swaps its numbers too. Sorting c a b leaves 1 2 0,
    // which turns a linked x y z into y z x.
    for (int32_t i = 0; i < fCount; ++i) permutation[i] = i;
  }
  // Even a sort cut short (its stack of ranges found no room) keeps the linked arrays in step.
  SortRanges(descending, permutation);
  if (permutation) {
    for (int32_t i = 1; i <= fLinkGroup->GetCount(); ++i) {
      auto* member = static_cast<VArrayValue*>(fLinkGroup->GetNth(i));
      if (member != this) member->ApplyPermutation(permutation);
    }
    gDefaultMemoryMgr->DisposePtr(permutation);
  }
}

void VArrayValue::ApplyPermutation(const int32_t* permutation) {
  // Reads from a copy, because writing in place would overwrite elements that are still to be
  // moved. Object pointers only change slots, so each object keeps a single owner.
  VBlockRef old = fBlock ? gDefaultMemoryMgr->DuplicateBlock(fBlock) : nullptr;
  if (!old) return;
  {
    BlockLock lock(*this);
    const char* source = gDefaultMemoryMgr->LockBlock(old);
    for (int32_t i = 0; i < fCount; ++i)
      std::memcpy(lock.Element(i + 1), source + int64_t(permutation[i]) * fElementSize, size_t(fElementSize));
    gDefaultMemoryMgr->UnlockBlock(old);
  }
  gDefaultMemoryMgr->DisposeBlock(old);
}

void VArrayValue::Reverse() {
  if (fCount < 2 || fElementSize > kExchangeBuffer) return;
  BlockLock lock(*this);
  char buffer[kExchangeBuffer];
  // The two numbers meet in the middle; with an odd count the middle element stays where it is.
  for (int32_t i = 1, j = fCount; i < j; ++i, --j) {
    std::memcpy(buffer, lock.Element(i), size_t(fElementSize));
    std::memcpy(lock.Element(i), lock.Element(j), size_t(fElementSize));
    std::memcpy(lock.Element(j), buffer, size_t(fElementSize));
  }
}

VObject* VArrayValue::GetElementObject(int32_t n) const {
  if (!CheckIndex(n)) return nullptr;
  BlockLock lock(*this);
  VObject* object;
  // The slot is read as a pointer, so this is only for arrays whose elements are object pointers.
  // The array still owns the object.
  std::memcpy(&object, lock.Element(n), sizeof object);
  return object;
}

void VArrayValue::SetElementObject(VObject* object, int32_t n) {
  if (!CheckIndex(n)) {
    delete object;
    return;
  }
  BlockLock lock(*this);
  VObject* old;
  std::memcpy(&old, lock.Element(n), sizeof old);
  // The old object is deleted before the new one is stored, so the object passed in must not be
  // the one already in this slot.
  delete old;
  std::memcpy(lock.Element(n), &object, sizeof object);
}

VObject* VArrayValue::DetachElementObject(int32_t n) {
  if (!CheckIndex(n)) return nullptr;
  BlockLock lock(*this);
  VObject* object;
  std::memcpy(&object, lock.Element(n), sizeof object);
  // The slot becomes null and the count stays the same, so the array will not delete the object
  // that the caller now owns.
  VObject* none = nullptr;
  std::memcpy(lock.Element(n), &none, sizeof none);
  return object;
}
