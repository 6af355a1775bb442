// VStreamLimiter: a hook that a caller installs on a stream to cap what it carries; asked before
// every typed read and write with the item's byte count. The system installs none of its own.
#pragma once

#include <cstdint>

#include "toolbox/values/VObject.h"

class VStreamLimiter : public VObject {
 public:
  // True when byteCount more bytes may not pass.
  virtual bool Refuses(int32_t byteCount) = 0;
};
