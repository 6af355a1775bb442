// PluginWindows: the list of plug-in windows and the turning of their events into area events.
// The list may change during any call of a plug-in, so every delivery finds its entry again by
// its window afterwards, and loops over the list run from the last entry down.
#include "language/callback/PluginWindows.h"

#include <algorithm>
#include <cstring>

#include "language/callback/CallBackState.h"
#include "language/callback/PluginCalls.h"
#include "language/callback/PluginCommands.h"
#include "language/callback/PluginNotifiers.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbTime.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/system/PluginTable.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/ProcessWindows.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/UpdateRecords.h"
#include "toolbox/system/WindowTable.h"

namespace {

constexpr TbTypeCode kTypeWindowInvisible = TbFourCC("WNVS");
constexpr int16_t kEditMenu = 1701;
constexpr int16_t kDesignEditMenu = 1500;
constexpr uint32_t kCloseWaitTicks = 600;
constexpr int16_t kMinimumWidth = 100, kMinimumHeight = 70;

int16_t WindowOwner(TbWindowPtr window) {
  const WindowEntry* e = FindEntry(window);
  return e ? e->owner : 0;
}

// The length byte is compared with the characters, so a name that only begins like the other does
// not match; case counts.
bool SameName(const unsigned char* a, const unsigned char* b) { return std::memcmp(a, b, size_t(a[0]) + 1) == 0; }

// The 'WNVS' of the command's number, looked for in the plug-in's own resource file only.
bool OpensHidden(int16_t command) {
  const PluginCommand* c = PluginCommandAt(command);
  const PluginEntry* p = c ? PluginTableAt(c->routine.plugin) : nullptr;
  if (!p || p->resFile < 0) return false;
  const int16_t saved = TbCurResFile();
  // TbGet1Resource searches just the current resource file, hence the switch. The former file is
  // set again before anything else happens, so that other resource calls keep finding theirs.
  TbUseResFile(p->resFile);
  TbHandle h = TbGet1Resource(kTypeWindowInvisible, c->routine.routine);
  TbUseResFile(saved);
  if (h) TbReleaseResource(h);
  return h != nullptr;
}

// The shared record is cleared before it is filled, so a message or modifiers value that callers
// find in areaEvent afterwards comes from this delivery and not from an earlier event.
void SendKind(int16_t index, int16_t kind, uint32_t message) {
  TbEventRecord& e = ThePluginWindows().areaEvent;
  e = TbEventRecord{};
  e.what = kind;
  e.message = message;
  e.when = TbTickCount();
  SendPluginWindowEvent(index, AreaSendMode::kCurrent);
}

void SendCopy(int16_t index, const TbEventRecord& event, bool makeLocal) {
  TbEventRecord& e = ThePluginWindows().areaEvent;
  e = event;
  // Mouse positions arrive in global coordinates and the area expects its window's own. Key events
  // pass makeLocal as false and keep their position untouched.
  if (makeLocal) TbPortGlobalToLocal(&PluginWindowAt(index)->window->port, &e.where);
  SendPluginWindowEvent(index, AreaSendMode::kCurrent);
}

void RemoveEntry(TbWindowPtr window) {
  auto& list = ThePluginWindows().entries;
  // The notifier list and the drag-and-drop copy are found through the area data, so they are
  // dropped while the entry still holds it. The window itself is not disposed of here; callers do
  // that afterwards.
  for (const PluginWindowEntry& e : list)
    if (e.window == window) {
      DropAreaNotifierList(e.areaData);
      DropAreaDragDropProperties(e.areaData);
    }
  list.erase(std::remove_if(list.begin(), list.end(), [&](const PluginWindowEntry& e) { return e.window == window; }),
             list.end());
}

int16_t FrontPluginIndex() { return FindPluginAreaIndex(TbFrontWindow()); }

// Kind 50 first: -1 with modifiers 121 keeps the size; modifiers 121 with another message gives
// the minimum as width and height halves. The layer tracks no growing, so the size stays what the
// window has unless it is below the minimum.
void ResizePluginWindow(int16_t index) {
  SendKind(index, kAreaBeforeResize, 0);
  // Copied because the next SendKind clears the shared record. For example, modifiers 121 with
  // message 0x00640096 give a minimum width of 150 and height of 100: a window of 120 by 90
  // becomes 150 by 100, and one of 200 by 90 becomes 200 by 100. Without 121 the minimum stays 100
  // by 70.
  const TbEventRecord answer = ThePluginWindows().areaEvent;
  if (answer.modifiers == 121 && answer.message == 0xFFFFFFFFu) return;
  int16_t minWidth = kMinimumWidth, minHeight = kMinimumHeight;
  if (answer.modifiers == 121) {
    minWidth = int16_t(answer.message & 0xFFFF);
    minHeight = int16_t(answer.message >> 16);
  }
  PluginWindowEntry* e = PluginWindowAt(index);
  if (!e) return;
  const TbRect r = e->window->port.portRect;
  const int16_t w = std::max<int16_t>(int16_t(r.right - r.left), minWidth);
  const int16_t h = std::max<int16_t>(int16_t(r.bottom - r.top), minHeight);
  // A window already large enough gets neither the size-changed nor the resized event, only the
  // question asked before.
  if (w == r.right - r.left && h == r.bottom - r.top) return;
  TbSizeWindow(e->window, w, h, true);
  e->sizeRect = e->window->port.portRect;
  SendKind(index, kAreaSizeChanged, 0);
  SendKind(index, kAreaResized, 0);
}

bool DispatchMouseDown(const TbEventRecord& event) {
  TbWindowPtr window = nullptr;
  const int16_t part = TbFindWindow(event.where, &window);
  const int16_t index = FindPluginAreaIndex(window);
  if (index == 0) return false;
  switch (part) {
    case kTbInContent:
      // The press that brings the window to the front is also delivered to the area, so one click
      // both selects and acts.
      TbSelectWindow(window);
      TbSetPort(&window->port);
      SendCopy(index, event, true);
      break;
    case kTbInDrag: {
      const TbRect desk = {-32000, -32000, 32000, 32000};
      TbDragWindow(window, event.where, &desk);
      break;
    }
    case kTbInGrow:
      ResizePluginWindow(index);
      break;
    case kTbInGoAway:
      // Not forced, so the plug-in may refuse and the window then stays open.
      if (TbTrackGoAway(window, event.where)) ClosePluginWindow(window, false);
      break;
    default:
      break;
  }
  return true;
}

bool DispatchActivate(const TbEventRecord& event) {
  const int16_t index = FindPluginAreaIndex(TbWindowFromMessage(event.message));
  if (index == 0) return true;
  const bool activating = (event.modifiers & 1) != 0;
  // Only a change of the stored flag is told, so a repeated activation sends nothing. Activating
  // sends kinds 21 then 40, deactivating 22 then 41. The flag is stored before the first call
  // because the plug-in may change the list during it, and the second is sent only if the index
  // still exists.
  if (activating != (PluginWindowAt(index)->active != 0)) {
    PluginWindowAt(index)->active = activating ? 1 : 0;
    SendKind(index, activating ? kAreaSelected : kAreaDeselected, 0);
    if (PluginWindowAt(index)) SendKind(index, activating ? kAreaActivated : kAreaDeactivated, 0);
  }
  return true;
}

bool PointInContent(TbWindowPtr window, TbPoint where) {
  TbWindowPtr under = nullptr;
  return TbFindWindow(where, &under) == kTbInContent && under == window;
}

}  // namespace

PluginWindowState& ThePluginWindows() { return TheCallBackState().pluginWindows; }

void ResetPluginWindows() {
  ThePluginWindows() = PluginWindowState{};
  ResetPluginNotifierLists();
}

int16_t PluginWindowOwner(TbWindowPtr window) { return WindowOwner(window); }

int16_t PluginWindowCount() { return int16_t(ThePluginWindows().entries.size()); }

// The pointer leads into a vector: opening or closing a window can move the entries, so it must
// not be kept across a call to a plug-in. Index 0, the answer for "not found", gives null here.
PluginWindowEntry* PluginWindowAt(int16_t index) {
  auto& list = ThePluginWindows().entries;
  return index >= 1 && size_t(index) <= list.size() ? &list[size_t(index) - 1] : nullptr;
}

int16_t FindPluginAreaIndex(TbWindowPtr window) {
  if (!window) return 0;
  for (int16_t i = PluginWindowCount(); i >= 1; --i)
    if (PluginWindowAt(i)->window == window) return i;
  return 0;
}

int16_t FindPluginWindowByAreaData(int32_t areaData) {
  for (int16_t i = PluginWindowCount(); i >= 1; --i)
    if (PluginWindowAt(i)->areaData == areaData) return i;
  return 0;
}

// Only commands whose name begins with '%' count as areas, and the lowest number wins when two
// share a name. An empty command name is skipped before its first character is read.
int16_t FindPluginAreaCommand(const unsigned char* name) {
  for (int16_t i = 1; i <= PluginCommandCount(); ++i)
    if (const PluginCommand* c = PluginCommandAt(i); c && c->routine.name[0] && c->routine.name[1] == '%' &&
                                                     SameName(c->routine.name, name))
      return i;
  return 0;
}

// The area's command with the five-word block; the area data word is the entry's own copy.
void SendPluginAreaEvent(int16_t command, TbRect* rect, unsigned char* name, int32_t* areaData, void* extra) {
  const PluginCommand* c = PluginCommandAt(command);
  if (!c) return;
  // The plug-in gets addresses, not values, so it can change the event and the area data word in
  // place. The caller must therefore keep the rectangle, name and data word alive until the call
  // returns.
  void* block[5] = {&ThePluginWindows().areaEvent, rect, name, areaData,
                    extra ? extra : ThePluginWindows().areaEventExtra};
  int32_t result = -1;
  CallPluginEntry(c->routine.plugin, c->routine.routine, block, &result, true);
}

bool IsPluginWindow(TbWindowPtr window) { return FindPluginAreaIndex(window) != 0; }

void SendPluginWindowEvent(int16_t index, AreaSendMode mode) {
  PluginWindowEntry* entry = PluginWindowAt(index);
  // When the window is gone or belongs to another process nothing is sent, and areaEvent stays as
  // the caller filled it.
  if (!entry || !TbIsWindow(entry->window) || WindowOwner(entry->window) != CurrentProcessNumber()) return;
  TbEventRecord& event = ThePluginWindows().areaEvent;
  // Init replaces the whole event and zeroes the area data, so a value other than 0 afterwards was
  // set by the plug-in. Deinit and cursor change only the kind: the message that ClosePluginWindow
  // put there, such as 130 for a forced close, reaches the plug-in.
  if (mode == AreaSendMode::kInit) {
    event = TbEventRecord{kAreaInit, 0, 0xFFFFFFFFu, {0, 1}, 1};
    entry->areaData = 0;
    entry->active = entry->secondFlag = 0;
  } else if (mode == AreaSendMode::kDeinit) {
    event.what = kAreaDeinit;
  } else if (mode == AreaSendMode::kCursor) {
    event.what = kAreaCursorMoved;
  }
  // Everything needed is copied out first, since the plug-in may open or close windows and so move
  // the entries. The old entry pointer is not used after the call; the new area data goes to the
  // entry found again by its window, if there still is one.
  TbWindowPtr window = entry->window;
  const int16_t command = entry->command;
  unsigned char name[32];
  std::memcpy(name, entry->areaName, sizeof name);
  int32_t areaData = entry->areaData;
  TbRect rect = window->port.portRect;
  TbPort* saved = TbGetPort();
  // For an update the port is left alone, as UpdatePluginWindow has set it already and restores it
  // itself.
  if (event.what != kAreaUpdate) TbSetPort(&window->port);
  SendPluginAreaEvent(command, &rect, name, &areaData);
  if (event.what != kAreaUpdate) TbSetPort(saved);
  if (PluginWindowEntry* again = PluginWindowAt(FindPluginAreaIndex(window))) again->areaData = areaData;
}

TbWindowPtr OpenPluginWindow(const unsigned char* areaName, const TbRect& bounds, const unsigned char* title,
                             int16_t kind, bool keepBelowToolbar, bool closeBox) {
  const int16_t command = FindPluginAreaCommand(areaName);
  if (command == 0) return nullptr;
  TbPort* saved = TbGetPort();
  unsigned char shortTitle[81];
  // A null title becomes an empty one, and a longer title is cut to 80 characters, which with the
  // length byte fill the 81 bytes.
  shortTitle[0] = uint8_t(std::min<int>(title ? title[0] : 0, 80));
  if (shortTitle[0]) std::memcpy(shortTitle + 1, title + 1, shortTitle[0]);
  TbWindowPtr window = NewProcessWindow(bounds, keepBelowToolbar, shortTitle, !OpensHidden(command), kind,
                                        kTbInFrontOfAll, closeBox, 0);
  if (!window) {
    TbSetPort(saved);
    return nullptr;
  }
  PluginWindowEntry entry;
  entry.window = window;
  // A name of 40 characters copies 32 bytes, and the length byte is then lowered to 31 to match
  // what was kept.
  std::memcpy(entry.areaName, areaName, std::min<size_t>(size_t(areaName[0]) + 1, sizeof entry.areaName));
  entry.areaName[0] = uint8_t(std::min<int>(areaName[0], 31));
  entry.command = command;
  entry.sizeRect = window->port.portRect;
  // The entry joins the list before the init event because delivery works by index. A window
  // opened or closed by the plug-in during init can shift that index, so it is looked up again by
  // window.
  ThePluginWindows().entries.push_back(std::move(entry));
  int16_t index = PluginWindowCount();
  SendPluginWindowEvent(index, AreaSendMode::kInit);
  index = FindPluginAreaIndex(window);
  // Area data left at 0 means the plug-in refused, or that its init never reached it; the entry
  // and the window are then both undone.
  if (index == 0 || PluginWindowAt(index)->areaData == 0) {
    RemoveEntry(window);
    TbDisposeWindow(window);
    TbSetPort(saved);
    return nullptr;
  }
  SendKind(index, kAreaAfterOpening, 0);
  // The answer to the after-opening event is read from the message's second byte: 0x0100 sets the
  // flag, 0x0001 does not.
  if (PluginWindowEntry* e = PluginWindowAt(FindPluginAreaIndex(window)))
    e->buffered = ((ThePluginWindows().areaEvent.message >> 8) & 0xFF) == 1 ? 1 : 0;
  TbSetPort(saved);
  return window;
}

// False means the window is no plug-in window or the plug-in refused; true also covers a window
// that vanished during one of the calls. The index is therefore looked up again after each
// delivery.
bool ClosePluginWindow(TbWindowPtr window, bool forced) {
  int16_t index = FindPluginAreaIndex(window);
  if (index == 0) return false;
  SendKind(index, kAreaDeactivated, 0);
  // Marked before the deinit call, so that CloseAllPluginWindows waiting in another process sees
  // the closing under way and extends its wait.
  if (PluginWindowEntry* e = PluginWindowAt(FindPluginAreaIndex(window))) e->state = kPluginWindowClosing;
  index = FindPluginAreaIndex(window);
  if (index == 0) return true;
  // The same field carries the question and the answer: the plug-in reads 130 or 0 and refuses by
  // writing 122. A refusal puts the state back to open and sends an activation to undo the
  // deactivation sent above.
  ThePluginWindows().areaEvent.message = forced ? kAreaForcedClose : 0;
  SendPluginWindowEvent(index, AreaSendMode::kDeinit);
  index = FindPluginAreaIndex(window);
  if (index == 0) return true;
  if (ThePluginWindows().areaEvent.message == uint32_t(kAreaRefusesClose)) {
    PluginWindowAt(index)->state = kPluginWindowOpen;
    SendKind(index, kAreaActivated, 0);
    return false;
  }
  ThePluginWindows().lastClosingProcess = CurrentProcessNumber();
  RemoveEntry(window);
  TbDisposeWindow(window);
  return true;
}

int16_t CloseAllPluginWindows() {
  const int16_t me = CurrentProcessNumber();
  // Windows of this process are closed at once; others are only marked, because events reach an
  // area solely from its owning process. Their owners close them in IdlePluginWindows.
  for (int16_t i = PluginWindowCount(); i >= 1; --i) {
    PluginWindowEntry* e = PluginWindowAt(i);
    if (!e) continue;
    if (WindowOwner(e->window) == me)
      ClosePluginWindow(e->window, true);
    else if (e->state == kPluginWindowOpen)
      e->state = kPluginWindowCloseAsked;
  }
  uint32_t since = TbTickCount();
  // Gives up after 600 ticks, but the count restarts while any window is in the closing state.
  // Yielding lets the owning processes run their idle pass. The result is the number of windows
  // left, 0 when all closed.
  while (PluginWindowCount() > 0 && TbTickCount() - since < kCloseWaitTicks) {
    for (int16_t i = 1; i <= PluginWindowCount(); ++i)
      if (PluginWindowAt(i)->state == kPluginWindowClosing) since = TbTickCount();
    YieldToScheduler();
  }
  return PluginWindowCount();
}

void IdlePluginWindows() {
  const int16_t me = CurrentProcessNumber();
  for (int16_t i = PluginWindowCount(); i >= 1; --i) {
    PluginWindowEntry* e = PluginWindowAt(i);
    if (!e || WindowOwner(e->window) != me) continue;
    // A close asked by another process is carried out here, in the owner. As the loop runs
    // downwards, removing this entry leaves the lower indexes valid.
    if (e->state == kPluginWindowCloseAsked) {
      ClosePluginWindow(e->window, true);
      continue;
    }
    TbEventRecord& event = ThePluginWindows().areaEvent;
    event = TbEventRecord{};
    event.what = kAreaIdle;
    SendPluginWindowEvent(i, AreaSendMode::kCurrent);
  }
}

bool DispatchPluginWindowEvent(const TbEventRecord& event) {
  switch (event.what) {
    case kTbMouseDown:
      return DispatchMouseDown(event);
    case kTbKeyDown:
    case kTbAutoKey: {
      const int16_t index = FrontPluginIndex();
      if (index == 0) return false;
      SendCopy(index, event, false);
      // The plug-in declines a key by answering 112 in the modifiers; any other value counts as
      // taken, and the caller then stops handling the key.
      return ThePluginWindows().areaEvent.modifiers != kAreaKeyNotConsumed;
    }
    case kTbUpdateEvt:
      return UpdatePluginWindow(TbWindowFromMessage(event.message));
    case kTbActivateEvt:
      return IsPluginWindow(TbWindowFromMessage(event.message)) && DispatchActivate(event);
    case kAreaCursorMoved: {
      const int16_t index = FrontPluginIndex();
      if (index == 0) return false;
      TbWindowPtr window = PluginWindowAt(index)->window;
      if (!PointInContent(window, event.where) || WindowOwner(window) != CurrentProcessNumber()) return false;
      SendCopy(index, event, true);
      return true;
    }
    case 39: {
      TbWindowPtr under = nullptr;
      // Goes to the window under the pointer, not to the front one as the default case does.
      const int16_t index = TbFindWindow(event.where, &under) == kTbInContent ? FindPluginAreaIndex(under) : 0;
      if (index == 0) return false;
      TbSetPort(&under->port);
      SendCopy(index, event, true);
      return true;
    }
    case kAreaActivated:
      return false;
    default: {
      const int16_t index = FrontPluginIndex();
      if (index == 0 || WindowOwner(PluginWindowAt(index)->window) != CurrentProcessNumber()) return false;
      SendCopy(index, event, false);
      return true;
    }
  }
}

bool SendPluginWindowMenuCommand(int32_t code) {
  const int16_t index = FrontPluginIndex();
  if (index == 0) return false;
  // The high word is the menu and the low word the item: menu 1701 with item 4 sends kind 32, the
  // copy. Item 2 has no kind and returns false, as does any item outside 1 to 7.
  const int16_t menu = int16_t(uint32_t(code) >> 16), item = int16_t(code & 0xFFFF);
  if (menu == kEditMenu || menu == kDesignEditMenu) {
    static const int16_t kKinds[8] = {-1, kAreaUndo, -1, kAreaCut, kAreaCopy, kAreaPaste, kAreaClear, kAreaSelectAll};
    if (item < 1 || item > 7 || kKinds[item] < 0) return false;
    SendKind(index, kKinds[item], 0);
    return true;
  }
  // Codes whose top byte is 0x20 are passed whole as the event's message, so the plug-in can tell
  // which command was chosen.
  if ((uint32_t(code) >> 24) == 0x20) {
    SendKind(index, kAreaCommand, uint32_t(code));
    return true;
  }
  return false;
}

void AdjustPluginWindowCursor(int32_t argument) {
  const int16_t index = FrontPluginIndex();
  if (index == 0 || WindowOwner(PluginWindowAt(index)->window) != CurrentProcessNumber()) return;
  SendKind(index, kAreaAdjustCursor, uint32_t(argument));
}

bool UpdatePluginWindow(TbWindowPtr window) {
  const int16_t index = FindPluginAreaIndex(window);
  if (index == 0) return false;
  TbPort* saved = TbGetPort();
  TbSetPort(&window->port);
  // Through the process's update records, so that the region they hold is drawn and cleared.
  BeginWindowUpdate(window);
  TbEventRecord& event = ThePluginWindows().areaEvent;
  event = TbEventRecord{};
  event.what = kAreaUpdate;
  event.message = TbWindowToMessage(window);
  SendPluginWindowEvent(index, AreaSendMode::kCurrent);
  EndWindowUpdate(window);
  TbSetPort(saved);
  return true;
}

void RemovePluginWindowsOf(int16_t plugin) {
  for (int16_t i = PluginWindowCount(); i >= 1; --i) {
    PluginWindowEntry* e = PluginWindowAt(i);
    const PluginCommand* c = e ? PluginCommandAt(e->command) : nullptr;
    // An entry whose command can no longer be found is removed as well, whichever plug-in is
    // given.
    if (!e || (c && c->routine.plugin != plugin)) continue;
    TbWindowPtr window = e->window;
    // A window that went with its process's windows has nobody to tell and nothing to dispose of.
    if (!TbIsWindow(window)) {
      RemoveEntry(window);
      continue;
    }
    // The message is not read back after the deinit, so an answer of 122 has no effect here,
    // unlike in ClosePluginWindow.
    ThePluginWindows().areaEvent.message = kAreaForcedClose;
    SendPluginWindowEvent(i, AreaSendMode::kDeinit);
    RemoveEntry(window);
    TbDisposeWindow(window);
  }
}

namespace {

bool OwnedHere(TbWindowPtr window) { return window && WindowOwner(window) == CurrentProcessNumber(); }

// A command key: the bar's item with that key, else the usual editing keys as the edit menu's items.
int32_t ShortcutCommand(const TbEventRecord& event) {
  const char c = char(event.message & 0xFF);
  const int32_t bar = TbMenuKeyWithModifiers(int16_t(uint8_t(c)), (event.modifiers & kTbShiftKey) != 0,
                                             (event.modifiers & kTbOptionKey) != 0);
  if (bar != 0) return bar;
  static const struct { char key; int16_t item; } kEditKeys[] = {{'z', 1}, {'x', 3}, {'c', 4}, {'v', 5}, {'a', 7}};
  // Both cases of the letter match: 'C' is 67, which is 99 less 32, so it gives item 4 of menu
  // 1701. The menu bar is asked first, so an item there with the same key wins over this table.
  for (const auto& k : kEditKeys)
    if (c == k.key || c == k.key - ('a' - 'A')) return (int32_t(kEditMenu) << 16) | k.item;
  return 0;
}

// False leaves the event to the loop's ordinary handling. Mouse, update and activate events are
// judged by the window they concern, keys by the front window, and in each case the window must
// belong to the current process.
bool RouteToPluginWindow(TbEventRecord* event) {
  if (!event || PluginWindowCount() == 0) return false;
  switch (event->what) {
    case kTbMouseDown: {
      TbWindowPtr under = nullptr;
      TbFindWindow(event->where, &under);
      return IsPluginWindow(under) && OwnedHere(under) && DispatchPluginWindowEvent(*event);
    }
    case kTbKeyDown:
    case kTbAutoKey: {
      const int16_t index = FrontPluginIndex();
      if (index == 0 || !OwnedHere(PluginWindowAt(index)->window)) return false;
      // A shortcut that yields no command, or one the area does not take, falls through and is
      // delivered as a plain key.
      if ((event->modifiers & kTbCmdKey) != 0)
        if (const int32_t code = ShortcutCommand(*event); code != 0 && SendPluginWindowMenuCommand(code)) return true;
      return DispatchPluginWindowEvent(*event);
    }
    case kTbUpdateEvt:
    case kTbActivateEvt: {
      TbWindowPtr window = TbWindowFromMessage(event->message);
      return IsPluginWindow(window) && OwnedHere(window) && DispatchPluginWindowEvent(*event);
    }
    default:
      return false;
  }
}

}  // namespace

ProcessWindowRoutes PluginWindowRoutes() {
  return {.routeEvent = RouteToPluginWindow, .idle = IdlePluginWindows, .afterInput = CheckPluginWindowNotifiers};
}
