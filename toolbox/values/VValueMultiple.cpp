// VValueMultiple: the child list belongs to the value that created it on demand; the children
// belong to whoever attached them.
#include "toolbox/values/VValueMultiple.h"

#include "toolbox/values/VArrayListOf.h"
#include "toolbox/values/VItemRef.h"
#include "toolbox/values/ValueCodes.h"

VValueMultiple::~VValueMultiple() {
  delete fOwnedObject;
  delete fChildList;
}

int32_t VValueMultiple::CompareTo(const VValue&, int32_t, int32_t) const { return kCompareImpossible; }

VItemRef* VValueMultiple::NewItemRefAt(int32_t n, int32_t operation) {
  VItemRef* ref = NewItemRef();
  if (ref) ref->Init(n, operation);
  return ref;
}

int32_t VValueMultiple::GetTotalCount() const {
  int32_t total = GetCount();
  if (!fChildList) return total;
  for (int32_t i = 1; i <= fChildList->GetCount(); ++i) total += fChildList->GetNth(i).child->GetTotalCount();
  return total;
}

VItemRef* VValueMultiple::NewItemRef() { return nullptr; }
