// VObjectPtrArray: a failed read leaves the array empty, every element already read disposed of,
// so that a damaged stream never leaves half an array behind.
#include "toolbox/values/VObjectPtrArray.h"

#include <cstdint>
#include <cstring>

#include "platform/porting/TbErrors.h"
#include "toolbox/values/ReadBounds.h"
#include "toolbox/values/VStreamVIT.h"
#include "toolbox/values/ValueCodes.h"

namespace {
constexpr int64_t kTagBytes = 4;
}  // namespace

VObjectPtrArray::~VObjectPtrArray() {
  if (!fOwnsObjects) return;
  for (int32_t i = fCount - 1; i >= 0; --i) delete GetObject(i);
}

VStreamableObject* VObjectPtrArray::GetObject(int32_t index) const {
  VStreamableObject* object;
  std::memcpy(&object, ElementAt(index), sizeof object);
  return object;
}

void VObjectPtrArray::SetObject(int32_t index, VStreamableObject* object) {
  std::memcpy(ElementAt(index), &object, sizeof object);
}

VStreamableObject* VObjectPtrArray::CreateItem(int32_t) { return nullptr; }

int32_t VObjectPtrArray::GetItemKind(const VStreamableObject*) const { return 0; }

void VObjectPtrArray::DisposeItem(int32_t, VStreamableObject* element) { delete element; }

bool VObjectPtrArray::CheckVersion(int32_t& version) const {
  version = 1;
  return true;
}

void VObjectPtrArray::DisposeObjects() {
  for (int32_t i = fCount - 1; i >= 0; --i) {
    DisposeItem(i, GetObject(i));
    SetObject(i, nullptr);
  }
}

void VObjectPtrArray::DeleteAt(int32_t index) {
  if (index >= 0 && index < fCount && fOwnsObjects) DisposeItem(index, GetObject(index));
  VArray::DeleteAt(index);
}

void VObjectPtrArray::DeleteRange(int32_t index, int32_t n) {
  if (index < 0 || index >= fCount || n <= 0) return;
  if (n > fCount - index) n = fCount - index;
  if (fOwnsObjects) {
    for (int32_t i = index + n - 1; i >= index; --i) DisposeItem(i, GetObject(i));
  }
  VArray::DeleteRange(index, n);
}

void VObjectPtrArray::DeleteAll() {
  if (fOwnsObjects) DisposeObjects();
  VArray::DeleteAll();
}

int32_t VObjectPtrArray::WriteContent(VStreamVIT& stream) const {
  int32_t version = 1;
  CheckVersion(version);
  if (int32_t err = stream.PutLong(-version)) return err;
  int32_t err = stream.PutLong(fCount);
  for (int32_t i = 0; i < fCount && err == 0; ++i) {
    const VStreamableObject* element = GetObject(i);
    if (fTagged) err = stream.PutLong(GetItemKind(element));
    if (err == 0) err = element->WriteContent(stream);
  }
  return err;
}

int32_t VObjectPtrArray::ReadContent(VStreamVIT& stream, int32_t context) {
  DeleteAll();
  int32_t version = 0;
  if (int32_t err = stream.GetLong(&version)) return err;
  if (version >= 0 || version == INT32_MIN) return kNotAnObjectArray;  // the lowest has no positive
  version = -version;
  if (!CheckVersion(version)) return kNotAnObjectArray;
  int32_t count = 0;
  int32_t err = stream.GetLong(&count);
  if (err == 0) err = ReserveForStream(stream, count);
  if (err == 0) err = ReadElements(stream, count, context);
  if (err == 0) return 0;
  DisposeObjects();
  DeleteAll();
  return err;
}

// A tagged element takes at least its 4-byte tag, so a count beyond the stream is refused as the
// short read it is. Room is reserved only for the elements the stream can hold (an untagged one
// may take no byte at all, so the array grows past that as they arrive).
int32_t VObjectPtrArray::ReserveForStream(VStreamVIT& stream, int32_t count) {
  int64_t remaining = stream.GetRemaining();
  if (fTagged && count > 0 && !CountFits(count, kTagBytes, remaining)) return kStreamVITEndOfData;
  int64_t room = count;
  if (remaining >= 0 && remaining < room) room = remaining;
  if (room > 0) Reserve(int32_t(room), false);
  return 0;
}

int32_t VObjectPtrArray::ReadElements(VStreamVIT& stream, int32_t count, int32_t context) {
  for (int32_t i = 0; i < count; ++i) {
    int32_t tag = 0;
    if (fTagged) {
      if (int32_t err = stream.GetLong(&tag)) return err;
    }
    VStreamableObject* element = CreateItem(tag);
    if (!element) return kTbMemFullErr;
    if (int32_t err = element->ReadContent(stream, context)) {
      delete element;
      return err;
    }
    if (AddObject(element) < 0) {
      delete element;
      return kTbMemFullErr;
    }
  }
  return 0;
}
