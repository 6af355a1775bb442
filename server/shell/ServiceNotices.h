// ServiceNotices: what the server tells the service manager that started it (systemd, through
// the socket it names in NOTIFY_SOCKET): ready once the database is open and its port listens,
// stopping when the stop sequence begins. Without a service manager nothing is sent.
#pragma once

#include <cstdint>

void NotifyServiceReady(uint16_t port);
void NotifyServiceStopping();
