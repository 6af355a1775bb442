/*
 * Keeps one entry for each registered window in a single growing block inside the current system
 * state, together with the pending kind and icon for the next window and the capture and transient
 * windows. CreateWindowTable must run before RegisterWindow has any effect; before that, lookups
 * find nothing. Nearly every routine finds its entry by a linear search on the window and answers
 * zero, null or false when there is none, while some setters register the window first. Growing
 * and removing move entries, so a WindowEntry pointer is valid only until the next registration or
 * removal.
 */
#include "toolbox/system/WindowTable.h"

#include <cstring>
#include <utility>

#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/VObject.h"
#include "toolbox/system/ProcessEvents.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/ShellGlobals.h"
#include "toolbox/system/SystemState.h"
#include "platform/porting/TbEvents.h"
#include "toolbox/system/UpdateRecords.h"
#include "toolbox/system/VQ9EventQueue.h"
#include "toolbox/system/WindowLayers.h"

namespace {

constexpr int32_t kGrowth = 10;

WindowTableState& Table() { return CurrentSystemState().windowTable; }

// The new block is obtained before the old one is released, so a failed allocation leaves the
// table as it was. Success makes earlier entry pointers invalid.
bool Grow() {
  int32_t capacity = Table().capacity + kGrowth;
  auto* entries = reinterpret_cast<WindowEntry*>(TbNewPtr(capacity * int32_t(sizeof(WindowEntry))));
  if (!entries) return false;
  if (Table().count > 0) std::memcpy(entries, Table().entries, size_t(Table().count) * sizeof(WindowEntry));
  TbDisposePtr(reinterpret_cast<TbPtr>(Table().entries));
  Table().entries = entries;
  Table().capacity = capacity;
  return true;
}

// Goes through the queues of all live processes, not just the owner's, and drops update and
// activate events whose message names the window.
void RemoveQueuedWindowEvents(TbWindowPtr window) {
  uint32_t ref = TbWindowToMessage(window);
  for (int32_t n = 1; n <= ProcessCount(); ++n) {
    ProcessEntry* e = LiveProcessEntry(n);
    if (!e || !e->eventQueue) continue;
    VQ9EventIterator it(e->eventQueue, kTbUpdateMask | kTbActivateMask);
    while (VQ9Event* ev = it.Current()) {
      // The iterator is advanced only when the event stays; taking one out already brings up its
      // successor.
      if (ev->GetRecord().message == ref) it.TakeCurrent()->Release();
      else it.Next();
    }
  }
}

}  // namespace

bool CreateWindowTable() {
  // An existing table is kept with its entries, so a second call does no harm.
  if (Table().entries) return true;
  Table().count = Table().capacity = 0;
  Table().capture = Table().transient = nullptr;
  Table().nextKind = 0;
  Table().nextIcon = kDefaultWindowIcon;
  return Grow();
}

// Only the block goes; the windows are left alone. With the count at 0 later lookups find nothing.
void DisposeWindowTable() {
  TbDisposePtr(reinterpret_cast<TbPtr>(Table().entries));
  Table().entries = nullptr;
  Table().count = Table().capacity = 0;
  Table().capture = Table().transient = nullptr;
}

int32_t WindowTableCount() { return Table().count; }

WindowEntry* WindowTableAt(int32_t index) {
  // Index 0, the answer for a window not found, gives null here, which is what FindEntry relies
  // on.
  return index >= 1 && index <= Table().count ? &Table().entries[index - 1] : nullptr;
}

int32_t FindWindowIndex(TbWindowPtr window) {
  if (!window) return 0;
  for (int32_t i = 0; i < Table().count; ++i)
    if (Table().entries[i].window == window) return i + 1;
  return 0;
}

WindowEntry* FindEntry(TbWindowPtr window) { return WindowTableAt(FindWindowIndex(window)); }

// The pending kind wins over the palette flag, and both win over the window's definition. Dividing
// by 16 drops the variation code: 725 / 16 is 45, so 720 to 735 are floating, as are 1984 to 1999.
int32_t LayerKindForProc(int16_t procID) {
  if (Table().nextKind != 0) return Table().nextKind;
  if (gSchedulerShellFlags.paletteFlag) return kLayerFloating;
  if (procID == 1 || procID == 5) return kLayerModal;
  if (procID == 255) return kLayerTop;
  if (procID / 16 == 45 || procID / 16 == 124) return kLayerFloating;
  return kLayerDocument;
}

// Adds a window or, when it is already known, changes only its owner and kind; its handlers,
// activatable flag and icon stay. Does nothing when there is no table or it cannot grow, so
// callers must look the entry up again.
void RegisterWindow(int32_t kind, TbWindowPtr window, int16_t process, bool startup) {
  if (!Table().entries || !window) return;
  if (process < 1 || process > ProcessCount()) process = CurrentProcessNumber();
  if (kind == 0) kind = LayerKindForProc(TbGetWindowProcID(window));
  // Cleared only after LayerKindForProc has read it, and also when the caller gave a kind, so a
  // pending kind never outlives one registration.
  Table().nextKind = 0;
  if (WindowEntry* e = FindEntry(window)) {
    e->owner = process;
    e->kind = kind;
    return;
  }
  if (Table().count == Table().capacity && !Grow()) return;
  WindowEntry& e = Table().entries[Table().count++];
  // Clears what an earlier window may have left in the slot, then sets the fields whose start
  // value is not zero.
  e = WindowEntry{};
  e.window = window;
  e.owner = process;
  e.kind = kind;
  e.minHeight = 0;
  e.maxHeight = 32767;
  e.minWidth = 0;
  e.maxWidth = 32767;
  e.startup = startup ? 1 : 0;
  e.menuBar = 1;
  // Takes the pending icon and restores the default in one step.
  e.icon = std::exchange(Table().nextIcon, kDefaultWindowIcon);
  // Tool, special A and top windows start out unable to take the activation; SetWindowActivatable
  // can change that.
  e.activatable = (kind == kLayerDocument || kind == kLayerFloating || kind == kLayerModal || kind == kLayerSpecialB) ? 1 : 0;
}

// Also cleans up for a window without an entry: the capture, its update record and its queued
// events go in any case.
void UnregisterWindow(TbWindowPtr window) {
  if (Table().capture == window) Table().capture = nullptr;
  if (UpdateRecordsSwitch()) DropWindowUpdateRecord(window);
  int32_t index = FindWindowIndex(window);
  if (index > 0) {
    WindowTableState& table = Table();
    // Closes the gap and keeps the order: with 5 entries and index 2, the 3 entries behind it move
    // down one place.
    std::memmove(&table.entries[index - 1], &table.entries[index], size_t(table.count - index) * sizeof(WindowEntry));
    --table.count;
  }
  RemoveQueuedWindowEvents(window);
}

int32_t FindWindowEntry(TbWindowPtr window) {
  WindowEntry* e = FindEntry(window);
  return e ? e->kind : kLayerNone;
}

bool GetWindowEntry(TbWindowPtr window, WindowEntry* copy) {
  WindowEntry* e = FindEntry(window);
  if (copy) {
    if (e) {
      *copy = *e;
    } else {
      *copy = WindowEntry{};
      // The copy of an unregistered window claims the document layer, whereas FindWindowEntry
      // answers kLayerNone for it; the result tells the two cases apart.
      copy->kind = kLayerDocument;
    }
  }
  return e != nullptr;
}

// Even with create the answer can be null: for a null window, without a table, or when the table
// cannot grow.
WindowEntry* GetWindowEntryPtr(TbWindowPtr window, bool create) {
  if (create && !FindEntry(window)) RegisterWindow(0, window, CurrentProcessNumber(), false);
  return FindEntry(window);
}

// The old handler and its data are handed out before they are replaced, so the caller can restore
// them later. An unregistered window is first registered for the current process.
void SetWindowHandlerPair(TbWindowPtr window, WindowHandler handler, int32_t data, WindowHandler* oldHandler,
                          int32_t* oldData) {
  WindowEntry* e = GetWindowEntryPtr(window, true);
  if (oldHandler) *oldHandler = e ? e->updateHandler : nullptr;
  if (oldData) *oldData = e ? e->updateData : 0;
  if (!e) return;
  e->updateHandler = handler;
  e->updateData = data;
}

void SetWindowHandlerPair2(TbWindowPtr window, WindowHandler handler, int32_t data, WindowHandler* oldHandler,
                           int32_t* oldData) {
  WindowEntry* e = GetWindowEntryPtr(window, true);
  if (oldHandler) *oldHandler = e ? e->clickHandler : nullptr;
  if (oldData) *oldData = e ? e->clickData : 0;
  if (!e) return;
  e->clickHandler = handler;
  e->clickData = data;
}

// CanRunWindowHandler refuses the window's handlers while this count is above 0, so each hold
// needs its release.
int32_t ChangeWindowHold(TbWindowPtr window, bool release) {
  WindowEntry* e = FindEntry(window);
  if (!e) return 0;
  e->holdCount += release ? -1 : 1;
  return e->holdCount;
}

// Answers the earlier count for restoring; 0 may also mean that the window has no entry.
int32_t SetWindowHold(TbWindowPtr window, int32_t value) {
  WindowEntry* e = FindEntry(window);
  if (!e) return 0;
  int32_t previous = e->holdCount;
  e->holdCount = value;
  return previous;
}

// The earlier object is handed back and not released here.
VObject* SetWindowObject(TbWindowPtr window, VObject* object) {
  WindowEntry* e = FindEntry(window);
  if (!e) return nullptr;
  VObject* previous = e->object;
  e->object = object;
  return previous;
}

VObject* GetWindowObject(TbWindowPtr window) {
  WindowEntry* e = FindEntry(window);
  return e ? e->object : nullptr;
}

void SetWindowActivatable(TbWindowPtr window, bool on) {
  WindowEntry* e = GetWindowEntryPtr(window, true);
  if (!e) return;
  e->activatable = on ? 1 : 0;
  if (!on && e->activated) {
    // The mark goes first, so the search that follows finds no old activation and can give it to
    // the first suitable document, modal or special B window.
    e->activated = 0;
    ActivateFirstWindow(true);
  }
}

bool IsWindowActivatable(TbWindowPtr window) {
  WindowEntry* e = FindEntry(window);
  return e && e->activatable;
}

bool IsWindowHiddenByItself(TbWindowPtr window) {
  WindowEntry* e = FindEntry(window);
  return e && e->hiddenByItself;
}

void SetWindowHiddenByItself(TbWindowPtr window, bool on) {
  if (WindowEntry* e = FindEntry(window)) e->hiddenByItself = on ? 1 : 0;
}

bool WasRegisteredAtStartup(TbWindowPtr window) {
  WindowEntry* e = FindEntry(window);
  return e && e->startup;
}

void SetWindowMenuBarFlag(TbWindowPtr window, bool on) {
  if (WindowEntry* e = GetWindowEntryPtr(window, true)) e->menuBar = on ? 1 : 0;
}

bool WindowOwnsMenuBar(TbWindowPtr window) {
  const WindowEntry* e = FindEntry(window);
  if (!e || e->kind == kLayerFloating || e->kind == kLayerTool || e->kind == kLayerTop) return false;
  // A window object's answer replaces the entry's flag, and an object that does not answer the
  // query counts as not owning the bar.
  if (!e->object) return e->menuBar != 0;
  int32_t flag = 0;
  return e->object->QueryLong(kWindowMenuBarFlagQuery, &flag) && flag != 0;
}

// Without the scheduler's table (a dialog run on its own, before start-up) there are no process
// windows to tell apart: the window in front is the program's and shows its bar.
bool IsMenuBarWindow(TbWindowPtr window) { return !Table().entries || WindowOwnsMenuBar(window); }

void MarkProcessWindow(TbWindowPtr window, uint8_t value) {
  if (WindowEntry* e = GetWindowEntryPtr(window, true)) e->startup = value;
}

void SetWindowProcess(TbWindowPtr window, int16_t process) {
  // A window not yet known is registered with a layer worked out from its definition.
  if (WindowEntry* e = FindEntry(window)) e->owner = process;
  else RegisterWindow(0, window, process, false);
}

void LendWindowsToProcess(int16_t process, int16_t other, bool back) {
  for (int32_t i = 1; i <= WindowTableCount(); ++i) {
    WindowEntry* e = WindowTableAt(i);
    // Both fields must match, so the other process keeps its own windows. If 3 lends to 5, the
    // entry has owner 5 and lentBy 3; the return sets owner 3 and lentBy 0.
    if (back && e->lentBy == process && e->owner == other) {
      e->owner = process;
      e->lentBy = 0;
    } else if (!back && e->owner == process) {
      e->owner = other;
      e->lentBy = process;
    }
  }
}

int16_t GetWindowOwner(TbWindowPtr window) {
  if (!window) return 0;
  // The toolbar and frame windows belong to process 1 whatever the table says. A dead owner counts
  // as none.
  if (window == gShellWindows.toolbarWindow || window == gShellWindows.frameWindow) return 1;
  WindowEntry* e = FindEntry(window);
  if (!e || !ProcessIsAlive(e->owner)) return 0;
  return e->owner;
}

void SetNextWindowKind(int32_t kind) { Table().nextKind = kind; }

int32_t GetNextWindowKind() { return Table().nextKind; }

void SetNextWindowIcon(int16_t icon) { Table().nextIcon = icon; }

int16_t GetNextWindowIcon() { return Table().nextIcon; }

int16_t GetWindowIcon(TbWindowPtr window) {
  const WindowEntry* e = FindEntry(window);
  return e ? e->icon : int16_t(0);
}

// While set, GetKeyWindow and GetActivatedWindow answer this window, and no other can be
// activated.
void SetCaptureWindow(TbWindowPtr window) { Table().capture = window; }

TbWindowPtr GetCaptureWindow() { return Table().capture; }

void SetTransientWindow(TbWindowPtr window) { Table().transient = window; }

TbWindowPtr GetTransientWindow() { return Table().transient; }

// Tests the kind in the toolbox's window record, which is separate from the layer kind in the
// table.
bool IsPaletteWindow(TbWindowPtr window) { return window && TbGetWindowKind(window) == kWindowKindPalette; }

bool IsDocumentLikeKind(int32_t kind) {
  return kind == kLayerDocument || kind == kLayerModal || kind == kLayerSpecialA || kind == kLayerSpecialB;
}

bool IsDocumentLikeWindow(TbWindowPtr window) {
  return TbIsWindowVisible(window) && IsDocumentLikeKind(FindWindowEntry(window));
}
