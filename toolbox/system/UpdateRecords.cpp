/*
 * Keeps a doubly linked list of handles, one per window, each with the region that still has to be
 * drawn. Invalidations are clipped to the port and joined into the window's record, and
 * NewUpdateEventForProcess walks the list to make an update event for the process that owns a
 * window. BeginWindowUpdate hands the recorded region back to the window just before the porting
 * layer starts its update, which uses up the record; EndWindowUpdate must follow it.
 * TakeWindowUpdateIntoRecord moves damage the other way, from the window into the list. The list
 * head and the overall nesting count live in the current system state, while a count per window
 * keeps a window from being offered again during its own update.
 */
#include "toolbox/system/UpdateRecords.h"
#include "toolbox/system/SystemState.h"

#include <cstring>

#include "platform/host/HostBitmaps.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostWaitPoint.h"
#include "platform/porting/TbPorts.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/system/ProcessEvents.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/ShellGlobals.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbTime.h"
#include "toolbox/system/VQ9UpdateEvent.h"
#include "toolbox/system/WindowLayers.h"
#include "toolbox/system/WindowTable.h"

namespace {

// The handle is dereferenced anew at each use; callers hold on to the handle and not to the
// reference.
UpdateRecord* R(TbHandle h) { return reinterpret_cast<UpdateRecord*>(*h); }

// A record made while its window had no live owner (the owner was still in its first slice, when
// it is not yet alive) takes the owner the window has now: otherwise it would never be handed out.
int16_t RecordOwner(TbHandle h) {
  // An owner of 0 means none yet, so the lookup is repeated at each call until it gives a process;
  // after that the stored owner is kept.
  if (R(h)->owner == 0) R(h)->owner = GetWindowOwner(R(h)->window);
  return R(h)->owner;
}

// The port rectangle's corner: records are kept relative to it.
void ToRecordSpace(TbWindowPtr w, TbRegion* rgn) {
  const TbRect& r = w->port.portRect;
  // With a port rectangle starting at (10, 20), the local point (15, 25) is stored as (5, 5).
  if (r.left != 0 || r.top != 0) TbOffsetRgn(rgn, int16_t(-r.left), int16_t(-r.top));
}

// Uses the corner as it is now, not as it was when the area was recorded: a stored (5, 5) becomes
// (105, 5) if the origin has since moved to (100, 0).
void ToLocalSpace(TbWindowPtr w, TbRegion* rgn) {
  const TbRect& r = w->port.portRect;
  if (r.left != 0 || r.top != 0) TbOffsetRgn(rgn, r.left, r.top);
}

// The debugging flash: what the update is about to draw is first filled with a pattern and left
// on the screen for a moment. The visible region is in local coordinates here already.
void FlashUpdate(TbWindowPtr window) {
  if (!gShellOptions.updateFlash) return;
  if (!CurrentSystemState().tables.flashPatternRead) {
    // Set before the resource is looked for, so a missing pattern is not searched for again at
    // each update.
    CurrentSystemState().tables.flashPatternRead = true;
    int16_t saved = TbCurResFile();
    if (gShellResourceFiles.application >= 0) TbUseResFile(gShellResourceFiles.application);
    CurrentSystemState().tables.flashPattern = TbGetResource(TbFourCC("PAT "), kUpdateFlashPatternID);
    TbUseResFile(saved);
  }
  // A pattern is 8 bytes long; a shorter resource would make the copy below read past its end.
  if (!CurrentSystemState().tables.flashPattern || !*CurrentSystemState().tables.flashPattern || TbGetHandleSize(CurrentSystemState().tables.flashPattern) < 8 || !TbIsWindow(window)) return;
  uint8_t pattern[8];
  std::memcpy(pattern, *CurrentSystemState().tables.flashPattern, sizeof pattern);
  TbPort* savedPort = TbGetPort();
  TbSetPort(&window->port);
  TbRegion* savedClip = TbNewRgn();
  TbGetClip(savedClip);
  // The clip is opened to the whole coordinate range so that the visible region alone bounds the
  // flash, whatever clip the program had set. The old clip and port are put back at the end.
  const TbRect everything{-32768, -32768, 32767, 32767};
  TbClipRect(&everything);
  TbFillRgn(window->port.visRgn, pattern);
  // Drawing may still be waiting in a batch; without the flush the pattern might not be on the
  // screen during the pause.
  GdiFlush();
  HostWaitForDescriptors(HostNanosecondsUntilTicksPass(kUpdateFlashTicks));  // a sleep, not a busy loop
  TbSetClip(savedClip);
  TbDisposeRgn(savedClip);
  TbSetPort(savedPort);
}

}  // namespace

int16_t InvalidateWindowRect(TbWindowPtr window, const TbRect* rect) {
  TbRegion* r = TbNewRgn();
  TbRectRgn(r, rect);
  InvalidateWindowRegion(window, r);
  TbDisposeRgn(r);
  return 0;
}

void InvalidateWholeWindow(TbWindowPtr window) {
  if (!TbIsWindow(window)) return;
  // The port stays current after the call; nothing here restores the earlier one.
  TbSetPort(&window->port);
  InvalidateWindowRect(window, &window->port.portRect);
}

// The region is cut to the port rectangle while both are in local coordinates, and only then
// shifted into record space. The caller keeps its region, as the work is done on a copy.
void InvalidateWindowRegion(TbWindowPtr window, const TbRegion* region) {
  if (!TbIsWindow(window) || !region) return;
  SwitchLockRaiser lock;
  TbHandle record = GetUpdateRecord(window);
  if (!record) return;
  TbRegion* part = TbNewRgn();
  TbRegion* port = TbNewRgn();
  TbRectRgn(port, &window->port.portRect);
  TbSectRgn(region, port, part);
  if (!TbEmptyRgn(part)) {
    ToRecordSpace(window, part);
    TbUnionRgn(R(record)->region, part, R(record)->region);
  }
  TbDisposeRgn(port);
  TbDisposeRgn(part);
}

TbHandle FindUpdateRecord(TbWindowPtr window) {
  for (TbHandle h = CurrentSystemState().tables.updateRecords; h; h = R(h)->next)
    if (R(h)->window == window) return h;
  return nullptr;
}

// Searching before adding is what keeps the list at one record per window. New records go in at
// the head, so the list runs from newest to oldest.
TbHandle GetUpdateRecord(TbWindowPtr window) {
  if (TbHandle h = FindUpdateRecord(window)) return h;
  TbHandle h = NewMemHandle(int32_t(sizeof(UpdateRecord)));
  if (!h) return nullptr;
  *R(h) = UpdateRecord{window, TbNewRgn(), 0, CurrentSystemState().tables.updateRecords, nullptr, GetWindowOwner(window)};
  if (CurrentSystemState().tables.updateRecords) R(CurrentSystemState().tables.updateRecords)->previous = h;
  CurrentSystemState().tables.updateRecords = h;
  return h;
}

// The region still belongs to the record: it is gone once the record is removed or applied, so the
// caller must not dispose of it or keep it.
TbRegion* GetUpdateRegion(TbWindowPtr window) {
  TbHandle h = FindUpdateRecord(window);
  return h ? R(h)->region : nullptr;
}

void RemoveUpdateRecord(TbHandle record) {
  if (!record) return;
  // Copied out first, because the links and the region are needed while the record is taken apart.
  // Removing B from A, B, C sets A's next to C and C's previous to A; removing the head moves the
  // list head on instead.
  UpdateRecord r = *R(record);
  if (r.previous) R(r.previous)->next = r.next;
  else if (CurrentSystemState().tables.updateRecords == record) CurrentSystemState().tables.updateRecords = r.next;
  if (r.next) R(r.next)->previous = r.previous;
  TbDisposeRgn(r.region);
  DisposeMemHandle(record);
}

void ApplyUpdateRecord(TbWindowPtr window) {
  TbHandle h = FindUpdateRecord(window);
  if (!h) return;
  // A window that no longer exists gets nothing invalidated, but its record is removed all the
  // same.
  if (TbIsWindow(window)) {
    TbRegion* local = TbNewRgn();
    TbCopyRgn(R(h)->region, local);
    ToLocalSpace(window, local);
    TbInvalWindowRgn(window, local);
    TbDisposeRgn(local);
  }
  RemoveUpdateRecord(h);
}

// A record counts by being there, without a look at its region; failing that, the window's own
// update region decides.
bool IsWindowUpdatePending(TbWindowPtr window) {
  if (FindUpdateRecord(window)) return true;
  TbRegion* own = TbNewRgn();
  TbGetWindowUpdateRgn(window, own);
  bool pending = !TbEmptyRgn(own);
  TbDisposeRgn(own);
  return pending;
}

// The record stays in the list, so the same window is offered again until an update or a discard
// takes the record away. Windows being updated or held are passed over, and a later record of the
// same process may be chosen.
VQ9Event* NewUpdateEventForProcess(int16_t n) {
  for (TbHandle h = CurrentSystemState().tables.updateRecords; h; h = R(h)->next) {
    if (RecordOwner(h) != n) continue;
    WindowEntry* e = FindEntry(R(h)->window);
    if (!e || e->updateNesting > 0 || e->holdCount > 0) continue;
    TbEventRecord r{kTbUpdateEvt, TbWindowToMessage(R(h)->window), TbTickCount(), TbPoint{0, 0}, 0};
    return new VQ9UpdateEvent(r);
  }
  return nullptr;
}

void BeginWindowUpdate(TbWindowPtr window) {
  ChangeSwitchLock(1);
  ++CurrentSystemState().calls.updateNesting;
  if (WindowEntry* e = FindEntry(window)) ++e->updateNesting;
  // Has to come before TbBeginUpdate, which works from the window's own update region: applied
  // later, the recorded area would be left out of this update. The flash comes last because it
  // fills the visible region that TbBeginUpdate has set.
  ApplyUpdateRecord(window);
  TbBeginUpdate(window);
  FlashUpdate(window);
  ChangeSwitchLock(-1);
}

void EndWindowUpdate(TbWindowPtr window) {
  // Both counts stop at zero, so an end without a begin, or one after ResetUpdateNesting, cannot
  // make them negative.
  if (WindowEntry* e = FindEntry(window); e && e->updateNesting > 0) --e->updateNesting;
  TbEndUpdate(window);
  if (CurrentSystemState().calls.updateNesting > 0) --CurrentSystemState().calls.updateNesting;
}

// Outside an update, an empty begin and end pair clears both the record and the window's own
// region. Inside one, a second pair would nest in the running update, so just the record is
// dropped.
void DiscardWindowUpdate(TbWindowPtr window) {
  WindowEntry* e = FindEntry(window);
  if (!e || e->updateNesting == 0) {
    BeginWindowUpdate(window);
    EndWindowUpdate(window);
  } else {
    RemoveUpdateRecord(FindUpdateRecord(window));
  }
}

// True means the event is used up; false leaves it for the caller to deal with.
bool HandleUpdateInProcess(VQ9Event* event, int16_t n) {
  if (!event || event->GetKind() != kTbUpdateEvt) return false;
  TbWindowPtr window = TbWindowFromMessage(event->GetRecord().message);
  if (!window) return false;
  if (!TbIsWindowVisible(window)) {
    // Nothing can be drawn in a hidden window, but the empty update removes its record, which
    // would otherwise bring the same event back.
    BeginWindowUpdate(window);
    EndWindowUpdate(window);
    return true;
  }
  WindowEntry* entry = FindEntry(window);
  if (!entry || !entry->updateHandler || entry->updateNesting > 0 || entry->holdCount > 0) return false;
  if (n != CurrentProcessNumber() || !OwnerMayRunHandler(n, false)) return false;
  int16_t lastError = LastMemError;
  LanguageCurrentState saved = gLanguageState;
  ProcessEntry* p = ProcessTableEntry(n);
  WindowHandler handler = entry->updateHandler;
  int32_t data = entry->updateData;
  p->inWindowHandler = 1;
  handler(window, data);
  // Looked up again because the handler may have run long enough for the process entry to go away.
  if ((p = ProcessTableEntry(n))) p->inWindowHandler = 0;
  LastMemError = lastError;
  // Just the error words and flags are put back; other changes the handler made to the language
  // state remain.
  for (int i = 0; i < 3; ++i) gLanguageState.fErrorWords[i] = saved.fErrorWords[i];
  for (int i = 0; i < 2; ++i) gLanguageState.fErrorFlags[i] = saved.fErrorFlags[i];
  return true;
}

void ChangeUpdateNesting(bool down) {
  if (down) {
    if (CurrentSystemState().calls.updateNesting > 0) --CurrentSystemState().calls.updateNesting;
  } else {
    ++CurrentSystemState().calls.updateNesting;
  }
}

void TakeWindowUpdateIntoRecord(TbWindowPtr window) {
  if (!TbIsWindow(window)) return;
  TbRegion* own = TbNewRgn();
  TbGetWindowUpdateRgn(window, own);
  if (!TbEmptyRgn(own)) {
    SwitchLockRaiser lock;
    if (TbHandle record = GetUpdateRecord(window)) {
      ToRecordSpace(window, own);
      TbUnionRgn(R(record)->region, own, R(record)->region);
    }
  }
  TbDisposeRgn(own);
  TbPort* saved = TbGetPort();
  TbSetPort(&window->port);
  // An update with nothing drawn empties the window's own region. BeginWindowUpdate would not do
  // here, since it would first give the record back to the window.
  TbBeginUpdate(window);
  TbEndUpdate(window);
  TbSetPort(saved);
}

void DropWindowUpdateRecord(TbWindowPtr window) { RemoveUpdateRecord(FindUpdateRecord(window)); }

// Each removal moves the head to the next record, so the loop ends with an empty list.
void DisposeUpdateRecords() {
  while (CurrentSystemState().tables.updateRecords) RemoveUpdateRecord(CurrentSystemState().tables.updateRecords);
}

int16_t UpdateNesting() { return CurrentSystemState().calls.updateNesting; }

void ResetUpdateNesting() { CurrentSystemState().calls.updateNesting = 0; }

bool UpdatesSuppressed() { return !UpdateRecordsSwitch(); }

// May also settle the first record's owner, as RecordOwner stores what it finds.
int16_t FirstUpdateOwner() { return CurrentSystemState().tables.updateRecords ? RecordOwner(CurrentSystemState().tables.updateRecords) : 0; }

int32_t CountUpdateRecords() {
  int32_t n = 0;
  for (TbHandle h = CurrentSystemState().tables.updateRecords; h; h = R(h)->next) ++n;
  return n;
}
