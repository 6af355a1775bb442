#include "server/requests/ServingThreadWork.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

#include "platform/host/HostWaitPoint.h"
#include "server/requests/ServerRequestsState.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"

namespace {

ServingThreadState& State() { return TheServerRequestsState().servingThreads; }

bool AskedToEnd() {
  const ProcessEntry* e = ProcessTableEntry(CurrentProcessNumber());
  return !e || e->endMark;
}

// Sleeps on the word until it is 0 or the process is asked to end (which zeroes it too).
void SleepOnWord(int16_t* word) {
  const int16_t n = CurrentProcessNumber();
  if (ProcessEntry* self = ProcessTableEntry(n)) self->flagWait = word;
  YieldToScheduler();
  if (ProcessEntry* self = ProcessTableEntry(n)) self->flagWait = nullptr;
}

void WakeThreadWaiters() {
  for (int16_t* word : State().threadWaiters) *word = 0;
  State().threadWaiters.clear();
}

// Called from the program's sleep once a thread wrote its descriptor.
void JobDone(int fd, short, void*) {
  HostUnwatchDescriptor(fd);
  auto& jobs = State().jobs;
  const auto found = std::find_if(jobs.begin(), jobs.end(), [fd](const auto& j) { return j->doneDescriptor == fd; });
  if (found == jobs.end()) return;
  uint64_t count = 0;
  if (read(fd, &count, sizeof count) < 0) count = 0;
  (*found)->doneWord = 0;
  jobs.erase(found);
  WakeThreadWaiters();
}

bool WaitForFreeThread() {
  while (int(State().jobs.size()) >= kMostOffThreadJobs) {
    if (AskedToEnd()) return false;
    int16_t word = 1;
    State().threadWaiters.push_back(&word);
    SleepOnWord(&word);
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
  if (CurrentProcessNumber() == 0 || !InsideProcess()) return work();
  if (!WaitForFreeThread()) return false;
  auto job = std::make_shared<OffThreadJob>();
  job->work = std::move(work);
  job->doneDescriptor = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (job->doneDescriptor < 0) return job->work();
  State().jobs.push_back(job);
  HostWatchDescriptor(job->doneDescriptor, POLLIN, JobDone, nullptr);
  std::thread([job] {
    job->result = job->work();
    const uint64_t one = 1;
    // The event descriptor's count cannot overflow from one write: the write always succeeds.
    if (write(job->doneDescriptor, &one, sizeof one) < 0) return;
  }).detach();
  // The job stays alive here and in the thread; the word lives in it, so a wake that comes after
  // this process has gone writes into memory that is still there.
  while (job->doneWord != 0) SleepOnWord(&job->doneWord);
  return job->result;
}

void ForgetOffThreadJobs() {
  for (const auto& job : State().jobs) HostUnwatchDescriptor(job->doneDescriptor);
  State().jobs.clear();
  State().threadWaiters.clear();
}
