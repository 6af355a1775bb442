/*
 * Brings paint requests and native clicks to the process that owns the window. Outside a process,
 * the paint hook stores the handler as a pending call in the system state and runs a slice of the
 * owner, which is expected to pick it up through the matching RunPending function; inside a
 * process, the update is handled directly. The click hook stores its call and runs the owner in
 * the same way. The request-wait dialog uses the ordinary window handlers to draw its seconds.
 */
#include "toolbox/system/WindowHooks.h"
#include "toolbox/system/SystemState.h"

#include "toolbox/system/NetworkState.h"
#include "toolbox/values/PStrings.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/ProcessWindows.h"
#include "toolbox/system/SchedulerAccounting.h"
#include "toolbox/system/SchedulerState.h"
#include "toolbox/system/ShellGlobals.h"
#include "platform/porting/TbDialogs.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbNumbers.h"
#include "platform/porting/TbOptions.h"
#include "platform/porting/TbTime.h"
#include "toolbox/system/UpdateRecords.h"
#include "toolbox/system/VQ9UpdateEvent.h"
#include "toolbox/system/WindowLayers.h"

namespace {

void DrawRequestWait(TbWindowPtr dialog, int32_t) {
  // Room for a Pascal string: a length byte and up to 255 characters.
  unsigned char text[256];
  // Ticks are sixtieths of a second, so 150 ticks show as 2.
  TbNumToString(gRequestElapsedTicks / 60, text);
  TbSetDialogItemText(dialog, 3, text);
  TbDrawDialog(dialog);
}

bool FindNativeClick(TbEventRecord* found) {
  // The event is only looked at and stays queued; WindowClickHook removes it once it knows that
  // the owner can take it.
  if (!TbOwnEventAvail(kTbMouseDownMask, found)) return false;
  return found->where.v == kNativeClickV && found->where.h == kNativeClickH;
}

}  // namespace

int16_t WindowPaintHook(TbWindowPtr window) {
  if (window && window == gShellWindows.frameWindow) {
    // A paint of the frame that arrives while frameUpdate is running is answered with 0 without
    // calling it again.
    if (!CurrentSystemState().calls.paintingFrame && gShellOptions.frameUpdate) {
      CurrentSystemState().calls.paintingFrame = true;
      gShellOptions.frameUpdate(window, 0);
      CurrentSystemState().calls.paintingFrame = false;
    }
    return 0;
  }
  // No process can be switched to in these states, so the native procedure is told to paint by
  // itself.
  if (SwitchLockCount() > 0 || SchedulerCallPending() || IsOutsideSchedulerCategory()) return 1;
  int16_t owner = GetWindowOwner(window);
  ProcessEntry* e = LiveProcessEntry(owner);
  if (e && e->handlerBlockCount > 0) return 1;
  // Already inside a process, so no slice is run: the update is wrapped in an event object and
  // handled here, and the reference is released afterwards.
  if (CurrentProcessNumber() != 0) {
    TbEventRecord r{kTbUpdateEvt, TbWindowToMessage(window), TbTickCount(), TbPoint{0, 0}, 0};
    VQ9Event* update = new VQ9UpdateEvent(r);
    if (!update) return 1;
    bool handled = HandleUpdateInProcess(update, CurrentProcessNumber());
    update->Release();
    return handled ? 0 : 1;
  }
  if (!OwnerMayRunHandler(owner, true)) return 1;
  WindowEntry* entry = FindEntry(window);
  // A window whose handler is already nested or held is not entered a second time.
  if (!entry || !entry->updateHandler || entry->updateNesting > 0 || entry->holdCount > 0) return 1;
  // RunPendingWindowHandler clears this mark after the handler returns.
  e->inWindowHandler = 1;
  // Must be stored before the slice runs, because the owner finds the call here.
  CurrentSystemState().calls.windowCall = PendingWindowHandler{window, entry->updateData, entry->updateHandler, true};
  {
    SchedulerCategoryPause pause;
    RunProcessSlice(owner);
  }
  return 0;
}

void WindowClickHook() {
  // Running the owner can bring further clicks back to this hook; the flag turns those away until
  // the first is finished.
  if (CurrentSystemState().calls.inClickHook) return;
  CurrentSystemState().calls.inClickHook = true;
  TbEventRecord found;
  if (FindNativeClick(&found)) {
    TbPoint mouse;
    TbGetGlobalMouse(&mouse);
    TbWindowPtr window = nullptr;
    TbFindWindow(mouse, &window);
    int16_t owner = GetWindowOwner(window);
    ProcessEntry* e = LiveProcessEntry(owner);
    WindowEntry* entry = FindEntry(window);
    // If one of these conditions fails, the click is not removed and stays in the queue for a
    // later attempt.
    if (e && entry && entry->clickHandler && !e->ioWait && !e->inClickHandler && !e->paused && !e->hidden) {
      // Takes the click out of the queue into the shared record, where the handler can read it
      // through SharedClickRecord.
      TbOwnGetNextEvent(kTbMouseDownMask, &CurrentSystemState().calls.clickRecord);
      ChangeUpdateNesting(false);
      e->inClickHandler = 1;
      CurrentSystemState().calls.clickCall = PendingWindowHandler{window, entry->clickData, entry->clickHandler, true};
      {
        SchedulerCategoryPause pause;
        RunProcessSlice(owner);
      }
      ChangeUpdateNesting(true);
      // The owner may have ended during its slice, so its entry is looked up again and the old
      // pointer is not used.
      if (ProcessEntry* after = ProcessTableEntry(owner)) after->inClickHandler = 0;
      RedrawWindowContent(window);
    }
  }
  CurrentSystemState().calls.inClickHook = false;
}

const TbEventRecord& SharedClickRecord() { return CurrentSystemState().calls.clickRecord; }

bool WindowHandlerCallPending() { return CurrentSystemState().calls.windowCall.pending; }

bool ClickHandlerCallPending() { return CurrentSystemState().calls.clickCall.pending; }

void DropPendingHandlerCalls() {
  CurrentSystemState().calls.windowCall = PendingWindowHandler{};
  CurrentSystemState().calls.clickCall = PendingWindowHandler{};
}

void RunPendingWindowHandler() {
  PendingWindowHandler call = CurrentSystemState().calls.windowCall;
  // Cleared before the handler runs, so the same call cannot run twice and one stored meanwhile is
  // not wiped out.
  CurrentSystemState().calls.windowCall = PendingWindowHandler{};
  if (!call.pending) return;
  // The window may have been closed since the call was stored; the call is then dropped, but the
  // process mark below is still cleared.
  if (TbIsWindow(call.window)) call.handler(call.window, call.data);
  if (ProcessEntry* e = ProcessTableEntry(CurrentProcessNumber())) e->inWindowHandler = 0;
}

void RunPendingClickHandler() {
  PendingWindowHandler call = CurrentSystemState().calls.clickCall;
  CurrentSystemState().calls.clickCall = PendingWindowHandler{};
  if (!call.pending) return;
  ProcessEntry* e = ProcessTableEntry(CurrentProcessNumber());
  bool fetchWas = EventFetchInProgress;
  // Stays raised while the handler runs; the earlier value is put back at the end, so an outer
  // fetch keeps its own mark.
  EventFetchInProgress = true;
  if (e) e->inClickHandler = 1;
  if (TbIsWindow(call.window)) call.handler(call.window, call.data);
  // Looked up again, since the handler may have changed the process table.
  if ((e = ProcessTableEntry(CurrentProcessNumber()))) e->inClickHandler = 0;
  EventFetchInProgress = fetchWas;
}

void ShowRequestWaitDialog() {
  if (gShellOptions.quitting || gShellOptions.requestWaitSuppressed || !DatabaseOpenFlag) return;
  // One dialog at most: a repeated request brings the existing one forward and refreshes its
  // seconds.
  if (TbIsWindow(CurrentSystemState().tables.requestWaitDialog)) {
    TbSelectWindow(CurrentSystemState().tables.requestWaitDialog);
    RedrawRequestWaitDialog();
    return;
  }
  TbWindowPtr d = TbGetNewDialog(kRequestWaitDialogID, nullptr, kTbInFrontOfAll);
  if (!d) return;
  CurrentSystemState().tables.requestWaitDialog = d;
  TbSetWRefCon(d, gShellOptions.requestWaitRefCon);
  RegisterWindow(kLayerDocument, d, 1, false);
  TbSetWindowKind(d, kTbUserKind);
  WindowHandler oldHandler;
  int32_t oldData;
  // From here updates of the dialog are drawn by DrawRequestWait; the previous pair is received
  // but not needed.
  SetWindowHandlerPair(d, DrawRequestWait, 0, &oldHandler, &oldData);
  TbSysBeep(8);
}

void CloseRequestWaitDialog() {
  if (TbIsWindow(CurrentSystemState().tables.requestWaitDialog)) TbDisposeDialog(CurrentSystemState().tables.requestWaitDialog);
  // Reset even if the window had already gone, so no stale pointer remains.
  CurrentSystemState().tables.requestWaitDialog = nullptr;
}

// The stored pointer is checked at each call, so a dialog disposed elsewhere reads as null.
TbWindowPtr GetRequestWaitDialog() { return TbIsWindow(CurrentSystemState().tables.requestWaitDialog) ? CurrentSystemState().tables.requestWaitDialog : nullptr; }

void RedrawRequestWaitDialog() {
  TbWindowPtr d = GetRequestWaitDialog();
  if (!d) return;
  TbBeginUpdate(d);
  DrawRequestWait(d, 0);
  TbEndUpdate(d);
}
