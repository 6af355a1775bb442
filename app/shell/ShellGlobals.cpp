/*
 * Defines the shell's shared state once for the program; the three byte flags start at zero.
 */
#include "app/shell/ShellGlobals.h"

ShellWindowGlobals gShellWindows;
SchedulerShellFlags gSchedulerShellFlags;
ShellResourceFiles gShellResourceFiles;
ShellAccessRights gShellAccess;
ShellOptions gShellOptions;
uint8_t FrameFetchMark = 0;
uint8_t DatabaseOpenFlag = 0;
uint8_t DoubleByteSystem = 0;
