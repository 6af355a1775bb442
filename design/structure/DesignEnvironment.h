// DesignEnvironment: the design environment of a client in its least form: one language process of its
// own, the design process, with its own connection to the server, which owns the structure window and
// runs the design loop (events with a wait of 5 ticks, the structure brought in step with the server
// every 600 ticks) until the developer closes the window or the program quits. Only a user with design
// access enters it (the shell asks before it calls); the server checks every change again.
#pragma once

#include <cstdint>

// Starts the design process, or brings its structure window to the front; false when no process could
// be made (error message 95 with -9958 is shown).
bool EnterDesign();
bool DesignProcessRunning();
int16_t DesignProcessNumber();  // 0 while none runs
// Whether the caller is the design process (true from its first step, before its creator sees it alive).
bool RunningInDesignProcess();
// A new table made by the design process, over its own connection, as the structure window makes one:
// at once when asked from that process, else between its events (the explorer asks from the menu's).
void NewTableInDesignProcess();
// The design loop asked to end at its next turn.
void QuitDesign();
