/*
 * Keeps the chain of open dialogs and finds, for an incoming event, the registered dialog whose
 * window it concerns. RouteEventToDialog picks a window by the kind of event, and OfferTo looks
 * that window up in the chain and runs its call-back. Presses, keys, updates and activations that
 * no dialog takes go on to the installed ProcessWindowRoutes. The chain and its change count live
 * in the current dialogs state; whoever walks the chain while running call-backs must compare the
 * count, as IdleOpenDialogs does.
 */
#include "toolbox/dialogs/DialogRouting.h"

#include <cstddef>
#include <vector>

#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogsState.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/WindowLayers.h"
#include "toolbox/system/WindowTable.h"

namespace {

constexpr int16_t kUpdateLikeEvent = 38;
constexpr int16_t kPointEvent = 39;
constexpr int16_t kKeyLikeEvent = 44;

std::vector<RegisteredDialog>& Chain() { return CurrentDialogsState().chain; }
uint32_t& Changes() { return CurrentDialogsState().chainChanges; }

const RegisteredDialog* FindRegistered(TbWindowPtr window) {
  if (!window) return nullptr;
  for (const RegisteredDialog& d : Chain())
    if (DialogWindow(d.context) == window) return &d;
  return nullptr;
}

// False for a null window, an unregistered one or a dialog without a call-back, so callers may
// pass on whatever window they found.
bool OfferTo(TbWindowPtr window, TbEventRecord* event) {
  const RegisteredDialog* d = FindRegistered(window);
  return d && d->callback && d->callback(event, d->context);
}

// The modal window takes every key; otherwise a command shortcut goes to the window of the menu
// shortcuts and other keys to the process's front window.
TbWindowPtr KeyWindow(const TbEventRecord& event) {
  if (TbWindowPtr modal = GetFrontModalWindow()) return modal;
  return GetKeyWindow(&event);
}

bool RoutePress(TbEventRecord* event) {
  TbWindowPtr window = nullptr;
  const int16_t part = TbFindWindow(event->where, &window);
  TbWindowPtr modal = GetFrontModalWindow();
  // A press outside the front modal window, the menu bar included, still goes to that window. The
  // part keeps its value from the real point, so a press in a system window is refused below even
  // then.
  if (modal && window != modal) window = modal;
  else if (part == kTbInMenuBar) window = FindFrontDocumentWindow();
  if (part == kTbInSysWindow) return false;
  return OfferTo(window, event);
}

bool NoRoute(TbEventRecord*) { return false; }
void NoIdle() {}

}  // namespace

// routeEvent and idle are called without a null test, so both need a function here; only
// afterInput may stay null.
template <>
const ProcessWindowRoutes ServiceHook<ProcessWindowRoutes>::kStandard = {.routeEvent = NoRoute, .idle = NoIdle};

void RegisterDialog(DialogContext* context, DialogEventCallback callback) {
  if (!context) return;
  // Taking out the old entry first keeps one entry per context, so a single removal is enough
  // later.
  std::erase_if(Chain(), [context](const RegisteredDialog& d) { return d.context == context; });
  Chain().insert(Chain().begin(), RegisteredDialog{context, callback});
  ++Changes();
}

void UnregisterDialog(DialogContext* context) {
  if (std::erase_if(Chain(), [context](const RegisteredDialog& d) { return d.context == context; }) != 0) ++Changes();
}

void UnregisterDialogsOfProcess(int16_t process) {
  if (std::erase_if(Chain(), [process](const RegisteredDialog& d) {
        TbWindowPtr window = DialogWindow(d.context);
        // The window may already be gone, so it is checked before its owner is asked for. A dialog
        // without a live window stays in the chain.
        return window && TbIsWindow(window) && GetWindowOwner(window) == process;
      }) != 0)
    ++Changes();
}

DialogContext* FindDialogByWindow(TbWindowPtr window) {
  const RegisteredDialog* d = FindRegistered(window);
  return d ? d->context : nullptr;
}

uint32_t DialogChainChanges() { return Changes(); }

void IdleOpenDialogs() {
  const uint32_t changes = Changes();
  for (size_t i = 0; i < Chain().size(); ++i) {
    // A copy, since the call-back may register or unregister dialogs and so move the chain's
    // storage.
    const RegisteredDialog d = Chain()[i];
    TbWindowPtr window = DialogWindow(d.context);
    if (!window || !TbIsWindowVisible(window) || GetWindowOwner(window) != CurrentProcessNumber()) continue;
    TbEventRecord idle{};
    idle.what = kDialogIdleEvent;
    if (d.callback) d.callback(&idle, d.context);
    // After a change the index may skip or repeat a dialog; those not reached wait for the next
    // idle event.
    if (Changes() != changes) return;
  }
}

namespace {
bool AfterInput(const ProcessWindowRoutes& routes, bool taken) {
  if (taken && routes.afterInput) routes.afterInput();
  return taken;
}
}  // namespace

bool RouteEventToDialog(TbEventRecord* event) {
  if (!event) return false;
  const ProcessWindowRoutes& others = Installed<ProcessWindowRoutes>();
  switch (event->what) {
    case kTbNullEvent:
    case kDialogIdleEvent:
      IdleOpenDialogs();
      others.idle();
      return false;
    case kTbMouseDown:
      // The other routes are asked only when no dialog took the press.
      return AfterInput(others, RoutePress(event) || others.routeEvent(event));
    case kTbKeyDown:
    case kTbAutoKey:
      return AfterInput(others, OfferTo(KeyWindow(*event), event) || others.routeEvent(event));
    case kKeyLikeEvent:
      return OfferTo(KeyWindow(*event), event);
    case kTbUpdateEvt:
    case kTbActivateEvt:
    case kUpdateLikeEvent: {
      TbWindowPtr window = TbWindowFromMessage(event->message);
      // Without a registered owner, updates and activations go to the other routes, but the
      // update-like kind does not. With one, the event counts as taken whatever the call-back
      // answers.
      if (!FindRegistered(window)) return event->what != kUpdateLikeEvent && others.routeEvent(event);
      OfferTo(window, event);
      return true;
    }
    case kPointEvent: {
      TbWindowPtr window = nullptr;
      TbFindWindow(event->where, &window);
      return OfferTo(window, event);
    }
    default:
      return false;
  }
}
