// WindowScreenCommands: methods list, find, show, hide, move, size, retitle, redraw and erase the
// program's windows, ask who owns a window and what kind it is, and read the screen's geometry. A
// window reaches a method as its 32-bit id of the window list; every id is checked against the list
// before use, so a closed window designates nothing. Inside a web process no window is designated.
#include "language/commands/WindowScreenCommands.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "language/commands/AreaWindowServices.h"
#include "language/commands/CommandSupport.h"
#include "language/commands/DispatcherServices.h"
#include "language/commands/FormWindowServices.h"
#include "language/core/CommandDispatch.h"
#include "language/core/LanguageTask.h"
#include "language/core/ProcessWindowStack.h"
#include "platform/host/HostSystemParameters.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbScreenDevices.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/system/FrameClientBounds.h"
#include "toolbox/system/FrameWindows.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/ProcessWindows.h"
#include "toolbox/system/ShellGlobals.h"
#include "toolbox/system/WindowTable.h"

namespace {

enum : int16_t {
  kCmdCloseProcessWindow = 154,
  kCmdEraseWindow = 160,
  kCmdScreenWidth = 187,
  kCmdScreenHeight = 188,
  kCmdSetWindowTitle = 213,
  kCmdShowWindow = 435,
  kCmdHideWindow = 436,
  kCmdMenuBarScreen = 437,
  kCmdScreenCoordinates = 438,
  kCmdScreenDepth = 439,
  kCmdMenuBarHeight = 440,
  kCmdMainScreenPosition = 441,
  kCmdWindowList = 442,
  kCmdGetWindowRect = 443,
  kCmdSetWindowRect = 444,
  kCmdWindowKind = 445,
  kCmdWindowProcessOf = 446,
  kCmdFrontWindow = 447,
  kCmdNextWindow = 448,
  kCmdFindWindowAt = 449,
  kCmdGetWindowTitle = 450,
  kCmdDragWindow = 452,
  kCmdMaximizeWindow = 453,
  kCmdMinimizeWindow = 454,
  kCmdRedrawWindow = 456,
  kCmdCurrentFormWindow = 827,
  kCmdResizeCurrentFormWindow = 890,
};

// What 445 answers.
enum : int32_t {
  kKindNone = 0,
  kKindDocument = 8,
  kKindFloating = 14,
  kKindModal = 9,
};

// 154 with a number that is neither the process's current window nor a plug-in area's.
constexpr int16_t kErrorNoSuchWindow = 69;

// The designation that means the main window's client area, passed on as it is.
constexpr int32_t kMainClientArea = -1;
// Procedure kinds of windows with a zoom box: the ones 453 and 454 act on.
constexpr int16_t kZoomDocumentProc = 8, kZoomNoGrowProc = 12;
// 439 without a main screen.
constexpr int32_t kNoDepth = -1, kNoColourFlag = 255;
constexpr int16_t kColourDeviceBit = 0;

bool InWebProcess() {
  const LanguageTask* task = CurrentLanguageTask();
  return task && task->webNesting > 0;
}

// The running process's current window: the window it draws in, else its front visible window.
TbWindowPtr CurrentProcessWindow() {
  if (TbWindowPtr w = DrawingWindow(); w && TbIsWindow(w)) return w;
  const int16_t process = CurrentProcessNumber();
  for (TbWindowPtr w = TbGetWindowList(); w; w = TbGetNextWindow(w))
    if (TbIsWindowVisible(w) && GetWindowOwner(w) == process) return w;
  return nullptr;
}

// A window of the list by its id, else one of the window table whose second reference the value is.
TbWindowPtr WindowOfValue(int32_t value) {
  if (TbWindowPtr w = TbWindowFromMessage(uint32_t(value))) return w;
  for (int32_t i = 1; i <= WindowTableCount(); ++i) {
    const WindowEntry* e = WindowTableAt(i);
    if (e && e->hasKind && e->kindValue == value && TbIsWindow(e->window)) return e->window;
  }
  return nullptr;
}

struct Designation {
  TbWindowPtr window = nullptr;
  bool mainClientArea = false;
};

// Parameter n designates the window; without it the process's current window.
Designation Designated(const CommandCall& call, int16_t n) {
  Designation d;
  if (InWebProcess()) return d;
  Installed<DispatcherServices>().closePendingDebugWindow();
  int32_t value = 0;
  if (!GetOptionalParamLong(call, n, &value)) d.window = CurrentProcessWindow();
  else if (value == kMainClientArea) d.mainClientArea = true;
  else d.window = WindowOfValue(value);
  return d;
}

TbWindowPtr DesignatedWindow(const CommandCall& call, int16_t n) { return Designated(call, n).window; }

bool IsFloating(TbWindowPtr w) { return TbGetWindowKind(w) == kWindowKindPalette || FindWindowEntry(w) == kLayerFloating; }

// Visible windows a list shows: the design toolbar and the help tip are the shell's own and stay out.
bool Listed(TbWindowPtr w, bool withFloating) {
  if (!TbIsWindowVisible(w)) return false;
  if (w == gShellWindows.toolbarWindow || w == gShellWindows.tipWindow) return false;
  return withFloating || !IsFloating(w);
}

int32_t IdOf(TbWindowPtr w) { return w ? int32_t(TbWindowToMessage(w)) : 0; }

// The process a window belongs to: its owner in the window table, else the running process when the
// window is on its stack of windows (windows opened before the shell registers them); 0 for none.
int16_t ProcessOfWindow(TbWindowPtr w) {
  if (!w) return 0;
  if (const int16_t owner = GetWindowOwner(w)) return owner;
  return FindStackedWindow(w) > 0 ? CurrentProcessNumber() : int16_t(0);
}

bool StarGiven(const CommandCall& call, int16_t n) { return n <= call.paramCount && IsStarParameter(call, n); }

void CmdShowOrHideWindow(CommandCall& call) {
  TbWindowPtr w = DesignatedWindow(call, 1);
  if (!w) return;
  if (call.command == kCmdHideWindow) {
    TbHideWindow(w);
    return;
  }
  const ProcessEntry* owner = ProcessTableEntry(ProcessOfWindow(w));
  if (!owner || !owner->hidden) TbShowWindow(w);
}

void CmdMenuBarScreen(CommandCall& call) { SetResultLong(call, 1); }

void CmdScreenCoordinates(CommandCall& call) {
  TbGDHandle main = TbGetMainDevice();
  const TbRect r = main ? (*main)->gdRect : TbRect{};
  SetVariableParamLong(call, 1, r.left);
  SetVariableParamLong(call, 2, r.top);
  SetVariableParamLong(call, 3, r.right + 1);
  SetVariableParamLong(call, 4, r.bottom + 1);
}

void CmdScreenDepth(CommandCall& call) {
  TbGDHandle main = TbGetMainDevice();
  SetVariableParamLong(call, 1, main ? (*main)->gdPixelSize : kNoDepth);
  SetVariableParamLong(call, 2, main ? ((*main)->gdFlags >> kColourDeviceBit) & 1 : kNoColourFlag);
}

// The main window's client area, or with the star the main screen; a real slot gets a real.
void CmdScreenWidthOrHeight(CommandCall& call) {
  TbRect r{};
  if (StarGiven(call, 1)) {
    if (TbGDHandle main = TbGetMainDevice()) r = (*main)->gdRect;
  } else {
    GetMainClientBounds(&r, false);
  }
  const int32_t value = call.command == kCmdScreenWidth ? r.right : r.bottom;
  if (call.result && call.result->tag == kLangReal) SetResultReal(call, value);
  else SetResultLong(call, value);
}

// Without a number the process's current window is closed; a number must be a plug-in area's window
// or that window.
void CmdCloseProcessWindow(CommandCall& call) {
  const LanguageTask* task = CurrentLanguageTask();
  if (!task || InWebProcess()) return;
  int32_t value = 0;
  if (GetOptionalParamLong(call, 1, &value)) {
    if (Installed<AreaWindowServices>().closeAreaWindow(value)) return;
    TbWindowPtr w = TbWindowFromMessage(uint32_t(value));
    if (!w || !IsTopStackedWindow(w)) {
      RaiseCommandError(kErrorNoSuchWindow, call);
      return;
    }
  }
  if (task->windowCount > 0) CloseStackedWindows(task->windowCount);
}

void CmdMenuBarHeight(CommandCall& call) { SetResultLong(call, GetSystemMetrics(SM_CYMENU)); }

// The main screen's place among the active screens, counted up to the main one.
void CmdMainScreenPosition(CommandCall& call) {
  int32_t position = 0;
  for (TbGDHandle d = TbGetDeviceList(); d; d = TbGetNextDevice(d)) {
    if (!TbTestDeviceAttribute(d, kTbScreenDevice) || !TbTestDeviceAttribute(d, kTbScreenActive)) continue;
    ++position;
    if (TbTestDeviceAttribute(d, kTbMainScreen)) {
      SetResultLong(call, position);
      return;
    }
  }
  SetResultLong(call, 1);
}

void CmdWindowList(CommandCall& call) {
  std::vector<int32_t> ids;
  if (!InWebProcess())
    for (TbWindowPtr w = TbGetWindowList(); w; w = TbGetNextWindow(w))
      if (Listed(w, StarGiven(call, 2))) ids.push_back(IdOf(w));
  StoreLongListInArrayParameter(call, 1, ids);
}

void CmdGetWindowRect(CommandCall& call) {
  const Designation d = Designated(call, 5);
  TbRect r{};
  if (d.mainClientArea) GetMainClientBounds(&r, false);
  else if (d.window) TbGetWindowContentRect(d.window, &r);
  else return;
  SetVariableParamLong(call, 1, r.left);
  SetVariableParamLong(call, 2, r.top);
  SetVariableParamLong(call, 3, r.right);
  SetVariableParamLong(call, 4, r.bottom);
}

int16_t Coordinate(int32_t v) { return int16_t(std::clamp<int32_t>(v, -32000, 32000)); }

// Moves and sizes the window to the rectangle in screen coordinates; a visible document window is
// hidden while it changes so that it is drawn once, in its new place.
void PlaceWindow(TbWindowPtr w, const TbRect& wanted) {
  TbRect now{};
  TbGetWindowContentRect(w, &now);
  const bool moved = wanted.left != now.left || wanted.top != now.top;
  const bool sized = wanted.right - wanted.left != now.right - now.left || wanted.bottom - wanted.top != now.bottom - now.top;
  if (!moved && !sized) return;
  TbPort* saved = TbGetPort();
  const bool hideDuring = TbIsWindowVisible(w) && FindWindowEntry(w) == kLayerDocument;
  if (hideDuring) TbHideWindow(w);
  if (moved) TbMoveWindow(w, wanted.left, wanted.top, false);
  if (sized) TbSizeWindow(w, int16_t(std::max(0, wanted.right - wanted.left)), int16_t(std::max(0, wanted.bottom - wanted.top)), true);
  if (hideDuring) {
    TbShowWindow(w);
    TbSelectWindow(w);
  }
  TbSetPort(saved);
}

void CmdSetWindowRect(CommandCall& call) {
  TbWindowPtr w = DesignatedWindow(call, 5);
  if (!w) return;
  const TbRect wanted{Coordinate(GetParamLong(call, 2)), Coordinate(GetParamLong(call, 1)),
                      Coordinate(GetParamLong(call, 4)), Coordinate(GetParamLong(call, 3))};
  PlaceWindow(w, wanted);
}

int32_t KindAnswer(TbWindowPtr w) {
  if (!w) return kKindNone;
  switch (FindWindowEntry(w)) {
    case kLayerDocument: return kKindDocument;
    case kLayerFloating: case kLayerTool: return kKindFloating;
    case kLayerModal: case kLayerSpecialA: case kLayerSpecialB: return kKindModal;
    default: return kKindNone;
  }
}

void CmdWindowKind(CommandCall& call) { SetResultLong(call, KindAnswer(DesignatedWindow(call, 1))); }

void CmdWindowProcessOf(CommandCall& call) {
  SetResultLong(call, ProcessOfWindow(DesignatedWindow(call, 1)));
}

void CmdFrontWindow(CommandCall& call) {
  TbWindowPtr found = nullptr;
  if (!InWebProcess())
    for (TbWindowPtr w = TbGetWindowList(); w && !found; w = TbGetNextWindow(w))
      if (Listed(w, StarGiven(call, 1))) found = w;
  SetResultLong(call, IdOf(found));
}

// 452: the front window follows the mouse while its button is held, as a press on its title would
// make it, within the main window's client area.
void CmdDragWindow(CommandCall&) {
  if (InWebProcess()) return;
  TbWindowPtr front = nullptr;
  for (TbWindowPtr w = TbGetWindowList(); w && !front; w = TbGetNextWindow(w))
    if (Listed(w, false)) front = w;
  if (front) StartWindowDrag(front);
}

void CmdNextWindow(CommandCall& call) {
  TbWindowPtr after = InWebProcess() ? nullptr : WindowOfValue(GetParamLong(call, 1));
  TbWindowPtr found = nullptr;
  for (TbWindowPtr w = after ? TbGetNextWindow(after) : nullptr; w && !found; w = TbGetNextWindow(w))
    if (Listed(w, true)) found = w;
  SetResultLong(call, IdOf(found));
}

void CmdFindWindowAt(CommandCall& call) {
  TbWindowPtr w = nullptr;
  const TbPoint at{Coordinate(GetParamLong(call, 2)), Coordinate(GetParamLong(call, 1))};
  const int16_t part = InWebProcess() ? int16_t(0) : TbFindWindow(at, &w);
  SetVariableParamLong(call, 3, part);
  SetResultLong(call, IdOf(w));
}

void CmdGetWindowTitle(CommandCall& call) {
  unsigned char title[256] = {};
  if (TbWindowPtr w = DesignatedWindow(call, 1)) TbGetWTitle(w, title);
  SetResultText(call, title);
}

void CmdSetWindowTitle(CommandCall& call) {
  TbWindowPtr w = DesignatedWindow(call, 2);
  if (!w) return;
  unsigned char wanted[256], now[256] = {};
  GetParamText(call, 1, wanted);
  TbGetWTitle(w, now);
  if (wanted[0] != now[0] || std::memcmp(wanted + 1, now + 1, wanted[0]) != 0) TbSetWTitle(w, wanted);
}

bool HasZoomBox(TbWindowPtr w) {
  const int16_t proc = TbGetWindowProcID(w);
  return proc == kZoomDocumentProc || proc == kZoomNoGrowProc;
}

// On the virtual screen a maximised window fills the main window's client area, and a minimised
// one leaves the screen until it is shown again.
void CmdMaximizeOrMinimize(CommandCall& call) {
  TbWindowPtr w = DesignatedWindow(call, 1);
  if (!w || !HasZoomBox(w)) return;
  if (call.command == kCmdMinimizeWindow) {
    TbHideWindow(w);
    return;
  }
  TbRect area{};
  GetMainClientBounds(&area, false);
  PlaceWindow(w, area);
  if (!TbIsWindowVisible(w)) TbShowWindow(w);
}

void CmdRedrawWindow(CommandCall& call) {
  if (TbWindowPtr w = DesignatedWindow(call, 1)) RedrawWindowContent(w);
}

// The port is erased with its background; the process's messages start again at the top.
void CmdEraseWindow(CommandCall& call) {
  TbWindowPtr w = DesignatedWindow(call, 1);
  if (!w) return;
  TbPort* saved = TbGetPort();
  TbSetPort(&w->port);
  TbEraseRect(&w->port.portRect);
  TbSetPort(saved);
  if (gCurrentTaskUser && gCurrentTaskUser->fMessageWindow == w) gCurrentTaskUser->fMessagePenV = 0;
}

void CmdCurrentFormWindow(CommandCall& call) {
  SetResultLong(call, InWebProcess() ? 0 : IdOf(Installed<FormWindowServices>().currentFormWindow()));
}

// A change beyond what a window's size can take is the largest one.
int16_t SizeChange(int32_t change) { return int16_t(std::clamp<int32_t>(change, -32000, 32000)); }

void CmdResizeCurrentFormWindow(CommandCall& call) {
  if (InWebProcess()) return;
  Installed<FormWindowServices>().resizeCurrentFormWindow(SizeChange(GetParamLong(call, 1)),
                                                          SizeChange(GetParamLong(call, 2)));
}

}  // namespace

void RegisterWindowScreenCommands() {
  RegisterCommandRoutine(kCmdCurrentFormWindow, CmdCurrentFormWindow);
  RegisterCommandRoutine(kCmdResizeCurrentFormWindow, CmdResizeCurrentFormWindow);
  RegisterCommandRoutine(kCmdCloseProcessWindow, CmdCloseProcessWindow);
  RegisterCommandRoutine(kCmdEraseWindow, CmdEraseWindow);
  RegisterCommandRoutine(kCmdScreenWidth, CmdScreenWidthOrHeight);
  RegisterCommandRoutine(kCmdScreenHeight, CmdScreenWidthOrHeight);
  RegisterCommandRoutine(kCmdSetWindowTitle, CmdSetWindowTitle);
  RegisterCommandRoutine(kCmdShowWindow, CmdShowOrHideWindow);
  RegisterCommandRoutine(kCmdHideWindow, CmdShowOrHideWindow);
  RegisterCommandRoutine(kCmdMenuBarScreen, CmdMenuBarScreen);
  RegisterCommandRoutine(kCmdScreenCoordinates, CmdScreenCoordinates);
  RegisterCommandRoutine(kCmdScreenDepth, CmdScreenDepth);
  RegisterCommandRoutine(kCmdMenuBarHeight, CmdMenuBarHeight);
  RegisterCommandRoutine(kCmdMainScreenPosition, CmdMainScreenPosition);
  RegisterCommandRoutine(kCmdWindowList, CmdWindowList);
  RegisterCommandRoutine(kCmdGetWindowRect, CmdGetWindowRect);
  RegisterCommandRoutine(kCmdSetWindowRect, CmdSetWindowRect);
  RegisterCommandRoutine(kCmdWindowKind, CmdWindowKind);
  RegisterCommandRoutine(kCmdWindowProcessOf, CmdWindowProcessOf);
  RegisterCommandRoutine(kCmdFrontWindow, CmdFrontWindow);
  RegisterCommandRoutine(kCmdDragWindow, CmdDragWindow);
  RegisterCommandRoutine(kCmdNextWindow, CmdNextWindow);
  RegisterCommandRoutine(kCmdFindWindowAt, CmdFindWindowAt);
  RegisterCommandRoutine(kCmdGetWindowTitle, CmdGetWindowTitle);
  RegisterCommandRoutine(kCmdMaximizeWindow, CmdMaximizeOrMinimize);
  RegisterCommandRoutine(kCmdMinimizeWindow, CmdMaximizeOrMinimize);
  RegisterCommandRoutine(kCmdRedrawWindow, CmdRedrawWindow);
}
