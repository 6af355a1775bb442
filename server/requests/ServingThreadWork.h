// ServingThreadWork: work that would hold the server's one thread for long (a password's slow hash)
// runs on a thread of its own while the process that asked sleeps in the scheduler, so that every
// other client is served meanwhile. The thread's end wakes the program's sleep through an event
// descriptor. The work touches only what it was given: the rest of the program belongs to the
// serving thread. A few such threads run at once; a process that finds them all busy waits its turn.
#pragma once

#include <atomic>
#include <functional>
#include <memory>

// One piece of work under way: the thread holds it as long as the process that waits on it.
struct OffThreadJob {
  std::function<bool()> work;
  std::atomic<bool> result{false};
  std::atomic<bool> finished{false};
  int doneDescriptor = -1;  // written once by the thread when the work is done
  int16_t doneWord = 1;     // the waiting process's flag word: 0 once the work is done
  ~OffThreadJob();
};

constexpr int kMostOffThreadJobs = 4;

// The work's answer. Inside a language process of a server that serves its clients the work runs
// on a thread of its own; elsewhere (or when no thread can be made) it runs here. False when the
// process is asked to end before the work is done.
bool RunOffServingThread(std::function<bool()> work);
// The jobs still under way, for the state's reset: their descriptors are no longer watched.
void ForgetOffThreadJobs();
