// SystemEnvironmentCommands: what a method may ask of the machine and the running program: the
// beep, the machine's and the user's names, system folders, the program's file, the platform, the
// modifier keys, and the system log.
#pragma once

void RegisterSystemEnvironmentCommands();
