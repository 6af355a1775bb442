// WindowLayers: the rules that stack windows by layer kind, give the activation to one window
// at a time, keep highlighting right, and answer which window is in front for whom. The trap
// routines of WindowTraps and the event routing use them.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "platform/porting/TbWindows.h"

TbWindowPtr FindLayerPosition(TbWindowPtr behind, int32_t kind);  // kTbInFrontOfAll, a window, or null
TbWindowPtr GetKeyWindow(const TbEventRecord* event);
TbWindowPtr GetActivatedWindow();
TbWindowPtr GetFrontLayeredWindow();
TbWindowPtr GetFrontModalWindow();
int32_t GetFrontLayeredKind(TbWindowPtr* window);
TbWindowPtr GetFrontWindowSkipping();
bool IsWindowReachable(TbWindowPtr window);
TbWindowPtr GetNextWindow(TbWindowPtr window);

// Selects and activates the window, except the user mode's main window while a form lies in front of it.
void SelectWindowForProcess(TbWindowPtr window);
bool StaysBehindOtherWindows(TbWindowPtr window);
void SelectWindowWithoutActivation(TbWindowPtr window);
bool ActivateWindowForProcess(TbWindowPtr window, bool handleNoticeNow = false);
void ActivateFirstWindow(bool documentLikeOnly);
void UpdateHighlighting();
void ChangeWindowKind(TbWindowPtr window, int32_t kind);
void ShowProcessWindow(TbWindowPtr window);
void HideProcessWindow(TbWindowPtr window);
void BringProcessToFront(int16_t n);
// Closes the process's windows; one held by a loop waiting on it only hides, its close left to the loop.
void CloseProcessWindows(int16_t n);
// A close asked while a loop holds the window (another process closes it, or the owner ends): the
// window hides and the close is kept for the loop; false when no loop holds it.
bool PutOffWindowClose(TbWindowPtr window);
void PruneWindowTable();

// Whether the owner may run a window handler now (the paint hook adds the empty-queue test).
bool OwnerMayRunHandler(int16_t owner, bool needEmptyQueue);
bool CanRunWindowHandler(TbWindowPtr window);

// Click routing for content clicks: activation first, then the owner (0 = nobody).
int16_t RouteClick(const TbEventRecord* event, TbWindowPtr window, int16_t part);
// The shell's click handling: drags an activatable window by its drag region for its process.
int16_t RouteShellClick(TbEventRecord* event);
extern uint8_t& gShellFrameDragFlag;

// The select trap's own activation is suppressed while above 0.
int32_t SelectActivationSuppressed();
void ChangeSelectActivationSuppression(int32_t delta);

// An event loop that waits on a window (a list, a record's entry) holds it for its time, so that a close
// asked meanwhile leaves nothing up the loop's stack on a freed window: the loop sees ClosePending and
// ends, and the window goes as the hold does (also when the owner's stack unwinds), or at once when the
// loop made the window for itself (disposeAtEnd).
class WindowLoopHold {
 public:
  WindowLoopHold(TbWindowPtr window, bool disposeAtEnd);
  ~WindowLoopHold();
  WindowLoopHold(const WindowLoopHold&) = delete;
  WindowLoopHold& operator=(const WindowLoopHold&) = delete;
  bool ClosePending() const;

 private:
  TbWindowPtr fWindow;
  bool fDisposeAtEnd;
};
