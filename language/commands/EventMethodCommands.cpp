// EventMethodCommands: an empty name uninstalls the method, and the process notices it after its
// current wait; while the process runs, installing again only renames it.
#include "language/commands/EventMethodCommands.h"

#include <cstring>

#include "language/commands/CommandSupport.h"
#include "language/commands/LanguageCommandsState.h"
#include "language/core/CommandDispatch.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodRunner.h"
#include "language/core/NamedVariables.h"
#include "language/core/RuntimeErrors.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "toolbox/system/FrontWindows.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/LanguageProcesses.h"
#include "toolbox/system/ProcessEventCalls.h"
#include "toolbox/system/ProcessEvents.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/WindowTable.h"
#include "toolbox/values/PStrings.h"

namespace {

enum : int16_t {
  kCmdSetEventMethod = 190,
  kCmdEventMethodName = 705,
};

constexpr int16_t kProcessNames = 170;
constexpr int16_t kEventProcessName = 4;
constexpr int16_t kMessageNoEventProcess = 93;
constexpr int16_t kNoEventProcess = -9958;
constexpr uint32_t kEventWaitTicks = 60;
constexpr uint32_t kEventSlice = 4;
constexpr uint32_t kEventStack = 256 * 1024;
constexpr int kNameLimit = 31;
constexpr uint8_t kFunctionKey = 16;

void SetProcessLong(const char* name, int32_t number) {
  // The buffer holds the length byte and 31 characters, so a longer name must not be passed.
  unsigned char n[32];
  n[0] = uint8_t(std::strlen(name));
  std::memcpy(n + 1, name, n[0]);
  LangValue v{};
  v.tag = kLangLong;
  v.longValue = number;
  SetNamedVariable(kScopeProcess, n, v, 0);
}

// The click point in the coordinates of the window under it, and that window's process.
void SetMouseVariables(const TbEventRecord& e) {
  TbPoint where = e.where;
  TbWindowPtr window = nullptr;
  TbFindWindow(where, &window);
  // The conversion to local coordinates works on the current port, so the window is made current
  // for it and the former port is put back. With no window under the point, the coordinates stay
  // global and Mouseproc is 0.
  if (window) {
    TbPort* saved = TbGetPort();
    TbSetPort(reinterpret_cast<TbPort*>(window));
    TbGlobalToLocal(&where);
    TbSetPort(saved);
  }
  SetProcessLong("Mousex", where.h);
  SetProcessLong("Mousey", where.v);
  SetProcessLong("Mouseproc", window ? GetWindowOwner(window) : 0);
  SetProcessLong("Mousedown", 1);
}

// Body of the event process: it waits for a key or mouse event, sets the process variables, runs
// the installed method, and passes the event on unless the method prevented it.
void RunEventLoop() {
  LanguageTaskScope scope;
  EventMethodState& s = CurrentEventMethod();
  while (!s.uninstalled && !SchedulerQuitFlag()) {
    TbEventRecord e{};
    // The wait ends after 60 ticks, about a second, even without an event, so the loop condition
    // is tested again regularly.
    if (!WaitNextProcessEvent(kTbEveryEvent, &e, kEventWaitTicks)) continue;
    const bool mouse = e.what == kTbMouseDown;
    if (mouse) SetMouseVariables(e);
    else if (e.what == kTbKeyDown || e.what == kTbAutoKey) SetProcessLong("Mousedown", 0);
    else continue;  // updates redraw themselves in the wait; other events are not the method's
    const uint8_t character = uint8_t(e.message & 0xFF);
    const int32_t key = int32_t((e.message >> 8) & 0xFF);
    // A function key is reported as its negated key code: a message ending in 7A10 has character
    // 16 and key 122, giving -122. Other keys give their character, a click 0.
    SetProcessLong("Keycode", mouse ? 0 : character == kFunctionKey ? -key : character);
    SetProcessLong("Modifiers", e.modifiers);
    // An error left by the method on one event must not still be pending when the next event is
    // handled.
    PendingRuntimeError() = 0;
    // Set again before every run, so that a choice not to pass an event on holds for that event
    // alone.
    s.passOn = 1;
    bool started = false;
    RunMethodByName(s.name, &started);
    if (s.passOn)
      if (TbWindowPtr front = FindFrontVisibleWindow()) PostEventToProcess(&e, GetWindowOwner(front));
  }
  // A zero here tells CmdSetEventMethod that no process is running and that the next installation
  // must start one.
  s.process = 0;
}

void CmdSetEventMethod(CommandCall& call) {
  EventMethodState& s = CurrentEventMethod();
  unsigned char name[256];
  GetParamText(call, 1, name);
  if (name[0] > kNameLimit) name[0] = kNameLimit;
  // Uninstalling only sets the flag; the name and process number stay. Installing again before the
  // loop has seen the flag clears it, and the same process carries on.
  s.uninstalled = name[0] == 0 ? 1 : 0;
  if (s.uninstalled) return;
  unsigned char processName[256];
  if (!GetOptionalParamText(call, 2, processName)) GetIndexedString(processName, kProcessNames, kEventProcessName);
  std::memcpy(s.name, name, size_t(name[0]) + 1);
  if (s.process != 0) {
    // The process is looked up as live before its record is used, since it may have ended in the
    // meantime.
    if (TaskUserBasic* record = LiveProcessEntry(s.process) ? GetProcessRecord(s.process) : nullptr)
      CopyPString(processName, record->fName, sizeof record->fName);
    return;
  }
  s.process = NewLanguageProcess(RunEventLoop, kEventSlice, kEventStack, processName);
  if (s.process == 0) ReportError(kMessageNoEventProcess, kNoEventProcess);
}

void CmdEventMethodName(CommandCall& call) {
  const unsigned char empty[1] = {0};
  const EventMethodState& s = CurrentEventMethod();
  // The stored name outlives an uninstall, so the flag decides whether it is given out.
  SetResultText(call, s.uninstalled ? empty : s.name);
}

}  // namespace

EventMethodState& CurrentEventMethod() { return CurrentLanguageCommandsState().eventMethod; }

void RegisterEventMethodCommands() {
  RegisterCommandRoutine(kCmdSetEventMethod, CmdSetEventMethod);
  RegisterCommandRoutine(kCmdEventMethodName, CmdEventMethodName);
}
