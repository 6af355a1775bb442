#include "language/core/RuntimeSupport.h"

#include <cstring>

#include "language/core/DebuggerServices.h"
#include "toolbox/system/MemoryHandles.h"

void DisposeHandleArray(TbHandle* array, int16_t* count) {
  if (!*array) {
    *count = 0;
    return;
  }
  CurrentDebuggerServices().forgetBreakpoints(*array);
  int32_t n = *count < 0 ? -int32_t(*count) : *count;
  int32_t held = TbGetHandleSize(*array) / int32_t(sizeof(TbHandle));
  if (n > held) n = held;
  int16_t error = 0;
  for (int32_t i = 0; i < n; ++i) {
    TbHandle line;
    std::memcpy(&line, **array + int64_t(i) * sizeof line, sizeof line);
    if (line && DisposeMemHandle(line) != 0) error = LastMemError;
  }
  DisposeMemHandle(*array);
  if (error != 0) LastMemError = error;
  *array = nullptr;
  *count = 0;
}
