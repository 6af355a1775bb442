// DisplaySdlScreen: the SDL2 screen, one native window that shows the virtual screen and feeds its
// input in. The parts of the display use these; the rest of the tree reaches the screen through
// DisplayNative.h, DisplayScreen.h (the cursor) and DisplayClipboard.h.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "platform/display/DisplayGeometry.h"

// The window starts hidden and shows at the first pump, until the screen stops. False, with the
// reason, when SDL or its window cannot start; SDL is then shut down again.
bool DisplaySdlStart(const char* title, std::string* reason);
void DisplaySdlStop();
bool DisplaySdlPump();
int DisplaySdlDescriptor();
uint64_t DisplaySdlWaitLimit();
void DisplaySdlShowCursor(const void* cursor);
void DisplaySdlSetTitle(const char* title);
void DisplaySdlRestore();
void DisplaySdlRaise();  // restored when minimised, then in front of the desktop's other windows

// The readable descriptor of the window's connection to its display server; -1 when the video
// driver gives none.
int DisplaySdlConnectionDescriptor(SDL_Window* window);
// What SDL queued for the X server sent now: the clipboard's pictures go through a connection of
// their own, whose requests must come after SDL's (a text SDL put on the clipboard just before).
void DisplaySdlFlushConnection(SDL_Window* window);
// Makes the loss of the X server's connection (the SDL2 screen's, given by its window, or the
// clipboard's) stop the program in order instead of ending it where the loss was seen.
void DisplaySdlStopOnConnectionLoss(SDL_Window* window);
void DisplayStopOnConnectionLoss(void* xDisplay);
// The SDL2 screen's window, null when it does not run.
SDL_Window* DisplaySdlWindow();

// One native event that is input (mouse, wheel, keys, the quit request), fed into the screen's
// input; answers whether input went in. After the last event of a pump, DisplaySdlEndOfEvents
// lets in a key that was still waiting for its text.
bool DisplaySdlTakeInput(SDL_Window* window, const SDL_Event& event);
bool DisplaySdlEndOfEvents();
// A point of the SDL2 window (its own pixels) on the virtual screen.
DisplayPoint DisplaySdlScreenPoint(SDL_Window* window, int x, int y);

// Another program's drag and drop over the window (DisplaySdlDrops): its protocol messages, seen as
// the window manager's events; a drop of text read here whole goes in (true). SDL's own reading of
// that drop is then passed by, until SDL's end of the drop.
bool DisplaySdlTakeDragMessage(SDL_Window* window, const SDL_Event& event);
bool DisplaySdlPassesDropBy();
// The point of the last drag's drop as its messages gave it; false when they gave none.
bool DisplaySdlDragPoint(SDL_Window* window, DisplayPoint* where);
void DisplaySdlEndOfDrop();
// The modifiers of the keyboard when the screen starts.
void DisplaySdlResetInput();

// An event of the splash's own window (DisplaySplash.h), which it takes: true when it was one.
bool DisplaySplashTakeEvent(const SDL_Event& event);

// SDL reported that the desktop's clipboard changed.
void DisplayNoteClipboardChange();
