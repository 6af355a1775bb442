// AEventHandler: a drag lives from StartDrag to EndDrag; its outline is drawn in XOR, so each move
// costs erasing and drawing one rectangle, and the idle pass polls the button so that a release
// seen by no event still ends it.
#include "toolbox/dialogs/AEventHandler.h"

#include "platform/porting/TbCursor.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbOptions.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbShapes.h"
#include "platform/porting/TbTime.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/dialogs/AView.h"
#include "toolbox/dialogs/AWindowDesc.h"
#include "toolbox/dialogs/DialogRouting.h"
#include "toolbox/system/MenuKeys.h"
#include "toolbox/system/ProcessEventCalls.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/UpdateRecords.h"
#include "toolbox/system/WindowSizing.h"

namespace {

constexpr uint32_t kIdleWaitTicks = 5;

// Without a current task user there is nobody to ask for a stop, and the loop goes on.
bool ProcessAskedToStop() { return gCurrentTaskUser && gCurrentTaskUser->fAbortRequested; }

// Sets the clip of the current port, so the window's port must be made current first; a null
// window changes nothing.
void ClipToPort(TbWindowPtr window) {
  if (window) TbClipRect(&window->port.portRect);
}

}  // namespace

// The kind starts as a refusal until an item accepts. The region can be null if it could not be
// made, which is why its users test it first.
ADropDataHandler::ADropDataHandler(TbPoint point) : lastPoint(point), chosenKind(kDragReject), highlight(TbNewRgn()) {}

ADropDataHandler::~ADropDataHandler() {
  if (highlight) TbDisposeRgn(highlight);
}

bool ADropDataHandler::HasKind(uint32_t kind) const {
  // Counts down with the test before the decrement, so the unsigned index never wraps: two kinds
  // are checked at 1 and 0, and an empty list ends at once.
  for (size_t i = fKinds.size(); i-- > 0;)
    if (fKinds[i] == kind) return true;
  return false;
}

// True while the point is still in the region the target highlighted. Otherwise the highlight is
// removed and the region emptied, but target stays set, so the caller decides what becomes of it.
bool ADropDataHandler::KeepsTarget(TbPoint point) {
  if (target && highlight && TbPtInRgn(point, highlight)) return true;
  if (target) target->DragUnhilite(highlight);
  if (highlight) TbSetEmptyRgn(highlight);
  return false;
}

// Hands over the target and resets the drop state, so a second call answers null and kDragReject.
// The chosen kind is copied out before it is reset.
AView* ADropDataHandler::TakeTarget(uint32_t* kind) {
  AView* taken = target;
  if (taken) {
    taken->DragUnhilite(highlight);
    taken->DragHilite(this);
  }
  // Cleared after DragHilite, so that during the call the field still names the item being left,
  // as it does in FindDropTarget.
  target = nullptr;
  if (highlight) TbSetEmptyRgn(highlight);
  if (kind) *kind = chosenKind;
  chosenKind = kDragReject;
  return taken;
}

AEventHandler::AEventHandler(AWindowDesc* window) : fWindow(window) {}

// The drop handler is owned here and is null outside a drag; the window description is only
// borrowed.
AEventHandler::~AEventHandler() { delete fDropHandler; }

TbWindowPtr WindowOfEvent(const TbEventRecord& event) {
  switch (event.what) {
    case kTbMouseDown: {
      TbWindowPtr window = nullptr;
      // Only the window matters here; MouseDownEvent asks again for the part that was hit.
      TbFindWindow(event.where, &window);
      return window;
    }
    case kTbMouseUp:
    case kTbKeyDown:
    case kTbAutoKey: return TbFrontWindow();
    case kTbUpdateEvt:
    case kTbActivateEvt: return TbWindowFromMessage(event.message);
    // Wheel turns end here as well: DispatchEvent then uses fWindow for them.
    default: return nullptr;
  }
}

void AEventHandler::MakeNullEvent() {
  // Clearing the record makes it a null event; only the time and the global mouse position are
  // filled in.
  fCurrentEvent = TbEventRecord{};
  fCurrentEvent.when = TbTickCount();
  TbGetGlobalMouse(&fCurrentEvent.where);
}

void AEventHandler::Idle() {
  TbWindowPtr window = fWindow->GetWindowRecord();
  if (!window) return;
  TbPort* saved = TbGetPort();
  // TbGetMouse answers in the current port's coordinates, so the port is set before the mouse is
  // read and put back at the end.
  TbSetPort(&window->port);
  TbPoint mouse{};
  TbGetMouse(&mouse);
  if (fDragSource) {
    if (TbButton()) TrackDrag(mouse);
    else EndDrag(mouse);
  } else {
    // The window believes the button is down but it is not: the release came as no event, so one
    // is made up for it.
    if (fWindow->IsTracking() && !TbButton()) {
      TbEventRecord up{};
      up.what = kTbMouseUp;
      up.when = TbTickCount();
      up.where = mouse;
      // An event's position is global, while the mouse was read in window coordinates.
      TbLocalToGlobal(&up.where);
      fWindow->MouseUp(up);
    }
    fWindow->MouseMoved(mouse);
  }
  TbSetPort(saved);
}

void AEventHandler::RunModal() {
  // Both conditions are tested on each round, so a dismissal or a stop request takes effect after
  // the event in hand.
  while (fWindow->GetDismissCode() == kDismissNone && !ProcessAskedToStop()) {
    TbWindowPtr window = fWindow->GetWindowRecord();
    // Handling an earlier event may have closed the window, so it is fetched and checked again
    // before its port is used.
    if (!window || !TbIsWindow(window)) return;
    TbSetPort(&window->port);
    MakeNullEvent();
    // Mouse tracking and drags run only while this window is in front; the description's own idle
    // work runs regardless.
    if (TbFrontWindow() == window) Idle();
    fWindow->Idle();
    IdleOpenDialogs();
    TbEventRecord event{};
    // A drag waits 0 ticks so that the outline keeps up with the mouse; otherwise the wait is up
    // to 5 ticks. No event simply starts the next round.
    if (!WaitNextProcessEvent(kTbEveryEvent, &event, fDragSource ? 0 : kIdleWaitTicks)) continue;
    TbWindowPtr concerned = WindowOfEvent(event);
    if (RouteEventToDialog(&event)) continue;
    DispatchEvent(&event, WindowDescOf(concerned));
  }
}

void AEventHandler::Update(AWindowDesc* desc, const TbEventRecord& event) {
  TbWindowPtr window = TbWindowFromMessage(event.message);
  if (!window) return;
  TbSetPort(&window->port);
  if (window != desc->GetWindowRecord()) return;
  desc->Update();
  // Drawing may have left a smaller clip, which would cut off whatever is drawn next.
  ClipToPort(window);
}

void AEventHandler::Key(AWindowDesc* desc, const TbEventRecord& event) {
  if (TbWindowPtr window = desc->GetWindowRecord()) TbSetPort(&window->port);
  desc->KeyDown(event);
}

void AEventHandler::MenuChoice(AWindowDesc* desc, int32_t menuResult, uint16_t modifiers) {
  // The high half is the menu's number and the low half the item: 0x00810003 gives menu 129, item
  // 3. A menu closed without a choice arrives as 0 and 0.
  desc->MenuCommand(int16_t(menuResult >> 16), int16_t(menuResult & 0xFFFF), modifiers);
}

void AEventHandler::GoAway(AWindowDesc* desc, const TbEventRecord& event) {
  // The call follows the mouse until release and is true only if that happens inside the close
  // box.
  if (TbTrackGoAway(desc->GetWindowRecord(), event.where)) desc->Close(event);
}

void AEventHandler::Grow(AWindowDesc* desc, const TbEventRecord& event) {
  TbWindowPtr window = desc->GetWindowRecord();
  const TbRect& limits = desc->GetGrowLimits();
  // The limits rectangle is not a place on the screen: its sides are passed on as four separate
  // limits. A false answer skips both the redraw and Resized.
  if (!GrowWindowBetween(window, event.where, limits.left, limits.right, limits.top, limits.bottom)) return;
  InvalidateWindowRect(window, &window->port.portRect);
  desc->Resized(event);
}

void AEventHandler::Zoom(AWindowDesc* desc, const TbEventRecord& event, int16_t part) {
  TbWindowPtr window = desc->GetWindowRecord();
  // The option is set to 1 just for the invalidation, and the value answered here is put back
  // after it.
  const int32_t saved = fZoomOption ? TbLayerOption(kZoomOption, 1) : 0;
  InvalidateWindowRect(window, &window->port.portRect);
  if (fZoomOption) TbLayerOption(kZoomOption, saved);
  desc->Zoomed(event, part);
}

void AEventHandler::ContentClick(AWindowDesc* desc, const TbEventRecord& event) {
  if (TbWindowPtr window = desc->GetWindowRecord()) TbSetPort(&window->port);
  desc->MouseDown(event);
}

void AEventHandler::MouseUp(AWindowDesc* desc, const TbEventRecord& event) {
  // During a drag the release belongs to the drag, and the description does not get it. The
  // conversion uses the current port, which must be the dragging window's.
  if (fDragSource) {
    TbPoint point = event.where;
    TbGlobalToLocal(&point);
    EndDrag(point);
    return;
  }
  desc->MouseUp(event);
}

void AEventHandler::Wheel(AWindowDesc* desc, const TbEventRecord& event) {
  if (TbWindowPtr window = desc->GetWindowRecord()) TbSetPort(&window->port);
  desc->WheelEvent(event);
}

void AEventHandler::Activate(AWindowDesc* desc, const TbEventRecord& event) {
  if (TbWindowPtr window = desc->GetWindowRecord()) TbSetPort(&window->port);
  // One event kind serves both directions; the flag tells activation from deactivation.
  desc->Activate((event.modifiers & kTbActiveFlag) != 0);
}

void AEventHandler::StartDrag(TbPoint point, AView* source) {
  if (!source) return;
  const TbCursor* cursor = TbGetCursor(kDragCursorId);
  TbSetCursor(cursor ? cursor : TbArrowCursor());
  fDragSource = source;
  fWindow->SetTracking(true);
  delete fDropHandler;
  fDropHandler = new ADropDataHandler(point);
  // The handler must exist by now: this call is the source's chance to add the kinds it offers,
  // which HasKind later checks.
  source->StartDrag(point, fDropHandler);
  AdjustDragCount(true);
}

void AEventHandler::TrackDrag(TbPoint point) {
  TbWindowPtr window = fWindow->GetWindowRecord();
  if (!window || !fDragSource || !fDropHandler) return;
  TbSetPort(&window->port);
  ClipToPort(window);
  // Outside the window nothing changes: the outline and the target stay as they were at the last
  // point inside.
  if (!TbPtInRect(point, &window->port.portRect)) return;
  ADropDataHandler& drop = *fDropHandler;
  // lastPoint starts at the press, so no outline appears and no target is sought until the mouse
  // moves. A press and release on one spot drops nothing.
  if (point.h == drop.lastPoint.h && point.v == drop.lastPoint.v) return;
  if (drop.outlineShown) fDragSource->DrawDragOutline(drop.lastPoint, fDropHandler, false);
  drop.outlineShown = 1;
  // Runs between erasing and drawing: an XOR outline can be erased only if the pixels under it are
  // unchanged, and highlights alter them.
  FindDropTarget(fDragSource, point);
  fDragSource->DrawDragOutline(point, fDropHandler, true);
  drop.lastPoint = point;
}

bool AEventHandler::FindDropTarget(AView* source, TbPoint point) {
  // fDropHandler must not be null here; TrackDrag checks it before calling.
  ADropDataHandler& drop = *fDropHandler;
  if (drop.target) {
    // While the point stays in the highlighted region, the earlier acceptance holds and AcceptDrop
    // is not asked again.
    if (drop.highlight && TbPtInRgn(point, drop.highlight)) return true;
    drop.target->DragUnhilite(drop.highlight);
    if (drop.highlight) TbSetEmptyRgn(drop.highlight);
  }
  AView* item = fWindow->FindItemAt(point);
  AView* previous = drop.target;
  // DragHilite is called both on entering and on leaving an item. During the call drop.target
  // still names an item being left and does not yet name one being entered.
  if (item != previous && previous) previous->DragHilite(fDropHandler);
  bool accepted = false;
  if (item) {
    const TbRect& bounds = item->GetBounds();
    // The region starts as the item's whole bounds. AcceptDrop receives it and can narrow it to
    // the part that accepts, so that leaving that part asks the item again.
    if (drop.highlight) TbRectRgn(drop.highlight, &bounds);
    const uint32_t kind = item->AcceptDrop(point, source, drop.highlight, fDropHandler);
    // The item's answer counts only if the source offers that kind.
    accepted = kind != kDragReject && drop.HasKind(kind);
    if (accepted) {
      drop.chosenKind = kind;
      if (item != previous) item->DragHilite(fDropHandler);
    } else if (item == previous) {
      item->DragHilite(fDropHandler);
    }
  }
  drop.target = accepted ? item : nullptr;
  return accepted;
}

void AEventHandler::EndDrag(TbPoint point) {
  if (!fDragSource || !fDropHandler) return;
  // Brings the outline and target up to the release point before they are used.
  TrackDrag(point);
  TbSetCursor(TbArrowCursor());
  ADropDataHandler& drop = *fDropHandler;
  if (drop.outlineShown) fDragSource->DrawDragOutline(drop.lastPoint, fDropHandler, false);
  drop.outlineShown = 0;
  uint32_t kind = kDragReject;
  // Removes the highlight before Drop, so the target redraws its content without it.
  AView* target = drop.TakeTarget(&kind);
  if (target) {
    void* data = nullptr;
    int32_t length = 0;
    if (fDragSource->GetDragData(kind, &data, &length)) {
      target->Drop(fDragSource, point, data, length, kind);
      // The data belongs to the source and lives until this call, so Drop must copy whatever it
      // keeps. Data that was not obtained is not disposed of.
      fDragSource->DisposeDragData(kind, data);
    }
  }
  // Called with or without a drop, while the handler still exists. fDragSource is cleared last, so
  // IsDragging stays true through Drop and this call.
  fDragSource->EndDrag(point, fDropHandler);
  fWindow->SetTracking(false);
  fWindow->StopTracking();
  delete fDropHandler;
  fDropHandler = nullptr;
  fDragSource = nullptr;
  AdjustDragCount(false);
}

AWindowDesc* AEventHandler::WindowDescOf(TbWindowRecord* window) {
  AWindowDesc* desc = WindowDescOfRecord(window);
  // Answers only this handler's own window; another window's description becomes null, which
  // DispatchEvent treats as not ours.
  return desc == fWindow ? desc : nullptr;
}

void AEventHandler::AdjustDragCount(bool up) {
  if (up) ++fDragCount;
  else if (fDragCount > 0) --fDragCount;
}

void AEventHandler::DispatchEvent(const TbEventRecord* event, AWindowDesc* desc) {
  // Releases, keys and wheel turns fall back on fWindow. Presses, updates and activations use desc
  // itself, because those for another window must not act on ours.
  AWindowDesc* own = desc ? desc : fWindow;
  // No event means an idle pass, done in the same order as in RunModal.
  if (!event) {
    if (TbWindowPtr window = own->GetWindowRecord()) TbSetPort(&window->port);
    MakeNullEvent();
    if (TbFrontWindow() == own->GetWindowRecord()) Idle();
    own->Idle();
    return;
  }
  fCurrentEvent = *event;
  switch (event->what) {
    case kTbMouseDown: MouseDownEvent(desc, *event); break;
    case kTbMouseUp: MouseUp(own, *event); break;
    case kTbKeyDown:
    case kTbAutoKey: KeyEvent(own, *event); break;
    case kTbUpdateEvt:
      if (desc) Update(desc, *event);
      break;
    case kTbActivateEvt:
      if (desc) Activate(desc, *event);
      break;
    case kTbWheelEvent: Wheel(own, *event); break;
    default: break;
  }
}

void AEventHandler::MouseDownEvent(AWindowDesc* desc, const TbEventRecord& event) {
  TbWindowPtr window = nullptr;
  const int16_t part = TbFindWindow(event.where, &window);
  switch (part) {
    case kTbInMenuBar:
      if (!desc) return;
      // The menus are brought up to date before they open, so the user sees the current state of
      // the items.
      desc->PrepareMenus();
      MenuChoice(desc, TbMenuSelect(event.where), event.modifiers);
      break;
    case kTbInContent:
      // A press in another window's content only brings that window forward; the click itself goes
      // no further.
      if (desc) ContentClick(desc, event);
      else if (window) TbSelectWindow(window);
      break;
    case kTbInDrag:
      if (desc) DragWindowPart(desc, event);
      break;
    case kTbInGrow:
      if (desc) Grow(desc, event);
      break;
    case kTbInGoAway:
      if (desc) GoAway(desc, event);
      break;
    default: break;
  }
}

void AEventHandler::KeyEvent(AWindowDesc* desc, const TbEventRecord& event) {
  if (fMenuKeys && (event.modifiers & kTbCmdKey)) {
    desc->PrepareMenus();
    // A command key that matches no menu item falls through and reaches the window as an ordinary
    // key.
    if (const int32_t found = MenuKeyFromEvent(&event); found != 0) {
      MenuChoice(desc, found, event.modifiers);
      return;
    }
  }
  Key(desc, event);
}
