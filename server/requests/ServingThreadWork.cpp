#include "server/requests/ServingThreadWork.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

#include "platform/host/HostWaitPoint.h"
#include "platform/porting/TbTime.h"
#include "server/requests/ServerRequestsState.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/ServerListenerState.h"

namespace {

ServingThreadState& State() { return TheServerRequestsState().servingThreads; }

bool AskedToEnd() {
  const ProcessEntry* e = ProcessTableEntry(CurrentProcessNumber());
  return !e || e->endMark;
}

// Sleeps until the word is 0 (the process asked to end zeroes it too) or a tick has passed: a
// scheduler kept busy by other processes does not sleep on the descriptors, and the tick lets the
// process look for itself.
void SleepOnWordForATick(int16_t* word) {
  const int16_t n = CurrentProcessNumber();
  if (ProcessEntry* self = ProcessTableEntry(n)) {
    self->flagWait = word;
    self->delay = 1;
    self->delayStart = TbTickCount();
  }
  YieldToScheduler();
  if (ProcessEntry* self = ProcessTableEntry(n)) {
    self->flagWait = nullptr;
    self->delay = 0;
  }
}

// A job whose thread is done leaves the list, and a process waiting for a free thread looks again.
void Retire(const OffThreadJob* job) {
  auto& jobs = State().jobs;
  const auto found = std::find_if(jobs.begin(), jobs.end(), [job](const auto& j) { return j.get() == job; });
  if (found == jobs.end()) return;
  HostUnwatchDescriptor(job->doneDescriptor);
  jobs.erase(found);
  for (int16_t* word : State().threadWaiters) *word = 0;
  State().threadWaiters.clear();
}

// Called from the program's sleep once a thread wrote its descriptor.
void JobDone(int fd, short, void*) {
  for (const auto& job : State().jobs)
    if (job->doneDescriptor == fd) {
      job->doneWord = 0;
      return Retire(job.get());
    }
}

bool WaitForFreeThread() {
  while (int(State().jobs.size()) >= kMostOffThreadJobs) {
    if (AskedToEnd()) return false;
    for (const auto& job : std::vector<std::shared_ptr<OffThreadJob>>(State().jobs))
      if (job->finished) Retire(job.get());
    if (int(State().jobs.size()) < kMostOffThreadJobs) break;
    int16_t word = 1;
    State().threadWaiters.push_back(&word);
    SleepOnWordForATick(&word);
    auto& waiters = State().threadWaiters;
    waiters.erase(std::remove(waiters.begin(), waiters.end(), &word), waiters.end());
  }
  return true;
}

}  // namespace

OffThreadJob::~OffThreadJob() {
  if (doneDescriptor >= 0) close(doneDescriptor);
}

bool RunOffServingThread(std::function<bool()> work) {
  // Only a server serving its clients sleeps on the descriptors between its passes; elsewhere (the
  // shell's own start, tests of the language) the work is done in place.
  if (CurrentProcessNumber() == 0 || !InsideProcess() || gServerListener.process == 0) return work();
  if (!WaitForFreeThread()) return false;
  auto job = std::make_shared<OffThreadJob>();
  job->work = std::move(work);
  job->doneDescriptor = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (job->doneDescriptor < 0) return job->work();
  State().jobs.push_back(job);
  HostWatchDescriptor(job->doneDescriptor, POLLIN, JobDone, nullptr);
  std::thread([job] {
    job->result = job->work();
    job->finished = true;
    const uint64_t one = 1;
    // One write to a fresh event descriptor cannot fail for its count.
    if (write(job->doneDescriptor, &one, sizeof one) < 0) return;
  }).detach();
  // The job lives here and in the thread; the word lives in the job, so that a wake that comes after
  // this process has gone writes into memory that is still there.
  while (!job->finished && !AskedToEnd()) {
    job->doneWord = 1;
    SleepOnWordForATick(&job->doneWord);
  }
  if (job->finished) Retire(job.get());
  return job->finished && job->result;
}

void ForgetOffThreadJobs() {
  for (const auto& job : State().jobs) HostUnwatchDescriptor(job->doneDescriptor);
  State().jobs.clear();
  State().threadWaiters.clear();
}
