// ServerProgram: the server program's work between the application's start-up and its end: the
// server shell's hooks installed, alerts allowed only where someone can answer them (the SDL2
// screen), the network components' time-out, then the server's main loop; its exit status.
#pragma once

int RunServerProgram();
// With no document, the open-database dialog chooses the database instead of the demo.
void ChooseDatabaseWithDialog();
// The network components' time-out in seconds: the program's 'tim!' 0 in minutes (2 without it).
void SetNetworkTimeOut();
