// WindowTraps: the scheduler's routines for the toolbox's window calls (new window, new colour
// window, show, hide, select, close, front window, set cursor). They stack windows by layer,
// keep one activation, keep the windows of hidden processes hidden and give each process its
// own front window; they reach the porting layer's own behaviour through the saved routines.
#pragma once

#include <cstdint>

#include "platform/porting/TbCursor.h"
#include "platform/porting/TbWindows.h"

void InstallWindowTraps();  // saves the layer's routines and installs these
void RemoveWindowTraps();

TbWindowPtr PatchedNewWindow(void* storage, const TbRect* bounds, const unsigned char* title, bool visible,
                             int16_t procID, TbWindowPtr behind, bool goAwayFlag, int32_t refCon);
TbWindowPtr PatchedNewCWindow(void* storage, const TbRect* bounds, const unsigned char* title, bool visible,
                              int16_t procID, TbWindowPtr behind, bool goAwayFlag, int32_t refCon);
void PatchedShowWindow(TbWindowPtr window);
void PatchedHideWindow(TbWindowPtr window);
void PatchedSelectWindow(TbWindowPtr window);
void PatchedCloseWindow(TbWindowPtr window);
TbWindowPtr PatchedFrontWindow();
void PatchedSetCursor(const TbCursor* cursor);

// The layer's own routines, as saved when the traps were installed.
void SavedSelectWindow(TbWindowPtr window);
void SavedShowWindow(TbWindowPtr window);
void SavedHideWindow(TbWindowPtr window);
TbWindowPtr SavedFrontWindow();

int32_t WindowCreationDepth();
// Modal dialog loops run on the scheduler fiber.
int32_t SchedulerModalCount();
void ChangeSchedulerModalCount(int32_t delta);
void ResetSchedulerModalCount();

// The process in front while it runs modal work (keys posted without a process go to it), 0 when
// none. The scope sets it for its lifetime and puts the previous one back, so nested modal work
// of other processes unwinds in order.
int16_t FrontmostProcessNumber();
void SetFrontmostProcessNumber(int16_t process);
class FrontmostProcessScope {
 public:
  explicit FrontmostProcessScope(int16_t process);
  ~FrontmostProcessScope();
  FrontmostProcessScope(const FrontmostProcessScope&) = delete;
  FrontmostProcessScope& operator=(const FrontmostProcessScope&) = delete;

 private:
  int16_t saved_;
};
