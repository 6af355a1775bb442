// MainFrame: the program's frame window: a top-level window over the main screen and the client
// window inside it, to which the layer's windows belong. Opening it registers it with the porting
// layer as the main frame (with the program's module instance), which the system object reads.
#pragma once

#include "platform/display/DisplayWindow.h"
#include "platform/host/HostLibraries.h"

struct ShellFrameGlobals {
  HWND frameWindow = nullptr;
  HWND clientWindow = nullptr;  // fills the frame's client area
};

extern ShellFrameGlobals gShellFrame;

// False when a frame is open already.
bool OpenMainFrame(HMODULE instance);
void CloseMainFrame();  // the windows go away and the layer has no main frame any more
