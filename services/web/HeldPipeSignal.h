// HeldPipeSignal: a write to a socket whose peer has gone raises SIGPIPE, which would end the
// program, wherever the write cannot say MSG_NOSIGNAL (sendfile, the secure layer's own writes). The
// signal is held back while the guard lives and, when one of those writes raised it, taken away;
// a write that sent part of its bytes may have raised it too, so the pending set is looked at
// whatever the writes answered. A caller that held the signal back already keeps what is pending.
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
    sigset_t pending;
    if (sigismember(&fSaved, SIGPIPE) != 1 && sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1) {
      const timespec now{};
      sigtimedwait(&fPipe, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &fSaved, nullptr);
    errno = saved;
  }
  HeldPipeSignal(const HeldPipeSignal&) = delete;
  HeldPipeSignal& operator=(const HeldPipeSignal&) = delete;

 private:
  sigset_t fPipe, fSaved;
};
