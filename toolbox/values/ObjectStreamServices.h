// ObjectStreamServices: the streams behind VObject's handle and memory-block forms. The handle
// stream and the memory-block stream are kinds of toolbox/streams, which installs these at start-up.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/ServiceHook.h"

class VObject;

struct ObjectStreamServices {
  int32_t (*loadFromHandle)(VObject& object, TbHandle handle, int32_t tag);
  int32_t (*saveToHandle)(const VObject& object, TbHandle* variable, int32_t tag);
  int32_t (*loadFromPtr)(VObject& object, const void* data, int32_t size, int32_t tag);
};

// Without the streams there is no stream to carry the object: every form answers "not supported".
template <>
const ObjectStreamServices ServiceHook<ObjectStreamServices>::kStandard;
