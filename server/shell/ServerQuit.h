// ServerQuit: how the server quits when the administrator asks: the question (quit after a delay,
// disconnecting the clients that remain, or wait until every client has gone), the "Shutting down
// the server" window with the time and the clients left and its Cancel Quit button, the notices
// that tell the clients how long they have (and that the quit is off when it is cancelled), and
// the refusal of new connections while the quit runs.
#pragma once

#include <cstdint>

#include "platform/porting/TbEvents.h"

enum class QuitAnswer { kCancelled, kAfterDelay, kWaitForClients };

// The question, answered in its modal dialog; the delay in minutes for kAfterDelay (no digits: 0).
QuitAnswer AskHowToQuit(int16_t* minutes);
// Opens the shut-down window (timed: the time left is shown; else that the server waits for the
// clients); does nothing when it is open.
void OpenShutDownWindow(bool timed);
void CloseShutDownWindow();
bool ShutDownWindowOpen();
// Shows the time left (timed) and the users and processes that remain.
void UpdateShutDownWindow(bool timed, uint32_t secondsLeft, int32_t users, int32_t processes);
// True when the event was the window's; *cancel when its Cancel Quit button was hit.
bool ShutdownDialogEvent(const TbEventRecord& event, bool* cancel);
// The clients' notice: seconds left, -1 when the quit is cancelled.
void NotifyClientsOfQuit(int32_t secondsLeft);
// New connections refused (true) or accepted again.
void RefuseNewConnections(bool refuse);
