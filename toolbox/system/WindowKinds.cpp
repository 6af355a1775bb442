// WindowKinds: a plain vector stands for the table's block; the window list, not the window table, gives
// the front-to-back order the walks follow.
#include "toolbox/system/WindowKinds.h"
#include "toolbox/system/SystemState.h"

#include <cstddef>
#include <vector>

#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/WindowTable.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbTime.h"

namespace {

// The table belongs to the current system state, so it is fetched at each use and not kept in a
// static of its own.
std::vector<WindowKindEntry>& Kinds() {
  return CurrentSystemState().tables.windowKinds;
}

// The editors' own windows, marked as design windows whether their code is in the table or not.
constexpr TbTypeCode kDesignWindowCodes[] = {TbFourCC("STRU"), TbFourCC("TASK"), TbFourCC("FORM"),
                                             TbFourCC("ORGA"), TbFourCC("SRCH"), TbFourCC("PROC")};

bool IsDesignWindowCode(TbTypeCode code) {
  for (TbTypeCode c : kDesignWindowCodes)
    if (c == code) return true;
  return false;
}

int16_t KindIndexOf(TbTypeCode code) {
  const std::vector<WindowKindEntry>& kinds = Kinds();
  for (std::size_t i = 0; i < kinds.size(); ++i)
    if (kinds[i].code == code) return int16_t(i);
  // An unlisted code also gives 0, the first entry's index, so its window uses the first kind's
  // hook while kindCode keeps the window's real code.
  return 0;
}

// A Pascal string of length 0, passed where a sender has no value so that hooks need not test for
// null.
const unsigned char kEmptyText[1] = {0};

WindowPaletteState& Palettes() { return CurrentSystemState().calls.palettes; }

// The front window palettes follow: a visible document or modal window, front to back.
TbWindowPtr PaletteFrontWindow() {
  for (TbWindowPtr w = TbGetWindowList(); w; w = TbGetNextWindow(w)) {
    if (!TbIsWindowVisible(w)) continue;
    // The table lookup answers with the window's layer; windows in other layers, even in front,
    // are passed over.
    const int32_t layer = FindWindowEntry(w);
    if (layer == kLayerDocument || layer == kLayerModal) return w;
  }
  return nullptr;
}

// A palette's kindValue names the kind code it accompanies. Palettes matching the target are shown
// and visible ones of other kinds are hidden; with -1, only those whose value is -1 match.
void ShowPalettesFor(int32_t target) {
  for (int32_t i = 1; i <= WindowTableCount(); ++i) {
    WindowEntry* e = WindowTableAt(i);
    // A value of 0 marks a window that is no palette, which is left alone.
    if (!e || !e->hasKind || e->kindValue == 0) continue;
    const bool visible = TbIsWindowVisible(e->window);
    if (e->kindValue == target) {
      if (!visible) TbShowWindow(e->window);
      e->hiddenByPalettes = 0;
    } else if (visible) {
      TbHideWindow(e->window);
      // Set only when the window was visible and is hidden here, so it tells this case from a
      // window that was hidden already.
      e->hiddenByPalettes = 1;
    }
  }
}

}  // namespace

int16_t WindowKindTableCount() { return int16_t(Kinds().size()); }

const WindowKindEntry* WindowKindTable(int16_t index) {
  if (index < 0 || index >= WindowKindTableCount()) return nullptr;
  // The pointer leads into the vector: adding a kind may move the entries and clearing removes
  // them, so it must not be kept across either.
  return &Kinds()[std::size_t(index)];
}

void ClearWindowKindTable() { Kinds().clear(); }

// Refuses once the table holds kMostWindowKinds entries. Codes are not compared with those
// present; of two equal ones the lookup finds the first.
bool AddWindowKind(TbTypeCode code, WindowKindHookProc hook, bool idleEvents, const TbRect* savedRect) {
  if (int32_t(Kinds().size()) >= kMostWindowKinds) return false;
  WindowKindEntry entry;
  entry.code = code;
  entry.hook = hook;
  entry.idleEvents = idleEvents ? 1 : 0;
  if (savedRect) entry.savedRect = *savedRect;
  Kinds().push_back(entry);
  return true;
}

WindowEntry* RegisterWindowKind(TbWindowPtr window, TbTypeCode code, int32_t value) {
  // The window must already be in the window table, because the kind is written into its entry
  // there.
  WindowEntry* e = window ? FindEntry(window) : nullptr;
  if (!e) return nullptr;
  e->hasKind = 1;
  e->kindIndex = KindIndexOf(code);
  e->kindCode = int32_t(code);
  e->kindValue = value;
  e->designWindow = IsDesignWindowCode(code) ? 1 : 0;
  e->hiddenByPalettes = 0;
  return e;
}

TbTypeCode WindowKindCode(TbWindowPtr window) {
  const WindowEntry* e = window ? FindEntry(window) : nullptr;
  return e && e->hasKind ? TbTypeCode(e->kindCode) : 0;
}

WindowKindHookProc WindowKindHook(const WindowEntry* entry) {
  if (!entry || !entry->hasKind) return nullptr;
  const WindowKindEntry* kind = WindowKindTable(entry->kindIndex);
  return kind ? kind->hook : nullptr;
}

// Runs the hook only in the process that owns the window. The result 0 means that no hook ran;
// otherwise the low byte is 1 and the high byte is the hook's, so an answer of 0x0203 returns
// 0x0201.
int16_t SendWindowEvent(int16_t event, TbWindowPtr window, const unsigned char* value, intptr_t data) {
  const WindowEntry* e = window ? FindEntry(window) : nullptr;
  if (!e || !e->hasKind || e->owner != CurrentProcessNumber()) return 0;
  WindowKindHookProc hook = WindowKindHook(e);
  if (!hook) return 0;
  const int16_t answer = hook(window, TbGetWRefCon(window), event, value ? value : kEmptyText, data);
  return int16_t((answer & 0xFF00) | 1);
}

bool SendUpdateToKindWindow(TbWindowPtr window) {
  const WindowEntry* e = window ? FindEntry(window) : nullptr;
  if (!e || !e->hasKind || e->owner != CurrentProcessNumber()) return false;
  WindowKindHookProc hook = WindowKindHook(e);
  if (!hook) return false;
  TbPort* saved = TbGetPort();
  // The hook draws into the window's port; the port current before is put back afterwards.
  TbSetPort(&window->port);
  // The record lives on this stack frame, so the hook may use its address only during the call.
  TbEventRecord update{};
  update.what = kTbUpdateEvt;
  update.message = TbWindowToMessage(window);
  update.when = TbTickCount();
  const int16_t answer =
      hook(window, TbGetWRefCon(window), kWindowKindEventUpdate, kEmptyText, reinterpret_cast<intptr_t>(&update));
  TbSetPort(saved);
  return answer != 0;
}

// Walks front to back until a visitor returns true, then gives the window after that one. A
// visitor must not dispose of the window it receives, as the walk reads its successor afterwards.
TbWindowPtr ForEachKindWindow(KindWindowVisitor visit, void* data) {
  for (TbWindowPtr w = TbGetWindowList(); w; w = TbGetNextWindow(w)) {
    WindowEntry* e = FindEntry(w);
    if (!e || !e->hasKind) continue;
    if (visit(e, w, data)) return TbGetNextWindow(w);
  }
  return nullptr;
}

TbWindowPtr FindWindowOfKind(TbTypeCode code) {
  struct Search {
    TbTypeCode code;
    TbWindowPtr found;
  } search{code, nullptr};
  // The walk's own result would be the following window, so the match is carried out through the
  // search record; it is the frontmost of that kind.
  ForEachKindWindow(
      [](WindowEntry* entry, TbWindowPtr window, void* data) {
        Search& s = *static_cast<Search*>(data);
        if (TbTypeCode(entry->kindCode) != s.code) return false;
        s.found = window;
        return true;
      },
      &search);
  return search.found;
}

void SendIdleToKindWindows() {
  const int16_t process = CurrentProcessNumber();
  // A hook may close windows: the windows are gathered first.
  std::vector<TbWindowPtr> idle;
  for (int32_t i = 1; i <= WindowTableCount(); ++i) {
    const WindowEntry* e = WindowTableAt(i);
    if (!e || !e->hasKind || e->owner != process) continue;
    const WindowKindEntry* kind = WindowKindTable(e->kindIndex);
    if (kind && kind->idleEvents && kind->hook) idle.push_back(e->window);
  }
  // SendWindowEvent looks each window up again, so one that an earlier hook closed and removed
  // from the table gets no event.
  for (TbWindowPtr w : idle) SendWindowEvent(kWindowKindEventIdle, w, kEmptyText, 0);
}

// Has to be called repeatedly: a change of front window only starts a delay, and a later call
// switches the palettes once the delay is over. Another change meanwhile starts the delay anew, so
// passing quickly through windows does not make palettes flicker.
void SwitchPalettes(bool reset) {
  WindowPaletteState& s = Palettes();
  // Showing and hiding windows may lead back here; the inner call returns at once.
  if (s.running) return;
  s.running = true;
  if (reset) s.lastFront = nullptr;
  TbWindowPtr front = PaletteFrontWindow();
  const uint32_t now = TbTickCount();
  if (front != s.lastFront || reset) {
    s.lastFront = front;
    s.deadline = now + kPaletteDelayTicks;
    s.pending = true;
  }
  // The signed difference stays right when the tick count wraps: with a deadline of 5 and now at
  // 0xFFFFFFFB it is -10, not yet due.
  if (s.pending && int32_t(now - s.deadline) >= 0) {
    s.pending = false;
    const WindowEntry* e = front ? FindEntry(front) : nullptr;
    // A front window without a kind gets the palettes of value -1. If the front window is itself a
    // palette, with a value other than 0, neither branch runs and the palettes stay as they are.
    if (!e || !e->hasKind || e->kindCode == 0) ShowPalettesFor(-1);
    else if (e->kindValue == 0) ShowPalettesFor(e->kindCode);
  }
  s.running = false;
}
