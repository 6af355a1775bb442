// DisplayNative: which screen shows the virtual screen, chosen once when the program starts, and
// what the program's wait point asks of it. Q9_DISPLAY=headless|sdl chooses; without it the SDL2
// screen is taken when a display is there (DISPLAY or WAYLAND_DISPLAY set) and SDL starts. A screen
// that cannot start leaves the headless one, with one line on stderr. Test programs start no
// screen, so they stay headless unless a test starts one.
#pragma once

#include <cstdint>
#include <string>

enum class DisplayKind { kHeadless, kSdl };

// The program's name titles the native window and the line on stderr.
DisplayKind DisplayStartScreen(const char* programName);
void DisplayStopScreen();  // back to the headless screen; the native window goes
DisplayKind DisplayScreenKind();
// Whether the desktop's connection went while the program ran (it then runs headless, and no
// input can come again).
bool DisplayConnectionLost();

// The title of the native window: the program's name until the program gives its own, kept also on
// the headless screen so that it can be read back.
void DisplaySetNativeTitle(const char* title);
std::string DisplayNativeTitle();
// The native window comes in front of the desktop's other windows, restored when it was minimised;
// nothing on the headless screen.
void DisplayRaiseNativeWindow();
// Only restored when it was minimised, left where it is in the desktop's order.
void DisplayRestoreNativeWindow();

// For the wait point, called before it sleeps and when it wakes: shows what changed on the screen
// when that is due and takes the native events that wait into the screen's input, exactly as
// injected input; answers whether input came. Nothing to do on the headless screen.
bool DisplayPumpNativeEvents();
// A descriptor that becomes readable when native events arrive (-1: none), and the longest the
// waiter may sleep before it pumps again, in nanoseconds (UINT64_MAX: no bound).
int DisplayNativeDescriptor();
uint64_t DisplayNativeWaitLimit();
