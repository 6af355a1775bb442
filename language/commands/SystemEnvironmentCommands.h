// SystemEnvironmentCommands: what a method may ask of the machine and the running program: the
// beep, the machine's and the user's names, system folders, the program's file, the platform, the
// modifier keys, the structure's name, the version, and the system log.
#pragma once

#include <cstdint>

// The program's version: the low word holds it as two bytes (major, then minor and fix), the high
// word the stage (0x80 a final release) and the build.
constexpr uint32_t kProgramVersionWord = 0x80011700;

void RegisterSystemEnvironmentCommands();
