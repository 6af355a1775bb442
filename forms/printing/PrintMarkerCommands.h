// PrintMarkerCommands: a form's methods, while the form prints, read and move its markers by the
// language's marker codes (708, 709). Registered from the folder's hooks.
#pragma once

#include <cstdint>

enum : int16_t {
  kCmdGetPrintMarker = 708,
  kCmdSetPrintMarker = 709,
};

constexpr int16_t kErrorNoPrintedForm = 71;

void RegisterPrintMarkerCommands();
