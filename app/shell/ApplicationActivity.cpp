/*
 * Keeps the last input tick and the active flag in the shared shell state, where the two getters
 * read them, and does the shell's small jobs as each event is noted.
 */
#include "app/shell/ApplicationActivity.h"

#include "app/shell/AppShellState.h"
#include "app/shell/MainFrame.h"
#include "platform/porting/TbEvents.h"
#include "toolbox/system/ShellGlobals.h"
#include "toolbox/system/WindowKinds.h"
#include "toolbox/views/ClipboardWindow.h"
#include "platform/porting/TbTime.h"
#include "platform/porting/TbWindows.h"

namespace {

ApplicationActivityState& Activity() { return CurrentAppShellState().activity; }


}  // namespace

void NoteShellEvent(const TbEventRecord* event) {
  // Null events leave the tick alone, so idling does not count as input.
  if (event && event->what != kTbNullEvent) Activity().lastInputTick = TbTickCount();
  // The frame takes the files dropped on it before the event goes to a process.
  if (event && event->what == kTbDropEvent) HandleDroppedFiles(*event);
  // Refreshed on every call, even with a null pointer, while the idle work below waits for a null
  // event.
  RefreshClipboardWindow();
  if (event && event->what == kTbNullEvent) {
    SendIdleToKindWindows();
    SwitchPalettes(false);
  }
}

void NoteApplicationActive(bool active) { Activity().active = active; }

void SuspendShell() {
  if (gShellWindows.tipWindow && TbIsWindowVisible(gShellWindows.tipWindow)) TbHideWindow(gShellWindows.tipWindow);
}

uint32_t ShellLastInputTick() { return Activity().lastInputTick; }

bool IsApplicationActive() { return Activity().active; }
