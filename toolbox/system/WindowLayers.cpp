/*
 * Decides where a window goes in the front-to-back window list, which window holds the activation
 * and which process a click belongs to. The layer kind and activation marks live in the window
 * table's entries, while order and visibility come from the toolbox's own window list, so most
 * answers combine the two. Clicks enter through RouteShellClick and RouteClick, which select a
 * window first and then activate it through ActivateWindowForProcess, and the owners learn of the
 * change by notice events. Entries move when windows are registered or removed, so an entry
 * pointer must not be kept across calls that may do either.
 */
#include "toolbox/system/WindowLayers.h"
#include "toolbox/system/SystemState.h"

#include "platform/display/DisplayScreen.h"
#include "platform/display/DisplayWindow.h"
#include "toolbox/system/EventRouting.h"
#include "toolbox/system/FormsServices.h"
#include "toolbox/system/FrontWindows.h"
#include "toolbox/system/MenuKeys.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessEvents.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/ShellGlobals.h"
#include "platform/porting/TbDialogs.h"
#include "platform/porting/TbDisplayGeometry.h"
#include "platform/porting/TbTime.h"
#include "toolbox/system/VQ9EventQueue.h"
#include "toolbox/system/WindowKinds.h"
#include "toolbox/system/WindowTable.h"
#include "toolbox/system/WindowTraps.h"

namespace {

int32_t KindOf(TbWindowPtr w) { return FindWindowEntry(w); }

// The notice is handled on the spot only when the running process owns the window and the caller
// asked for it; otherwise it waits in the owner's event queue. The modifiers field carries 1 for
// activation and 0 for deactivation.
void SendNotice(TbWindowPtr window, int16_t owner, bool active, bool handleNow) {
  TbEventRecord r{kEventActivationNotice, TbWindowToMessage(window), TbTickCount(), TbPoint{0, 0},
                  uint16_t(active ? 1 : 0)};
  if (owner == CurrentProcessNumber() && handleNow) HandleActivationNotice(window, &r);
  else PostEventToProcess(&r, owner);
}

// Ignores visibility, unlike GetActivatedWindow, so that a hidden window still marked as activated
// loses its mark when another one takes over.
WindowEntry* ActivatedEntry() {
  for (int32_t i = 1; i <= WindowTableCount(); ++i)
    if (WindowTableAt(i)->activated) return WindowTableAt(i);
  return nullptr;
}

bool IsMenuCommandLetter(uint8_t c) {
  // Clearing bit 0x20 folds lower case to upper: 'c' (0x63) becomes 'C' (0x43).
  c = uint8_t(c & ~0x20);
  return c == 'A' || c == 'C' || c == 'V' || c == 'X' || c == 'Z';
}

}  // namespace

// Answers the window to place another one behind, so that layers stay sorted. With tool window A,
// then documents B and C from front to back, a document asked behind C gets C, while a floating
// window asked behind C gets A, because the search stops at B, the first window of a lower layer.
// Null means the very back.
TbWindowPtr FindLayerPosition(TbWindowPtr behind, int32_t kind) {
  if (!behind) return nullptr;
  TbWindowPtr before = nullptr, w = TbGetWindowList();
  bool passed = false;
  for (; w; before = w, w = TbGetNextWindow(w)) {
    if (w == behind) passed = true;
    int32_t k = KindOf(w);
    // Windows without an entry have no layer and never stop the search, though one may still
    // become the answer as the window just before the stop.
    if (k != kLayerNone && k <= kind) break;
  }
  if (!w) return nullptr;
  if (w == behind) passed = false;  // reaching behind itself is handled below
  // The place is the front edge of the layer when the requested window lies in front of that
  // layer, when the front was asked for, or when the layer has no window yet.
  if (passed || behind == kTbInFrontOfAll || KindOf(w) != kind) return before ? before : kTbInFrontOfAll;
  for (TbWindowPtr x = w, prev = before; x; prev = x, x = TbGetNextWindow(x)) {
    int32_t k = KindOf(x);
    // The requested window lies further back than this layer reaches, so the last window before
    // the lower layer is the answer.
    if (k != kLayerNone && k < kind) return prev ? prev : kTbInFrontOfAll;
    if (x == behind) return behind;
  }
  return nullptr;
}

// A command key that matches a menu key goes to the front document window, even when a floating
// window is activated. A, C, V, X and Z are excepted and follow the activation like plain typing,
// and a capture window takes precedence over both.
TbWindowPtr GetKeyWindow(const TbEventRecord* event) {
  if (TbWindowPtr capture = GetCaptureWindow()) return capture;
  if (event && (event->what == kTbKeyDown || event->what == kTbAutoKey)) {
    uint16_t m = event->modifiers;
    bool commandOnly = (m & kTbCmdKey) && !(m & (kTbOptionKey | kTbControlKey));
    uint8_t c = uint8_t(event->message & 0xFF);
    if (commandOnly && !IsMenuCommandLetter(c) && MenuKeyFromEvent(event) != 0) return GetFrontDocumentWindow();
  }
  return GetActivatedWindow();
}

TbWindowPtr GetActivatedWindow() {
  if (TbWindowPtr capture = GetCaptureWindow()) return capture;
  for (int32_t i = 1; i <= WindowTableCount(); ++i) {
    WindowEntry* e = WindowTableAt(i);
    if (e->activated && e->activatable && TbIsWindowVisible(e->window)) return e->window;
  }
  return nullptr;
}

TbWindowPtr GetFrontLayeredWindow() {
  for (TbWindowPtr w = TbGetWindowList(); w; w = TbGetNextWindow(w))
    if (TbIsWindowVisible(w) && IsDocumentLikeKind(KindOf(w))) return w;
  return nullptr;
}

TbWindowPtr GetFrontModalWindow() {
  for (TbWindowPtr w = TbGetWindowList(); w; w = TbGetNextWindow(w))
    if (TbIsWindowVisible(w) && KindOf(w) == kLayerModal) return w;
  return nullptr;
}

// Without a visible document-like window the answer is the document layer, not kLayerNone, and the
// window is set to null.
int32_t GetFrontLayeredKind(TbWindowPtr* window) {
  TbWindowPtr w = GetFrontLayeredWindow();
  if (window) *window = w;
  return w ? KindOf(w) : kLayerDocument;
}

TbWindowPtr GetFrontWindowSkipping() {
  for (TbWindowPtr w = TbGetWindowList(); w; w = TbGetNextWindow(w)) {
    if (w == gShellWindows.toolbarWindow || w == gShellWindows.tipWindow || !TbIsWindowVisible(w)) continue;
    return w;
  }
  return nullptr;
}

// The walk stops at the window itself, so a modal window does not block itself, only what lies
// behind it.
bool IsWindowReachable(TbWindowPtr window) {
  for (TbWindowPtr w = TbGetWindowList(); w && w != window; w = TbGetNextWindow(w))
    if (TbIsWindowVisible(w) && KindOf(w) == kLayerModal) return false;
  return true;
}

TbWindowPtr GetNextWindow(TbWindowPtr window) { return TbGetNextWindow(window); }

// The user mode's main window fills the frame behind the forms: brought in front of them it would
// hide them all, with nothing left to click to get them back.
bool StaysBehindOtherWindows(TbWindowPtr window) {
  if (WindowKindCode(window) != kUserWindowKind) return false;
  for (TbWindowPtr w = TbGetWindowList(); w && w != window; w = TbGetNextWindow(w))
    if (TbIsWindowVisible(w) && IsDocumentLikeKind(KindOf(w))) return true;
  return false;
}

void SelectWindowForProcess(TbWindowPtr window) {
  if (StaysBehindOtherWindows(window)) return;
  // The window comes forward before the activation, since ActivateWindowForProcess refuses a
  // window that lies behind another activatable one of its own layer.
  TbSelectWindow(window);
  int32_t kind = KindOf(window);
  if (kind != kLayerFloating && kind != kLayerTool) ActivateWindowForProcess(window);
}

void SelectWindowWithoutActivation(TbWindowPtr window) {
  ChangeSelectActivationSuppression(1);
  SelectWindowForProcess(window);
  ChangeSelectActivationSuppression(-1);
}

// At most one entry is marked as activated: the old one is cleared and notified before the new one
// is set. The answer tells whether the window ends up activated, also when it already was. While a
// capture window is set nothing changes, and only that window answers true.
bool ActivateWindowForProcess(TbWindowPtr window, bool handleNoticeNow) {
  if (!window) return false;
  if (TbWindowPtr capture = GetCaptureWindow()) return window == capture;
  WindowEntry* e = GetWindowEntryPtr(window, true);
  if (!e) return false;
  if (TbIsWindowVisible(window) && e->activatable && !e->activated) {
    bool blocked = false;
    for (TbWindowPtr w = TbGetWindowList(); w && w != window; w = TbGetNextWindow(w)) {
      // A visible, activatable window in front blocks when its layer is the same or lower: a
      // document behind another document is refused until it has been selected.
      WindowEntry* f = FindEntry(w);
      if (f && TbIsWindowVisible(w) && f->activatable && f->kind <= e->kind) blocked = true;
    }
    if (!blocked) {
      if (WindowEntry* old = ActivatedEntry()) {
        old->activated = 0;
        SendNotice(old->window, old->owner, false, handleNoticeNow);
      }
      // The entry is looked up again because the notice before it may have been handled at once,
      // and entries move when the table changes.
      e = FindEntry(window);
      e->activated = 1;
      SendNotice(window, e->owner, true, handleNoticeNow);
    }
  }
  HWND native = TbGetWindowHWND(window);
  HWND focus = GetFocus();
  // Focus already inside the window, in one of its child controls, is left there; setting it again
  // would take it away from that control.
  if (native && focus != native && !IsChild(native, focus)) SetFocus(native);
  e = FindEntry(window);
  return e && e->activated;
}

void ActivateFirstWindow(bool documentLikeOnly) {
  // An activation that is still visible and valid is kept, so the call is harmless when nothing
  // was lost.
  if (GetActivatedWindow()) return;
  for (TbWindowPtr w = TbGetWindowList(); w; w = TbGetNextWindow(w)) {
    WindowEntry* e = FindEntry(w);
    if (!e || !TbIsWindowVisible(w) || !e->activatable) continue;
    if (documentLikeOnly && e->kind != kLayerDocument && e->kind != kLayerModal && e->kind != kLayerSpecialB) continue;
    ActivateWindowForProcess(w);
    return;
  }
}

// The frontmost visible document-like window is highlighted and the others are not, while floating
// windows are highlighted together with it. Tool and top windows keep the state they have, except
// that suspending the application turns every registered visible window off.
void UpdateHighlighting() {
  bool frontDone = false;
  for (TbWindowPtr w = TbGetWindowList(); w; w = TbGetNextWindow(w)) {
    int32_t kind = KindOf(w);
    if (!TbIsWindowVisible(w) || kind == kLayerNone) continue;
    bool hilite;
    if (ApplicationSuspended()) {
      hilite = false;
    } else if (IsDocumentLikeKind(kind)) {
      hilite = !frontDone;
      frontDone = true;
    } else if (kind == kLayerFloating) {
      hilite = true;
    } else {
      continue;
    }
    // Windows already in the right state are not touched, which avoids redrawing their frames.
    if (TbIsWindowHilited(w) != hilite) TbHiliteWindow(w, hilite);
  }
}

void ChangeWindowKind(TbWindowPtr window, int32_t kind) {
  WindowEntry* e = FindEntry(window);
  if (!e) return;
  TbWindowPtr oldFront = GetFrontLayeredWindow();
  // The place is worked out while the entry still has its old kind; the new kind is stored after
  // the move, through a fresh lookup.
  TbWindowPtr place = FindLayerPosition(kTbInFrontOfAll, kind);
  if (place == kTbInFrontOfAll) SavedSelectWindow(window);
  else TbSendBehind(window, place);
  FindEntry(window)->kind = kind;
  TbWindowPtr newFront = GetFrontLayeredWindow();
  if (newFront != oldFront) SwapWindowHilite(oldFront, newFront);
  if (kind != kLayerTop) UpdateHighlighting();
}

void ShowProcessWindow(TbWindowPtr window) {
  // The mark is cleared even when the process is hidden; in that case the window itself stays
  // hidden.
  SetWindowHiddenByItself(window, false);
  if (!IsProcessHidden(GetWindowOwner(window))) TbShowWindow(window);
}

// The window is disposed as well as hidden, so the pointer must not be used after the call.
void HideProcessWindow(TbWindowPtr window) {
  TbHideWindow(window);
  TbDisposeWindow(window);
}

void BringProcessToFront(int16_t n) {
  if (!ProcessTableEntry(n) || IsProcessHidden(n)) return;
  TaskUserBasic* r = GetProcessRecord(n);
  if (r && r->IsFullRecord()) {
    TbWindowPtr front = static_cast<taskuser*>(r)->fFrontWindow;
    if (TbIsWindow(front) && !TbIsWindowVisible(front)) TbShowWindow(front);
  }
  // The windows are selected in order of registration, so the one registered last is selected
  // last.
  for (int32_t i = 1; i <= WindowTableCount(); ++i) {
    WindowEntry* e = WindowTableAt(i);
    if (e->owner == n) TbSelectWindow(e->window);
  }
}

void CloseProcessWindows(int16_t n) {
  SwitchLockRaiser lock;
  PruneWindowTable();
  // Walks from the end because UnregisterWindow moves the later entries down; going forward would
  // skip the entry that slides into the freed place.
  for (int32_t i = WindowTableCount(); i >= 1; --i) {
    WindowEntry* e = WindowTableAt(i);
    if (!e || e->owner != n) continue;
    TbWindowPtr w = e->window;
    if (w != gShellWindows.frameWindow && PutOffWindowClose(w)) continue;
    UnregisterWindow(w);
    if (w == gShellWindows.rememberedWindow) gShellWindows.rememberedWindow = nullptr;
    // The shell's frame window loses its entry but is neither hidden nor disposed, and a loop's
    // hold does not delay this.
    if (w == gShellWindows.frameWindow) continue;
    TbHideWindow(w);
    TbDisposeWindow(w);
  }
}

bool PutOffWindowClose(TbWindowPtr window) {
  WindowEntry* e = FindEntry(window);
  // A window without an entry cannot be held, so its close is left to the caller.
  if (!e || e->loopHolds <= 0) return false;
  e->closePending = 1;
  TbHideWindow(window);
  return true;
}

WindowLoopHold::WindowLoopHold(TbWindowPtr window, bool disposeAtEnd) : fWindow(window), fDisposeAtEnd(disposeAtEnd) {
  if (WindowEntry* e = FindEntry(window)) ++e->loopHolds;
}

WindowLoopHold::~WindowLoopHold() {
  // Looked up again: the table moves its entries as windows come and go.
  WindowEntry* e = FindEntry(fWindow);
  // The close waits for the last hold: with two loops on one window the inner one takes the count
  // from 2 to 1 and the window stays, and the outer one takes it to 0 and disposes it. A window
  // the loop made for itself goes without regard to the count.
  if (e && e->loopHolds > 0) --e->loopHolds;
  const bool closeNow = e && e->closePending && e->loopHolds == 0;
  if (fDisposeAtEnd || closeNow) {
    // The shell's remembered pointer is cleared before the window it refers to is freed.
    if (fWindow == gShellWindows.rememberedWindow) gShellWindows.rememberedWindow = nullptr;
    TbHideWindow(fWindow);
    TbDisposeWindow(fWindow);
  }
}

bool WindowLoopHold::ClosePending() const {
  const WindowEntry* e = FindEntry(fWindow);
  return e && e->closePending;
}

void PruneWindowTable() {
  for (int32_t i = WindowTableCount(); i >= 1; --i) {
    WindowEntry* e = WindowTableAt(i);
    if (e && !TbIsWindow(e->window)) UnregisterWindow(e->window);
  }
}

// A paused process qualifies only while it waits for an event. A missing event queue counts as an
// empty one.
bool OwnerMayRunHandler(int16_t owner, bool needEmptyQueue) {
  ProcessEntry* e = LiveProcessEntry(owner);
  if (!e || e->ioWait || e->inWindowHandler || e->hidden) return false;
  if (e->paused && !e->waitingForEvent) return false;
  if (SwitchLockCount() != 0 || e->handlerBlockCount > 0) return false;
  return !needEmptyQueue || !e->eventQueue || e->eventQueue->Count() == 0;
}

// An unregistered window has no owner to wait for and may run. A registered one is refused while
// it is held or while an update of it is under way, before its owner's state is asked.
bool CanRunWindowHandler(TbWindowPtr window) {
  WindowEntry* e = FindEntry(window);
  if (!e) return true;
  if (e->holdCount > 0 || e->updateNesting > 0) return false;
  return OwnerMayRunHandler(e->owner, false);
}

int16_t RouteClick(const TbEventRecord* event, TbWindowPtr window, int16_t part) {
  if (!event || !window || !IsWindowReachable(window)) return 0;
  int16_t owner = GetWindowOwner(window);
  if (taskuser* t = dynamic_cast<taskuser*>(GetProcessRecord(owner)); t && TbIsWindow(t->fFrontWindow) &&
                                                                       !TbIsWindowVisible(t->fFrontWindow))
    TbShowWindow(t->fFrontWindow);
  // A click on the front window goes to its content at once; a click on one further back first
  // brings it forward, unless it hit the grow area.
  if (window == GetFrontWindowSkipping()) {
    if (TbGetWindowKind(window) == kWindowKindOwnDialog) {
      // The kind is switched to the toolbox's dialog kind for the length of TbDialogSelect, then
      // put back if the window still exists. A hit on item 1 closes the dialog.
      TbSetWindowKind(window, kTbDialogKind);
      TbDialogPtr dialog;
      int16_t item = 0;
      bool hit = TbDialogSelect(event, &dialog, &item);
      if (TbIsWindow(window)) TbSetWindowKind(window, kWindowKindOwnDialog);
      if (hit && item == 1) TbDisposeDialog(window);
    } else if (KindOf(window) != kLayerFloating && KindOf(window) != kLayerTool) {
      ActivateWindowForProcess(window);
    }
  } else if (part != kTbInGrow) {
    if (IsPaletteWindow(window) || (event->what != kEventClickNotice && window != GetFrontDocumentWindow()))
      SelectWindowForProcess(window);
  }
  return owner;
}

int16_t RouteShellClick(TbEventRecord* event) {
  if (!event) return 0;
  if (event->what == kTbMouseDown) {
    TbWindowPtr w;
    int16_t part = TbFindWindow(event->where, &w);
    // A drag is finished here and never reaches RouteEvent; the owner is still answered.
    if (part == kTbInDrag && w && IsWindowActivatable(w)) {
      SelectWindowForProcess(w);
      TbRect limits = TbFromDisplay(DisplayGetScreenBounds());
      TbDragWindow(w, event->where, &limits);
      if (w == gShellWindows.frameWindow) gShellFrameDragFlag = 1;
      return GetWindowOwner(w);
    }
  }
  VQ9Event* e = new VQ9Event(*event);
  if (!e) return 0;
  int16_t n = RouteEvent(&e);
  // RouteEvent gets the pointer's address and may clear it. When the event is still here, its
  // record, possibly changed on the way, is copied back to the caller and the object released.
  if (e) {
    *event = e->GetRecord();
    e->Release();
  }
  return n;
}

int32_t SelectActivationSuppressed() { return CurrentSystemState().calls.selectActivationSuppressed; }

// A count and not a flag, so that nested suppressions work; each +1 needs its -1.
void ChangeSelectActivationSuppression(int32_t delta) { CurrentSystemState().calls.selectActivationSuppressed += delta; }
