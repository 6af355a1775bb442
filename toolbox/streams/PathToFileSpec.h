// PathToFileSpec: the file spec of a path that comes through the call-back, as plug-ins
// and components pass paths: zero-terminated, in the Macintosh character set.
#pragma once

#include "platform/porting/TbTypes.h"

constexpr int32_t kCallbackPathLimit = 4000;  // longer paths are cut

// 0 when done; -43 with a valid file spec when only the file is missing.
TbOSErr PathToFileSpec(const char* path, TbFileSpec* spec);
