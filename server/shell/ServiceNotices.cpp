#include "server/shell/ServiceNotices.h"

#include <systemd/sd-daemon.h>

#include <string>

void NotifyServiceReady(uint16_t port) {
  const std::string state = "READY=1\nSTATUS=serving on port " + std::to_string(port);
  sd_notify(0, state.c_str());
}

void NotifyServiceStopping() { sd_notify(0, "STOPPING=1\nSTATUS=stopping"); }
