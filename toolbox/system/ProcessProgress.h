// ProcessProgress: the progress display of one language process, kept in its taskuser: the block
// handed to the progress hooks, how deep begin and end calls are nested, the views' gauge (owned
// by the record while a display runs), whether the thermometer window is open, and where that
// window stood when it was last closed.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/VObject.h"

struct ProcessProgress {
  int32_t parameters[8] = {};
  int16_t nesting = 0;
  std::unique_ptr<VObject> gauge;
  uint8_t windowOpen = 0;
  TbRect lastWindowRect{0, 0, 0, 0};
};
