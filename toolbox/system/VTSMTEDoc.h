// VTSMTEDoc: the text-services document that the system object and the method editor hold. Text
// services (inline input of other scripts) are not used on this system, so it does nothing.
#pragma once

#include "toolbox/values/VObject.h"

class VTSMTEDoc : public VObject {
 public:
  void Activate() {}
  void Deactivate() {}
  bool IsActive() const { return false; }
  bool UsesInlineInput() const { return false; }
};

inline void UseTextServices(bool, bool) {}
