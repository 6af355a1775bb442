// LookPreferenceServices: what the look manager reads of the open database and of the application's
// preferences to choose the default look: the first byte of the structure's resources "Look" 2
// (this platform's look) and 3 (the Mac OS platform's), the structure's flag that chooses the
// default of the latter, and the first byte of the database's look preference record. The client's
// connection installs it; without it no database is open.
#pragma once

#include <cstdint>

#include "toolbox/values/ServiceHook.h"

struct LookPreferenceServices {
  bool (*databaseOpen)();
  // False when the resource is missing.
  bool (*databaseLookByte)(int16_t number, uint8_t* value);
  bool (*macLookDefaultFlag)();
  // False without a look preference record.
  bool (*applicationLookByte)(int8_t* value);
};
template <>
const LookPreferenceServices ServiceHook<LookPreferenceServices>::kStandard;
