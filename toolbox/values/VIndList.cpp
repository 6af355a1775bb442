#include "toolbox/values/VIndList.h"

#include <cstring>

#include "toolbox/values/SortedSearch.h"
#include "platform/porting/TbText.h"

namespace {
constexpr int16_t kOffsetGrowStep = 10;
constexpr int16_t kFreeListGrowStep = 1;
constexpr int16_t kFixedDataGrowStep = 256;
constexpr int32_t kMaxTaggedItem = 260;

int32_t TaggedStringEnd(int32_t length) { return (1 + length + 3) / 4 * 4; }
}  // namespace

VIndList::VIndList(int16_t offsetGrowStep, int16_t dataGrowStep, uint16_t flags)
    : fOffsets(offsetGrowStep, 0), fData(dataGrowStep), fFlags(flags) {}

int32_t VIndList::OffsetOf(int32_t number) const {
  int32_t offset = 0;
  fOffsets.GetAt(number, &offset);
  return offset;
}

int32_t VIndList::LengthOf(int32_t number) const {
  int32_t end = number + 1 < fOffsets.GetCount() ? OffsetOf(number + 1) : fData.GetCount();
  return end - OffsetOf(number);
}

void VIndList::MoveOffsets(int32_t from, int32_t delta) {
  char* base = fOffsets.GetData();
  for (int32_t i = from; i < fOffsets.GetCount(); ++i) {
    int32_t offset;
    std::memcpy(&offset, base + int64_t(i) * 4, 4);
    offset += delta;
    std::memcpy(base + int64_t(i) * 4, &offset, 4);
  }
}

int32_t VIndList::AppendItem(const void* bytes, int32_t length) {
  int32_t offset = fData.AppendBytes(bytes, length);
  if (offset < 0) return -1;
  int32_t number = fOffsets.Append(&offset);
  if (number < 0) {
    fData.DropBytes(length);
    return -1;
  }
  return number;
}

int32_t VIndList::Add(const void* bytes, int32_t length) {
  if (!(fFlags & kIndListSorted)) return AppendItem(bytes, length);
  int32_t position = 0;
  FindSorted(bytes, length, &position);
  return InsertAt(bytes, position, length) ? position : -1;
}

bool VIndList::InsertAt(const void* bytes, int32_t number, int32_t length) {
  int32_t count = fOffsets.GetCount();
  if (number == count) return AppendItem(bytes, length) >= 0;
  if (number < 0 || number > count) return false;
  int32_t offset = OffsetOf(number);
  if (!fOffsets.InsertAt(&offset, number)) return false;
  if (!fData.InsertBytes(bytes, offset, length)) {
    fOffsets.DeleteAt(number);
    return false;
  }
  MoveOffsets(number + 1, length);
  return true;
}

void VIndList::GetItem(int32_t number, void* destination, int32_t maximum, int32_t* length) const {
  if (number < 0 || number >= fOffsets.GetCount()) return;
  int32_t n = LengthOf(number);
  if (n > maximum) n = maximum;
  *length = n;
  if (n > 0) fData.ReadBytes(destination, OffsetOf(number), n);
}

const void* VIndList::GetItemPtr(int32_t number, int32_t* length) const {
  *length = LengthOf(number);
  return fData.GetData() + OffsetOf(number);
}

// The list stays consistent when the new bytes find no room: the item is then empty.
bool VIndList::SetItem(int32_t number, const void* bytes, int32_t length) {
  int32_t offset = OffsetOf(number);
  int32_t old = LengthOf(number);
  if (old > 0) {
    fData.DeleteBytes(offset, old);
    MoveOffsets(number + 1, -old);
  }
  if (length > 0 && !fData.InsertBytes(bytes, offset, length)) return false;
  MoveOffsets(number + 1, length);
  return true;
}

void VIndList::DeleteAt(int32_t number) {
  int32_t count = fOffsets.GetCount();
  if (number < 0 || number >= count) return;
  if (number == count - 1) {
    DeleteLast();
    return;
  }
  int32_t length = LengthOf(number);
  fData.DeleteBytes(OffsetOf(number), length);
  MoveOffsets(number + 1, -length);
  fOffsets.DeleteAt(number);
}

void VIndList::DeleteLast() {
  int32_t count = fOffsets.GetCount();
  if (count == 0) return;
  fData.DropBytes(fData.GetCount() - OffsetOf(count - 1));
  fOffsets.DeleteLast();
}

void VIndList::DeleteRange(int32_t first, int32_t count) {
  int32_t items = fOffsets.GetCount();
  if (count <= 0 || first < 0 || int64_t(first) + count > items) return;
  int32_t start = OffsetOf(first);
  int32_t end = first + count < items ? OffsetOf(first + count) : fData.GetCount();
  fData.DeleteBytes(start, end - start);
  MoveOffsets(first + count, -(end - start));
  fOffsets.DeleteRange(first, count);
}

void VIndList::DeleteAll() {
  fOffsets.DeleteAll();
  fData.DeleteAll();
}

int32_t VIndList::GetCount() const { return fOffsets.GetCount(); }

int32_t VIndList::GetDataSize() const { return fData.GetCount(); }

void VIndList::Lock() {
  fOffsets.Lock();
  fData.Lock();
}

void VIndList::Unlock() {
  fOffsets.Unlock();
  fData.Unlock();
}

void VIndList::Reserve(int32_t items, int32_t bytes, bool addGrowStep) {
  fOffsets.Reserve(items, addGrowStep);
  fData.Reserve(bytes, addGrowStep);
}

bool VIndList::FindSorted(const void* bytes, int32_t length, int32_t* position) {
  const int32_t count = GetCount();
  Lock();
  bool found = FindSortedPlace(
      count,
      [&](int32_t i) {
        int32_t itemLength = 0;
        const void* item = GetItemPtr(i, &itemLength);
        return CompareItems(bytes, length, item, itemLength);
      },
      position);
  Unlock();
  return found;
}

int32_t VIndList::CompareItems(const void* a, int32_t, const void* b, int32_t) const {
  auto x = reinterpret_cast<uintptr_t>(a), y = reinterpret_cast<uintptr_t>(b);
  return x == y ? 0 : (x > y ? 1 : -1);
}

VIndString::VIndString(int16_t dataGrowStep, uint16_t flags) : VIndList(kOffsetGrowStep, dataGrowStep, flags) {}

int32_t VIndString::CompareItems(const void* a, int32_t aLength, const void* b, int32_t bLength) const {
  return TbCompareText(a, b, int16_t(aLength), int16_t(bLength));
}

void VIndString::GetPString(int32_t number, unsigned char* destination, int32_t maximum) const {
  int32_t length = 0;
  GetItem(number, destination + 1, maximum, &length);
  destination[0] = static_cast<unsigned char>(length);
}

VTaggedIndString::VTaggedIndString(int16_t dataGrowStep, uint16_t flags)
    : VIndList(kOffsetGrowStep, dataGrowStep, flags) {}

int32_t VTaggedIndString::CompareItems(const void* a, int32_t, const void* b, int32_t) const {
  const auto* x = static_cast<const unsigned char*>(a);
  const auto* y = static_cast<const unsigned char*>(b);
  return TbCompareText(x + 1, y + 1, x[0], y[0]);
}

int32_t VTaggedIndString::AddTagged(const unsigned char* text, int32_t tag) {
  unsigned char item[kMaxTaggedItem] = {0};
  std::memcpy(item, text, size_t(text[0]) + 1);
  int32_t end = TaggedStringEnd(text[0]);
  std::memcpy(item + end, &tag, 4);
  return Add(item, end + 4);
}

void VTaggedIndString::GetTagged(int32_t number, unsigned char* destination, int32_t maximum, int32_t* tag) const {
  unsigned char item[kMaxTaggedItem];
  int32_t length = 0;
  GetItem(number, item, kMaxTaggedItem, &length);
  if (length < 5) return;
  std::memcpy(tag, item + length - 4, 4);
  int32_t kept = item[0] < maximum ? item[0] : maximum;
  destination[0] = static_cast<unsigned char>(kept);
  std::memcpy(destination + 1, item + 1, size_t(kept));
}

VFIIndString::VFIIndString() : VIndString(kFixedDataGrowStep, 0), fFreeNumbers(kFreeListGrowStep, 0) {}

int32_t VFIIndString::Add(const void* bytes, int32_t length) {
  int32_t free = fFreeNumbers.GetCount();
  if (free == 0) return AppendItem(bytes, length);
  int32_t number = 0;
  fFreeNumbers.GetAt(free - 1, &number);
  if (!SetItem(number, bytes, length)) return -1;
  fFreeNumbers.DeleteLast();
  return number;
}

void VFIIndString::DeleteAt(int32_t number) {
  if (number < 0 || number >= fOffsets.GetCount()) return;
  if (fFreeNumbers.IndexOf(&number) >= 0) return;
  int32_t length = LengthOf(number);
  if (length > 0) {
    fData.DeleteBytes(OffsetOf(number), length);
    MoveOffsets(number + 1, -length);
  }
  fFreeNumbers.Append(&number);
}

void VFIIndString::DeleteAll() {
  VIndString::DeleteAll();
  fFreeNumbers.DeleteAll();
}

int32_t VFIIndString::GetCount() const { return fOffsets.GetCount() - fFreeNumbers.GetCount(); }
