#include "toolbox/values/VObjectArray.h"

#include <cstring>

VObjectArray::VObjectArray(int16_t growStep) : VArray(int16_t(sizeof(VObject*)), growStep, 0) {}

VObjectArray::~VObjectArray() { DeleteRange(0, fCount); }

int32_t VObjectArray::Add(const void*) { return -1; }

VObject* VObjectArray::GetObject(int32_t index) const {
  if (index < 0 || index >= fCount) return nullptr;
  VObject* object;
  std::memcpy(&object, ElementAt(index), sizeof object);
  return object;
}

void VObjectArray::DeleteAt(int32_t index) {
  if (index < 0 || index >= fCount) return;
  delete GetObject(index);
  VArray::DeleteAt(index);
}

void VObjectArray::DeleteRange(int32_t index, int32_t n) {
  if (n > fCount - index) n = fCount - index;
  for (int32_t i = 0; i < n; ++i) DeleteAt(index);
}

void VObjectArray::DeleteLast() {
  if (fCount > 0) DeleteAt(fCount - 1);
}

void VObjectArray::DeleteAll() {
  if (fCount > 0) DeleteRange(0, fCount);
}
