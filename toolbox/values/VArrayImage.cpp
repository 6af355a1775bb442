#include "toolbox/values/VArrayImage.h"

#include "toolbox/values/VObjectElements.h"

VArrayImage::VArrayImage(int32_t count) : VArrayValue(int32_t(sizeof(VObject*))) { SetCount(count, false); }

VArrayImage::VArrayImage(const VArrayImage& other) : VArrayValue(int32_t(sizeof(VObject*))) {
  InitFrom(other);
  DuplicateElementObjects();
}

VArrayImage& VArrayImage::operator=(const VArrayImage& other) {
  if (this == &other) return *this;
  SetCount(0, false);
  InitFrom(other);
  DuplicateElementObjects();
  return *this;
}

VArrayImage::~VArrayImage() { DeleteElementObjects(1, fCount); }

VValue* VArrayImage::Clone() const { return new VArrayImage(*this); }

bool VArrayImage::IsConvertible() const { return false; }

int32_t VArrayImage::GetValueKind() const { return kValueArrayLast; }

int32_t VArrayImage::GetElementKind() const { return kValuePicture; }

void VArrayImage::GetValue(VValue& destination, int32_t n) const {
  auto* picture = static_cast<const VValue*>(GetElementObject(n));
  if (picture) {
    destination.FromValue(*picture);
  } else {
    destination.Clear();
  }
}

void VArrayImage::FromValue(const VValue& source, int32_t n) {
  if (!CheckIndex(n)) return;
  SetElementObject(source.GetValueKind() == kValuePicture ? source.Clone() : nullptr, n);
}

void VArrayImage::SetElementFrom(const VValue& picture, int32_t n) {
  if (!CheckIndex(n)) return;
  SetElementObject(picture.Clone(), n);
}

int32_t VArrayImage::CompareTo(const VValue&, int32_t, int32_t) const { return kCompareImpossible; }

int32_t VArrayImage::FindValue(const VValueSingle&, int32_t, bool, int32_t) const { return -1; }

int32_t VArrayImage::CompareElements(const void*, const void*) const { return kCompareImpossible; }

bool VArrayImage::SetCount(int32_t n, bool reallocate) {
  if (n < fCount) DeleteElementObjects(n < 0 ? 1 : n + 1, fCount - n);
  return VArrayValue::SetCount(n, reallocate);
}

void VArrayImage::DuplicateElementObjects() { CloneObjectElements(*this); }

void VArrayImage::DeleteElementObjects(int32_t first, int32_t count) {
  DeleteObjectElements(*this, first, count, fCount);
}
