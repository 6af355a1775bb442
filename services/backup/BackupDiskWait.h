// BackupDiskWait: the backup's waits for the disk, handed to the kernel (io_uring) and waited for
// while the other processes go on. The server runs on one thread: a wait inside a system call would
// hold every client for as long as a busy disk takes, which a piece of a few megabytes can make a
// second. Outside a process, or where the kernel has no io_uring, the call is made in place.
#pragma once

#include <liburing.h>

#include <cstdint>

class BackupDiskWait {
 public:
  BackupDiskWait();
  ~BackupDiskWait();
  BackupDiskWait(const BackupDiskWait&) = delete;
  BackupDiskWait& operator=(const BackupDiskWait&) = delete;

  // The range written out and waited for (what is under way first, then what is dirty).
  void WriteRange(int fd, uint64_t offset, uint64_t length);
  // The range's writing started, not waited for (the device's queue may be full, which is waited for).
  void StartRange(int fd, uint64_t offset, uint64_t length);
  // The file's data and size made durable; 0 or the errno.
  int SyncData(int fd);
  // Reads `length` bytes at `offset` into `buffer`: the bytes read, or -1.
  int64_t Read(int fd, void* buffer, uint32_t length, uint64_t offset);

 private:
  void Range(int fd, uint64_t offset, uint64_t length, unsigned flags);
  // The completion's result: 0 or the errno; `count` takes a positive result.
  int Wait(io_uring_sqe* entry, int64_t* count = nullptr);

  io_uring fRing{};
  bool fHasRing = false;
};
