// PluginServices: what the language core needs of the plug-in registry and the component manager
// above it: the routines the loaded plug-ins declare (76-byte entries, name first), the plug-ins and
// their modules, the call of a routine through its plug-in's entry, and whether a component hides a
// project method's code. The call-back layer installs them; without it no plug-in is loaded and no
// component hides anything.
#pragma once

#include <cstdint>

#include "toolbox/values/ServiceHook.h"

#pragma pack(push, 2)
struct PluginRoutineEntry {
  unsigned char name[32];
  int16_t plugin;
  int16_t routine;
  int16_t paramCount;
  uint8_t resultKind;  // 0: a procedure
  uint8_t swapBytes;
  uint8_t paramKinds[36];
};
#pragma pack(pop)
static_assert(sizeof(PluginRoutineEntry) == 76);

// A plug-in as the language sees it: its number, its resource file and the range of its routines.
struct PluginRoutines {
  int16_t number = 0;
  int16_t moduleId = 0;
  int16_t firstRoutine = 0;
  int16_t routineCount = 0;
};

struct PluginServices {
  int16_t (*routineCount)();
  const PluginRoutineEntry* (*routineAt)(int16_t index);  // 1-based
  int16_t (*pluginCount)();
  PluginRoutines (*pluginAt)(int16_t index);
  // The structure's list of plug-ins: its count and the resource file recorded for a position from 0.
  int16_t (*moduleCount)();
  int16_t (*moduleId)(int16_t index);
  // Calls routine number (1-based) with the parameter blocks and the result area.
  void (*callPluginEntry)(int16_t routine, void** blocks, int16_t count, void* result);
  bool (*hidesMethodCode)(int16_t methodNumber);
};
template <>
const PluginServices ServiceHook<PluginServices>::kStandard;
