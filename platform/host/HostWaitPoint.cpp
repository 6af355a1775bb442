#include "platform/host/HostWaitPoint.h"

#include <errno.h>
#include <poll.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/display/DisplayClipboard.h"
#include "platform/display/DisplayNative.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostState.h"

namespace {

using Watch = HostWatch;

std::vector<Watch>& Watches() { return CurrentHostState().run.watches; }

// The screen's descriptors, when it has them, are polled after the watched ones: they only wake the
// wait and are not counted.
int PollOnce(int timeoutMs) {
  std::vector<Watch> watches = Watches();  // a routine may change the registrations
  std::vector<pollfd> fds;
  fds.reserve(watches.size() + 1);
  for (const Watch& w : watches) fds.push_back(pollfd{w.fFd, w.fEvents, 0});
  if (int screen = DisplayNativeDescriptor(); screen >= 0) fds.push_back(pollfd{screen, POLLIN, 0});
  // Another program asking for the clipboard's picture wakes the wait too.
  if (int clipboard = DisplayClipboardDescriptor(); clipboard >= 0) fds.push_back(pollfd{clipboard, POLLIN, 0});
  int n = poll(fds.data(), fds.size(), timeoutMs);
  if (n <= 0) return 0;
  int ready = 0;
  for (std::size_t i = 0; i < watches.size(); ++i) {
    if (fds[i].revents == 0) continue;
    ++ready;
    if (watches[i].fProc) watches[i].fProc(fds[i].fd, fds[i].revents, watches[i].fData);
  }
  return ready;
}

}  // namespace

bool HostWatchDescriptor(int fd, short events, HostDescriptorProc proc, void* data) {
  if (fd < 0) return false;
  for (Watch& w : Watches()) {
    if (w.fFd == fd) {
      w = Watch{fd, events, proc, data};
      return true;
    }
  }
  Watches().push_back(Watch{fd, events, proc, data});
  return true;
}

void HostUnwatchDescriptor(int fd) {
  auto& watches = Watches();
  for (std::size_t i = 0; i < watches.size(); ++i) {
    if (watches[i].fFd == fd) {
      watches.erase(watches.begin() + long(i));
      return;
    }
  }
}

int HostWatchedDescriptorCount() { return int(Watches().size()); }

int HostWaitForDescriptors(uint64_t timeoutNanoseconds) {
  if (HostClockIsManual()) {
    int ready = PollOnce(0);
    if (ready == 0) HostClockAdvance(timeoutNanoseconds);
    return ready;
  }
  uint64_t deadline = HostNanoseconds() + timeoutNanoseconds;
  for (;;) {
    // Input on a native screen ends the wait: the waiter takes it from the screen's input.
    if (DisplayPumpNativeEvents()) return 0;
    uint64_t now = HostNanoseconds();
    uint64_t left = deadline > now ? deadline - now : 0;
    left = std::min(left, DisplayNativeWaitLimit());  // the screen's next pump comes first
    int ms = int((left + 999999) / 1000000);  // never wake before the deadline
    if (ms > 1000000) ms = 1000000;
    int before = errno;
    int ready = PollOnce(ms);
    errno = before;
    if (ready > 0 || HostNanoseconds() >= deadline) return ready;
  }
}
