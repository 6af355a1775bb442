/*
 * Turns SIGINT and SIGTERM into ordinary calls by way of a pipe. The handler only writes the
 * signal's number as one byte; the wait point then finds the read end readable and calls
 * OnPipeReadable, which counts the stop and runs the program's procedure outside the signal
 * handler. HostCatchStopSignals sets this up and HostReleaseStopSignals undoes it.
 */
#include "platform/host/HostStopSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <poll.h>

#include <cerrno>

#include "platform/host/HostState.h"
#include "platform/host/HostWaitPoint.h"

namespace {

HostStartedState& Started() { return CurrentHostState().started; }

// The record is made before the handler is set, so the handler only reads it.
void OnSignal(int signalNumber) {
  const unsigned char byte = static_cast<unsigned char>(signalNumber);
  // write() may change errno under the code the signal interrupted.
  const int saved = errno;
  if (Started().stopPipe[1] >= 0) (void)!write(Started().stopPipe[1], &byte, 1);
  errno = saved;
}

void OnPipeReadable(int fd, short, void*) {
  unsigned char bytes[16];
  const ssize_t n = read(fd, bytes, sizeof bytes);
  for (ssize_t i = 0; i < n; ++i) {
    ++Started().stopsAsked;
    if (Started().stopProc) Started().stopProc(bytes[i]);
  }
}

void SetAction(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

}  // namespace

bool HostCatchStopSignals(HostStopProc proc) {
  Started().stopProc = proc;
  // A later call only replaces the procedure and keeps the pipe.
  if (Started().stopPipe[0] < 0) {
    if (pipe2(Started().stopPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
      Started().stopPipe[0] = Started().stopPipe[1] = -1;
      return false;
    }
    HostWatchDescriptor(Started().stopPipe[0], POLLIN, OnPipeReadable, nullptr);
  }
  SetAction(OnSignal);
  return true;
}

uint32_t HostStopsAsked() { return Started().stopsAsked; }

void HostReleaseStopSignals() {
  // The default actions come back first, so that no new signal reaches the handler while the pipe
  // closes.
  SetAction(SIG_DFL);
  if (Started().stopPipe[0] >= 0) {
    HostUnwatchDescriptor(Started().stopPipe[0]);
    close(Started().stopPipe[0]);
    close(Started().stopPipe[1]);
  }
  Started().stopPipe[0] = Started().stopPipe[1] = -1;
  Started().stopProc = nullptr;
}
