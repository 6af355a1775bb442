// HeldPipeSignal: a write to a socket whose peer has gone raises SIGPIPE, which would end the
// program, wherever the write cannot say MSG_NOSIGNAL (sendfile, the secure layer's own writes). The
// signal is held back while the guard lives; a write that failed with EPIPE (Raised) had it raised,
// and it is taken away, unless the caller held it back already (one might have waited before).
#pragma once

#include <signal.h>

#include <cerrno>
#include <ctime>

class HeldPipeSignal {
 public:
  HeldPipeSignal() {
    sigemptyset(&fPipe);
    sigaddset(&fPipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &fPipe, &fSaved);
  }
  ~HeldPipeSignal() {
    const int saved = errno;
    if (fRaised && sigismember(&fSaved, SIGPIPE) != 1) {
      const timespec now{};
      sigtimedwait(&fPipe, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &fSaved, nullptr);
    errno = saved;
  }
  HeldPipeSignal(const HeldPipeSignal&) = delete;
  HeldPipeSignal& operator=(const HeldPipeSignal&) = delete;

  // After each write under the guard: its error, when it failed.
  void Note(int error) { fRaised = fRaised || error == EPIPE; }

 private:
  sigset_t fPipe, fSaved;
  bool fRaised = false;
};
