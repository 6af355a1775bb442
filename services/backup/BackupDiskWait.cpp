// A wait gives way at once, then, once it has lasted twenty milliseconds, sleeps a tick at a time, so
// that a disk that takes long costs the server no CPU while the clients are served.
#include "services/backup/BackupDiskWait.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"

namespace {

constexpr unsigned kRingEntries = 4;
// A range of 2.5 GiB goes to the kernel as parts of 1, 1 and 0.5 GiB, each of which fits the
// 32-bit length.
constexpr uint64_t kLongestPart = uint64_t(1) << 30;
constexpr std::chrono::milliseconds kSpinBeforeSleeping{20};
constexpr unsigned kWriteRangeFlags =
    SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER;

}  // namespace

// A ring that cannot be set up is no error here: the flag stays false, and the other methods then
// take their plain system calls.
BackupDiskWait::BackupDiskWait() { fHasRing = io_uring_queue_init(kRingEntries, &fRing, 0) == 0; }

BackupDiskWait::~BackupDiskWait() {
  if (fHasRing) io_uring_queue_exit(&fRing);
}

int BackupDiskWait::Wait(io_uring_sqe* entry, int64_t* count) {
  io_uring_sqe_set_data64(entry, 1);
  if (io_uring_submit(&fRing) < 1) return EIO;
  const auto began = std::chrono::steady_clock::now();
  io_uring_cqe* done = nullptr;
  for (;;) {
    // Inside a process the peek returns -EAGAIN at once while nothing has completed, so the loop
    // can yield; outside one the wait blocks in the kernel.
    const int got = InsideProcess() ? io_uring_peek_cqe(&fRing, &done) : io_uring_wait_cqe(&fRing, &done);
    if (got == 0) break;
    if (got != -EAGAIN && got != -EINTR) return -got;
    if (std::chrono::steady_clock::now() - began >= kSpinBeforeSleeping) DelayProcess(CurrentProcessNumber(), 1);
    YieldToScheduler();
  }
  // A negative res is an errno with its sign turned: -5 gives the result 5 and the count -1, while
  // 4096 gives 0 and 4096. Both are taken before io_uring_cqe_seen, which hands the entry back to
  // the ring for reuse.
  const int result = done->res < 0 ? -done->res : 0;
  if (count) *count = done->res < 0 ? -1 : done->res;
  io_uring_cqe_seen(&fRing, done);
  return result;
}

// The ring's length is 32 bits: a longer range goes in parts.
void BackupDiskWait::Range(int fd, uint64_t offset, uint64_t length, unsigned flags) {
  while (length > 0) {
    const uint64_t part = std::min(length, kLongestPart);
    // No free entry counts like no ring: this part goes through the blocking call, and the next
    // one tries the ring again.
    io_uring_sqe* entry = fHasRing ? io_uring_get_sqe(&fRing) : nullptr;
    if (entry) {
      io_uring_prep_sync_file_range(entry, fd, unsigned(part), offset, int(flags));
      Wait(entry);
    } else {
      sync_file_range(fd, off_t(offset), off_t(part), flags);
    }
    offset += part;
    length -= part;
  }
}

void BackupDiskWait::WriteRange(int fd, uint64_t offset, uint64_t length) { Range(fd, offset, length, kWriteRangeFlags); }

void BackupDiskWait::StartRange(int fd, uint64_t offset, uint64_t length) {
  Range(fd, offset, length, SYNC_FILE_RANGE_WRITE);
}

int BackupDiskWait::SyncData(int fd) {
  io_uring_sqe* entry = fHasRing ? io_uring_get_sqe(&fRing) : nullptr;
  if (!entry) return fdatasync(fd) == 0 ? 0 : errno;
  io_uring_prep_fsync(entry, fd, IORING_FSYNC_DATASYNC);
  return Wait(entry);
}

int64_t BackupDiskWait::Read(int fd, void* buffer, uint32_t length, uint64_t offset) {
  io_uring_sqe* entry = fHasRing ? io_uring_get_sqe(&fRing) : nullptr;
  if (!entry) return pread(fd, buffer, length, off_t(offset));
  io_uring_prep_read(entry, fd, buffer, length, offset);
  // Stays -1 when the submission fails. As with pread, the count may be short of the length, and 0
  // means the end of the file.
  int64_t count = -1;
  return Wait(entry, &count) == 0 ? count : -1;
}
