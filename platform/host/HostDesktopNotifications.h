// HostDesktopNotifications: short notices shown by the desktop's notification service (the
// freedesktop Notifications interface on the session bus, through sd-bus). Without a session bus
// or without the service nothing shows and nothing is said: a notice is a courtesy, never a failure
// of the caller. A call waits for the service a bounded time only.
#pragma once

#include <cstdint>
#include <string>

// Shows title and text (UTF-8) for `milliseconds` (0: until closed, -1: the service's own time),
// replacing the notice `replaces` when it is not 0. Answers the service's id of the notice, 0 when
// none was shown.
uint32_t HostShowDesktopNotification(const std::string& programName, const std::string& title,
                                     const std::string& text, int32_t milliseconds, uint32_t replaces = 0);
// Takes the notice off the desktop; nothing for 0 or a notice already gone.
void HostCloseDesktopNotification(uint32_t id);
