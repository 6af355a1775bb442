// ShellServices: what the shell does for the scheduler and the window rules: the quit steps, the
// idle handling of fetched events, the application's activation, and the shell's view of which
// window is the front document window.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "platform/porting/TbWindows.h"

void ShellPreQuit();
// The quit asked from outside (the quit event): the main loop starts the quit when it sees it.
void RequestApplicationQuit();
bool ApplicationQuitRequested();
void ShellCleanUp();
// Asks every other process to end and waits until they have (yielding), with the quit flag set.
void QuitApplication();

void ShellIdleEvent(const TbEventRecord* event);  // null kind: no event came
uint32_t ShellLastInputTick();
void SetApplicationActive(bool active);
bool IsApplicationActive();
void ShellSuspend();

TbWindowPtr GetFrontDocumentWindow();  // not floating, not a palette, not the toolbar
TbWindowPtr FindFrontVisibleWindow();  // of the window list, window kind 3 skipped
int16_t GetToolBarHeight(int16_t mode);

bool AccessAllowsDebugger();
bool AccessAllowsExplorer();
