/*
 * Keeps the running process's windows as packed entries in one memory handle of its task, with the
 * top entry mirrored in the task's current window and state. Stacking and closing update that
 * mirror and the shared drawing window together. The queries at the end walk the screen's window
 * list from front to back and match it against the stack or the window owners.
 */
#include "language/core/ProcessWindowStack.h"

#include <cstring>

#include "language/core/LanguageCoreState.h"
#include "language/core/MethodDebuggerServices.h"
#include "language/core/LanguageTask.h"
#include "platform/porting/TbPorts.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/WindowTable.h"

namespace {
WindowStackState& Stack() { return CurrentLanguageCoreState().windowStack; }
constexpr int32_t kEntrySize = int32_t(sizeof(StackedWindow));

// Copies the entry out, so no pointer into the handle is kept. Level 2 occupies bytes 46 to 91 and
// needs a handle of at least 92; a level outside the handle gives a zeroed entry.
StackedWindow EntryAt(const LanguageTask* task, int16_t level) {
  StackedWindow e{};
  if (task->windowEntries && level >= 1 && int64_t(level) * kEntrySize <= TbGetHandleSize(task->windowEntries)) {
    std::memcpy(&e, *task->windowEntries + int64_t(level - 1) * kEntrySize, sizeof e);
  }
  return e;
}

bool BelongsToProcess(const LanguageTask* task, TbWindowPtr w) {
  return w == task->baseWindow || FindStackedWindow(w) != 0;
}
}  // namespace

TbWindowPtr DrawingWindow() { return Stack().drawingWindow; }

bool StackProcessWindow(TbWindowPtr window, int16_t state, uint8_t flag) {
  LanguageTask* task = CurrentLanguageTask();
  int32_t size = (task->windowCount + 1) * kEntrySize;
  if (!task->windowEntries) task->windowEntries = NewMemHandle(size);
  else SetMemHandleSize(task->windowEntries, size);
  // Memory is obtained before anything else changes, so on failure the count and the current
  // window stay as they were.
  if (!task->windowEntries || LastMemError != 0) return false;
  StackedWindow e{};
  e.window = window;
  e.state = state;
  e.flag = flag;
  std::memcpy(*task->windowEntries + int64_t(task->windowCount) * kEntrySize, &e, sizeof e);
  ++task->windowCount;
  task->currentWindow = window;
  task->currentWindowState = state;
  Stack().drawingWindow = window;
  return true;
}

void CloseStackedWindows(int16_t level) {
  LanguageTask* task = CurrentLanguageTask();
  // A top window with a state above 0 stops the whole call, lower levels included.
  if (!task->currentWindow || task->currentWindowState > 0) return;
  Installed<MethodDebuggerServices>().closePendingWindow();
  if (task->windowCount < level || level < 1) return;
  // The number of rounds is fixed first because windowCount shrinks inside: 5 windows and level 3
  // give 3 rounds, closing levels 5, 4 and 3.
  for (int32_t times = task->windowCount - level + 1; times > 0; --times) {
    TbWindowPtr closing = task->currentWindow;
    --task->windowCount;
    if (task->windowCount == 0) {
      task->currentWindowState = 0;
      Stack().drawingWindow = task->baseWindow;
      DisposeMemHandleRef(&task->windowEntries);
      task->currentWindow = nullptr;
    } else {
      StackedWindow top = EntryAt(task, task->windowCount);
      task->currentWindowState = top.state;
      Stack().drawingWindow = top.window;
      task->currentWindow = top.window;
    }
    // The window below is already current and drawing here, so neither field still names the
    // window being disposed.
    if (closing && TbIsWindow(closing)) TbDisposeWindow(closing);
    if (Stack().drawingWindow && TbIsWindow(Stack().drawingWindow)) TbSetPort(&Stack().drawingWindow->port);
  }
}

int16_t FindStackedWindow(TbWindowPtr window) {
  const LanguageTask* task = CurrentLanguageTask();
  int16_t found = 0;
  for (int16_t level = 1; level <= task->windowCount; ++level) {
    if (EntryAt(task, level).window == window) found = level;
  }
  return found;
}

// The frontmost window found on the stack decides; windows of others in front of it are skipped.
bool IsTopStackedWindow(TbWindowPtr window) {
  for (TbWindowPtr w = TbGetWindowList(); w; w = w->nextWindow) {
    if (FindStackedWindow(w) != 0) return w == window;
  }
  return false;
}

// Whichever comes first from the front decides: the current window means uncovered, the base or
// another stacked window means covered. An empty window list counts as covered.
bool IsCurrentWindowCovered() {
  const LanguageTask* task = CurrentLanguageTask();
  if (!task->ownDebuggerContext) return false;
  TbWindowPtr first = TbGetWindowList();
  if (!first) return true;
  for (TbWindowPtr w = first; w; w = w->nextWindow) {
    if (w == task->currentWindow) return false;
    if (BelongsToProcess(task, w)) return true;
  }
  return false;
}

void SuspendFrontWindowChecks(bool suspend) { Stack().frontChecksSuspended = suspend; }

bool IsFrontProcessWindow(TbWindowPtr window) {
  if (Stack().frontChecksSuspended) return false;
  for (TbWindowPtr w = TbGetWindowList(); w; w = w->nextWindow) {
    if (!w->visible) continue;
    // With a null window the question becomes whether the frontmost visible window belongs to the
    // running process; otherwise windows without an owner are passed over.
    if (!window) return GetWindowOwner(w) == CurrentProcessNumber();
    if (GetWindowOwner(w) != 0) return w == window;
  }
  return false;
}
