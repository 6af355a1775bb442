// PictureLibrary: every count read from the index is bounded by the bytes that hold it, so that a
// damaged or shortened index shows fewer pictures, never bytes past its end.
#include "design/toolkit/PictureLibrary.h"

#include <algorithm>
#include <cstring>

#include "language/callback/ModuleMgr.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/streams/PseudoResources.h"

namespace {

// A 32-byte name field and a 2-byte number make one entry. Entry i starts at 2 + 34 * i, so entry
// 2 starts at byte 70 and its number is at byte 102.
constexpr int32_t kEntrySize = 34;
constexpr int32_t kNameRoom = 32;
constexpr uint32_t kCellInfoSignature = 0x5049575A;  // 'PIWZ'
constexpr uint32_t kCellInfoVersion = 1;

enum : int32_t { kInfoSignature = 0, kInfoVersion = 4, kInfoEditMark = 8, kInfoColumns = 10, kInfoRows = 12, kInfoCellFlag = 14 };

// Put and Get dereference the handle at each call, so they stay right after a resize has moved the
// block. They check no bounds: the caller must know that the bytes exist.
template <typename T>
void Put(TbHandle h, int32_t at, T v) {
  std::memcpy(*h + at, &v, sizeof v);
}
template <typename T>
T Get(TbHandle h, int32_t at) {
  T v{};
  std::memcpy(&v, *h + at, sizeof v);
  return v;
}

// The handle must already have its full 20 bytes. Clearing them first leaves the four reserved
// bytes at zero.
void FillCellInfo(TbHandle h, const PictureCellInfo& v) {
  std::memset(*h, 0, kPictureCellInfoSize);
  Put<uint32_t>(h, kInfoSignature, kCellInfoSignature);
  Put<uint32_t>(h, kInfoVersion, kCellInfoVersion);
  Put<int16_t>(h, kInfoEditMark, v.editMark);
  Put<int16_t>(h, kInfoColumns, v.columns);
  Put<int16_t>(h, kInfoRows, v.rows);
  Put<int16_t>(h, kInfoCellFlag, v.cellFlag);
}

}  // namespace

// Only the size decides: a description of 20 bytes is left as it is, one of another size loses its
// values to the defaults.
bool NormalizePictureCellInfo(TbHandle info) {
  if (!info) return false;
  if (*info && TbGetHandleSize(info) == kPictureCellInfoSize) return true;
  TbSetHandleSize(info, kPictureCellInfoSize);
  // The size is read back because a resize can fail, and FillCellInfo would then write past the
  // end.
  if (!*info || TbGetHandleSize(info) != kPictureCellInfoSize) return false;
  FillCellInfo(info, PictureCellInfo{});
  ChangedPseudoResource(info);
  return true;
}

// Reading can change the resource, since a description of the wrong size is reset on the way.
// Without a handle the result is the default values.
PictureCellInfo ReadPictureCellInfo(TbHandle info) {
  PictureCellInfo v;
  if (!NormalizePictureCellInfo(info)) return v;
  v.editMark = Get<int16_t>(info, kInfoEditMark);
  v.columns = Get<int16_t>(info, kInfoColumns);
  v.rows = Get<int16_t>(info, kInfoRows);
  v.cellFlag = Get<int16_t>(info, kInfoCellFlag);
  return v;
}

void WritePictureCellInfo(TbHandle info, const PictureCellInfo& values) {
  if (!NormalizePictureCellInfo(info)) return;
  FillCellInfo(info, values);
  ChangedPseudoResource(info);
}

// Rows come before columns here, the reverse of PictureCellInfo, so two swapped arguments would
// compile unnoticed. The handle is this function's to dispose of until AddPseudoResource has
// accepted it.
TbHandle CreatePictureCellInfo(int16_t number, int16_t editMark, int16_t cellFlag, int16_t rows, int16_t columns) {
  TbHandle h = TbNewHandleClear(kPictureCellInfoSize);
  if (!h) return nullptr;
  FillCellInfo(h, PictureCellInfo{editMark, columns, rows, cellFlag});
  if (!AddPseudoResource(h, kPictureCellInfoType, number)) {
    TbDisposeHandle(h);
    return nullptr;
  }
  ChangedPseudoResource(h);
  MarkPseudoResourcePurgeable(h);
  return h;
}

// An index that is missing starts as two zero bytes, a count of 0. fLastNumber takes the number of
// the last entry, not the highest one: entries numbered 5, 9, 7 give 7.
VResLib::VResLib(TbTypeCode indexType, int16_t indexNumber, TbTypeCode pictureType)
    : fIndexType(indexType), fPictureType(pictureType), fIndexNumber(indexNumber) {
  fIndex = GetPseudoResource(fIndexType, fIndexNumber, true);
  if (!fIndex) {
    TbHandle empty = TbNewHandleClear(2);
    if (empty && AddPseudoResource(empty, fIndexType, fIndexNumber)) {
      ChangedPseudoResource(empty);
      ReleasePseudoResourceLockOfHandle(empty);
      fIndex = empty;
    } else if (empty) {
      TbDisposeHandle(empty);
    }
  }
  fCachedCount = Count();
  fLastNumber = fCachedCount > 0 ? GetNumberAt(int16_t(fCachedCount - 1)) : int16_t(-1);
}

VResLib::~VResLib() {
  for (int16_t i = Count(); i-- > 0;)
    if (IsLocked(i)) Unlock(i);
}

// A handle whose block is gone counts as no index, so Count gives 0 and lookups by index find
// nothing.
TbHandle VResLib::Index() const { return fIndex && *fIndex ? fIndex : nullptr; }

// With 70 bytes there is room for (70 - 2) / 34 = 2 entries, so a stored count of 5 reads as 2,
// and a negative one as 0.
int16_t VResLib::Count() const {
  TbHandle index = Index();
  if (!index || TbGetHandleSize(index) < 2) return 0;
  const int16_t count = Get<int16_t>(index, 0);
  const int32_t room = (TbGetHandleSize(index) - 2) / kEntrySize;
  return int16_t(std::clamp<int32_t>(count, 0, room));
}

int16_t VResLib::GetNumberAt(int16_t i) const {
  if (i < 0 || i >= Count()) return -1;
  return Get<int16_t>(Index(), 2 + kEntrySize * i + kNameRoom);
}

int16_t VResLib::IndexOfNumber(int16_t number) const {
  for (int16_t i = 0; i < Count(); ++i)
    if (GetNumberAt(i) == number) return i;
  return -1;
}

// The caller's buffer needs 32 bytes. Capping the length byte at 31 keeps the copy inside the
// entry's name field.
void VResLib::GetName(int16_t i, unsigned char* name) const {
  name[0] = 0;
  if (i < 0 || i >= Count()) return;
  const char* at = *Index() + 2 + kEntrySize * i;
  name[0] = uint8_t(std::min<int>(uint8_t(at[0]), kNameRoom - 1));
  std::memcpy(name + 1, at + 1, name[0]);
}

TbHandle VResLib::GetPicture(int16_t i) const {
  const int16_t number = GetNumberAt(i);
  return number < 0 || !IsVisible(i) ? nullptr : GetPseudoResource(fPictureType, number, true);
}

// The components of the open database decide; a picture of none, or without components, is free.
bool VResLib::IsVisible(int16_t i) const {
  if (i < 0) return false;
  ModuleMgr* modules = TheModuleMgr();
  return !modules || modules->IsModuleResourceVisible(fPictureType, GetNumberAt(i));
}

bool VResLib::IsEditable(int16_t i) const {
  if (i < 0) return false;
  ModuleMgr* modules = TheModuleMgr();
  return !modules || modules->GetModuleResourceLevel(fPictureType, GetNumberAt(i)) < kModuleLevelUnreadable;
}

bool VResLib::IsProtected(int16_t i) const { return !IsEditable(i); }

TbHandle VResLib::GetCompanion(int16_t i, TbTypeCode type) const {
  if (i < 0 || i >= Count() || !IsVisible(i)) return nullptr;
  return GetPseudoResource(type, GetNumberAt(i), true);
}

// Locking twice records nothing new, so a single Unlock undoes it. The picture decides the result:
// if it is absent or busy, no companion is tried and nothing is recorded.
bool VResLib::Lock(int16_t i) {
  if (i < 0 || i >= Count() || !IsEditable(i)) return false;
  if (IsLocked(i)) return true;
  const int16_t number = GetNumberAt(i);
  bool busy = false;
  TbHandle picture = FetchPseudoResource(fPictureType, number, &busy, true);
  if (!picture || busy) return false;
  fLocks.push_back(LockItem{fPictureType, number, picture});
  for (TbTypeCode type : fCompanions) {
    bool companionBusy = false;
    // A companion that is missing or busy is passed over, and the lock still counts as obtained.
    if (TbHandle companion = FetchPseudoResource(type, number, &companionBusy, true); companion && !companionBusy)
      fLocks.push_back(LockItem{type, number, companion});
  }
  return true;
}

// Locks are found by number, so the picture and its companions go together. Walking backwards
// keeps an erase from shifting items not yet visited. The result is true even when nothing was
// locked.
bool VResLib::Unlock(int16_t i) {
  const int16_t number = GetNumberAt(i);
  for (size_t k = fLocks.size(); k-- > 0;) {
    if (fLocks[k].number != number) continue;
    if (fLocks[k].handle) ReleasePseudoResourceLock(fLocks[k].type, number);
    fLocks.erase(fLocks.begin() + std::ptrdiff_t(k));
  }
  return true;
}

bool VResLib::IsLocked(int16_t i) const {
  const int16_t number = GetNumberAt(i);
  return number >= 0 && std::any_of(fLocks.begin(), fLocks.end(), [number](const LockItem& l) { return l.number == number; });
}

// The store's own locks are ruled out before the owner is asked for, because the last test only
// tells that there is an owner, not who it is.
bool VResLib::IsBusy(int16_t i) const {
  if (!IsEditable(i)) return true;
  if (IsLocked(i)) return false;
  const int16_t number = GetNumberAt(i);
  return number >= 0 && GetPseudoResourceLockOwner(fPictureType, number) != 0;
}

// The index grows before the picture is added, so a shortage of memory leaves no picture without
// an entry. The count is written last: until then the index still reads as its old entries.
bool VResLib::Add(const unsigned char* name, int16_t number, TbHandle picture) {
  bool busy = false;
  TbHandle index = FetchPseudoResource(fIndexType, fIndexNumber, &busy, true);
  if (!index || busy) {
    TbDisposeHandle(picture);
    return false;
  }
  // Count reads through fIndex, so the handle just fetched must be stored before the call.
  fIndex = index;
  const int16_t count = Count();
  const int32_t size = 2 + kEntrySize * (count + 1);
  TbSetHandleSize(index, size);
  if (!*index || TbGetHandleSize(index) != size) {
    TbDisposeHandle(picture);
    ReleasePseudoResourceLockOfHandle(index);
    return false;
  }
  // Set before the picture is accepted, so NextFreeNumber also moves past a number that was
  // refused.
  fLastNumber = number;
  if (!AddPseudoResource(picture, fPictureType, number)) {
    TbDisposeHandle(picture);
    // Takes back the room made for the entry. The stored count was not raised yet.
    TbSetHandleSize(index, 2 + kEntrySize * count);
    ReleasePseudoResourceLockOfHandle(index);
    return false;
  }
  ChangedPseudoResource(picture);
  MarkPseudoResourcePurgeable(picture);
  // The address is taken only now, because resizing the index can move its block.
  char* entry = *index + 2 + kEntrySize * count;
  std::memset(entry, 0, kEntrySize);
  entry[0] = char(std::min<int>(name[0], kNameRoom - 1));
  std::memcpy(entry + 1, name + 1, size_t(uint8_t(entry[0])));
  std::memcpy(entry + kNameRoom, &number, 2);
  Put<int16_t>(index, 0, int16_t(count + 1));
  ChangedPseudoResource(index);
  ReleasePseudoResourceLockOfHandle(index);
  fCachedCount = int16_t(count + 1);
  return true;
}

// Only the 32 name bytes are rewritten; the picture's number behind them stays. Clearing them
// first leaves no rest of a longer old name.
void VResLib::Rename(const unsigned char* name, int16_t i) {
  bool busy = false;
  TbHandle index = FetchPseudoResource(fIndexType, fIndexNumber, &busy, true);
  if (!index) return;
  fIndex = index;
  // A busy index and an absent entry keep the lock as it was.
  if (busy || i < 0 || i >= Count()) return;
  char* entry = *index + 2 + kEntrySize * i;
  std::memset(entry, 0, kNameRoom);
  entry[0] = char(std::min<int>(name[0], kNameRoom - 1));
  std::memcpy(entry + 1, name + 1, size_t(uint8_t(entry[0])));
  ChangedPseudoResource(index);
  ReleasePseudoResourceLockOfHandle(index);
}

void VResLib::Delete(int16_t i) {
  bool busy = false;
  TbHandle index = FetchPseudoResource(fIndexType, fIndexNumber, &busy, true);
  if (!index) return;
  fIndex = index;
  if (busy) return;
  const int16_t count = Count();
  if (i >= 0 && i < count) {
    // The number must be read before the entries move, as index i then means the next picture.
    const int16_t number = GetNumberAt(i);
    Unlock(i);
    RemovePseudoResourceById(fPictureType, number, true);
    for (TbTypeCode type : fCompanions) RemovePseudoResourceById(type, number, true);
    char* base = *index + 2;
    // Closes the gap. Deleting entry 1 of 4 moves two entries, 68 bytes, from byte 70 to byte 36;
    // the handle is cut only afterwards, or the tail would be lost.
    std::memmove(base + kEntrySize * i, base + kEntrySize * (i + 1), size_t(kEntrySize) * size_t(count - i - 1));
    Put<int16_t>(index, 0, int16_t(count - 1));
    // Kept in step so that CheckIndexChange does not report the store's own deletion.
    fCachedCount = int16_t(count - 1);
    TbSetHandleSize(index, 2 + kEntrySize * (count - 1));
    ChangedPseudoResource(index);
  }
  ReleasePseudoResourceLockOfHandle(index);
}

// No list of numbers means that the number is free. The list is disposed of here, and its count is
// bounded by the bytes it has.
bool VResLib::IsNumberFree(int16_t number) const {
  int32_t count = 0;
  TbHandle ids = GetPseudoResourceIDs(fPictureType, &count);
  if (!ids) return true;
  bool free = true;
  const int32_t held = std::min<int32_t>(count, TbGetHandleSize(ids) / 2);
  for (int32_t i = 0; i < held && free; ++i) free = Get<int16_t>(ids, 2 * i) != number;
  TbDisposeHandle(ids);
  return free;
}

int16_t VResLib::NextFreeNumber() const {
  if (fLastNumber < 0) return UniquePseudoResourceID(fPictureType);
  // The counter is 32 bits wide because a 16-bit one could never exceed 32767 and end the loop.
  // After 7 it tries 8, then 9, and so on; when none is free the resource layer chooses.
  for (int32_t n = fLastNumber + 1; n <= 32767; ++n)
    if (IsNumberFree(int16_t(n))) return int16_t(n);
  return UniquePseudoResourceID(fPictureType);
}

// Only the counts are compared: with 5 cached, 4 entries give 2 and 6 give 3. The cached count is
// not renewed here but by Add and Delete.
int16_t VResLib::CheckIndexChange() {
  if (TbHandle reloaded = GetPseudoResource(fIndexType, fIndexNumber, true)) fIndex = reloaded;
  const int16_t count = Count();
  return count == fCachedCount ? 1 : count < fCachedCount ? 2 : 3;
}

// No lock is taken and the index is not marked changed. An entry that was found proves that the
// index is loaded, so fIndex can be used directly.
int16_t VResLib::RemoveEntryOfNumber(int16_t number) {
  const int16_t i = IndexOfNumber(number);
  if (i < 0) return -1;
  const int16_t count = Count();
  char* base = *fIndex + 2;
  std::memmove(base + kEntrySize * i, base + kEntrySize * (i + 1), size_t(kEntrySize) * size_t(count - i - 1));
  Put<int16_t>(fIndex, 0, int16_t(count - 1));
  TbSetHandleSize(fIndex, 2 + kEntrySize * (count - 1));
  return i;
}
