// VFileFilter: a named choice of file types, as the file dialogs list them and the folder iterators
// apply them: the types it accepts with their creators, and the type it was made for.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/VNumberArrays.h"
#include "toolbox/values/VObject.h"
#include "toolbox/values/VText.h"

constexpr int32_t kFileFilterNameLength = 63;

class VFileFilter : public VObject {
 public:
  // A type that the file-type table knows is taken with its creator; the main type is the given one
  // in any case.
  VFileFilter(const char* name, TbTypeCode type = 0, TbTypeCode creator = 0);
  VFileFilter(const VString& name, TbTypeCode type = 0, TbTypeCode creator = 0);
  VFileFilter(const VFileFilter&) = delete;
  VFileFilter& operator=(const VFileFilter&) = delete;

  const VText& GetName() const { return fName; }
  int32_t CountTypes() const { return fTypes.GetCount(); }
  bool HoldsType(TbTypeCode type) const;  // '????' among the types holds every type
  TbTypeCode GetMainType() const { return fMainType; }
  const VArrayLong& GetTypes() const { return fTypes; }
  const VArrayLong& GetCreators() const { return fCreators; }
  // As they are, whether the table knows them or not.
  void AppendType(TbTypeCode type, TbTypeCode creator);
  void SetMainType(TbTypeCode type) { fMainType = type; }

 private:
  void Take(TbTypeCode type, TbTypeCode creator);

  VText fName;
  VArrayLong fTypes;
  VArrayLong fCreators;
  TbTypeCode fMainType = 0;
};
