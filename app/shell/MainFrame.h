// MainFrame: the program's frame window: a top-level window on the virtual screen and the client
// window inside it, to which the layer's windows belong. Opening it registers it with the porting
// layer as the main frame (with the program's module instance), which the system object reads:
// the windows of forms and dialogs find the frame's client area there (VSystem::GetMainWindow,
// GetMainClientBounds, GetDocumentArea). The frame opens where the user last left it, as the user's
// profile keeps it ([Q9_Station] "MDI": left, top, right, bottom), and saves that place as it closes.
#pragma once

#include <cstdint>
#include <string>

#include "platform/display/DisplayWindow.h"
#include "platform/host/HostLibraries.h"
#include "platform/porting/TbTypes.h"

struct ShellFrameGlobals {
  HWND frameWindow = nullptr;
  HWND clientWindow = nullptr;  // fills the frame's client area
};

extern ShellFrameGlobals& gShellFrame;

// False when a frame is open already. Without bounds the frame covers the main screen.
bool OpenMainFrame(HMODULE instance);
bool OpenMainFrame(HMODULE instance, DisplayRect bounds);
void CloseMainFrame();  // the windows go away and the layer has no main frame any more

// Four integers, left, top, right, bottom, each with an optional leading '-', apart by anything
// that is not a digit; false when the text ends before the fourth (the rectangle is then empty).
bool ParseFramePlacement(const std::string& text, DisplayRect* rect);
// The work area of the screen nearest to the rectangle (the main screen for an empty one) into *out.
void MonitorWorkArea(const DisplayRect& rect, DisplayRect* out);
// The saved rectangle when it lies wholly inside the work area nearest to it, else that work area.
DisplayRect FrameBoundsFromPlacement(const std::string& saved);

// The frame at its saved place, painted in the window colour, the native window titled with the
// product name (string 2176 of the program's resources), with the [All] settings of "Q9.INI" read and
// layer option 24 set unless the keyboard's script is the Japanese one; false when a frame is open
// already.
bool CreateFrameWindow(HMODULE instance);
std::string FrameTitle();  // empty without the string
// The program comes to the front, as when a later copy hands it a document: the frame is shown and
// the native window raised, restored when it was minimised.
void BringFrameToFront();
// The frame's rectangle into the user's profile, as "left top right bottom".
void SaveFramePlacement();
// The file-kind table handed to the layer, then the frame at its saved place (CreateFrameWindow) with
// its accelerators (Alt+Backspace, Shift+Delete, Ctrl+Insert and Shift+Insert for the standard edit
// menu's undo, cut, copy and paste); false when a frame is open already.
bool StartFrameAndLayer(HMODULE instance);
// The frame saves its place and closes, its accelerators and the layer's windows with it (the toolbox itself stops after
// the program's work, in WinMain).
void CloseFrameAndLayer();

// The screen took a new size (the desktop's window was resized; `before` the screen's rectangle
// until then): a frame that covered the screen covers it again, one that no longer fits is brought
// inside it, and the layer's windows whose title bands left the screen come back onto it. Installed
// with the porting layer as the program starts.
void FollowScreenResize(const TbRect& before);

// What the program does with a document it is asked to open while it runs; null: drops are left alone.
using FrameDocumentProc = void (*)(const std::string& path);
void SetFrameDocumentHandler(FrameDocumentProc handler);
constexpr size_t kDroppedPathLimit = 255;
// A file dropped on the frame where no window of the layer lies is a document to open: its path, cut
// to 255 characters, goes to the handler, and the drop is taken. Answers the number of files handed
// over (0 for another event, a drop on a window, dropped text, or no frame or handler).
int32_t HandleDroppedFiles(const TbEventRecord& event);
