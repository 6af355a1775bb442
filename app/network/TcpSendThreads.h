// TcpSendThreads: a few threads that send what the server answers on its plain connections. On the
// loopback and on a busy machine most of a send's cost is the kernel's (the segment delivered, the
// peer woken); done there, it is spread over processors while the database work stays on the
// program's one thread. Each connection has an outbox served by one thread, in order; what is
// queued is sent whole or the outbox is marked failed (a peer gone, or one that takes nothing
// for the time-out). A connection closed with bytes still queued is closed by its thread once
// they are out.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

// A send that leaves more than this queued waits until the queue is below kTcpOutboxWakeBytes: a
// peer that reads slowly holds its process, not the program's memory.
constexpr size_t kTcpOutboxMostBytes = 1 << 20;
constexpr size_t kTcpOutboxWakeBytes = 256 * 1024;

class TcpSendWorker;
class TcpSendPool;

struct TcpOutbox {
  explicit TcpOutbox(int descriptor, std::chrono::steady_clock::duration timeOut)
      : fd(descriptor), timeOut(timeOut) {}

  const int fd;
  const std::chrono::steady_clock::duration timeOut;
  TcpSendWorker* worker = nullptr;  // the thread that sends it, the same for its whole life
  std::mutex lock;
  // Guarded by the lock. Only the main thread adds at the back; the thread that sends reads the
  // front pieces outside the lock (a deque keeps its elements where they are).
  std::deque<std::vector<uint8_t>> queued;
  size_t frontSent = 0;       // of queued.front()
  size_t queuedBytes = 0;     // not yet sent
  bool sending = false;       // the thread holds the outbox: the descriptor is not the main thread's to close
  bool closeWhenDone = false; // the connection is gone: the thread closes the descriptor
  std::chrono::steady_clock::time_point lastProgress;
  std::atomic<bool> failed{false};
  std::atomic<bool> waited{false};  // a process waits for the queue to shrink
};

// A new outbox for a connection's descriptor, sent from by one of the threads.
std::shared_ptr<TcpOutbox> NewTcpOutbox(int fd, std::chrono::steady_clock::duration timeOut);
// Queues a copy of the bytes (false once the outbox failed); the bytes still queued after it. With
// wakeLater a sleeping thread is woken by the next TcpWakeSenders instead of at once, so that a turn
// of the scheduler's answers costs one wake a thread, not one an answer: the main thread calls it
// before it sleeps or waits.
bool TcpQueueSend(const std::shared_ptr<TcpOutbox>& outbox, const void* data, size_t length, size_t* queuedAfter,
                  bool wakeLater = false);
void TcpWakeSenders();
// Nothing queued, nothing being sent and no failure: the descriptor is the main thread's alone.
bool TcpOutboxIdle(TcpOutbox& outbox);
// The queued bytes (0 once failed).
size_t TcpQueuedBytes(TcpOutbox& outbox);
// The connection is gone: its descriptor is closed now when nothing is queued, else by its thread
// once the queue is out or fails.
void TcpCloseOutbox(const std::shared_ptr<TcpOutbox>& outbox);
// Written (an eventfd) when a waited-on outbox's queue shrinks or fails; -1 before the threads run.
int TcpSendProgressDescriptor();
// Waits at most `milliseconds` for every outbox to be out (or failed); true when they are.
bool TcpFinishSends(uint32_t milliseconds);
// The threads that send, for the tests (0 before the first outbox).
int TcpSendThreadCount();
// The descriptors the threads hold (their waits and wakes), 0 before the first outbox.
int TcpSendDescriptorCount();
