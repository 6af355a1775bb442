// ShellGlobals: the state of the application shell that the scheduler and the window rules read
// or set: the shell's special windows, the scheduler flags, the resource files, the access rights
// of the process menu and the shell's options. The shell writes it; here it is read, with the few
// answers derived from it (the toolbar's height, the access tests, the quit asked from outside).
#pragma once

#include <cstdint>

#include "platform/porting/TbEvents.h"
#include "platform/porting/TbWindows.h"

struct ShellWindowGlobals {
  TbWindowPtr toolbarWindow = nullptr;
  TbWindowPtr frameWindow = nullptr;
  TbWindowPtr tipWindow = nullptr;
  TbWindowPtr rememberedWindow = nullptr;
  int16_t firstProcess = 0;  // the application's first process
};

struct SchedulerShellFlags {
  uint8_t userBreak = 0;
  uint8_t returnToDesign = 0;
  uint8_t paletteFlag = 0;    // the next window is a palette
  int16_t exemptProcess = 0;  // runs despite an exclusive process while the shell talks to the server
};

struct ShellResourceFiles {
  int16_t application = -1;  // the application's own resource file
  int16_t structure = -1;    // the open database's structure resource file
};

struct ShellAccessRights {
  uint8_t debugger = 0;  // the user may hand processes to the debugger
  uint8_t explorer = 0;  // the user may open the runtime explorer
};

using ShellWindowRoutine = void (*)(TbWindowPtr window, int32_t data);

struct ShellOptions {
  uint8_t updateFlash = 0;          // debugging: flash every update before it is drawn
  uint8_t ownWindowProcs = 1;       // definition procedures 2016-2031 make windows of their own
  uint8_t requestWaitSuppressed = 0;
  int32_t requestWaitRefCon = 0;    // reference value given to the request-wait dialog
  uint8_t toolbarShown = 0;
  int16_t toolbarMode = 0;
  uint8_t quitting = 0;             // the pre-quit step ran
  ShellWindowRoutine frameUpdate = nullptr;
};

extern ShellWindowGlobals& gShellWindows;
extern SchedulerShellFlags& gSchedulerShellFlags;
extern ShellResourceFiles& gShellResourceFiles;
extern ShellAccessRights& gShellAccess;
extern ShellOptions& gShellOptions;
extern uint8_t& FrameFetchMark;
extern uint8_t& DatabaseOpenFlag;
extern uint8_t& DoubleByteSystem;

// The design toolbar's height in pixels for a mode (-1: the current one); 0 while it is hidden.
int16_t GetToolBarHeight(int16_t mode);

bool AccessAllowsDebugger();
bool AccessAllowsExplorer();

// The quit asked from outside (the quit event): the shell's main loop starts the quit when it sees it.
void RequestApplicationQuit();
bool ApplicationQuitRequested();
// Whether the program is asked to quit, the event being the quit event counting as the request: a
// dialog's filter then ends the dialog as a cancel.
bool QuitAskedDuringDialog(const TbEventRecord& event);
