// HostBatchSync: many files and folders brought to disk at once. The syncs are handed to the kernel
// together (io_uring), which runs them side by side and shares the file system's journal commits
// among them, so that a tree of small files costs about one commit rather than one per file. Where
// the kernel has no io_uring, each is synced in turn.
#pragma once

#include <liburing.h>

class HostBatchSync {
 public:
  HostBatchSync();
  ~HostBatchSync();
  HostBatchSync(const HostBatchSync&) = delete;
  HostBatchSync& operator=(const HostBatchSync&) = delete;

  // Takes fd, which it closes once synced: a file's data and size (dataOnly), or a folder's entries.
  void Add(int fd, bool dataOnly);
  // Waits for every sync added; the first failure's errno, 0 when all went to disk.
  int Finish();

 private:
  void Reap(bool wait);
  void Keep(int error);

  io_uring fRing{};
  bool fHasRing = false;
  unsigned fInFlight = 0;
  int fError = 0;
};
