#include "toolbox/dialogs/DialogRouting.h"

#include <cstddef>
#include <vector>

#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/WindowLayers.h"
#include "toolbox/system/WindowTable.h"

namespace {

constexpr int16_t kUpdateLikeEvent = 38;
constexpr int16_t kPointEvent = 39;
constexpr int16_t kKeyLikeEvent = 44;

struct RegisteredDialog {
  DialogContext* context;
  DialogEventCallback callback;
};

// The chain, the newest first, and its change count.
std::vector<RegisteredDialog> gChain;
uint32_t gChanges = 0;

const RegisteredDialog* FindRegistered(TbWindowPtr window) {
  if (!window) return nullptr;
  for (const RegisteredDialog& d : gChain)
    if (DialogWindow(d.context) == window) return &d;
  return nullptr;
}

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
  if (modal && window != modal) window = modal;
  else if (part == kTbInMenuBar) window = FindFrontDocumentWindow();
  if (part == kTbInSysWindow) return false;
  return OfferTo(window, event);
}

bool NoRoute(TbEventRecord*) { return false; }
void NoIdle() {}

}  // namespace

template <>
const ProcessWindowRoutes ServiceHook<ProcessWindowRoutes>::kStandard = {.routeEvent = NoRoute, .idle = NoIdle};

void RegisterDialog(DialogContext* context, DialogEventCallback callback) {
  if (!context) return;
  std::erase_if(gChain, [context](const RegisteredDialog& d) { return d.context == context; });
  gChain.insert(gChain.begin(), RegisteredDialog{context, callback});
  ++gChanges;
}

void UnregisterDialog(DialogContext* context) {
  if (std::erase_if(gChain, [context](const RegisteredDialog& d) { return d.context == context; }) != 0) ++gChanges;
}

void UnregisterDialogsOfProcess(int16_t process) {
  if (std::erase_if(gChain, [process](const RegisteredDialog& d) {
        TbWindowPtr window = DialogWindow(d.context);
        return window && TbIsWindow(window) && GetWindowOwner(window) == process;
      }) != 0)
    ++gChanges;
}

DialogContext* FindDialogByWindow(TbWindowPtr window) {
  const RegisteredDialog* d = FindRegistered(window);
  return d ? d->context : nullptr;
}

uint32_t DialogChainChanges() { return gChanges; }

void IdleOpenDialogs() {
  const uint32_t changes = gChanges;
  for (size_t i = 0; i < gChain.size(); ++i) {
    const RegisteredDialog d = gChain[i];
    TbWindowPtr window = DialogWindow(d.context);
    if (!window || !TbIsWindowVisible(window) || GetWindowOwner(window) != CurrentProcessNumber()) continue;
    TbEventRecord idle{};
    idle.what = kDialogIdleEvent;
    if (d.callback) d.callback(&idle, d.context);
    if (gChanges != changes) return;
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
