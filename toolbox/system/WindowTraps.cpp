#include "toolbox/system/WindowTraps.h"

#include "toolbox/system/FrontWindows.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessEvents.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/SchedulerState.h"
#include "toolbox/system/ShellGlobals.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbOptions.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbTraps.h"
#include "toolbox/system/WindowLayers.h"
#include "toolbox/system/WindowTable.h"

namespace {

constexpr int16_t kOwnWindowProcFirst = 2016;
constexpr int16_t kOwnWindowProcLast = 2031;
constexpr int16_t kPlainTopProc = 32;
constexpr int16_t kAltBoxProc = 3;
constexpr int16_t kOffScreenLeft = -5000;

WindowTrapState& State() { return CurrentSchedulerState().windowTraps; }

TbNewWindowProc OwnOr(TbNewWindowProc saved, TbNewWindowProc own) { return saved ? saved : own; }

struct CreationDepthRaiser {
  CreationDepthRaiser() { ++State().creationDepth; }
  ~CreationDepthRaiser() { --State().creationDepth; }
};

bool ToToolbox(TbWindowPtr window) {
  return State().creationDepth > 0 || TbGetWindowKind(window) == kWindowKindOwnWindows;
}

TbWindowPtr MakeWindow(TbNewWindowProc saved, void* storage, const TbRect* bounds, const unsigned char* title,
                       bool visible, int16_t procID, TbWindowPtr behind, bool goAwayFlag, int32_t refCon) {
  if (!bounds) return nullptr;
  int32_t kind = LayerKindForProc(procID);
  bool palette = gSchedulerShellFlags.paletteFlag != 0;
  State().creatingWindow = true;
  TbStr255 titleCopy = {0};
  if (title) for (int i = 0; i <= title[0]; ++i) titleCopy[i] = title[i];
  TbRect r = *bounds;
  int16_t toolbar = GetToolBarHeight(-1);
  if (toolbar > 0 && r.top < toolbar) TbOffsetRect(&r, 0, int16_t(toolbar - 10));

  if (gShellOptions.ownWindowProcs && procID >= kOwnWindowProcFirst && procID <= kOwnWindowProcLast) {
    TbWindowPtr w;
    {
      CreationDepthRaiser depth;
      w = saved(storage, &r, titleCopy, visible, procID, behind, goAwayFlag, refCon);
    }
    if (w) {
      RegisterWindow(kind, w, CurrentProcessNumber(), false);
      TbSetWindowKind(w, kWindowKindOwnWindows);
    }
    SetNextWindowKind(0);
    State().creatingWindow = false;
    return w;
  }

  if (procID == kPlainTopProc) {
    procID = kAltBoxProc;
    kind = kLayerTop;
  }
  TbWindowPtr oldFront = GetFrontLayeredWindow();
  TbWindowPtr place = FindLayerPosition(behind, kind);
  bool show = visible && !IsProcessHidden(CurrentProcessNumber());
  int32_t option31 = TbGetLayerOption(31), option32 = TbGetLayerOption(32);
  if (kind >= kLayerFloating) TbLayerOption(31, option31 | 2);
  if (kind > kLayerTool) {
    TbLayerOption(32, 1);
    TbLayerOption(31, TbGetLayerOption(31) & ~1);
  }
  TbWindowPtr w;
  {
    CreationDepthRaiser depth;
    w = saved(storage, &r, titleCopy, false, procID, place ? place : nullptr, goAwayFlag, refCon);
  }
  TbLayerOption(31, option31);
  TbLayerOption(32, option32);
  if (!w) {
    SetNextWindowKind(0);
    State().creatingWindow = false;
    return nullptr;
  }
  TbMoveWindow(w, r.left, r.top, false);
  RegisterWindow(kind, w, CurrentProcessNumber(), false);
  if (show) SavedShowWindow(w);
  if (place == kTbInFrontOfAll) {
    if (TbGetWindowList() != w) TbBringToFront(w);
  } else if (place && TbGetNextWindow(place) != w) {
    TbSendBehind(w, place);
  }
  if (palette) {
    TbSetWindowKind(w, kWindowKindPalette);
    gSchedulerShellFlags.paletteFlag = 0;
  }
  State().creatingWindow = false;

  TbWindowPtr newFront = GetFrontLayeredWindow();
  if (newFront != oldFront) SwapWindowHilite(oldFront, newFront);
  UpdateMenuBarOwner();
  if (TbIsWindowVisible(w) && kind != kLayerTop) {
    UpdateHighlighting();
    if (TbGetWindowList() == w) ActivateWindowForProcess(w);
  }
  return w;
}

void AfterFrontChange(TbWindowPtr oldFront, bool activate) {
  TbWindowPtr newFront = GetFrontLayeredWindow();
  if (newFront == oldFront) return;
  SwapWindowHilite(oldFront, newFront);
  int32_t kind = FindWindowEntry(newFront);
  if (activate && newFront && kind != kLayerFloating && kind != kLayerTool) ActivateWindowForProcess(newFront);
  UpdateMenuBarOwner();
}

bool IsToolbar(TbWindowPtr w) { return w && w == gShellWindows.toolbarWindow; }

}  // namespace

void InstallWindowTraps() {
  if (State().installed) return;
  State().saved.newWindow = TbTrapAs<TbNewWindowProc>(kTrapNewWindow);
  State().saved.newCWindow = TbTrapAs<TbNewWindowProc>(kTrapNewCWindow);
  State().saved.show = TbTrapAs<TbWindowProc>(kTrapShowWindow);
  State().saved.hide = TbTrapAs<TbWindowProc>(kTrapHideWindow);
  State().saved.select = TbTrapAs<TbWindowProc>(kTrapSelectWindow);
  State().saved.close = TbTrapAs<TbWindowProc>(kTrapCloseWindow);
  State().saved.front = TbTrapAs<TbFrontWindowProc>(kTrapFrontWindow);
  State().saved.setCursor = TbTrapAs<TbSetCursorProc>(kTrapSetCursor);
  TbSetTrapAddress(TbAsTrap(PatchedNewWindow), kTrapNewWindow, kTbToolTrap);
  TbSetTrapAddress(TbAsTrap(PatchedNewCWindow), kTrapNewCWindow, kTbToolTrap);
  TbSetTrapAddress(TbAsTrap(PatchedShowWindow), kTrapShowWindow, kTbToolTrap);
  TbSetTrapAddress(TbAsTrap(PatchedHideWindow), kTrapHideWindow, kTbToolTrap);
  TbSetTrapAddress(TbAsTrap(PatchedSelectWindow), kTrapSelectWindow, kTbToolTrap);
  TbSetTrapAddress(TbAsTrap(PatchedCloseWindow), kTrapCloseWindow, kTbToolTrap);
  TbSetTrapAddress(TbAsTrap(PatchedFrontWindow), kTrapFrontWindow, kTbToolTrap);
  TbSetTrapAddress(TbAsTrap(PatchedSetCursor), kTrapSetCursor, kTbToolTrap);
  State().installed = true;
}

void RemoveWindowTraps() {
  if (!State().installed) return;
  TbSetTrapAddress(TbAsTrap(State().saved.newWindow), kTrapNewWindow, kTbToolTrap);
  TbSetTrapAddress(TbAsTrap(State().saved.newCWindow), kTrapNewCWindow, kTbToolTrap);
  TbSetTrapAddress(TbAsTrap(State().saved.show), kTrapShowWindow, kTbToolTrap);
  TbSetTrapAddress(TbAsTrap(State().saved.hide), kTrapHideWindow, kTbToolTrap);
  TbSetTrapAddress(TbAsTrap(State().saved.select), kTrapSelectWindow, kTbToolTrap);
  TbSetTrapAddress(TbAsTrap(State().saved.close), kTrapCloseWindow, kTbToolTrap);
  TbSetTrapAddress(TbAsTrap(State().saved.front), kTrapFrontWindow, kTbToolTrap);
  TbSetTrapAddress(TbAsTrap(State().saved.setCursor), kTrapSetCursor, kTbToolTrap);
  State().saved = SavedWindowRoutines{};
  State().installed = false;
}

TbWindowPtr PatchedNewWindow(void* storage, const TbRect* bounds, const unsigned char* title, bool visible,
                             int16_t procID, TbWindowPtr behind, bool goAwayFlag, int32_t refCon) {
  TbNewWindowProc saved = OwnOr(State().saved.newWindow, TbOwnNewWindow);
  if (State().creationDepth > 0) return saved(storage, bounds, title, visible, procID, behind, goAwayFlag, refCon);
  return MakeWindow(saved, storage, bounds, title, visible, procID, behind, goAwayFlag, refCon);
}

TbWindowPtr PatchedNewCWindow(void* storage, const TbRect* bounds, const unsigned char* title, bool visible,
                              int16_t procID, TbWindowPtr behind, bool goAwayFlag, int32_t refCon) {
  TbNewWindowProc saved = OwnOr(State().saved.newCWindow, TbOwnNewCWindow);
  if (State().creationDepth > 0) return saved(storage, bounds, title, visible, procID, behind, goAwayFlag, refCon);
  return MakeWindow(saved, storage, bounds, title, visible, procID, behind, goAwayFlag, refCon);
}

void SavedSelectWindow(TbWindowPtr window) { (State().saved.select ? State().saved.select : TbOwnSelectWindow)(window); }
void SavedShowWindow(TbWindowPtr window) { (State().saved.show ? State().saved.show : TbOwnShowWindow)(window); }
void SavedHideWindow(TbWindowPtr window) { (State().saved.hide ? State().saved.hide : TbOwnHideWindow)(window); }
TbWindowPtr SavedFrontWindow() { return (State().saved.front ? State().saved.front : TbOwnFrontWindow)(); }

void PatchedShowWindow(TbWindowPtr window) {
  if (!TbIsWindow(window)) return;
  if (ToToolbox(window)) {
    SavedShowWindow(window);
    return;
  }
  // A menu's window lies over every layer, also over a floating toolbar just below the menu band,
  // which would hide the drop-downs.
  if (TbGetWindowKind(window) == kTbMenuWindowKind) {
    if (WindowEntry* entry = FindEntry(window)) entry->kind = kLayerTop;
    if (TbGetWindowList() != window) TbBringToFront(window);
  }
  TbWindowPtr oldFront = GetFrontLayeredWindow();
  SetWindowHiddenByItself(window, false);
  TbRect content;
  TbGetWindowContentRect(window, &content);
  if (!IsProcessHidden(GetWindowOwner(window)) && content.left >= kOffScreenLeft) SavedShowWindow(window);
  AfterFrontChange(oldFront, true);
  UpdateHighlighting();
}

void PatchedHideWindow(TbWindowPtr window) {
  if (!TbIsWindow(window)) return;
  if (State().creatingWindow || ToToolbox(window)) {
    SavedHideWindow(window);
    return;
  }
  TbWindowPtr oldFront = GetFrontLayeredWindow();
  if (window == oldFront) {
    for (TbWindowPtr w = TbGetNextWindow(window); w; w = TbGetNextWindow(w)) {
      if (TbIsWindowVisible(w)) {
        TbSelectWindow(w);
        break;
      }
    }
  }
  SavedHideWindow(window);
  TbWindowPtr newFront = GetFrontLayeredWindow();
  if (newFront != oldFront) {
    SwapWindowHilite(oldFront, newFront);
    if (int16_t owner = GetWindowOwner(newFront)) SetMenuBarOwner(owner);
  }
  UpdateHighlighting();
  ActivateFirstWindow(true);
}

void PatchedSelectWindow(TbWindowPtr window) {
  if (!TbIsWindow(window) || !TbIsWindowVisible(window) || IsToolbar(window)) return;
  if (ToToolbox(window) || !FindEntry(window)) {
    SavedSelectWindow(window);
    return;
  }
  if (!IsWindowHiddenByItself(window)) {
    int32_t kind = FindWindowEntry(window);
    TbWindowPtr place = FindLayerPosition(kTbInFrontOfAll, kind);
    if (place == kTbInFrontOfAll) SavedSelectWindow(window);
    else if (place != window && TbGetNextWindow(place) != window) TbSendBehind(window, place);
    if (SelectActivationSuppressed() == 0 && kind != kLayerFloating && kind != kLayerTool)
      ActivateWindowForProcess(window);
    UpdateMenuBarOwner();
  }
  UpdateHighlighting();
}

void PatchedCloseWindow(TbWindowPtr window) {
  TbWindowProc saved = State().saved.close ? State().saved.close : TbOwnCloseWindow;
  if (!TbIsWindow(window)) return;
  TbPort* savedPort = TbGetPort();
  bool portWasClosed = savedPort == &window->port;
  {
    CreationDepthRaiser depth;
    SwitchLockRaiser lock;
    if (gShellWindows.tipWindow == window) gShellWindows.tipWindow = nullptr;
    TbWindowPtr oldFront = GetFrontLayeredWindow();
    ForgetWindowActivations(window);
    UnregisterWindow(window);
    saved(window);
    TbWindowPtr front = GetFrontWindowSkipping();
    TbSetPort(front ? &front->port : nullptr);
    ReplaceSavedPort(&window->port, front ? &front->port : nullptr);  // other processes that drew in it
    TbWindowPtr newFront = GetFrontLayeredWindow();
    if (newFront != oldFront && newFront) {
      TbHiliteWindow(newFront, true);
      TbEventRecord buffer;
      PostActivateEvent(&buffer, newFront, 0x81);
      UpdateMenuBarOwner();
    }
  }
  UpdateHighlighting();
  ActivateFirstWindow(true);
  if (portWasClosed) {
    TbWindowPtr front = SavedFrontWindow();
    TbSetPort(front ? &front->port : nullptr);
  } else {
    TbSetPort(savedPort);
  }
}

TbWindowPtr PatchedFrontWindow() {
  int16_t n = CurrentProcessNumber();
  ProcessEntry* e = ProcessTableEntry(n);
  bool creating = State().creatingWindow || State().creationDepth > 0;
  for (TbWindowPtr w = TbGetWindowList(); w; w = TbGetNextWindow(w)) {
    if (IsToolbar(w) || !TbIsWindowVisible(w)) continue;
    if (creating) return w;
    int16_t owner = GetWindowOwner(w);
    if (e && e->modalDepth > 0) {
      if (owner == n) return w;
      continue;
    }
    if (n == 0 && State().schedulerModalCount > 0) {
      if (owner == 0) return w;
      continue;
    }
    if (IsPaletteWindow(w) && owner != 0 && owner != n) continue;
    return w;
  }
  return nullptr;
}

void PatchedSetCursor(const TbCursor* cursor) {
  TbSetCursorProc saved = State().saved.setCursor ? State().saved.setCursor : TbOwnSetCursor;
  TbPoint mouse;
  TbGetGlobalMouse(&mouse);
  TbWindowPtr w = nullptr;
  TbFindWindow(mouse, &w);
  if (!w || FindWindowEntry(w) != kLayerFloating) w = GetFrontDocumentWindow();
  int16_t n = CurrentProcessNumber();
  if (!w || n == 0 || GetWindowOwner(w) == n) saved(cursor);
}

int32_t WindowCreationDepth() { return State().creationDepth; }
int32_t SchedulerModalCount() { return State().schedulerModalCount; }
void ChangeSchedulerModalCount(int32_t delta) { State().schedulerModalCount += delta; }
void ResetSchedulerModalCount() { State().schedulerModalCount = 0; }

int16_t FrontmostProcessNumber() { return State().frontmostProcess; }
void SetFrontmostProcessNumber(int16_t process) { State().frontmostProcess = process; }
FrontmostProcessScope::FrontmostProcessScope(int16_t process) : saved_(FrontmostProcessNumber()) {
  SetFrontmostProcessNumber(process);
}
FrontmostProcessScope::~FrontmostProcessScope() { SetFrontmostProcessNumber(saved_); }
