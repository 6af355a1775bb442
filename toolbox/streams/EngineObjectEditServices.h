// EngineObjectEditServices: the dialog that edits an engine object's field or formula and its
// format. The window framework installs its own at start-up.
#pragma once

#include "toolbox/values/ServiceHook.h"

class VEngineObject;

struct EngineObjectEditServices {
  // True when the user accepted; the object has then been changed in place.
  bool (*edit)(VEngineObject& object);
};

// Without the window framework: nothing to edit with, the object stays as it is.
template <>
const EngineObjectEditServices ServiceHook<EngineObjectEditServices>::kStandard;
