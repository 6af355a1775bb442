/*
 * Picks the process number for a fetched event, 0 meaning that no process receives it. RouteEvent
 * branches on the event's kind; the branch finds a window from the point, the message or the
 * window order, and the window's owner is usually the answer. Some events are used up on the way:
 * title bar drags, the shell's own dialogs, the process menu and the explorer key end in 0. The
 * typed word in the system state links keys and mouse: RouteKey adds to it, a press empties it. A
 * suspend or resume may swap the caller's event for an activation.
 */
#include "toolbox/system/EventRouting.h"
#include "toolbox/system/SystemState.h"

#include <cstring>
#include <vector>

#include "toolbox/system/DebuggerServices.h"
#include "platform/display/DisplayScreen.h"
#include "toolbox/system/FrontWindows.h"
#include "platform/host/HostBitmaps.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/NameComparison.h"
#include "toolbox/values/PStrings.h"
#include "toolbox/system/PictDrawingServices.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessEvents.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/SchedulerPatches.h"
#include "toolbox/system/ShellGlobals.h"
#include "toolbox/system/ShellServices.h"
#include "platform/porting/TbDialogs.h"
#include "platform/porting/TbDisplayGeometry.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbNumbers.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbResources.h"
#include "toolbox/system/UpdateRecords.h"
#include "toolbox/system/VQ9Event.h"
#include "toolbox/system/WindowHooks.h"
#include "toolbox/system/WindowLayers.h"
#include "toolbox/system/WindowTable.h"

namespace {

// The literal is split after the length byte because F is a hex digit: joined, the escape would be
// read as 0x5F and the length lost.
const unsigned char kHiddenPictureWord[] = "\x05" "FIBER";

int16_t OwnerOfFrontDocument() {
  if (TbWindowPtr doc = GetFrontDocumentWindow()) return GetWindowOwner(doc);
  return ProcessIsAlive(1) ? 1 : 0;
}

// Releases the old event and stores the new one in the caller's pointer, so a reference into the
// old record must not be used after the call.
VQ9Event* Replace(VQ9Event** event, const TbEventRecord& record) {
  VQ9Event* replacement = new VQ9Event(record);
  if (!replacement) return *event;
  (*event)->Release();
  *event = replacement;
  return replacement;
}

int16_t RouteSuspendResume(VQ9Event** event) {
  TbEventRecord& r = (*event)->GetRecord();
  // A high byte of 1 marks suspend or resume, and bit 0 then tells resume; other system events go
  // to the front visible window's owner.
  if ((r.message >> 24) != 1) return GetWindowOwner(FindFrontVisibleWindow());
  bool resumed = r.message & 1;
  SetApplicationSuspended(!resumed);
  TbWindowPtr doc = GetFrontDocumentWindow();
  if (doc && TbOwnFrontWindow() != doc) {
    // The flag is set to the opposite of the wanted state just before TbHiliteWindow is asked for
    // that state.
    doc->hilited = resumed ? 0 : 1;
    TbHiliteWindow(doc, resumed);
  }
  SetLastActivatedWindow(nullptr);
  if (!resumed) ShellSuspend();
  if (!doc) return 0;
  // Built before Replace, since it copies the time and place out of the record that Replace gives
  // up. Bit 0 of the modifiers tells activation: 0x81 on resume, 0x80 on suspend.
  TbEventRecord activate{kTbActivateEvt, TbWindowToMessage(doc), r.when, r.where,
                         uint16_t(resumed ? 0x81 : 0x80)};
  Replace(event, activate);
  return GetWindowOwner(doc);
}

int16_t RouteMouseDown(VQ9Event* event) {
  TbEventRecord& r = event->GetRecord();
  ClearTypedWord();
  TbWindowPtr capture = GetCaptureWindow(), transient = GetTransientWindow();
  TbWindowPtr w = nullptr;
  int16_t part;
  // An exit message during capture counts as a press on the desktop by the capturing window, so
  // its owner is told without a search by point.
  if (capture && r.message == kMessageExit) {
    w = capture;
    part = kTbInDesk;
  } else {
    part = TbFindWindow(r.where, &w);
    // While a window captures the mouse, a press elsewhere is handed to it as a desktop press; the
    // transient window alone keeps its own clicks.
    if (capture && w != capture && w != transient) {
      w = capture;
      part = kTbInDesk;
    }
  }
  // A press outside the transient window closes it. The shared pointer is cleared before the
  // window is disposed, and w is known to be another window, so the code below can go on using it.
  if (transient && w != transient) {
    SetTransientWindow(nullptr);
    TbHideWindow(transient);
    TbDisposeWindow(transient);
  }
  // All three modifiers must be down, but others may be too: 0x1B00 masked with 0x1A00 still
  // matches. Without access to the menu the call answers false and the press is routed as usual.
  if ((r.modifiers & kProcessMenuModifiers) == kProcessMenuModifiers && ShowProcessMenu(&r, w)) return 0;
  // Comes after the transient window and the process menu, so both still work while one process
  // takes all events. A click notice is not diverted, as its kind is not a mouse press.
  if (GetAllEventsProcess() != 0 && r.what == kTbMouseDown) return GetAllEventsProcess();
  if (r.where.h == -1) r.message = TbWindowToMessage(w);
  int16_t n = 0;
  switch (part) {
    case kTbInDesk:
      n = capture && w == capture ? GetWindowOwner(capture) : 0;
      break;
    case kTbInMenuBar:
      n = OwnerOfFrontDocument();
      break;
    case kTbInDrag:
      if (IsWindowReachable(w) && FindWindowEntry(w) != kLayerFloating) SelectWindowForProcess(w);
      // The title bar belongs to the shell: the window follows the mouse and its owner is not told.
      if (IsWindowReachable(w)) {
        const TbRect screen = TbFromDisplay(DisplayGetScreenBounds());
        TbDragWindow(w, r.where, &screen);
      }
      break;
    case kTbInGoAway:
      // The shell tracks the close box of its own dialogs itself; n stays 0, so no process hears
      // of the click.
      if (w == GetRequestWaitDialog()) {
        if (TbTrackGoAway(w, r.where)) CloseRequestWaitDialog();
        break;
      }
      if (TbGetWindowKind(w) == kWindowKindOwnDialog) {
        if (TbTrackGoAway(w, r.where)) TbDisposeDialog(w);
        break;
      }
      n = RouteClick(&r, w, part);
      break;
    default:
      n = RouteClick(&r, w, part);
      break;
  }
  UpdateHighlighting();
  return n;
}

int16_t RouteKey(VQ9Event* event) {
  TbEventRecord& r = event->GetRecord();
  uint8_t c = uint8_t(r.message & 0xFF), keyCode = uint8_t((r.message >> 8) & 0xFF);
  // The length byte is raised first and the character stored at the new end. At 20 characters the
  // word stops growing until it is cleared, so the buffer needs 21 bytes.
  if (CurrentSystemState().calls.typedWord[0] < kTypedWordLimit) CurrentSystemState().calls.typedWord[++CurrentSystemState().calls.typedWord[0]] = c;
  // The whole word must match, so a key typed since the last clearing and before the word prevents
  // it. Shift must be down on the last letter, and holding it keeps the window open.
  if ((r.modifiers & kTbShiftKey) && CompareNames(CurrentSystemState().calls.typedWord, kHiddenPictureWord) == 0) ShowHiddenPictureWindow();
  if (keyCode == kExplorerKeyCode && (r.modifiers & (kTbCmdKey | kTbControlKey)) && (r.modifiers & kTbShiftKey)) {
    if (AccessAllowsExplorer()) OpenRuntimeExplorer(1);
    return 0;
  }
  if (c == 27 && (r.modifiers & kTbControlKey)) return 0;
  if (int16_t all = GetAllEventsProcess()) {
    // The way out of all-events mode, tested before the key is handed over, or the process would
    // receive it too. Masking out 0x20 accepts the codes 8 and 0x28, with Command and Shift both
    // down.
    if (uint8_t(c & ~0x20) == 8 && (r.modifiers & (kTbCmdKey | kTbShiftKey)) == (kTbCmdKey | kTbShiftKey)) {
      SetAllEventsProcess(0);
      gSchedulerShellFlags.userBreak = 1;
      return 0;
    }
    return all;
  }
  if (TbWindowPtr w = GetKeyWindow(&r)) return GetWindowOwner(w);
  return ProcessIsAlive(1) ? 1 : 0;
}

// A dialog of window kind 19 is left to the layer's dialog routines, as a dialog for the time.
void LetTheDialogHandle(TbWindowPtr w, const TbEventRecord& r) {
  TbPort* port = TbGetPort();
  // The kind is changed just for the dialog call. It is put back only if the window still exists,
  // since handling the event may have closed it.
  TbSetWindowKind(w, kTbDialogKind);
  TbDialogPtr dialog;
  int16_t item;
  if (TbIsDialogEvent(&r)) TbDialogSelect(&r, &dialog, &item);
  if (TbIsWindow(w)) TbSetWindowKind(w, kWindowKindOwnDialog);
  TbSetPort(port);
}

// The request-wait dialog redraws itself and a dialog of kind 19 handles its own update and
// activation; true when the window was one of them.
bool HandledByOwnDialog(TbWindowPtr w, const TbEventRecord& r) {
  // Any update or activation of this dialog leads to a full redraw, whichever of the two it was.
  if (w == GetRequestWaitDialog()) {
    RedrawRequestWaitDialog();
    return true;
  }
  if (TbGetWindowKind(w) == kWindowKindOwnDialog) {
    LetTheDialogHandle(w, r);
    return true;
  }
  return false;
}

int16_t RouteUpdate(VQ9Event* event) {
  const TbEventRecord& r = event->GetRecord();
  TbWindowPtr w = TbWindowFromMessage(r.message);
  if (!w) return 0;
  if (HandledByOwnDialog(w, r)) return 0;
  if (int16_t owner = GetWindowOwner(w)) return owner;
  // A window without an owner has no process to redraw it, so the update is opened and closed here
  // with nothing drawn.
  BeginWindowUpdate(w);
  EndWindowUpdate(w);
  return 0;
}

int16_t RouteActivate(VQ9Event* event) {
  const TbEventRecord& r = event->GetRecord();
  TbWindowPtr w = TbWindowFromMessage(r.message);
  if (!w) return 0;
  // Only activation is withheld from an unreachable window; a deactivation still goes to its
  // owner.
  if ((r.modifiers & kTbActiveFlag) && !IsWindowReachable(w)) return 0;
  if (HandledByOwnDialog(w, r)) return 0;
  return GetWindowOwner(w);
}

int16_t RouteHighLevel(VQ9Event* event) {
  const TbEventRecord& r = event->GetRecord();
  // A high-level event carries its class in the message and its ID in the bytes of the point,
  // hence the packing.
  if (r.message == kEventClassCore && TbPackPoint(r.where) == kEventIdQuit) RequestApplicationQuit();
  return 0;
}

// The picture's header is in host order since it was first loaded, as the player takes it.
void DrawHiddenPicture(TbWindowPtr w, TbHandle picture, int16_t width, int16_t height) {
  TbPort* saved = TbGetPort();
  TbSetPort(&w->port);
  if (HDC dc = TbGetPortHDC()) {
    DrawPict(dc, reinterpret_cast<const uint8_t*>(*picture), TbGetHandleSize(picture), RECT{0, 0, width, height});
    // GDI may batch drawing calls; flushing puts the picture out before the caller starts waiting.
    GdiFlush();
  }
  TbSetPort(saved);
}

void ProcessItemText(unsigned char* text, const TaskUserBasic* r) {
  unsigned char number[256];
  TbNumToString(r->fProcessNumber, number);
  // Process 3 named Import gives "(3) Import".
  ConcatPStrings(text, 256, '(', number, ')', ' ', r->fName);
}

bool ListedWithoutWindows(const TaskUserBasic* r) {
  // The kind is a field of the full record, so this test must come before the cast.
  if (!r->IsFullRecord()) return false;
  int32_t kind = static_cast<const taskuser*>(r)->fKindCode;
  return kind == kProcessKindSystemA || kind == kProcessKindSystemB || kind == kProcessKindSystemC;
}

}  // namespace

int16_t RouteEvent(VQ9Event** event) {
  if (!event || !*event) return 0;
  switch ((*event)->GetKind()) {
    case kTbOsEvt:
      return RouteSuspendResume(event);
    case kTbMouseDown:
    case kEventClickNotice:
      return RouteMouseDown(*event);
    case kTbMouseUp: {
      TbWindowPtr w = nullptr;
      TbFindWindow((*event)->GetRecord().where, &w);
      return w ? GetWindowOwner(w) : 0;
    }
    case kTbKeyDown:
    case kTbAutoKey:
      return RouteKey(*event);
    case kTbUpdateEvt:
      return RouteUpdate(*event);
    case kTbActivateEvt:
      return RouteActivate(*event);
    case kTbHighLevelEvent:
      return RouteHighLevel(*event);
    default:
      return GetWindowOwner(FindFrontVisibleWindow());
  }
}

// True means the click is used up, even when nothing was chosen; false is answered before a menu
// is shown.
bool ShowProcessMenu(const TbEventRecord* click, TbWindowRecord* clicked) {
  bool debugger = AccessAllowsDebugger(), design = AccessAllowsExplorer();
  if (!debugger && !design) return false;
  TbMenuHandle menu = TbNewMenu(kProcessMenuID, reinterpret_cast<const unsigned char*>("\0"));
  if (!menu) return false;
  unsigned char text[256];
  int16_t designItem = 0;
  if (debugger) {
    GetIndexedString(text, kProcessMenuStrings, 3);
    TbAppendMenuItem(menu, text);
    TbDisableMenuItem(menu, TbCountMenuItems(menu));
    TbAppendMenuItem(menu, reinterpret_cast<const unsigned char*>("\x01-"));
    TbDisableMenuItem(menu, TbCountMenuItems(menu));
  }
  if (design) {
    GetIndexedString(text, kProcessMenuStrings, 6);
    TbAppendMenuItem(menu, text);
    designItem = TbCountMenuItems(menu);
  }
  int16_t clickedOwner = GetWindowOwner(clicked);
  // Indexed by menu item, with zeros for index 0 and the items added so far. With both headings
  // and the design item there are 3 items, so the vector starts with 4 entries and the first
  // process lands at index 4, its own item number. Each later item needs exactly one push.
  std::vector<int16_t> processOfItem(size_t(TbCountMenuItems(menu)) + 1, 0);
  for (int32_t i = 1; i <= TaskUserListCount(); ++i) {
    const TaskUserBasic* r = TaskUserListAt(i);
    if (!r || r->fInactive) continue;
    ProcessItemText(text, r);
    TbAppendMenuItem(menu, text);
    int16_t item = TbCountMenuItems(menu);
    processOfItem.push_back(r->fProcessNumber);
    if (!r->fShown && !ListedWithoutWindows(r)) TbDisableMenuItem(menu, item);
    if (r->fProcessNumber == clickedOwner) TbSetMenuItemMark(menu, item, kProcessMenuMark);
    if (IsProcessInAlert(r->fProcessNumber)) TbSetMenuItemStyle(menu, item, kProcessMenuAlertStyle);
  }
  TbInsertMenu(menu, kTbHierarchicalMenu);
  int32_t result = TbPopUpMenuSelect(menu, click->where.v, click->where.h, 1);
  TbDeleteMenu(kProcessMenuID);
  TbDisposeMenu(menu);
  // The low word is the item and 0 means no choice. As 0 leaves here, a designItem of 0, when that
  // item is absent, cannot match below.
  int16_t item = int16_t(result & 0xFFFF);
  if (item <= 0) return true;
  if (item == designItem) {
    gSchedulerShellFlags.returnToDesign = 1;
    BringProcessToFront(1);
    return true;
  }
  int16_t p = item < int16_t(processOfItem.size()) ? processOfItem[size_t(item)] : 0;
  if (p == 0) return true;
  // A process in an alert is not sent to the debugger; it is brought forward like one chosen
  // without debugger access.
  if (!IsProcessInAlert(p) && debugger) {
    DebugProcess(2, p);
  } else if (p == clickedOwner) {
    taskuser* t = dynamic_cast<taskuser*>(GetProcessRecord(p));
    if (t && TbIsWindow(t->fDialogWindow) && t->fDialogWindow != clicked) SelectWindowForProcess(t->fDialogWindow);
  } else {
    BringProcessToFront(p);
  }
  return true;
}

void ShowHiddenPictureWindow() {
  // The resource stays loaded with its file; a handle not yet locked is a new load, whose header
  // words are swapped into host order once and the handle locked.
  TbHandle picture = TbGetResource(kHiddenPictureType, kHiddenPictureID);
  if (!picture || !*picture || TbGetHandleSize(picture) < 10) return;
  // The lock doubles as the mark that the swap is done; unlocking the handle elsewhere would make
  // the next call swap the header back.
  if (!(TbHGetState(picture) & kTbHandleLocked)) {
    uint8_t* p = reinterpret_cast<uint8_t*>(*picture);
    for (int k = 0; k < 10; k += 2) std::swap(p[k], p[k + 1]);
    TbHLock(picture);
  }
  const int16_t* words = reinterpret_cast<const int16_t*>(*picture);
  // After the size word come top, left, bottom and right: 0, 0, 200, 300 gives width 300 and
  // height 200.
  int16_t width = int16_t(words[4] - words[2]), height = int16_t(words[3] - words[1]);
  if (width <= 0 || height <= 0) return;
  DisplayRect screen = DisplayGetScreenBounds();
  int16_t left = int16_t((screen.right - screen.left - width) / 2), top = int16_t((screen.bottom - screen.top - height) / 2);
  TbRect bounds{top, left, int16_t(top + height), int16_t(left + width)};
  SetNextWindowKind(kLayerTop);
  TbWindowPtr w = TbNewCWindow(nullptr, &bounds, reinterpret_cast<const unsigned char*>("\0"), true, 3,
                               kTbInFrontOfAll, false, 0);
  if (!w) return;
  DrawHiddenPicture(w, picture, width, height);
  // Routing waits here until Shift is released; key releases and presses fetched meanwhile are
  // dropped.
  TbEventRecord e;
  while (DisplayGetModifiers() & kTbShiftKey) SavedWaitNextEvent(kTbKeyUpMask | kTbMouseDownMask, &e, 1);
  TbHideWindow(w);
  TbDisposeWindow(w);
}

void ClearTypedWord() { CurrentSystemState().calls.typedWord[0] = 0; }

// Points at the live length-prefixed buffer, which the next key or press changes.
const unsigned char* TypedWord() { return CurrentSystemState().calls.typedWord; }
