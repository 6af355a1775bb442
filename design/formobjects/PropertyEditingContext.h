// PropertyEditingContext: what the property list asks of the form editor whose selection it shows;
// the form editor implements it (the list sits below the editor).
#pragma once

#include <cstdint>
#include <functional>

#include "design/formobjects/ObjectProperties.h"

class LayoutObject;
class VCommand;

class PropertyEditingContext {
 public:
  virtual ~PropertyEditingContext() = default;
  virtual int32_t CountSelectedObjects() const = 0;
  // Each selected object, members of selected groups instead of their groups.
  virtual void ForEachSelectedObject(const std::function<void(const LayoutObject&)>& visit) const = 0;
  // The form's own properties while nothing is selected: 1, 0 or -1.
  virtual int16_t GetFormPropertyState(int32_t property) const = 0;
  // A selected object's property: 1, 0 or -1; an editor whose object stands for its selected parts
  // (a list box's columns) answers for them.
  virtual int16_t GetObjectPropertyState(const LayoutObject& object, int32_t property) const {
    return GetPropertyState(object, property);
  }
  virtual bool IsUserModeEditor() const = 0;
  virtual bool HasCurrentForm() const = 0;
  virtual bool CanEditForm() const = 0;
  // The change a row's command carries, applied to the form or to every selected object.
  virtual void HandlePropertyCommand(const VCommand& command) = 0;
};
