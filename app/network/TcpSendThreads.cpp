#include "app/network/TcpSendThreads.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>
#include <unordered_map>
#include <utility>

#include "app/network/NetworkState.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMostPiecesASend = 64;

void Signal(int fd) {
  const uint64_t one = 1;
  while (write(fd, &one, sizeof one) < 0 && errno == EINTR) {
  }
}

void Drain(int fd) {
  uint64_t count = 0;
  while (read(fd, &count, sizeof count) < 0 && errno == EINTR) {
  }
}

}  // namespace

// One thread and the outboxes it serves: those handed to it with new bytes, and those whose peer
// takes no more for now, watched for room.
class TcpSendWorker {
 public:
  TcpSendWorker(int progress, std::atomic<int>* busy) : fProgress(progress), fBusy(busy) {
    fPoll = epoll_create1(EPOLL_CLOEXEC);
    fWake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    epoll_event e{};
    e.events = EPOLLIN;
    e.data.ptr = nullptr;
    epoll_ctl(fPoll, EPOLL_CTL_ADD, fWake, &e);
    fThread = std::thread([this] { Run(); });
  }
  ~TcpSendWorker() {
    {
      std::lock_guard<std::mutex> hold(fLock);
      fStop = true;
    }
    Signal(fWake);
    fThread.join();
    close(fWake);
    close(fPoll);
  }
  TcpSendWorker(const TcpSendWorker&) = delete;
  TcpSendWorker& operator=(const TcpSendWorker&) = delete;

  // The thread needs waking only when it sleeps (true then): one still at work takes the outbox on
  // its next turn.
  bool Hand(std::shared_ptr<TcpOutbox> outbox) {
    std::lock_guard<std::mutex> hold(fLock);
    fHanded.push_back(std::move(outbox));
    const bool wake = fSleeping;
    fSleeping = false;
    return wake;
  }
  void Wake() { Signal(fWake); }

 private:
  // With nothing handed to it the thread sleeps, to be woken by the next outbox handed over.
  bool Sleep() {
    std::lock_guard<std::mutex> hold(fLock);
    if (!fHanded.empty() || fStop) return false;
    fSleeping = true;
    return true;
  }

  void Run() {
    epoll_event events[64];
    for (;;) {
      // Asleep, the thread is woken by an outbox handed to it or one waiting for room getting it.
      const int n = epoll_wait(fPoll, events, 64, Sleep() ? 1000 : 0);
      std::vector<std::shared_ptr<TcpOutbox>> handed;
      bool stop = false;
      {
        std::lock_guard<std::mutex> hold(fLock);
        handed.swap(fHanded);
        stop = fStop;
        fSleeping = false;
      }
      for (int i = 0; i < n; ++i) {
        if (!events[i].data.ptr) {
          Drain(fWake);
          continue;
        }
        const auto found = fBlocked.find(static_cast<TcpOutbox*>(events[i].data.ptr));
        if (found == fBlocked.end()) continue;
        std::shared_ptr<TcpOutbox> outbox = found->second;
        fBlocked.erase(found);
        Send(outbox, true);
      }
      for (auto& outbox : handed) Send(outbox, false);
      FailStalled();
      if (stop) break;
    }
    // The program's state is going: what is left is given up, and the descriptors handed over closed.
    for (auto& [raw, outbox] : fBlocked) Fail(*outbox, true);
  }

  // Sends until the queue is empty or the peer takes no more (then the outbox waits for room).
  void Send(const std::shared_ptr<TcpOutbox>& outbox, bool watched) {
    TcpOutbox& o = *outbox;
    for (;;) {
      iovec pieces[kMostPiecesASend];
      int count = 0;
      {
        std::lock_guard<std::mutex> hold(o.lock);
        if (o.queued.empty() || o.failed.load()) {
          Done(o, watched);
          return;
        }
        for (auto at = o.queued.begin(); at != o.queued.end() && count < kMostPiecesASend; ++at, ++count) {
          const size_t skip = count == 0 ? o.frontSent : 0;
          pieces[count].iov_base = at->data() + skip;
          pieces[count].iov_len = at->size() - skip;
        }
      }
      msghdr message{};
      message.msg_iov = pieces;
      message.msg_iovlen = size_t(count);
      const ssize_t sent = sendmsg(o.fd, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (sent < 0 && errno == EINTR) continue;
      if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        epoll_event e{};
        e.events = EPOLLOUT | EPOLLONESHOT;
        e.data.ptr = &o;
        if (epoll_ctl(fPoll, watched ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, o.fd, &e) != 0 &&
            epoll_ctl(fPoll, watched ? EPOLL_CTL_ADD : EPOLL_CTL_MOD, o.fd, &e) != 0) {
          Fail(o, watched);
          return;
        }
        fBlocked[&o] = outbox;
        return;
      }
      if (sent <= 0) {
        Fail(o, watched);
        return;
      }
      Consumed(o, size_t(sent));
    }
  }

  void Consumed(TcpOutbox& o, size_t sent) {
    bool wake = false;
    {
      std::lock_guard<std::mutex> hold(o.lock);
      o.queuedBytes -= sent;
      o.lastProgress = Clock::now();
      while (sent > 0) {
        const size_t left = o.queued.front().size() - o.frontSent;
        if (sent < left) {
          o.frontSent += sent;
          break;
        }
        sent -= left;
        o.queued.pop_front();
        o.frontSent = 0;
      }
      wake = o.waited.load() && o.queuedBytes < kTcpOutboxWakeBytes;
    }
    if (wake) Signal(fProgress);
  }

  // Called with the outbox's lock held: the outbox is the main thread's again, or closed.
  void Done(TcpOutbox& o, bool watched) {
    if (watched) epoll_ctl(fPoll, EPOLL_CTL_DEL, o.fd, nullptr);
    o.sending = false;
    if (o.closeWhenDone) close(o.fd);
    fBusy->fetch_sub(1);
    if (o.waited.load()) Signal(fProgress);
  }

  void Fail(TcpOutbox& o, bool watched) {
    std::lock_guard<std::mutex> hold(o.lock);
    o.failed = true;
    o.queued.clear();
    o.queuedBytes = 0;
    o.frontSent = 0;
    Done(o, watched);
  }

  // A peer that has taken nothing for its connection's time-out is given up, as a send waiting
  // on the main thread would have been.
  void FailStalled() {
    const auto now = Clock::now();
    for (auto at = fBlocked.begin(); at != fBlocked.end();) {
      TcpOutbox& o = *at->second;
      bool stalled = false;
      {
        std::lock_guard<std::mutex> hold(o.lock);
        stalled = now - o.lastProgress > o.timeOut;
      }
      if (!stalled) {
        ++at;
        continue;
      }
      Fail(o, true);
      at = fBlocked.erase(at);
    }
  }

  const int fProgress;
  std::atomic<int>* const fBusy;
  int fPoll = -1;
  int fWake = -1;
  std::mutex fLock;
  std::vector<std::shared_ptr<TcpOutbox>> fHanded;  // guarded by fLock
  bool fStop = false;                               // guarded by fLock
  bool fSleeping = false;                           // guarded by fLock: in epoll_wait, to be woken
  std::unordered_map<TcpOutbox*, std::shared_ptr<TcpOutbox>> fBlocked;  // the thread's own
  std::thread fThread;
};

class TcpSendPool {
 public:
  TcpSendPool() {
    fProgress = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
    const int count = int(std::clamp(processors / 2, 1u, 4u));
    for (int i = 0; i < count; ++i) fWorkers.push_back(std::make_unique<TcpSendWorker>(fProgress, &fBusy));
  }
  ~TcpSendPool() {
    fWorkers.clear();
    close(fProgress);
  }
  TcpSendPool(const TcpSendPool&) = delete;
  TcpSendPool& operator=(const TcpSendPool&) = delete;

  TcpSendWorker& Next() { return *fWorkers[size_t(fNext++) % fWorkers.size()]; }
  // The main thread's: the threads to wake once its turn of answers is queued.
  void WakeLater(TcpSendWorker* worker) {
    if (std::find(fToWake.begin(), fToWake.end(), worker) == fToWake.end()) fToWake.push_back(worker);
  }
  bool WakesWaiting() const { return !fToWake.empty(); }
  void WakeNow() {
    for (TcpSendWorker* worker : fToWake) worker->Wake();
    fToWake.clear();
  }
  pid_t Owner() const { return fOwner; }
  int Progress() const { return fProgress; }
  int Busy() const { return fBusy.load(); }
  void NoteBusy() { fBusy.fetch_add(1); }
  int Count() const { return int(fWorkers.size()); }

 private:
  const pid_t fOwner = getpid();
  int fProgress = -1;
  std::atomic<int> fBusy{0};
  unsigned fNext = 0;
  std::vector<std::unique_ptr<TcpSendWorker>> fWorkers;
  std::vector<TcpSendWorker*> fToWake;
};

namespace {

// A child forked from a program whose threads sent has a copy of their pool but not the threads:
// it is let go without being ended (its threads cannot be joined) and the child makes its own.
std::shared_ptr<TcpSendPool> OwnPool() {
  std::shared_ptr<TcpSendPool>& pool = TheNetworkState().tcp.sendPool;
  if (pool && pool->Owner() != getpid()) pool.reset();
  return pool;
}

TcpSendPool& Pool() {
  std::shared_ptr<TcpSendPool>& pool = TheNetworkState().tcp.sendPool;
  if (!OwnPool())
    pool = std::shared_ptr<TcpSendPool>(new TcpSendPool, [](TcpSendPool* p) {
      if (p->Owner() == getpid()) delete p;
    });
  return *pool;
}

}  // namespace

std::shared_ptr<TcpOutbox> NewTcpOutbox(int fd, std::chrono::steady_clock::duration timeOut) {
  auto outbox = std::make_shared<TcpOutbox>(fd, timeOut);
  outbox->worker = &Pool().Next();  // one thread for its life: its bytes leave in their order
  return outbox;
}

bool TcpQueueSend(const std::shared_ptr<TcpOutbox>& outbox, const void* data, size_t length, size_t* queuedAfter,
                  bool wakeLater) {
  TcpOutbox& o = *outbox;
  bool hand = false;
  {
    std::lock_guard<std::mutex> hold(o.lock);
    if (o.failed.load() || o.closeWhenDone) return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    o.queued.emplace_back(bytes, bytes + length);
    o.queuedBytes += length;
    if (queuedAfter) *queuedAfter = o.queuedBytes;
    if (!o.sending) {
      o.sending = hand = true;
      o.lastProgress = Clock::now();
    }
  }
  if (hand) {
    TcpSendPool& pool = Pool();
    pool.NoteBusy();
    if (o.worker->Hand(outbox)) {
      if (wakeLater) pool.WakeLater(o.worker);
      else o.worker->Wake();
    }
  }
  return true;
}

void TcpWakeSenders() {
  const std::shared_ptr<TcpSendPool>& made = TheNetworkState().tcp.sendPool;
  if (!made || !made->WakesWaiting()) return;
  if (const std::shared_ptr<TcpSendPool> pool = OwnPool()) pool->WakeNow();
}

bool TcpOutboxIdle(TcpOutbox& outbox) {
  std::lock_guard<std::mutex> hold(outbox.lock);
  return !outbox.sending && !outbox.failed.load();
}

size_t TcpQueuedBytes(TcpOutbox& outbox) {
  std::lock_guard<std::mutex> hold(outbox.lock);
  return outbox.queuedBytes;
}

void TcpCloseOutbox(const std::shared_ptr<TcpOutbox>& outbox) {
  std::lock_guard<std::mutex> hold(outbox->lock);
  if (outbox->sending) outbox->closeWhenDone = true;
  else close(outbox->fd);
}

int TcpSendProgressDescriptor() {
  const std::shared_ptr<TcpSendPool> pool = OwnPool();
  return pool ? pool->Progress() : -1;
}

bool TcpFinishSends(uint32_t milliseconds) {
  const std::shared_ptr<TcpSendPool> pool = OwnPool();
  if (!pool) return true;
  pool->WakeNow();
  const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  while (pool->Busy() > 0) {
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

int TcpSendThreadCount() {
  const std::shared_ptr<TcpSendPool> pool = OwnPool();
  return pool ? pool->Count() : 0;
}

int TcpSendDescriptorCount() {
  const std::shared_ptr<TcpSendPool> pool = OwnPool();
  return pool ? 1 + 2 * pool->Count() : 0;  // the progress word, and each thread's poll and wake
}
