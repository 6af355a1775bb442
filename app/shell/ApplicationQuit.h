// ApplicationQuit: the shell's part in ending the program: the step before it exits (the shell
// marks that it is quitting), the clean-up (the scheduler's tables go and the output is flushed),
// and the quit of the whole application, which ends every other process first.
#pragma once

void PrepareShellQuit();
void CleanUpShell();

// Waits for the web listener to stop, sets the scheduler's quit flag, asks every other process to
// end (their records' abort flags) and waits until they have, yielding.
void QuitApplication();
