// StructureHooks: the structure editor's answers to the hooks of the folders below it, installed by
// the application shell at each program's start: the new table's definition of the server's engine
// (EngineStructureServices), the table displays of the language core's structure notices
// (DesignServices), and the structure window's route in the window kinds table.
#pragma once

#include <cstdint>

#include "platform/porting/TbWindows.h"

void InstallStructureHooks();
// The window kinds table's hook of 'STRU': the window's events from another process's loop.
int16_t StructureWindowKindHook(TbWindowPtr window, int32_t reference, int16_t event, const unsigned char* value,
                                intptr_t data);
