#include "forms/runtime/VFormObjectRef.h"

#include <string>

#include "forms/runtime/FormObjectOperations.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject.h"

VFormObjectIterator::VFormObjectIterator(const VFormContext* context) {
  if (context) fObjects = context->CurrentObjects();
}

// A name matches the object's name; a variable the variable an active object or a list box shows;
// a field a field object of that table (an object without a table of its own is of the form's).
bool VFormObject::IsReferencedBy(const VFormObjectRef* reference) const {
  if (!reference) return false;
  const FormObjectDesignation& target = reference->GetTarget();
  const RuntimeObjectRecord& r = *GetRecord();
  const std::string& name = reference->GetName();
  if (target.byName) return ObjectNameMatches(name, r.name);
  if (target.field)
    return r.type == kRecordField && r.fieldNumber == target.fieldNumber &&
           (r.tableIndex == target.table || (r.tableIndex == 0 && fContext && target.table == fContext->GetTable()));
  return (r.type == kRecordActive || r.type == kRecordListBox) && !r.variable.empty() && r.variable == name;
}

std::vector<VFormObject*> ObjectsReferencedBy(const VFormContext* context, const VFormObjectRef* reference) {
  std::vector<VFormObject*> found;
  VFormObjectIterator objects(context);
  while (VFormObject* o = objects.Next())
    if (o->IsReferencedBy(reference)) found.push_back(o);
  return found;
}

std::vector<VFormObject*> ObjectsDesignatedBy(const VFormContext* context, const FormObjectDesignation& target) {
  VFormObjectRef* reference = VFormObjectRef::Make(target);
  std::vector<VFormObject*> found = ObjectsReferencedBy(context, reference);
  reference->Release();
  return found;
}
