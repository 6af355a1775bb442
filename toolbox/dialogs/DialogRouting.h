// DialogRouting: the chain of registered dialogs (the newest first), each with the call-back that
// takes the events of its window outside its own modal step, and the routing that hands an event
// to the dialog that owns the window it concerns. Loops that serve windows of their own (a task's
// loop, another dialog's step) offer every event here first.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/values/ServiceHook.h"

struct DialogContext;

// Answers whether the dialog took the event.
using DialogEventCallback = bool (*)(TbEventRecord* event, DialogContext* context);

// The kind a missing or null event becomes for a dialog.
constexpr int16_t kDialogIdleEvent = 18;

// Makes the context the head of the chain with that call-back (registered again, it moves to the
// head); UnregisterDialog takes it out. Each changes the chain's change count.
void RegisterDialog(DialogContext* context, DialogEventCallback callback);
void UnregisterDialog(DialogContext* context);
// A process ends: the dialogs whose windows it owns leave the chain before their windows close.
void UnregisterDialogsOfProcess(int16_t process);
// The registered dialog whose window that is, from the head; null for none or a null window.
DialogContext* FindDialogByWindow(TbWindowPtr window);
uint32_t DialogChainChanges();
// An idle event to every registered dialog whose window is visible and belongs to the current
// process; the pass stops when a call-back changed the chain.
void IdleOpenDialogs();
// Hands the event to the registered dialog that owns its window: presses by the window under the
// point (into the modal window when another is in front of it), keys by the window that takes
// them, updates and activations by the window in the message (always taken when a dialog owns
// it). Idle events give the open dialogs their idle pass and are not taken.
bool RouteEventToDialog(TbEventRecord* event);

// The windows a later subsystem shows in the processes' own windows (a plug-in's areas): every loop
// that routes its events here serves them too. A press, key, update or activation no dialog took is
// offered to routeEvent (true when taken); each idle pass of the dialogs is also theirs; after a
// press or a key that something took, afterInput runs (what it may have changed is told then).
// Standard: no such windows, nothing taken, nothing to idle or tell.
struct ProcessWindowRoutes {
  bool (*routeEvent)(TbEventRecord* event);
  void (*idle)();
  void (*afterInput)() = nullptr;
};
template <>
const ProcessWindowRoutes ServiceHook<ProcessWindowRoutes>::kStandard;
