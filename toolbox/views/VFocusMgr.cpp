// VFocusMgr: the focus messages and the walk of the focus order.
#include "toolbox/views/VFocusMgr.h"

#include "platform/porting/TbPorts.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VFrame.h"
#include "toolbox/views/VKeySwitch.h"
#include "toolbox/views/ViewsState.h"

namespace {

constexpr int16_t kKeyTypeTab = 9;

// Returns a reference, so the same call reads and assigns the current manager kept in the views
// state.
VFocusMgr*& CurrentFocusMgr() { return CurrentViewsState().currentFocusMgr; }

// Several messages carry an address as their parameter. The sender must pass the type that the
// case expects, as VFrame::GetFocusMgr does with the address of its local pointer.
template <typename T>
T* Place(intptr_t parameter) {
  return reinterpret_cast<T*>(parameter);
}

// Makes the frame's window the current port, clipped to its port rectangle, for the time of a call.
class FramePort {
 public:
  explicit FramePort(const VFrame& frame) : fSaved(TbGetPort()) {
    TbWindowPtr window = frame.GetMacWindow();
    // With no window, or with its port already current, port and clip stay untouched and the
    // destructor has nothing to put back.
    if (!window || &window->port == fSaved) return;
    TbSetPort(&window->port);
    TbClipRect(&window->port.portRect);
    fChanged = true;
  }
  ~FramePort() {
    if (fChanged) TbSetPort(fSaved);
  }
  FramePort(const FramePort&) = delete;
  FramePort& operator=(const FramePort&) = delete;

 private:
  TbPort* fSaved;
  bool fChanged = false;
};

}  // namespace

// Unique lists keep a frame that joins or watches twice as one entry, so a single removal takes it
// out.
VFocusMgr::VFocusMgr(VObject* owner) : fOwner(owner) {
  fFocusOrder.SetUnique(true);
  fWatchers.SetUnique(true);
  fPendingRemovals.SetUnique(true);
}

VFocusMgr::~VFocusMgr() {
  // The current manager is a bare pointer in shared state and must not outlive the object.
  if (CurrentFocusMgr() == this) CurrentFocusMgr() = nullptr;
}

VFocusMgr* VFocusMgr::GetCurrent() { return CurrentFocusMgr(); }

bool VFocusMgr::HandleMessage(VFrame* sender, int32_t code, intptr_t parameter) {
  switch (code) {
    case kMsgGetFocusMgr:
      *Place<VFocusMgr*>(parameter) = this;
      return true;
    case kMsgTakeOverFocusMgr:
      // A null parameter takes nothing over but still counts as handled.
      if (auto* other = Place<VFocusMgr>(parameter)) TakeOver(*other);
      return true;
    case kMsgFocusMgrUsers:
      fUsers += parameter ? 1 : -1;
      return true;
    case kMsgCountFocusMgrUsers:
      *Place<int32_t>(parameter) = fUsers;
      return true;
    case kMsgFocusOrder:
      if (parameter)
        fFocusOrder.Add(sender);
      else
        fFocusOrder.DeleteItem(sender, true);
      return true;
    case kMsgWatchFocus:
      if (parameter)
        fWatchers.Add(sender);
      else
        LeaveWatchers(sender);
      return true;
    case kMsgMakeDefaultFrame:
      fDefaultFrame = sender;
      return true;
    case kMsgGetDefaultFrame:
      *Place<VFrame*>(parameter) = fDefaultFrame;
      return true;
    case kMsgRequestFocus:
      // False here means refused, and VFrame::RequestFocus returns it as such. A holder that may
      // not lose the focus blocks the move.
      if (sender == fHolder || (fHolder && !fHolder->CanLoseFocus())) return false;
      MoveFocus(sender);
      return true;
    case kMsgGetFocusFrame:
      *Place<VFrame*>(parameter) = fHolder;
      return true;
    case kMsgTakeFocus:
      // When MoveFocus started the change, fHolder is already the sender, so the watchers are not
      // told a second time.
      if (fHolder && fHolder != sender) {
        NotifyFocusChange(fHolder, sender);
        fHolder->LoseFocus(sender);
      }
      CurrentFocusMgr() = this;
      fHolder = sender;
      return true;
    case kMsgLoseFocus:
      // Only the holder can give the focus up; a late message from another frame changes nothing.
      if (sender == fHolder) {
        NotifyFocusChange(fHolder, nullptr);
        fHolder = nullptr;
      }
      return true;
    case kMsgFrameLeaves:
      Forget(sender);
      return true;
    default:
      return false;
  }
}

void VFocusMgr::MoveFocus(VFrame* to) {
  VFrame* from = fHolder;
  NotifyFocusChange(from, to);
  if (from) from->LoseFocus(to);
  // The new holder is stored before TakeFocus, whose message comes back to HandleMessage and must
  // find it there. The old holder's LoseFocus also sends a message, which clears fHolder, so this
  // line has to follow it.
  fHolder = to;
  if (to) to->TakeFocus();
}

// Runs when a frame is destroyed or changes parent. The frame is not asked to lose the focus; its
// pointer is just dropped from the holder, the default and the lists.
void VFocusMgr::Forget(VFrame* frame) {
  if (frame == fHolder) {
    NotifyFocusChange(fHolder, nullptr);
    fHolder = nullptr;
  }
  if (frame == fDefaultFrame) fDefaultFrame = nullptr;
  fFocusOrder.DeleteItem(frame, true);
  LeaveWatchers(frame);
}

void VFocusMgr::LeaveWatchers(VFrame* frame) {
  // While NotifyFocusChange walks the watchers, deleting a node could break the walk, so the
  // removal waits.
  if (fNotifyDepth > 0)
    fPendingRemovals.Add(frame);
  else
    fWatchers.DeleteItem(frame, true);
}

void VFocusMgr::TakeOver(VFocusMgr& other) {
  // Each pass shortens the other list, which ends the loop. Holder, default frame and user count
  // stay with the other manager.
  while (VFrame* frame = other.fFocusOrder.GetFirst()) {
    other.fFocusOrder.DeleteItem(frame, true);
    fFocusOrder.Add(frame);
  }
  while (VFrame* frame = other.fWatchers.GetFirst()) {
    other.fWatchers.DeleteItem(frame, true);
    fWatchers.Add(frame);
  }
}

void VFocusMgr::NotifyFocusChange(VFrame* oldFocus, VFrame* newFocus) {
  if (fWatchers.GetCount() == 0) return;
  // A watcher may move the focus from FocusChanged and start a nested walk. At depth 2 the inner
  // call leaves the pending removals alone; the outer one carries them out on reaching 0.
  ++fNotifyDepth;
  for (auto* node = fWatchers.GetFirstNode(); node; node = node->next)
    if (!fPendingRemovals.IndexOf(node->item)) node->item->FocusChanged(oldFocus, newFocus);
  --fNotifyDepth;
  if (fNotifyDepth != 0) return;
  while (VFrame* frame = fPendingRemovals.GetFirst()) {
    fPendingRemovals.DeleteItem(frame, true);
    fWatchers.DeleteItem(frame, true);
  }
}

void VFocusMgr::Activate() {
  CurrentFocusMgr() = this;
  if (fHolder || !fDefaultFrame) return;
  NotifyFocusChange(nullptr, fDefaultFrame);
  // A watcher may have given the focus to some frame during the notification, so the holder is
  // tested again.
  if (!fHolder) fDefaultFrame->TakeFocus();
}

void VFocusMgr::Deactivate() {
  CurrentFocusMgr() = nullptr;
  if (!fHolder) return;
  NotifyFocusChange(fHolder, nullptr);
  // The holder is cleared by the kMsgLoseFocus message that LoseFocus sends, not here.
  fHolder->LoseFocus(nullptr);
}

void VFocusMgr::FocusNext(bool) {
  if (fHolder) {
    if (!fHolder->CanLoseFocus()) return;
    // The holder may belong to another manager, which then walks its own order.
    VFocusMgr* holders = fHolder->GetFocusMgr();
    if (holders && holders != this) {
      holders->FocusNext(false);
      return;
    }
  }
  auto* start = fFocusOrder.GetFirstNode();
  if (fHolder) {
    while (start && start->item != fHolder) start = start->next;
    // The walk starts after the holder, or at the first frame when the holder is not in the order.
    start = start ? start->next : fFocusOrder.GetFirstNode();
  }
  VFrame* found = nullptr;
  for (auto* node = start; node && !found; node = node->next)
    if (node->item->IsActive()) found = node->item;
  // The second pass wraps round. With order A, B, C and C holding, the first pass has no node left
  // and this one starts at A.
  for (auto* node = fFocusOrder.GetFirstNode(); node && !found; node = node->next)
    if (node->item->IsActive()) found = node->item;
  if (found && found != fHolder) MoveFocus(found);
}

int16_t VFocusMgr::HandleKey(VKeySwitch& key, bool windowLevel) {
  if (fHolder) {
    FramePort port(*fHolder);
    // The holder gets the key first, so it can use Tab for itself.
    const int16_t result = fHolder->DispatchKey(key);
    if (result != kKeyNotHandled) return result;
  }
  if (key.GetKeyType() != kKeyTypeTab) return kKeyNotHandled;
  if (windowLevel) {
    VFrame* before = fHolder;
    FocusNext(key.IsShift());
    // FocusNext returns nothing, so a changed holder is the sign that Tab did something.
    return fHolder != before ? kKeyHandled : kKeyNotHandled;
  }
  if (!HolderCanLoseFocus()) return kKeyNotHandled;
  // A panel gives up its focus and returns the direction, leaving the next step to the caller.
  Deactivate();
  return key.IsShift() ? kKeyFocusPrevious : kKeyFocusNext;
}

void VFocusMgr::IdleFocus() {
  if (fHolder) return;
  // The default frame goes before the focus order, which is searched only when no default is set.
  if (fDefaultFrame) {
    NotifyFocusChange(nullptr, fDefaultFrame);
    if (!fHolder) fDefaultFrame->TakeFocus();
    return;
  }
  FocusNext(false);
}

void VFocusMgr::FocusIdle() {
  if (!fHolder) return;
  FramePort port(*fHolder);
  fHolder->FocusIdle();
}

void VFocusMgr::MarkChanged() {
  if (fHolder) fHolder->MarkChanged();
}

bool VFocusMgr::HolderCanLoseFocus() { return !fHolder || fHolder->CanLoseFocus(); }
