// UserModeWindow: user mode on the client, for a database whose structure defines menu bars. The
// application's first process ("User mode") shows the main window behind the forms, with the
// picture of the current bar in its middle, gives itself the user's bar 1 and runs the loop that
// turns choices of the bar (a press in the band or an item's command key) into method runs, in the
// same process or in a new one ("ML_" and a counter). Every process's choices of the bar, the
// form windows' among them, reach DoUserMenuChoice through the shell's hook.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "platform/porting/TbWindows.h"

// Starts the process; false when the structure has no menu bar or the process cannot be made.
bool StartUserMode();
// True while its loop runs.
bool UserModeRunning();
// Ends the loop and passes the scheduler until the process ended (within a bound).
void EndUserMode();
// An entry's button leaving the application's run: a user who may design enters the design
// environment, any other ends the user mode once the running method is over. Nothing without it.
void LeaveApplicationRun();
// The choice ((menu << 16) | item) made in the running process; true when it was taken.
bool DoUserMenuChoice(int32_t choice);
// The main window's place for mode 0: the frame's client area below the band and a title bar,
// inset by 3 on the left, 5 on the right and 4 at the bottom; mode 2: the empty rectangle -1, -1, 1, 1.
TbRect DefaultUserModeRect(int16_t mode);
// The main window's place, kept per database and user (the database's own while users are not in
// use) in the installation's preferences: saved from the window, read back moved onto the frame's
// client area when its title band lay off it, the default (mode 0) when its top is off the screen.
void SaveUserModePlace();
TbRect ReadUserModePlace();
// The window given its kept place as user mode starts (the default for a place whose title band
// is off the screen or that is smaller than 30 pixels either way), and taken out of sight as it
// ends, its place kept first when its title band shows.
void PlaceUserModeWindow();
void HideUserModeWindow();
// The main window behind the forms, which the windows menu leaves where it is.
bool IsUserModeMainWindow(TbWindowPtr window);
// Processes started from menus since the database opened.
int32_t MenuProcessCount();
