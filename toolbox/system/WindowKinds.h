// WindowKinds: the table of window kinds of the application (a four-letter code, the event hook of the
// editor that owns windows of that kind, a saved rectangle and whether the kind wants idle events) and
// the registration of a window under a kind, kept in the application's fields of its window-table
// entry. Events reach a registered window through its kind's hook, and only in the process that owns
// the window. The shell builds the table at start-up; kinds whose editor is not part of the program
// have no hook and answer nothing.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "platform/porting/TbWindows.h"

struct WindowEntry;

// The kinds of the windows the programs register.
constexpr TbTypeCode kProcessWindowKind = TbFourCC("PROC");  // a process's entry windows
constexpr TbTypeCode kDialogWindowKind = TbFourCC("DLQ9");
constexpr TbTypeCode kUserWindowKind = TbFourCC("USER");   // the user mode's main window
constexpr TbTypeCode kTableWindowKind = TbFourCC("TABL");  // a list of records

// The events a kind's hook is sent.
enum : int16_t {
  kWindowKindEventMenu = 1,
  kWindowKindEventUpdate = 4,
  kWindowKindEventIdle = 10,
  kWindowKindEventClose = 18,
};

// (window, reference value, event, text or value, data) -> the hook's answer.
using WindowKindHookProc = int16_t (*)(TbWindowPtr window, int32_t reference, int16_t event, const unsigned char* value,
                                       intptr_t data);

struct WindowKindEntry {
  TbTypeCode code = 0;
  WindowKindHookProc hook = nullptr;
  TbRect savedRect{};
  uint8_t idleEvents = 0;
};

// The kinds in the order they were added; a 16-bit count, as the table's block holds.
constexpr int32_t kMostWindowKinds = 32767;
int16_t WindowKindTableCount();
const WindowKindEntry* WindowKindTable(int16_t index);  // 0-based; null outside the table
void ClearWindowKindTable();
// Appends a kind; false when the table is full. A code already present is appended again and never found.
bool AddWindowKind(TbTypeCode code, WindowKindHookProc hook, bool idleEvents, const TbRect* savedRect);

// Stores the kind in the window's entry (0-based index of the code, 0 when absent; the design-window
// flag of the editors' windows) and the value; the entry, or null when the window has none.
WindowEntry* RegisterWindowKind(TbWindowPtr window, TbTypeCode code, int32_t value);
inline WindowEntry* RegisterWindowKind(TbWindowPtr window, TbTypeCode code) { return RegisterWindowKind(window, code, 0); }
TbTypeCode WindowKindCode(TbWindowPtr window);  // 0 when not registered under a kind
WindowKindHookProc WindowKindHook(const WindowEntry* entry);

// The hook's answer with its low byte set to 1; 0 when the window has no kind, its kind no hook, or it
// belongs to another process.
int16_t SendWindowEvent(int16_t event, TbWindowPtr window, const unsigned char* value, intptr_t data);
// The update hook: an update of a window of the running process registered under a kind with a hook
// goes to that hook as event 4 with an update record, its port current; true when the hook took it.
bool SendUpdateToKindWindow(TbWindowPtr window);
using KindWindowVisitor = bool (*)(WindowEntry* entry, TbWindowPtr window, void* data);
// Calls the visitor, front to back, for every window with a kind until it answers true; the window
// after the last one visited (null at the end of the list).
TbWindowPtr ForEachKindWindow(KindWindowVisitor visit, void* data);
TbWindowPtr FindWindowOfKind(TbTypeCode code);
// Event 10 to every window of the running process whose kind asks for idle events.
void SendIdleToKindWindows();
// Shows the windows registered with a non-zero value while the front window's kind code equals that
// value (-1: while the front window has no kind), once the front window has stayed so a short while.
// With reset the front window seen last is forgotten. A call made while one runs returns at once.
void SwitchPalettes(bool reset);
constexpr uint32_t kPaletteDelayTicks = 20;
