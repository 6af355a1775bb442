// ProcessWindowStack: the windows a process opens, stacked; the top one is the process's current
// window and draws. The runtime closes them level by level, and answers where a window stands in
// the stack and in the front-to-back order of the screen.
#pragma once

#include <cstdint>

#include "platform/porting/TbWindows.h"

#pragma pack(push, 2)
struct StackedWindow {
  TbWindowPtr window;
  int16_t state;
  uint8_t reserved[34];
  uint8_t flag;
  uint8_t unused;
};
#pragma pack(pop)
static_assert(sizeof(StackedWindow) == 46);

// Puts a window on the running process's stack: it becomes the current window and draws.
bool StackProcessWindow(TbWindowPtr window, int16_t state, uint8_t flag);
// Closes the stacked windows from the top down to and including the level; named apart from the
// scheduler's CloseProcessWindows, which closes every window of a process.
void CloseStackedWindows(int16_t level);
// The 1-based level of the window (the last matching level), 0 when absent.
int16_t FindStackedWindow(TbWindowPtr window);
bool IsTopStackedWindow(TbWindowPtr window);
bool IsCurrentWindowCovered();
// While set, front-window checks answer false.
void SuspendFrontWindowChecks(bool suspend);
bool IsFrontProcessWindow(TbWindowPtr window);
// The window the running process draws in.
TbWindowPtr DrawingWindow();
