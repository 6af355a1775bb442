// WindowTable: every toolbox window with the process it belongs to, its layer kind, the update
// and click handlers that must run inside that process, and its activation state. Entries keep
// the order of registration and are found by a linear search on the window (index from 1,
// 0 = not registered). The table is a plain block of 10 entries at start, grown by 10.
#pragma once

#include <cstdint>

#include "platform/porting/TbWindows.h"

class VObject;

// Layer kinds: a window of a higher kind always lies in front of windows of lower kinds.
enum : int32_t {
  kLayerNone = 0,
  kLayerDocument = 1,
  kLayerFloating = 2,
  kLayerTool = 3,
  kLayerModal = 4,  // blocks the activation of the windows behind it
  kLayerSpecialA = 5,
  kLayerSpecialB = 6,
  kLayerTop = 8,
};

// Window kinds of the record that the window rules test.
enum : int16_t {
  kWindowKindPalette = 14,
  kWindowKindOwnDialog = 19,   // a dialog handled by the porting layer's dialog routines
  kWindowKindOwnWindows = 26,  // made by definition procedures 2016-2031: left to the toolbox
};

using WindowHandler = void (*)(TbWindowPtr window, int32_t data);

struct WindowEntry {
  TbWindowPtr window;
  int16_t owner;
  int32_t kind;
  int16_t minHeight;
  int16_t maxHeight;
  int16_t minWidth;
  int16_t maxWidth;
  VObject* object;
  uint8_t startup;
  int32_t holdCount;
  WindowHandler updateHandler;
  int32_t updateData;
  WindowHandler clickHandler;
  int32_t clickData;
  uint8_t updateNesting;
  uint8_t activated;
  uint8_t activatable;
  uint8_t hiddenByItself;
  uint8_t menuBar;  // 1 at registration: a window without a window object takes the menu bar
  // The application's fields, set when the window is registered under a kind of the kinds table.
  uint8_t hasKind;
  uint8_t designWindow;
  uint8_t hiddenByPalettes;
  int16_t kindIndex;
  int32_t kindCode;
  int32_t kindValue;
  int16_t lentBy;  // the owner that lent the window to the process now owning it, 0 when not lent
  // The event loops waiting on the window now, and a close asked meanwhile, left to the last of them.
  int16_t loopHolds;
  uint8_t closePending;
  int16_t icon;  // the icon resource the window was made with
};

bool CreateWindowTable();
void DisposeWindowTable();
int32_t WindowTableCount();
WindowEntry* WindowTableAt(int32_t index);  // 1..count
int32_t FindWindowIndex(TbWindowPtr window);
WindowEntry* FindEntry(TbWindowPtr window);  // null when not registered

int32_t LayerKindForProc(int16_t procID);  // the pending kind and the palette flag first
void RegisterWindow(int32_t kind, TbWindowPtr window, int16_t process, bool startup);
void UnregisterWindow(TbWindowPtr window);
int32_t FindWindowEntry(TbWindowPtr window);  // the layer kind, 0 when not registered
bool GetWindowEntry(TbWindowPtr window, WindowEntry* copy);
WindowEntry* GetWindowEntryPtr(TbWindowPtr window, bool create);
void SetWindowHandlerPair(TbWindowPtr window, WindowHandler handler, int32_t data, WindowHandler* oldHandler,
                          int32_t* oldData);
void SetWindowHandlerPair2(TbWindowPtr window, WindowHandler handler, int32_t data, WindowHandler* oldHandler,
                           int32_t* oldData);
int32_t ChangeWindowHold(TbWindowPtr window, bool release);
int32_t SetWindowHold(TbWindowPtr window, int32_t value);
VObject* SetWindowObject(TbWindowPtr window, VObject* object);
VObject* GetWindowObject(TbWindowPtr window);
void SetWindowActivatable(TbWindowPtr window, bool on);
bool IsWindowActivatable(TbWindowPtr window);
bool IsWindowHiddenByItself(TbWindowPtr window);
void SetWindowHiddenByItself(TbWindowPtr window, bool on);
bool WasRegisteredAtStartup(TbWindowPtr window);
// The key a window object answers through QueryLong with its menu-bar flag (1 set, 0 clear).
constexpr int32_t kWindowMenuBarFlagQuery = 0x6D626172;  // 'mbar'
// The entry's menu-bar flag, registering the window for the current process when needed.
void SetWindowMenuBarFlag(TbWindowPtr window, bool on);
// A registered window outside the floating, tool and top layers whose window object (or, without one,
// whose entry) has its menu-bar flag set: the process window that shows its process's menu bar.
bool WindowOwnsMenuBar(TbWindowPtr window);
// The same test once the scheduler's table exists; before it any window takes the bar.
bool IsMenuBarWindow(TbWindowPtr window);
// Stores the value in the one-byte mark of the window's entry (the registered-at-start-up byte); a
// window without an entry is registered for the current process first.
void MarkProcessWindow(TbWindowPtr window, uint8_t value);
void SetWindowProcess(TbWindowPtr window, int16_t process);
// Hands every window the process owns to the other process, remembering who lent it (back false), or
// hands back to the process the windows it lent to the other (back true).
void LendWindowsToProcess(int16_t process, int16_t other, bool back);
int16_t GetWindowOwner(TbWindowPtr window);
void SetNextWindowKind(int32_t kind);
int32_t GetNextWindowKind();
// The icon of the next window made: taken by the window when it is registered, then the default again.
constexpr int16_t kDefaultWindowIcon = 205;
void SetNextWindowIcon(int16_t icon);
int16_t GetNextWindowIcon();
int16_t GetWindowIcon(TbWindowPtr window);  // 0 when the window is not in the table
void SetCaptureWindow(TbWindowPtr window);
TbWindowPtr GetCaptureWindow();
void SetTransientWindow(TbWindowPtr window);
TbWindowPtr GetTransientWindow();
bool IsPaletteWindow(TbWindowPtr window);
bool IsDocumentLikeKind(int32_t kind);
bool IsDocumentLikeWindow(TbWindowPtr window);
