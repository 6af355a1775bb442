// ShutDownNotice: what the user of a client is told when the server announces a timed quit (the
// time left before the clients still connected are disconnected) or calls it off.
#pragma once

#include <cstdint>
#include <string>

// Seconds left, or -1 when the quit was cancelled.
std::string ShutDownNoticeText(int32_t secondsLeft);

struct ShutDownNotices {
  void (*show)(int32_t secondsLeft) = nullptr;
};
// Null keeps the headless form: a line on the standard error.
void InstallShutDownNotices(const ShutDownNotices& notices);
// The desktop's form: the headless line, and the notice "Server" on the desktop (the program's
// notifier: the next notice takes its place).
void ShowShutDownOnDesktop(int32_t secondsLeft);
void ShowShutDownNotice(int32_t secondsLeft);
