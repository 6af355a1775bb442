// TbWindows: the layer's windows on the virtual screen. A window record begins with its port;
// the window list runs front to back. The calls that the scheduler reroutes (new, show, hide,
// select, close, front window) go through the trap table; the layer's own forms stack windows
// in list order, keep the front window highlighted, report activations as activate events and
// collect in each window's update region what became visible. Events name a window by a 32-bit
// number (TbWindowToMessage), never by its address.
#pragma once

#include "platform/display/DisplayWindow.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbRegion.h"
#include "platform/porting/TbTypes.h"

struct TbWindowRecord {
  TbPort port;
  int16_t windowKind;
  uint8_t visible;
  uint8_t hilited;
  uint8_t goAwayFlag;
  uint8_t isColor;
  int16_t procID;
  TbRegion* strucRgn;   // global
  TbRegion* contRgn;    // global
  TbRegion* updateRgn;  // global
  TbStr255 title;
  int32_t refCon;
  TbWindowRecord* nextWindow;
  uint32_t windowRef;
  HWND nativeWindow;
  uint8_t layerAllocated;  // the layer frees the record when the window is disposed
  TbRegion* savedVisRgn;   // between TbBeginUpdate and TbEndUpdate
  int32_t layerFlags;      // options 31 and 32 when the window was made
  TbRect userState;        // the content rectangle a zoomed window goes back to
  uint8_t zoomed;          // the window shows its standard (zoomed) state
  uint8_t minimized;       // off the screen until restored
};

using TbWindowPtr = TbWindowRecord*;
inline TbWindowPtr const kTbInFrontOfAll = reinterpret_cast<TbWindowPtr>(-1);

enum : int16_t {
  kTbInDesk = 0,
  kTbInMenuBar = 1,
  kTbInSysWindow = 2,
  kTbInContent = 3,
  kTbInDrag = 4,
  kTbInGrow = 5,
  kTbInGoAway = 6,
  kTbInZoomIn = 7,   // the zoom box of a zoomed window: back to the user's size
  kTbInZoomOut = 8,  // the zoom box of a window at the user's size: to the standard state
};

enum : int16_t {
  kTbDialogKind = 2,
  kTbUserKind = 8,
  kTbMenuWindowKind = 20,  // a pop-up menu's window: never the front window, never active
};

using TbNewWindowProc = TbWindowPtr (*)(void* storage, const TbRect* bounds, const unsigned char* title,
                                        bool visible, int16_t procID, TbWindowPtr behind,
                                        bool goAwayFlag, int32_t refCon);
using TbWindowProc = void (*)(TbWindowPtr window);
using TbFrontWindowProc = TbWindowPtr (*)();

// Through the trap table. Bounds are the global content rectangle; behind is a window, null (at
// the back) or kTbInFrontOfAll.
TbWindowPtr TbNewWindow(void* storage, const TbRect* bounds, const unsigned char* title, bool visible,
                        int16_t procID, TbWindowPtr behind, bool goAwayFlag, int32_t refCon);
TbWindowPtr TbNewCWindow(void* storage, const TbRect* bounds, const unsigned char* title, bool visible,
                         int16_t procID, TbWindowPtr behind, bool goAwayFlag, int32_t refCon);
// The height of the title bar a window of the kind draws above its content (0 for none).
int16_t TbWindowTitleHeight(int16_t procID);
void TbShowWindow(TbWindowPtr window);
void TbHideWindow(TbWindowPtr window);
void TbSelectWindow(TbWindowPtr window);
void TbCloseWindow(TbWindowPtr window);  // takes the window off the screen; the record stays
TbWindowPtr TbFrontWindow();

// The layer's own forms, which the routines installed in the table call through what they saved.
TbWindowPtr TbOwnNewWindow(void* storage, const TbRect* bounds, const unsigned char* title, bool visible,
                           int16_t procID, TbWindowPtr behind, bool goAwayFlag, int32_t refCon);
TbWindowPtr TbOwnNewCWindow(void* storage, const TbRect* bounds, const unsigned char* title, bool visible,
                            int16_t procID, TbWindowPtr behind, bool goAwayFlag, int32_t refCon);
void TbOwnShowWindow(TbWindowPtr window);
void TbOwnHideWindow(TbWindowPtr window);
void TbOwnSelectWindow(TbWindowPtr window);
void TbOwnCloseWindow(TbWindowPtr window);
TbWindowPtr TbOwnFrontWindow();

void TbDisposeWindow(TbWindowPtr window);  // close through the table, then free a layer record
void TbSendBehind(TbWindowPtr window, TbWindowPtr behind);  // null: to the back
void TbBringToFront(TbWindowPtr window);                      // no activation
void TbHiliteWindow(TbWindowPtr window, bool hilite);
void TbMoveWindow(TbWindowPtr window, int16_t h, int16_t v, bool front);  // content's top-left
void TbSizeWindow(TbWindowPtr window, int16_t width, int16_t height, bool update);
// A sizable window's size box, and the band along its right and bottom edges (its border and a few
// pixels beyond), answer kTbInGrow.
int16_t TbFindWindow(TbPoint point, TbWindowPtr* window);
// The tracks follow the mouse while the button stays down and end where it was released (on the
// headless screen, where the queued input left it): the drag moves the window as the mouse goes, the
// boxes answer whether the release was inside.
void TbDragWindow(TbWindowPtr window, TbPoint start, const TbRect* limits);
bool TbTrackGoAway(TbWindowPtr window, TbPoint start);
bool TbTrackBox(TbWindowPtr window, TbPoint start, int16_t part);
// Sizes the window as the mouse moves from `start` within `sizeRect` (least width and height at its
// left and top, largest at its right and bottom); a press on the right or bottom band sizes along that
// side only. Answers the new size (height in the high word, width in the low one), 0 when unchanged.
int32_t TbGrowWindow(TbWindowPtr window, TbPoint start, const TbRect* sizeRect);
// kTbInZoomOut keeps the window's place as its user state and gives it the standard state, kTbInZoomIn
// puts the user state back.
void TbZoomWindow(TbWindowPtr window, int16_t part, bool front);
// Where document windows lie: the program frame's area under the menu band (the screen's without a
// frame), global. The standard state is the content that fills it, less a small margin.
void TbGetDocumentArea(TbRect* area);
void TbGetWindowStandardState(TbWindowPtr window, TbRect* content);
bool TbHasZoomBox(TbWindowPtr window);
// A visible window with a zoom box is minimised: it leaves the screen, keeping its place in the list,
// until it is restored (shown and brought to the front) or shown again. The screen shows every window
// of the program inside one native window, so a window is not iconified on the desktop by itself.
void TbMinimizeWindow(TbWindowPtr window);
void TbRestoreWindow(TbWindowPtr window);
bool TbIsWindowMinimized(TbWindowPtr window);
bool TbIsWindowSizable(TbWindowPtr window);

void TbBeginUpdate(TbWindowPtr window);
void TbEndUpdate(TbWindowPtr window);
// Local coordinates of the window's port.
void TbInvalWindowRect(TbWindowPtr window, const TbRect* rect);
void TbInvalWindowRgn(TbWindowPtr window, const TbRegion* rgn);
void TbValidWindowRgn(TbWindowPtr window, const TbRegion* rgn);
void TbGetWindowUpdateRgn(TbWindowPtr window, TbRegion* rgn);

TbWindowPtr TbGetWindowList();
TbWindowPtr TbGetNextWindow(TbWindowPtr window);
bool TbIsWindow(TbWindowPtr window);  // in the window list
uint32_t TbWindowToMessage(TbWindowPtr window);
TbWindowPtr TbWindowFromMessage(uint32_t message);  // null when that window is gone

int16_t TbGetWindowKind(TbWindowPtr window);
void TbSetWindowKind(TbWindowPtr window, int16_t kind);
bool TbIsWindowVisible(TbWindowPtr window);
bool TbIsWindowHilited(TbWindowPtr window);
int16_t TbGetWindowProcID(TbWindowPtr window);
HWND TbGetWindowHWND(TbWindowPtr window);
void TbGetWindowContentRect(TbWindowPtr window, TbRect* global);
void TbGetWindowStructureRect(TbWindowPtr window, TbRect* global);
int32_t TbGetWRefCon(TbWindowPtr window);
void TbSetWRefCon(TbWindowPtr window, int32_t refCon);
void TbGetWTitle(TbWindowPtr window, unsigned char* title);
void TbSetWTitle(TbWindowPtr window, const unsigned char* title);

// The activate and update events the windows owe; the event calls hand them out.
bool TbTakeActivateEvent(uint16_t mask, TbEventRecord* event, bool remove);
bool TbFindUpdateEvent(uint16_t mask, TbEventRecord* event);
void TbForgetWindowEvents();  // at start-up of a test or a program: no pending activations
