// InterfaceEventCommands: a posted key or click goes to the process whose window would take it now,
// and a click is posted only where the window under its point belongs to that process, so that a
// method cannot hand one process a click meant for another's window.
#include "language/commands/InterfaceEventCommands.h"

#include <algorithm>
#include <climits>

#include "language/commands/CommandSupport.h"
#include "language/commands/LanguageCommandsState.h"
#include "language/core/CommandDispatch.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbTime.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/looks/VI_Manager.h"
#include "toolbox/system/FrontWindows.h"
#include "toolbox/system/InputWrappers.h"
#include "toolbox/system/MachineState.h"
#include "toolbox/system/ProcessEvents.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/WindowTable.h"
#include "toolbox/system/WindowTraps.h"
#include "toolbox/views/VCursor.h"

namespace {

enum : int16_t {
  kCmdPostKey = 465,
  kCmdPostClick = 466,
  kCmdPostEvent = 467,
  kCmdGetMouse = 468,
  kCmdSetCursor = 469,
  kCmdGetInterfaceLook = 470,
  kCmdIsSecondaryClick = 712,
  kCmdIsSecondaryClickForMenu = 713,
};

constexpr uint32_t kKeyCodeCharacter = 16;  // the character of a key given by its code
constexpr uint16_t kCommandKeyModifier = 256;
constexpr char kEditingLetters[] = "acvxz";
// The 'CURS' resource of the cursor a method set, kept locked while it is shown.
TbHandle& MethodCursorResource() { return CurrentLanguageCommandsState().methodCursor; }

int16_t ClampedShort(int32_t value) { return int16_t(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX)); }

bool IsEditingLetter(uint32_t message) {
  const char c = char(message & 0xFF);
  for (const char* l = kEditingLetters; *l; ++l)
    if (c == *l || c == *l - 'a' + 'A') return true;
  return false;
}

// The process of the window that a key would reach now: the front window, or for a command-key
// shortcut other than the editing letters the front document window; else the current process.
int16_t KeyTarget(uint32_t message, uint16_t modifiers) {
  const bool shortcut = (modifiers & kCommandKeyModifier) && !IsEditingLetter(message);
  TbWindowPtr window = shortcut ? GetFrontDocumentWindow() : TbFrontWindow();
  const int16_t owner = window ? GetWindowOwner(window) : int16_t(0);
  return owner > 0 ? owner : CurrentProcessNumber();
}

void Post(int16_t what, uint32_t message, uint32_t when, TbPoint where, uint16_t modifiers, int16_t process) {
  if (!ProcessIsAlive(process)) return;
  TbEventRecord event{what, message, when, where, modifiers};
  PostEventToProcess(&event, process);
}

// A key-down's message: a negative number is a key code (with character 16), any other the
// character's low byte with key code 0.
uint32_t KeyMessage(int32_t code) {
  if (code < 0) return (uint32_t(-int64_t(code)) & 0xFF) << 8 | kKeyCodeCharacter;
  return uint32_t(code) & 0xFF;
}

void CmdPostKey(CommandCall& call) {
  const uint32_t message = KeyMessage(GetParamLong(call, 1));
  int32_t modifiers = 0;
  if (call.paramCount >= 2) GetOptionalParamLong(call, 2, &modifiers);
  int32_t process = 0;
  if (call.paramCount >= 3) GetOptionalParamLong(call, 3, &process);
  const auto mods = uint16_t(modifiers);
  int16_t target = ClampedShort(process);
  if (call.paramCount < 3) target = FrontmostProcessNumber() != 0 ? FrontmostProcessNumber() : KeyTarget(message, mods);
  Post(kTbKeyDown, message, TbTickCount(), TbPoint{0, 0}, mods, target);
}

TbWindowPtr WindowUnder(TbPoint global) {
  TbWindowPtr window = nullptr;
  TbFindWindow(global, &window);
  return window;
}

TbWindowPtr FirstVisibleWindowOf(int16_t process) {
  for (TbWindowPtr w = TbGetWindowList(); w; w = TbGetNextWindow(w))
    if (TbIsWindowVisible(w) && GetWindowOwner(w) == process) return w;
  return nullptr;
}

// A point local to the window's port, on the screen.
TbPoint ToGlobal(TbWindowPtr window, TbPoint local) {
  TbPort* saved = TbGetPort();
  TbSetPort(&window->port);
  TbLocalToGlobal(&local);
  TbSetPort(saved);
  return local;
}

// The click lands only where the window under it is the one the method aimed at.
void PostClickInWindow(TbWindowPtr window, TbPoint local, int16_t process) {
  if (!window) return;
  const TbPoint global = ToGlobal(window, local);
  if (WindowUnder(global) == window) Post(kTbMouseDown, 0, TbTickCount(), global, 0, process);
}

void CmdPostClick(CommandCall& call) {
  const TbPoint point{ClampedShort(GetParamLong(call, 2)), ClampedShort(GetParamLong(call, 1))};
  bool global = false;
  int16_t process = 0;
  if (call.paramCount == 3) {
    if (IsStarParameter(call, 3)) global = true;
    else process = ClampedShort(GetParamLong(call, 3));
  } else if (call.paramCount >= 4) {
    process = ClampedShort(GetParamLong(call, 3));
    global = true;
  }
  if (global) {
    TbWindowPtr window = WindowUnder(point);
    if (!window) return;
    const int16_t owner = GetWindowOwner(window);
    if (process == 0) process = owner;
    if (owner == process) Post(kTbMouseDown, 0, TbTickCount(), point, 0, process);
    return;
  }
  if (process == 0) process = CurrentProcessNumber();
  PostClickInWindow(FirstVisibleWindowOf(process), point, process);
}

void CmdPostEvent(CommandCall& call) {
  const int16_t what = int16_t(GetParamLong(call, 1));
  const int32_t number = GetParamLong(call, 2);
  const uint32_t message = what == kTbKeyDown ? uint32_t(number) & 0xFF : uint32_t(number);
  const auto when = uint32_t(GetParamLong(call, 3));
  const TbPoint where{ClampedShort(GetParamLong(call, 5)), ClampedShort(GetParamLong(call, 4))};
  const auto modifiers = uint16_t(GetParamLong(call, 6));
  int32_t process = CurrentProcessNumber();
  if (call.paramCount >= 7) GetOptionalParamLong(call, 7, &process);
  Post(what, message, when, where, modifiers, ClampedShort(process));
}

void CmdGetMouse(CommandCall& call) {
  TbPoint point{0, 0};
  const bool global = call.paramCount >= 4 && IsStarParameter(call, 4);
  if (global) TbGetGlobalMouse(&point);
  else TbGetMouse(&point);
  const int32_t buttons = GetMouseButtons();
  SetVariableParamLong(call, 1, point.h);
  SetVariableParamLong(call, 2, point.v);
  SetVariableParamLong(call, 3, buttons);
}

void CmdSetCursor(CommandCall& call) {
  int32_t number = 0;
  if (call.paramCount >= 1) GetOptionalParamLong(call, 1, &number);
  if (number == 0) {
    SetCursorImage(nullptr, nullptr);
    return;
  }
  TbHandle resource = TbGetResource(TbFourCC("CURS"), ClampedShort(number));
  TbCursor shape{};
  if (!ReadCursorResource(resource, &shape)) return;
  TbHLock(resource);
  SetCursorImage(&shape, nullptr);
  TbHandle& held = MethodCursorResource();
  if (held && held != resource) TbHUnlock(held);
  held = resource;
}

// The look as the platform-look command stores it (the look number, one more than the method's).
void CmdGetInterfaceLook(CommandCall& call) {
  const int16_t setting = GetLookHandlerKind(nullptr);
  SetResultLong(call, setting > 0 ? setting - 1 : setting);
}

void CmdIsSecondaryClick(CommandCall& call) { SetResultBoolean(call, IsSecondaryClick(CurrentProcessNumber())); }
void CmdIsSecondaryClickForMenu(CommandCall& call) {
  SetResultBoolean(call, IsSecondaryClickForMenu(CurrentProcessNumber()));
}

}  // namespace

void RegisterInterfaceEventCommands() {
  RegisterCommandRoutine(kCmdPostKey, CmdPostKey);
  RegisterCommandRoutine(kCmdPostClick, CmdPostClick);
  RegisterCommandRoutine(kCmdPostEvent, CmdPostEvent);
  RegisterCommandRoutine(kCmdGetMouse, CmdGetMouse);
  RegisterCommandRoutine(kCmdSetCursor, CmdSetCursor);
  RegisterCommandRoutine(kCmdGetInterfaceLook, CmdGetInterfaceLook);
  RegisterCommandRoutine(kCmdIsSecondaryClick, CmdIsSecondaryClick);
  RegisterCommandRoutine(kCmdIsSecondaryClickForMenu, CmdIsSecondaryClickForMenu);
}
