// VFileFilter: the name is cut to 63 characters; the table is the system object's.
#include "toolbox/streams/VFileFilter.h"

#include "toolbox/streams/FileTypeServices.h"

namespace {

constexpr TbTypeCode kAnyType = TbFourCC("????");

}  // namespace

VFileFilter::VFileFilter(const char* name, TbTypeCode type, TbTypeCode creator) {
  if (name) fName.FromCString(name, kCharSetAnsi);
  Take(type, creator);
}

VFileFilter::VFileFilter(const VString& name, TbTypeCode type, TbTypeCode creator) {
  fName.AssignString(name);
  Take(type, creator);
}

// Both constructors end here, after the name is set, since a name of 70 characters must be cut to
// 63. A type unknown to the table leaves both lists empty but still becomes the main type.
void VFileFilter::Take(TbTypeCode type, TbTypeCode creator) {
  fName.Truncate(kFileFilterNameLength);
  fMainType = type;
  if (type != 0 && Installed<FileTypeServices>().isKnownFileType(type)) {
    fTypes.AppendLong(int32_t(type), false);
    fCreators.AppendLong(int32_t(creator), false);
  }
}

// Types and creators are parallel lists, so both must grow together to keep their indexes matched.
void VFileFilter::AppendType(TbTypeCode type, TbTypeCode creator) {
  fTypes.AppendLong(int32_t(type), false);
  fCreators.AppendLong(int32_t(creator), false);
}

// Positions count from 1. A filter with no types holds nothing.
bool VFileFilter::HoldsType(TbTypeCode type) const {
  for (int32_t i = 1; i <= fTypes.GetCount(); ++i) {
    const TbTypeCode held = TbTypeCode(fTypes.GetLong(i));
    if (held == kAnyType || held == type) return true;
  }
  return false;
}
