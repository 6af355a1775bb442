// HeldPipeSignal: a write to a socket whose peer has gone raises SIGPIPE, which would end the
// program, wherever the write cannot say MSG_NOSIGNAL (sendfile, the secure layer's own writes). The
// signal is held back while the guard lives and, when one of those writes raised it, taken away.
#pragma once

#include <signal.h>

#include <ctime>

class HeldPipeSignal {
 public:
  HeldPipeSignal() {
    sigemptyset(&fPipe);
    sigaddset(&fPipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &fPipe, &fSaved);
    sigset_t pending;
    sigpending(&pending);
    fWasPending = sigismember(&pending, SIGPIPE) == 1;
  }
  ~HeldPipeSignal() {
    sigset_t pending;
    sigpending(&pending);
    if (!fWasPending && sigismember(&pending, SIGPIPE) == 1) {
      const timespec now{};
      sigtimedwait(&fPipe, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &fSaved, nullptr);
  }
  HeldPipeSignal(const HeldPipeSignal&) = delete;
  HeldPipeSignal& operator=(const HeldPipeSignal&) = delete;

 private:
  sigset_t fPipe, fSaved;
  bool fWasPending = false;
};
