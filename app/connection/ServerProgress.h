// ServerProgress: the client's side of a long request. While a process of the server works on it,
// the client shows the progress display of a message (its number in the progress texts) with the
// position out of the total the server gives, answers each of the server's progress messages (stop
// when the user asked it, or when the waiting process is being ended) and takes the closing message,
// whose head is the operation's error. The progress is shown by the display the program installs (a
// screen shows a progress window, ServerProgressWindow); without one nothing is shown.
#pragma once

#include <cstdint>

struct ServerConnection;

struct ServerProgressDisplay {
  void (*open)(int16_t message, int32_t total) = nullptr;
  void (*show)(int32_t position) = nullptr;
  bool (*stopAsked)() = nullptr;  // the user asked to stop the server's work
  void (*close)() = nullptr;
};

// A field left null keeps its default (nothing shown, no stop asked by a user).
void InstallServerProgressDisplay(const ServerProgressDisplay& display);

// Waits for the server's process after the first reply of a long request (its status and whether it
// carried the total): 0 when the operation succeeded, else its error (kOperationStopped when the
// user stopped it; the connection's error when it failed). The request's own bytes follow on the
// connection after a success.
int16_t WaitForServerProcess(ServerConnection& c, int16_t message, int16_t status, const uint8_t* total,
                             int32_t totalBytes);
