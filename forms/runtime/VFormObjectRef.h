// VFormObjectRef and VFormObjectIterator: how the object commands find their objects. A reference
// names objects by object name (the wildcard "@" standing for any characters) or by the variable or
// field they show; the iterator walks a form context's objects of page 0 and the current page in
// their order, and each object answers whether the reference means it (VFormObject::IsReferencedBy).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "language/commands/FormCommandServices.h"

class VFormContext;
class VFormObject;

class VFormObjectRef {
 public:
  // The count starts at 1; the last Release deletes the reference.
  static VFormObjectRef* Make(const FormObjectDesignation& target) { return new VFormObjectRef(target); }
  void Retain() { ++fCount; }
  void Release() {
    if (--fCount == 0) delete this;
  }
  bool HasName() const { return fTarget.byName; }
  const FormObjectDesignation& GetTarget() const { return fTarget; }
  // The designation's object or variable name as text, made once for every object the reference is tried on.
  const std::string& GetName() const { return fName; }

  VFormObjectRef(const VFormObjectRef&) = delete;
  VFormObjectRef& operator=(const VFormObjectRef&) = delete;

 private:
  explicit VFormObjectRef(const FormObjectDesignation& target)
      : fTarget(target), fName(reinterpret_cast<const char*>(target.name + 1), target.name[0] < sizeof target.name ? target.name[0] : sizeof target.name - 1) {}
  ~VFormObjectRef() = default;
  int32_t fCount = 1;
  FormObjectDesignation fTarget;
  std::string fName;
};

class VFormObjectIterator {
 public:
  explicit VFormObjectIterator(const VFormContext* context);
  // The next object, null after the last.
  VFormObject* Next() { return fAt < fObjects.size() ? fObjects[fAt++] : nullptr; }

 private:
  std::vector<VFormObject*> fObjects;
  size_t fAt = 0;
};

// Every object of the context that the reference means, in the iterator's order.
std::vector<VFormObject*> ObjectsReferencedBy(const VFormContext* context, const VFormObjectRef* reference);
// The same for a designation, through a reference made and released for the call.
std::vector<VFormObject*> ObjectsDesignatedBy(const VFormContext* context, const FormObjectDesignation& target);
