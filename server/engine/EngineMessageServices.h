// EngineMessageServices: what the engine shows and logs through the subsystems above it (the
// dialogs and alerts of the window framework, the progress gauge of the views, the event log of
// the server's shell). Installed by the server's shell at start-up; the defaults are those of a
// server without windows: nothing is shown, a gauge is never cancelled.
#pragma once

#include <cstdint>

#include "toolbox/values/ServiceHook.h"

struct EngineMessageServices {
  // Item `place` of string list 91 with the code (the engine's error report).
  void (*showEngineError)(int16_t place, int16_t code);
  // Database message n of the engine's alert list, with the table's name and the record number.
  void (*showDatabaseMessage)(int16_t message, int16_t code, int16_t table, int32_t record);
  void (*showAttentionAlert)(const unsigned char* message);
  // The dialog "messdejaoccupe2": "mess0" the message, "mess3" the owner process's name.
  void (*showRecordInUseDialog)(const unsigned char* message, int16_t ownerProcess);
  void (*progressOpen)(int16_t titleKind);
  void (*progressSet)(int32_t done, int32_t total);
  void (*progressClose)();
  // A Windows-style event: the top two bits of the code give its kind (2 a warning).
  void (*logEvent)(uint32_t code, int32_t value);
};
template <>
const EngineMessageServices ServiceHook<EngineMessageServices>::kStandard;
