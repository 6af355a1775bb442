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

// What runs in the background is stopped before the close goes on: the client's registration
// process is asked to end without withdrawing its registration (the server forgets it with the
// connection), and the scheduler runs until it has.
void StopServicesBeforeClose();

// The close of the database, which quitting runs too: the exit method in a process of its own,
// the other processes asked to stop (their records' stop mark; aborted after kAbortAfterTicks) and
// stopped at once when they have not ended after kStopAfterTicks. The release steps that follow are
// the caller's, and only when the close still proceeds.
constexpr int16_t kExitMethodKind = 1;  // its place in the database's method table
constexpr uint32_t kAbortAfterTicks = 600;
constexpr uint32_t kStopAfterTicks = 780;

struct DatabaseCloseState {
  uint8_t closing = 0;      // a close runs: a second one waits or ends the process asking
  uint8_t quit = 0;         // the program ends after the close
  uint8_t exitState = 0;    // 0 idle, 1 the exit method runs, 2 it ended
  uint8_t exitRunning = 0;  // RunExitMethod is under way
  uint8_t noNewWork = 0;    // set while the processes are being stopped
  uint8_t processesEnded = 0;
};
DatabaseCloseState& DatabaseClose();

// Runs the database's exit method (none when its number is 0 or -1) and waits until it ended.
void RunExitMethod();
// Waits while the exit method runs (its own process does not wait for itself), else runs it.
void WaitForExitMethod();
// The abort of the method running in the slot's process: it stops at its next line.
void AbortProcess(int16_t slot);
// Asks every process but the running one to stop; answers whether the close still proceeds (every
// process ended in time). Processes left are stopped at once.
bool StopAllProcesses(bool quitting, bool proceed);
// Asks one process (by its number; not the running one) to stop and waits for it within
// kStopAfterTicks; one still alive then is stopped at once. Answers whether it ended in time.
bool StopOneProcess(int16_t number);
// The driver: answers whether the close proceeded, so that the caller releases what the database
// holds. A close asked while one runs ends the asking process (or waits, when its record ended).
bool CloseDatabaseOrQuit(bool proceed);

// The system's close request: inside a language process request 41 tells the server first; then
// the message 'QUIT' with the value 0 goes to the default receiving process. Answers 0.
int16_t PostQuitRequest();
