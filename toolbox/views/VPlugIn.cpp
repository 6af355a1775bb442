// The panel answers the engine in the event record it was handed: the message field takes the
// answer code, or keeps what the engine put there when the panel has nothing to say.
#include "toolbox/views/VPlugIn.h"

#include <cstring>

#include "platform/porting/TbGWorld.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbRegion.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/graphics/LookElements.h"
#include "toolbox/graphics/VOffscreenPainter.h"
#include "toolbox/graphics/VScreenPainter.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/PlugInDialogServices.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VClipScrap.h"
#include "toolbox/views/VCommand.h"
#include "toolbox/views/VCursor.h"
#include "toolbox/views/VFocusMgr.h"
#include "toolbox/views/ShortcutList.h"
#include "toolbox/views/VShortcut.h"
#include "toolbox/views/VTip.h"
#include "toolbox/views/VWindow.h"

namespace {

constexpr int32_t kMsgIdleAll = -993;
constexpr int32_t kFirstFrameCommand = 1, kLastFrameCommand = 7;
constexpr int32_t kToolbarsDialogMessage = 33;
constexpr int32_t kUnbuiltSize = 200;
constexpr int16_t kDialogLookKind = 3;
constexpr int16_t kUndoCommand = 1;
constexpr int32_t kUndoBit = 1, kRedoBit = 2, kPasteBit = 16;
constexpr int16_t kUndoTexts = 9002;
// The area record that the message field points to for events other than the init event.
constexpr int32_t kAreaRecordPageAt = 26, kAreaRecordRefAt = 28;
constexpr uint32_t kNoAreaRef = 0xFFFFFFFFu;

// The window whose port is the current one, or null.
TbWindowPtr WindowOfCurrentPort() {
  TbPort* port = TbGetPort();
  // Ports are compared by address, so a current port that belongs to no listed window, such as an
  // offscreen one, gives null.
  for (TbWindowPtr w = TbGetWindowList(); w; w = w->nextWindow)
    if (&w->port == port) return w;
  return nullptr;
}

// The host window's port current for the life of the guard.
class HostPort {
 public:
  // A null window leaves the current port alone; the destructor sets the saved port back in either
  // case.
  explicit HostPort(TbWindowPtr window) : fSaved(TbGetPort()) {
    if (window) TbSetPort(&window->port);
  }
  ~HostPort() { TbSetPort(fSaved); }
  HostPort(const HostPort&) = delete;
  HostPort& operator=(const HostPort&) = delete;

 private:
  TbPort* fSaved;
};

// Copies the bytes, so the field may lie at an unaligned address; they are read in the machine's
// own byte order.
int16_t Read16(const void* base, int32_t at) {
  int16_t value;
  std::memcpy(&value, static_cast<const uint8_t*>(base) + at, sizeof value);
  return value;
}

}  // namespace

// Without an event and a rectangle the panel stays unattached at a default size. With them it
// joins the window that owns the current port, so the host's port must be current when this runs.
VPlugIn::VPlugIn(VObject* dialog, const unsigned char* name, AreaCallData* data)
    : VDockView(nullptr, nullptr), fInFormPort(dialog ? 0 : 1), fDialog(dialog) {
  if (name) fName.FromPString(name, kCharSetMac);
  if (dialog) Installed<PlugInDialogServices>().addPlugIn(dialog, this);
  fFocusMgr = new VFocusMgr(this);
  SetLookKind(kParentLookKind);
  StoreEnabled(true);
  if (!data || !data->event || !data->rectangle) {
    fAreaRef = 0;
    fAreaPage = -1;
    SetPosition(0, 0, kRedrawLater);
    SetSize(kUnbuiltSize, kUnbuiltSize, kRedrawLater);
    return;
  }
  TbWindowPtr mac = WindowOfCurrentPort();
  fHostWindow = mac ? VWindow::FromNativeWindow(TbGetWindowHWND(mac)) : nullptr;
  // A window with no VWindow yet gets one here, and the flag tells the destructor that this panel
  // made it.
  if (!fHostWindow && mac) {
    fHostWindow = new VWindow(this, mac);
    fOwnsHostWindow = 1;
  }
  if (data->panelSlot) *data->panelSlot = this;
  if (fHostWindow) SetParent(fHostWindow);
  const TbEventRecord& event = *data->event;
  // The init event carries the area reference in the low 16 bits of its time, all ones meaning
  // none, and the page in its point. For other events a message that isn't 0 is used as the
  // address of the area record, so it must point to one.
  if (event.what == kAreaInitEvent) {
    fAreaRef = event.when == kNoAreaRef ? 0 : int16_t(event.when & 0xFFFF);
    fAreaPage = event.where.h;
  } else if (event.message != 0) {
    const void* area = reinterpret_cast<const void*>(uintptr_t(event.message));
    fAreaRef = Read16(area, kAreaRecordRefAt);
    fAreaPage = Read16(area, kAreaRecordPageAt);
  }
  if (fAreaRef == 0) fAreaPage = -1;
  const int16_t* r = data->rectangle;
  // The rectangle is in the order top, left, bottom, right: {10, 20, 110, 220} gives position (20,
  // 10) and size 200 by 100, or 200 by 101 when the area reference is 0 or less.
  SetPosition(r[1], r[0], kRedrawLater);
  SetSize(r[3] - r[1], r[2] - r[0] + (fAreaRef <= 0 ? 1 : 0), kRedrawLater);
}

VPlugIn::~VPlugIn() {
  // The focus manager writes its count through the pointer. It is deleted only if the count is 1;
  // otherwise it is sent a message and left alive for its other users.
  int32_t users = 1;
  fFocusMgr->HandleMessage(this, kMsgCountFocusMgrUsers, reinterpret_cast<intptr_t>(&users));
  if (users == 1)
    delete fFocusMgr;
  else
    fFocusMgr->HandleMessage(this, kMsgFocusMgrUsers, 0);
  fFocusMgr = nullptr;
  fShortcuts.DeleteAll(false);
  delete fPainter;
  fPainter = nullptr;
  if (fDialog) Installed<PlugInDialogServices>().removePlugIn(fDialog, this);
  if (VWindow* window = fHostWindow) {
    // Cleared before the removal, so that a call reaching this panel while RemoveChild runs finds
    // no host window.
    fHostWindow = nullptr;
    window->RemoveChild(this);
    StoreParent(nullptr);
    if (HWND native = window->GetNativeWindow())
      window->InvalidateNativeRect(native, VRect(0, 0, window->GetWidth(), window->GetHeight()), true);
    // A window made by this panel goes only when no other child is left in it, and last, because
    // the invalidation above still needs its size.
    if (fOwnsHostWindow && window->CountChildren() == 0) delete window;
  }
}

void VPlugIn::LoadShortcuts(VResourceFile& file, int16_t number) { LoadShortcutList(fShortcuts, file, number); }

VShortcut* VPlugIn::FindShortcut(const VKeySwitch& key) const {
  // The list counts from 1 and the first match wins, so of two shortcuts with the same key the
  // later one is never found here.
  for (int32_t i = 1; i <= fShortcuts.GetCount(); ++i)
    if (VShortcut* s = fShortcuts.GetNth(i); s && s->Matches(key)) return s;
  return nullptr;
}

VShortcut* VPlugIn::GetShortcut(int32_t command) {
  for (int32_t i = 1; i <= fShortcuts.GetCount(); ++i)
    if (VShortcut* s = fShortcuts.GetNth(i); s && s->GetCommand() == command) return s;
  return nullptr;
}

VFrame* VPlugIn::GetWindowFrame() const { return fHostWindow; }

bool VPlugIn::IsInActiveWindow() const { return fHostWindow && fHostWindow->IsInActiveWindow(); }

bool VPlugIn::CanLoseFocus() { return fFocusMgr->HolderCanLoseFocus(); }

void VPlugIn::GetVisibleRegion(VRegion& region) const {
  // This is the bounding box of the port's clip as HandleAreaEvent last recorded it, not the
  // clip's exact shape.
  region.CopyFrom(fClipBounds.GetLeft(), fClipBounds.GetTop(), fClipBounds.GetWidth(), fClipBounds.GetHeight());
}

bool VPlugIn::ContainsPoint(const VPoint& point) const {
  const int32_t x = point.GetX(), y = point.GetY();
  // The right and bottom edges are outside: a panel at x = 20 with width 200 contains 219 but not
  // 220.
  return GetWindowX() <= x && x < GetWindowX() + GetWidth() && GetWindowY() <= y && y < GetWindowY() + GetHeight();
}

VFrame* VPlugIn::FindClickTarget(const VPoint& point, bool) {
  // The point comes in window coordinates, and the view's search below expects the panel's own.
  VPoint moved(point.GetX() - GetWindowX(), point.GetY() - GetWindowY());
  return VView::FindClickTarget(moved, false);
}

void VPlugIn::SetPosition(int32_t x, int32_t y, int16_t mode) {
  // An unchanged position causes no redraw. After a real move the bounds and the window position
  // get the same x and y, so both must be stored together.
  if (x == GetWindowX() && y == GetWindowY()) return;
  StoreBounds(x, y, GetWidth(), GetHeight());
  StoreWindowPosition(x, y);
  UpdateGlobalPosition(false);
  Invalidate(mode);
}

// The order of the tests is the routing: focus messages go to the focus manager, then come the
// codes the panel answers itself, then the frame commands for the focus holder. Other positive
// codes are commands for the dialog, or for HandleCommand without one. What is left answers 0.
intptr_t VPlugIn::SendMessage(VFrame* sender, int32_t code, intptr_t parameter) {
  if (code >= kFocusMessageFirst && code <= kFocusMessageLast)
    return fFocusMgr->HandleMessage(sender, code, parameter);
  switch (code) {
    case kMsgFrameLeaves:
      // A frame that leaves must not stay behind as the mouse frame, since the next idle or mouse
      // move would call it.
      if (fMouseFrame == sender) fMouseFrame = nullptr;
      return fFocusMgr->HandleMessage(sender, code, parameter);
    case kMsgDeactivateWindow:
      // Focus is given up before the children are deactivated; activation below runs the other way
      // round.
      LoseFocus(nullptr);
      ActivateAll(false);
      Invalidate(kRedrawNow);
      return parameter;
    case kMsgActivateWindow:
      ActivateAll(true);
      TakeFocus();
      Invalidate(kRedrawNow);
      return parameter;
    case kMsgIsWindowActive: return IsInActiveWindow();
    case kMsgCloseRequest: return HandleCommand(sender, code, parameter);
    case kMsgIdleAll:
      IdleAll(true);
      return parameter;
    case kMsgGetMouseFrame:
      *reinterpret_cast<VFrame**>(parameter) = fMouseFrame;
      return 1;
    case kMsgDrawSizeBox:
      // With a positive area reference, or without a host window, nothing is drawn and the answer
      // is still 1.
      if (fAreaRef > 0 || !fHostWindow) return 1;
      return fHostWindow->SendMessage(sender, code, parameter);
    case kToolbarsDialogMessage: return VDockView::SendMessage(sender, code, parameter);
    default: break;
  }
  if (code >= kFirstFrameCommand && code <= kLastFrameCommand) {
    VFrame* holder = nullptr;
    fFocusMgr->HandleMessage(this, kMsgGetFocusFrame, reinterpret_cast<intptr_t>(&holder));
    // Without a focus holder the command is dropped with the answer 0 and isn't passed on to the
    // dialog.
    return holder ? holder->SendMessage(sender, code, parameter) : 0;
  }
  if (code > 0) {
    if (fDialog) return Installed<PlugInDialogServices>().handleCommand(fDialog, sender, code, parameter);
    return HandleCommand(sender, code, parameter);
  }
  return 0;
}

bool VPlugIn::HandleCommand(VFrame*, int32_t, intptr_t) { return true; }

// Lends out the panel's single painter, with the origin moved to the panel's corner. A second
// request before ReleasePainter gets null, so callers must check the result and give back each
// painter they receive.
VPainter* VPlugIn::GetPainter() {
  if (fPainter && fPainterLent) return nullptr;
  if (fPainter) {
    fPainter->ResetState();
  } else {
    if (fHostWindow) {
      // The device context is that of the current port, so the host's port must be current while
      // it is fetched; the guard puts the old one back at the end of the block.
      HostPort port(fHostWindow->GetMacWindow());
      fPainter = new VScreenPainter(TbGetPortHDC());
    } else {
      fPainter = new VOffscreenPainter(16, 16, 32);
    }
  }
  fPainterLent = 1;
  fPainter->SetLook(GetEffectiveLookKind());
  fPainter->PushOrigin(GetWindowX(), GetWindowY());
  return fPainter;
}

void VPlugIn::ReleasePainter() {
  if (!fPainter || !fPainterLent) return;
  fPainter->PopOrigin();
  fPainter->RestoreDeviceContext();
  fPainterLent = 0;
  // A panel with a positive area reference gives up its painter after each loan, so the next
  // GetPainter fetches a device context again. Other panels keep the painter and release only its
  // objects.
  if (fAreaRef > 0) {
    delete fPainter;
    fPainter = nullptr;
  } else {
    fPainter->ReleaseObjects();
  }
}

// Each call moves the deadline on, so a run of changes is handled once, after it has paused. With
// a delay of 10 ticks, calls at 100 and 105 lead to a refresh at 115.
void VPlugIn::RefreshLater() { fRefreshTime = VSystem::GetTicks() + uint32_t(fRefreshDelay); }

void VPlugIn::InvalidateShape(const VShape& shape) {
  // Only collects the area; HandleIdle passes it to the native window once the deadline is
  // reached.
  RefreshLater();
  fPendingRegion.Union(shape.GetLeft(), shape.GetTop(), shape.GetWidth(), shape.GetHeight());
}

void VPlugIn::InvalidateChildFrame(VFrame* frame) {
  if (!frame) return;
  RefreshLater();
  fPendingRegion.Union(frame->GetWindowX(), frame->GetWindowY(), frame->GetWidth(), frame->GetHeight());
}

void VPlugIn::Draw(VPainter& painter) {
  if (GetDrawMode() != 0) return;
  const VRect whole(0, 0, GetWidth(), GetHeight());
  DrawLookElement(painter, kElementFace, kElementNormal, nullptr, &whole, nullptr);
}

void VPlugIn::TakeFocus() {
  // The flag must be set first, because UpdateEditMenu tells the engine nothing while the panel
  // isn't focused. Mode 2 sends the state even if it hasn't changed.
  StoreFocused(true);
  fFocusMgr->Activate();
  UpdateEditMenu(2);
}

void VPlugIn::LoseFocus(VFrame*) {
  fFocusMgr->Deactivate();
  StoreFocused(false);
}

// Gives the focus holder a say before a press elsewhere takes effect: if it can't lose the focus,
// the press is swallowed with true. Releases, and presses inside the holder, go straight on to the
// view.
bool VPlugIn::HandleClick(VClic& clic) {
  VFrame* holder = fFocusMgr->GetHolder();
  if (clic.IsUp() || !holder) return VView::HandleClick(clic);
  int32_t hx = 0, hy = 0;
  holder->GetWindowPosition(&hx, &hy);
  // The click is already in panel coordinates, so the holder's window position is brought to the
  // same origin. A holder at 120 in a panel at 20 starts at 100.
  hx -= GetWindowX();
  hy -= GetWindowY();
  const bool inHolder = holder->GetMacWindow() == GetMacWindow() && clic.GetX() >= hx &&
                        clic.GetX() < hx + holder->GetWidth() && clic.GetY() >= hy &&
                        clic.GetY() < hy + holder->GetHeight();
  if (!inHolder && !holder->CanLoseFocus()) return true;
  return VView::HandleClick(clic);
}

void VPlugIn::RouteWheel(VClic& clic) { RouteWheelToChild(clic); }

// Works out the edit commands for the focus frame, or for the default frame while the panel isn't
// focused, and stores them in fCommands, where HandleEditCommand checks them later.
void VPlugIn::UpdateEditMenu(int16_t mode) {
  VFrame* target = nullptr;
  fFocusMgr->HandleMessage(this, IsFocused() ? kMsgGetFocusFrame : kMsgGetDefaultFrame,
                           reinterpret_cast<intptr_t>(&target));
  int32_t bits = target ? target->GetEditState() : 0;
  // Paste stays on only if the target accepts at least one kind on the clipboard; the search runs
  // from the last kind down and stops at the first accepted.
  if (bits & kPasteBit) {
    VClipScrap clipboard;
    bool accepted = false;
    for (int32_t n = clipboard.CountAvailableKinds(); n >= 1 && !accepted; --n)
      accepted = target->AcceptsScrapKind(clipboard.GetAvailableKind(n));
    if (!accepted) bits &= ~kPasteBit;
  }
  int32_t undoBits = 0;
  // Undo and redo come from the target if it handles undo, otherwise from the panel if it does,
  // otherwise both are off.
  if (target && target->HandlesUndo()) undoBits = bits;
  else if (target != this && HandlesUndo()) undoBits = GetEditState();
  VStr<255> undo, redo;
  unsigned char item[256];
  // Texts 1 and 2 are used when undo and redo are possible, 3 and 4 when they are not.
  GetIndexedString(item, kUndoTexts, (undoBits & kUndoBit) ? 1 : 3);
  undo.FromMacPString(item);
  GetIndexedString(item, kUndoTexts, (undoBits & kRedoBit) ? 2 : 4);
  redo.FromMacPString(item);
  // Only the two undo bits are exchanged: bits 19 with undoBits 1 become 16 | 1 = 17.
  bits = (bits & ~(kUndoBit | kRedoBit)) | (undoBits & (kUndoBit | kRedoBit));
  const bool changed = fCommands.SetEditStates(bits, undo, redo, mode);
  if (IsFocused() && (mode == 2 || changed)) VEngine::SetEditMenuState(bits, undo, redo);
}

void VEngine::SetEditMenuState(int32_t bits, const VString& undoText, const VString& redoText) {
  EngineBlock block;
  block.first = bits;
  undoText.ToPString(block.text, 255, kCharSetMac);
  // The second text has a shorter limit than the first, 80 against 255.
  redoText.ToPString(block.secondText, 80, kCharSetMac);
  GetCallBack()(-kSelSetEditMenuState, &block);
}

bool VEngine::GetProcessMode() {
  constexpr intptr_t kNoAnswer = -1, kProcessFlagClear = 2;
  EngineBlock block;
  // Set beforehand, so that a callback which leaves the field alone counts as false.
  block.first = kNoAnswer;
  GetCallBack()(-kSelGetRunState, &block);
  return block.first == kProcessFlagClear;
}

// Makes a click from an event whose point is local to the host window's port. The conversion uses
// the current port, hence the guard, and works on a copy so that the caller's event keeps its
// point. Without a native window it returns false and leaves the click unset.
bool VPlugIn::BuildClick(const TbEventRecord& event, VClic* clic) const {
  TbWindowPtr mac = fHostWindow ? fHostWindow->GetMacWindow() : nullptr;
  if (!mac) return false;
  HostPort port(mac);
  TbEventRecord global = event;
  TbLocalToGlobal(&global.where);
  *clic = VClic(global, mac);
  return true;
}

void VPlugIn::MoveIntoPanel(VClic& clic) const { clic.Offset(-GetWindowX(), -GetWindowY()); }

// Handles one engine event and answers through the event record. The port and device saved at the
// top are set back after the switch, so a case must end with break and not return.
void VPlugIn::HandleAreaEvent(AreaCallData& data) {
  if (!data.event) return;
  TbEventRecord& event = *data.event;
  TbPort* savedPort = nullptr;
  void* savedDevice = nullptr;
  TbGetGWorld(&savedPort, &savedDevice);
  // Without a clip region the bounds of the previous event stay in force.
  if (savedPort && savedPort->clipRgn) {
    TbRegion* clip = TbNewRgn();
    TbCopyRgn(savedPort->clipRgn, clip);
    TbRect b{};
    TbGetRegionBounds(clip, &b);
    TbDisposeRgn(clip);
    fClipBounds = VRect(b.left, b.top, b.right - b.left, b.bottom - b.top);
  }
  VClic clic;
  switch (event.what) {
    case kAreaIdle: HandleIdle(); break;
    case kAreaMouseDownEvent:
      if (BuildClick(event, &clic)) {
        MoveIntoPanel(clic);
        clic.CountClicks();
        IdleAll(true);
        if (gVTip) gVTip->SetDelay(true);
        HandleClick(clic);
      }
      RefreshLater();
      // In result modes 2 and 3 the message keeps what the engine put there. In the others the
      // press counts as taken, even if no click could be built.
      if (fResultMode != 2 && fResultMode != 3) event.message = kAreaAnswerTaken;
      break;
    case kAreaMouseUpEvent:
      IdleAll(true);
      if (gVTip) gVTip->SetDelay(true);
      if (BuildClick(event, &clic)) {
        MoveIntoPanel(clic);
        HandleClick(clic);
      }
      RefreshLater();
      break;
    case kAreaKeyDownEvent:
    case kAreaAutoKeyEvent:
      if (const uint32_t answer = HandleKeyEvent(event); answer != 0) event.message = answer;
      break;
    case kAreaKeyUpEvent:
      fKeyDown = 0;
      fFocusMgr->FocusIdle();
      break;
    case kAreaUpdateEvent:
      // An update with a time other than 0 is declined without drawing.
      if (event.when != 0) {
        event.message = kAreaAnswerNotHandled;
        break;
      }
      if (data.rectangle) DrawUpdate(data.rectangle);
      break;
    case kAreaInitEvent:
      SetLookKind(fDialog || fInFormPort ? kDialogLookKind : VEngine::GetFormLookKind());
      InitArea(0, 0);
      if (data.panelSlot) *data.panelSlot = this;
      ActivateAll(true);
      RefreshLater();
      break;
    case kAreaCloseEvent: {
      IdleAll(true);
      if (gVTip) gVTip->SetDelay(true);
      fFocusMgr->Deactivate();
      // Read before the message can be overwritten. CanCloseArea is called for a forced close too,
      // but its refusal then has no effect.
      const bool forced = event.message == kAreaAnswerForcedClose;
      if (CanCloseArea(!forced) || forced) {
        CloseArea();
        PrepareToClose();
      } else {
        event.message = kAreaAnswerRefuseClose;
      }
      break;
    }
    case kAreaMouseMovedEvent:
      if (const uint32_t answer = HandleMouseMoved(event); answer != 0) event.message = answer;
      break;
    case kAreaActiveQuery: event.message = IsActive() ? kAreaAnswerActive : 0; break;
    case kAreaFocusIn: {
      IdleAll(true);
      if (gVTip) gVTip->SetDelay(true);
      // Activation comes first, so the test below sees its result: a panel that was inactive can
      // still take the focus in the same event.
      if (event.when == 1) ActivateAll(true);
      const bool wasFocused = IsFocused();
      const bool active = IsActive();
      if (!wasFocused && active) TakeFocus();
      if (!wasFocused && !active) event.message = kAreaAnswerNotHandled;
      break;
    }
    case kAreaFocusOut:
      IdleAll(true);
      if (gVTip) gVTip->SetDelay(true);
      // Deactivation happens even if the focus holder then refuses to let go.
      if (event.when == 1) ActivateAll(false);
      if (!CanLoseFocus()) {
        event.message = kAreaAnswerKeepFocus;
      } else if (event.message == 1) {
        SuspendFocus();
      } else {
        LoseFocus(nullptr);
      }
      break;
    case kAreaMovedOrResized:
      // Bounds that already fit are left alone, which avoids a needless redraw.
      if (data.rectangle && !BoundsAreRight(data.rectangle)) {
        if (fHostWindow) fHostWindow->UpdateGlobalPosition(false);
        FitBounds(data.rectangle);
      }
      break;
    case kAreaUndo: HandleEditCommand(kUndoCommand); break;
    case kAreaSetFocus:
      if (event.modifiers == 1) {
        TakeFocus();
      } else if (CanLoseFocus()) {
        LoseFocus(nullptr);
      } else {
        event.message = kAreaAnswerKeepFocus;
      }
      break;
    case kAreaWheel:
      if (BuildClick(event, &clic)) {
        MoveIntoPanel(clic);
        clic.CountClicks();
        IdleAll(true);
        RouteWheel(clic);
      }
      RefreshLater();
      break;
    case kAreaUpdateEditMenu: UpdateEditMenu(1); break;
    case kAreaMarkChanged: fFocusMgr->MarkChanged(); break;
    case kAreaPageShown: {
      // Pages count from 1, so a time of 0 names no page: what the form tells a hidden area. An area
      // of every page (0) shows whatever page comes and goes only then.
      const int16_t shown = int16_t(event.when & 0xFFFF);
      // A panel on page 2 is visible when 2 is shown and hidden for 1 or 0. Without an area
      // reference its visibility isn't touched.
      if (fAreaRef != 0) SetVisible(fAreaPage == 0 ? shown != 0 : fAreaPage == shown);
      break;
    }
    // The answer to this event goes into the modifiers, not the message.
    case kAreaQuery: event.modifiers = HandleAreaQuery(event.when, event.message) ? 1 : 0; break;
    // Drops need drag-and-drop properties, which a panel has only when a derived one gives them.
    case kAreaDragOver:
    case kAreaDrop:
    case kAreaDragFeedback:
    case kAreaDragNothing: break;
    default:
      // The first code of the range becomes command 3, the next one 4 and so on; undo has its own
      // event above.
      if (event.what >= kAreaEditFirst && event.what <= kAreaEditLast)
        HandleEditCommand(event.what - kAreaEditFirst + 3);
      else
        event.message = kAreaAnswerNotHandled;
      break;
  }
  TbSetGWorld(savedPort, savedDevice);
}

void VPlugIn::HandleIdle() {
  if (fKeyDown) {
    RefreshLater();
    fKeyDown = 0;  // the key-up events tell the panel; a key still down sends auto-key events
    fFocusMgr->FocusIdle();
  }
  // Notices that the mouse has left the panel even when no mouse-moved event says so, by asking
  // the host window where it is.
  if (fMouseFrame && fHostWindow) {
    int32_t x = 0, y = 0;
    fHostWindow->GetMouseLocation(&x, &y);
    if (x < GetWindowX() || x > GetWindowX() + GetWidth() || y < GetWindowY() || y > GetWindowY() + GetHeight()) {
      // Forgets the last position, so that a return to the very same point isn't dismissed by
      // HandleMouseMoved as no movement.
      fLastMouseX = fLastMouseY = -1;
      VFrame* left = fMouseFrame;
      fMouseFrame = nullptr;
      left->MouseLeft();
      if (gVCursor) gVCursor->SetCursorId(-1);
    }
  }
  if (IsInActiveWindow() && IsFocused()) fFocusMgr->IdleFocus();
  IdleAll(false);
  // A time of 0 means that nothing is waiting.
  if (fRefreshTime != 0 && VSystem::GetTicks() >= fRefreshTime) {
    if (IsFocused()) UpdateEditMenu(1);
    if (!fPendingRegion.IsEmpty()) {
      if (HWND native = GetNativeWindow()) {
        // The collected areas go out as one box: 10 by 10 areas at (0, 0) and (100, 50) redraw 110
        // by 60.
        const VRect box(fPendingRegion.GetLeft(), fPendingRegion.GetTop(), fPendingRegion.GetWidth(),
                        fPendingRegion.GetHeight());
        InvalidateNativeRect(native, box, false);
      }
      fPendingRegion.SetEmpty();
    }
    fRefreshTime = 0;
  }
}

// Offers a key to the focus manager, then to the panel, then to the shortcuts, going on only while
// the result is 1, not handled. The return value is the engine's answer code, with 0 meaning that
// the message stays as it is.
uint32_t VPlugIn::HandleKeyEvent(const TbEventRecord& event) {
  if (!fKeySwitch.SetFromEvent(event, 1)) return 0;
  fKeyDown = 1;
  if (event.message == 0) return 0;
  IdleAll(true);
  if (gVTip) gVTip->SetDelay(true);
  int16_t result = fFocusMgr->HandleKey(fKeySwitch, fWindowLevel != 0);
  // If the panel holds the focus itself, this second offer is skipped.
  if (result == 1 && fFocusMgr->GetHolder() != this) result = VFrame::HandleKey(fKeySwitch);
  if (result == 1) {
    if (VShortcut* shortcut = FindShortcut(fKeySwitch)) {
      // A matching shortcut uses up the key even when its command is missing or disabled, unless
      // the process mode and PassDisabledShortcut together hand it back.
      result = 0;
      const int32_t number = shortcut->GetCommand();
      VCommand* command = GetCommand(number);
      if (command && command->IsEnabled()) {
        // Such a shortcut works as a switch: 0 becomes 1 and anything else becomes 0, before the
        // command message is sent.
        if (shortcut->GetValue()) command->SetLong(nullptr, command->GetLong() == 0 ? 1 : 0, 1);
        SendMessage(this, number, 0);
      } else if (VEngine::GetProcessMode() && PassDisabledShortcut(number)) {
        result = 1;
      }
    }
  }
  RefreshLater();
  switch (result) {
    case 1: return kAreaAnswerNotHandled;
    case 2: return kAreaAnswerTabNext;
    case 3: return kAreaAnswerTabPrevious;
    default:
      // Modes 2 and 4 give no answer and stay as they are; any other mode is replaced by the next
      // one once the key is reported as taken.
      if (fResultMode == 2 || fResultMode == 4) return 0;
      fResultMode = fNextResultMode;
      return kAreaAnswerTaken;
  }
}

uint32_t VPlugIn::HandleMouseMoved(const TbEventRecord& event) {
  if (event.where.h == fLastMouseX && event.where.v == fLastMouseY) return 0;
  VClic clic;
  if (!BuildClick(event, &clic)) return 0;
  if (VSystem::IsMouseButtonDown() && fMouseFrame && fMouseFrame->WantsMouseStillDown()) {
    // Tracking gets its own copy in the frame's coordinates, because the search below still needs
    // the click in window coordinates.
    VClic still = clic;
    still.Offset(-fMouseFrame->GetWindowX(), -fMouseFrame->GetWindowY());
    IdleAll(true);
    fMouseFrame->TrackMouseStillDown(still);
  }
  fLastMouseX = clic.GetX();
  fLastMouseY = clic.GetY();
  if (VFrame* frame = FindClickTarget(clic, false)) {
    VClic inFrame = clic;
    inFrame.Offset(-frame->GetWindowX(), -frame->GetWindowY());
    if (frame == fMouseFrame) {
      frame->MouseMoved(inFrame, false);
    } else {
      // The old frame hears that the mouse has left before the new one hears that it has entered,
      // which the true tells it.
      if (fMouseFrame) fMouseFrame->MouseLeft();
      fMouseFrame = frame;
      frame->MouseMoved(inFrame, true);
    }
  } else if (fMouseFrame) {
    VFrame* left = fMouseFrame;
    fMouseFrame = nullptr;
    left->MouseLeft();
  }
  // Only mode 1 reports the move as taken, and doing so moves on to the next mode.
  if (fResultMode != 1) return 0;
  fResultMode = fNextResultMode;
  return kAreaAnswerTaken;
}

int32_t VPlugIn::BoundsExtra() const { return IsWindowMode() && CountBars() == 0 ? 1 : 0; }

bool VPlugIn::BoundsAreRight(const int16_t* r) const {
  // For the rectangle {0, 0, 300, 400} the panel should be 400 by 300, or 401 by 301 with the
  // extra pixel.
  const int32_t e = BoundsExtra();
  return GetWindowX() == r[1] && GetWindowY() == r[0] && GetWidth() == r[3] - r[1] + e &&
         GetHeight() == r[2] - r[0] + e;
}

void VPlugIn::FitBounds(const int16_t* r) {
  // Must use the same extra as BoundsAreRight, or each update would find the bounds wrong and
  // invalidate the window again.
  const int32_t e = BoundsExtra();
  SetPosition(r[1], r[0], kRedrawLater);
  SetSize(r[3] - r[1] + e, r[2] - r[0] + e, kRedrawLater);
}

// Drawn straight into the form's port: the port's clip is what the form wants painted.
void VPlugIn::DrawUpdate(const int16_t* rect) {
  const int16_t lookKind = GetEffectiveLookKind();
  if (fHostWindow) fHostWindow->UpdateGlobalPosition(false);
  // Wrong bounds are corrected and the whole host window is invalidated, so the pending region has
  // nothing to add and is emptied. Drawing then goes on with the new bounds.
  if (!BoundsAreRight(rect)) {
    FitBounds(rect);
    if (HWND native = GetNativeWindow())
      InvalidateNativeRect(native, VRect(0, 0, fHostWindow ? fHostWindow->GetWidth() : 0,
                                         fHostWindow ? fHostWindow->GetHeight() : 0), true);
    fPendingRegion.SetEmpty();
  }
  HDC dc = TbGetPortHDC();
  if (!dc) return;
  VRegion clip;
  TbPort* port = TbGetPort();
  if (port && port->clipRgn) {
    TbRect b{};
    TbGetRegionBounds(port->clipRgn, &b);
    clip.CopyFrom(b.left, b.top, b.right - b.left, b.bottom - b.top);
  }
  VScreenPainter painter(dc);
  painter.PushClip(false);
  // An empty clip box sets no clip at all, so the panel is then painted without one from here.
  if (!clip.IsEmpty()) painter.SetClipRegion(clip, false);
  // What is painted now needs no second redraw from HandleIdle.
  fPendingRegion.Subtract(clip);
  painter.PushOrigin(GetWindowX(), GetWindowY());
  painter.SetLook(lookKind);
  Paint(painter);
  // Comes after Paint, so that the size box lies on top, and before the origin and clip are
  // popped.
  if (IsWindowMode()) SendMessage(this, kMsgDrawSizeBox, reinterpret_cast<intptr_t>(&painter));
  painter.PopOrigin();
  painter.PopClip();
}

void VPlugIn::HandleEditCommand(int32_t command) {
  if (!fCommands.IsEditCommandEnabled(command)) return;
  VFrame* target = GetFocusFrame();
  // Undo goes to the focus frame only if it handles undo, otherwise to the panel if it does,
  // otherwise nowhere. Other edit commands need a focus frame.
  if (command == kUndoCommand && !(target && target->HandlesUndo())) target = HandlesUndo() ? this : nullptr;
  if (!target) return;
  IdleAll(true);
  target->SendMessage(this, command, 0);
  RefreshLater();
}
