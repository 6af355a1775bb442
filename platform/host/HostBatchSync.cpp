// HostBatchSync: a ring of a few hundred entries bounds the files held open at once; a full ring is
// emptied of what has completed before more is added.
#include "platform/host/HostBatchSync.h"

#include <unistd.h>

#include <cerrno>

namespace {
constexpr unsigned kRingEntries = 256;
}

HostBatchSync::HostBatchSync() { fHasRing = io_uring_queue_init(kRingEntries, &fRing, 0) == 0; }

HostBatchSync::~HostBatchSync() {
  Finish();
  if (fHasRing) io_uring_queue_exit(&fRing);
}

void HostBatchSync::Keep(int error) {
  if (error != 0 && fError == 0) fError = error;
}

void HostBatchSync::Add(int fd, bool dataOnly) {
  if (!fHasRing) {
    Keep((dataOnly ? fdatasync(fd) : fsync(fd)) == 0 ? 0 : errno);
    close(fd);
    return;
  }
  io_uring_sqe* entry = io_uring_get_sqe(&fRing);
  if (!entry) {
    io_uring_submit(&fRing);
    Reap(true);
    entry = io_uring_get_sqe(&fRing);
  }
  io_uring_prep_fsync(entry, fd, dataOnly ? IORING_FSYNC_DATASYNC : 0);
  io_uring_sqe_set_data64(entry, static_cast<uint64_t>(fd));
  ++fInFlight;
  if (fInFlight >= kRingEntries) {
    io_uring_submit(&fRing);
    Reap(true);
  }
}

// Takes what has completed; with wait, at least one (when any is in flight).
void HostBatchSync::Reap(bool wait) {
  io_uring_cqe* done = nullptr;
  while (fInFlight > 0) {
    const int got = wait ? io_uring_wait_cqe(&fRing, &done) : io_uring_peek_cqe(&fRing, &done);
    if (got == -EINTR) continue;
    if (got != 0) {
      if (got != -EAGAIN) Keep(-got);
      return;
    }
    Keep(done->res < 0 ? -done->res : 0);
    close(static_cast<int>(io_uring_cqe_get_data64(done)));
    io_uring_cqe_seen(&fRing, done);
    --fInFlight;
    wait = false;
  }
}

int HostBatchSync::Finish() {
  if (fHasRing && fInFlight > 0) {
    io_uring_submit(&fRing);
    while (fInFlight > 0) Reap(true);
  }
  return fError;
}
