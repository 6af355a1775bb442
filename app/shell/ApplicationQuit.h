// ApplicationQuit: the shell's part in ending the program: the request to quit (the system asked the
// program to close), the step before it exits (the shell marks that it is quitting), the clean-up
// (the scheduler's tables go and the output is flushed), and the quit of the whole application,
// which ends every other process first.
#pragma once

#include <cstdint>

void PrepareShellQuit();
void CleanUpShell();

// Waits for the web listener to stop, sets the scheduler's quit flag, asks every other process to
// end (their records' abort flags) and waits until they have, yielding.
void QuitApplication();

// The client's quit clean-up, before its connections close: the registration process is asked to
// end without withdrawing its registration (the server forgets it with the connection), and the
// scheduler runs until it has.
void StopClientServicesAtQuit();

// The system's close request: inside a language process request 41 tells the server first; then
// the message 'QUIT' with the value 0 goes to the default receiving process. Answers 0.
int16_t PostQuitRequest();
