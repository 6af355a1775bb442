// NotificationPeer: a private session bus (a dbus-daemon of the test's own) and a desktop
// notification service on it, served in a thread of the test over sd-bus, which records each notice
// it is asked to show and each it is asked to close; and the session address pointed at it for a
// scope. A test without dbus-daemon finds the bus's address empty.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

struct ReceivedNotice {
  std::string app, title, text;
  uint32_t replaces;
  int32_t milliseconds;
};

// The service: answers Notify with ids from 1 and records each notice and each closed id.
class NotificationService {
 public:
  explicit NotificationService(const std::string& address) : fAddress(address) {
    // Started in the body, not the initialiser list: fThread is declared before the mutex, the
    // condition and the lists that Serve uses.
    fThread = std::thread([this] { Serve(); });
    std::unique_lock<std::mutex> lock(fMutex);
    fChanged.wait_for(lock, std::chrono::seconds(10), [this] { return fReady != 0; });
  }
  ~NotificationService() {
    // Serve looks at the flag between waits of at most 0.1 s, so the join is short.
    fStop = true;
    fThread.join();
  }
  bool Ready() const { return fReady > 0; }
  std::vector<ReceivedNotice> Notices() {
    std::lock_guard<std::mutex> lock(fMutex);
    return fNotices;
  }
  // Waits (bounded) until a closing was asked.
  std::vector<uint32_t> Closed(size_t count) {
    std::unique_lock<std::mutex> lock(fMutex);
    // If the ten seconds pass first, the shorter list is returned, so the caller still checks its
    // size.
    fChanged.wait_for(lock, std::chrono::seconds(10), [&] { return fClosed.size() >= count; });
    return fClosed;
  }

 private:
  static int Notify(sd_bus_message* m, void* data, sd_bus_error*) {
    auto* self = static_cast<NotificationService*>(data);
    const char *app = nullptr, *icon = nullptr, *title = nullptr, *text = nullptr;
    uint32_t replaces = 0;
    int32_t milliseconds = 0;
    if (sd_bus_message_read(m, "susss", &app, &replaces, &icon, &title, &text) < 0) return -EINVAL;
    // The actions and hints are not recorded, but must be stepped over: the message is read in
    // order, and the timeout comes after them.
    sd_bus_message_skip(m, "asa{sv}");
    sd_bus_message_read(m, "i", &milliseconds);
    uint32_t id;
    {
      std::lock_guard<std::mutex> lock(self->fMutex);
      // The strings read point into the message, so the notice keeps copies of its own.
      self->fNotices.push_back(ReceivedNotice{app, title, text, replaces, milliseconds});
      // The count after the append is the id: the third notice gets 3, even when it asks to
      // replace notice 1.
      id = uint32_t(self->fNotices.size());
    }
    self->fChanged.notify_all();
    return sd_bus_reply_method_return(m, "u", id);
  }
  static int Close(sd_bus_message* m, void* data, sd_bus_error*) {
    auto* self = static_cast<NotificationService*>(data);
    uint32_t id = 0;
    sd_bus_message_read(m, "u", &id);
    {
      std::lock_guard<std::mutex> lock(self->fMutex);
      self->fClosed.push_back(id);
    }
    self->fChanged.notify_all();
    return sd_bus_reply_method_return(m, "");
  }
  void Serve() {
    static const sd_bus_vtable kTable[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_METHOD("Notify", "susssasa{sv}i", "u", Notify, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_METHOD("CloseNotification", "u", "", Close, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_VTABLE_END,
    };
    sd_bus* bus = nullptr;
    sd_bus_slot* slot = nullptr;
    // The first failing step skips the rest. The name is requested last, so that a client that
    // finds it also finds the object behind it.
    bool ok = sd_bus_new(&bus) >= 0 && sd_bus_set_address(bus, fAddress.c_str()) >= 0 &&
              sd_bus_set_bus_client(bus, 1) >= 0 && sd_bus_start(bus) >= 0 &&
              sd_bus_add_object_vtable(bus, &slot, "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                                       kTable, this) >= 0 &&
              sd_bus_request_name(bus, "org.freedesktop.Notifications", 0) >= 0;
    {
      std::lock_guard<std::mutex> lock(fMutex);
      fReady = ok ? 1 : -1;
    }
    fChanged.notify_all();
    while (ok && !fStop) {
      const int r = sd_bus_process(bus, nullptr);
      if (r < 0) break;
      // Zero means nothing was left to process. The wait is in microseconds, 0.1 s here, and ends
      // sooner when a message comes.
      if (r == 0) sd_bus_wait(bus, 100000);
    }
    sd_bus_slot_unref(slot);
    if (bus) sd_bus_flush_close_unref(bus);
  }

  std::string fAddress;
  std::thread fThread;
  std::mutex fMutex;
  std::condition_variable fChanged;
  // 0 until Serve has finished connecting, then 1 when it serves or -1 when a step failed.
  int fReady = 0;
  std::atomic<bool> fStop{false};
  std::vector<ReceivedNotice> fNotices;
  std::vector<uint32_t> fClosed;
};

// A private session bus for the test; its address is empty when dbus-daemon cannot start.
class PrivateBus {
 public:
  PrivateBus() {
    int out[2];
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char* argv[] = {const_cast<char*>("dbus-daemon"), const_cast<char*>("--session"), const_cast<char*>("--nofork"),
                    const_cast<char*>("--print-address=1"), nullptr};
    if (posix_spawnp(&fPid, "dbus-daemon", &actions, nullptr, argv, environ) != 0) fPid = 0;
    posix_spawn_file_actions_destroy(&actions);
    // With this copy of the write end left open, the read below would never see the end of the
    // pipe if the daemon exited without printing.
    close(out[1]);
    // Reading stops at the newline, since the running daemon keeps the pipe open as its standard
    // output.
    char c;
    while (fPid && read(out[0], &c, 1) == 1 && c != '\n') fAddress += c;
    close(out[0]);
  }
  ~PrivateBus() {
    // A pid of 0 passed to kill would signal the test's own process group.
    if (fPid <= 0) return;
    kill(fPid, SIGTERM);
    waitpid(fPid, nullptr, 0);
  }
  const std::string& Address() const { return fAddress; }

 private:
  pid_t fPid = 0;
  std::string fAddress;
};

class SessionAddress {
 public:
  explicit SessionAddress(const std::string& address) {
    if (const char* before = std::getenv("DBUS_SESSION_BUS_ADDRESS")) fSaved = before;
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
  }
  ~SessionAddress() {
    if (fSaved.empty()) {
      unsetenv("DBUS_SESSION_BUS_ADDRESS");
    } else {
      setenv("DBUS_SESSION_BUS_ADDRESS", fSaved.c_str(), 1);
    }
  }

 private:
  std::string fSaved;
};
