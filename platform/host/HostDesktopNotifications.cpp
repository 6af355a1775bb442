// A connection to the session bus is opened for each call and closed after it: notices are rare,
// and a connection kept would be state to reset and a descriptor to watch for nothing.
#include "platform/host/HostDesktopNotifications.h"

#include <systemd/sd-bus.h>

namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
constexpr uint64_t kCallTimeoutMicroseconds = 2000000;  // a service that hangs does not hold the program

class SessionBus {
 public:
  SessionBus() {
    if (sd_bus_open_user(&fBus) < 0) fBus = nullptr;
  }
  ~SessionBus() {
    if (fBus) sd_bus_flush_close_unref(fBus);
  }
  SessionBus(const SessionBus&) = delete;
  SessionBus& operator=(const SessionBus&) = delete;
  sd_bus* Get() const { return fBus; }

 private:
  sd_bus* fBus = nullptr;
};

// Builds the Notify call: app name, replaced id, icon, summary, body, no actions, no hints, time-out.
sd_bus_message* NotifyMessage(sd_bus* bus, const std::string& programName, const std::string& title,
                              const std::string& text, int32_t milliseconds, uint32_t replaces) {
  sd_bus_message* message = nullptr;
  if (sd_bus_message_new_method_call(bus, &message, kService, kPath, kInterface, "Notify") < 0) return nullptr;
  const bool built = sd_bus_message_append(message, "susss", programName.c_str(), replaces, "", title.c_str(),
                                           text.c_str()) >= 0 &&
                     sd_bus_message_append(message, "as", 0) >= 0 &&
                     sd_bus_message_open_container(message, 'a', "{sv}") >= 0 &&
                     sd_bus_message_close_container(message) >= 0 &&
                     sd_bus_message_append(message, "i", milliseconds) >= 0;
  if (built) return message;
  sd_bus_message_unref(message);
  return nullptr;
}

}  // namespace

uint32_t HostShowDesktopNotification(const std::string& programName, const std::string& title,
                                     const std::string& text, int32_t milliseconds, uint32_t replaces) {
  SessionBus bus;
  if (!bus.Get()) return 0;
  sd_bus_message* call = NotifyMessage(bus.Get(), programName, title, text, milliseconds, replaces);
  if (!call) return 0;
  sd_bus_message* reply = nullptr;
  sd_bus_error error = SD_BUS_ERROR_NULL;
  uint32_t id = 0;
  if (sd_bus_call(bus.Get(), call, kCallTimeoutMicroseconds, &error, &reply) >= 0 &&
      sd_bus_message_read(reply, "u", &id) < 0)
    id = 0;
  sd_bus_error_free(&error);
  sd_bus_message_unref(reply);
  sd_bus_message_unref(call);
  return id;
}

void HostCloseDesktopNotification(uint32_t id) {
  if (id == 0) return;
  SessionBus bus;
  if (!bus.Get()) return;
  sd_bus_message* call = nullptr;
  if (sd_bus_message_new_method_call(bus.Get(), &call, kService, kPath, kInterface, "CloseNotification") < 0) return;
  sd_bus_error error = SD_BUS_ERROR_NULL;
  if (sd_bus_message_append(call, "u", id) >= 0) sd_bus_call(bus.Get(), call, kCallTimeoutMicroseconds, &error, nullptr);
  sd_bus_error_free(&error);
  sd_bus_message_unref(call);
}
