/*
 * Maps a named POSIX shared-memory object whole, with an eight-byte header (data size, then access
 * mode) ahead of the data. Create and Open first drop the view the instance held and record the
 * new view, its length and its name only after the mapping succeeded. The accessors copy the
 * header out of the view and answer 0 without one. Closing ends this instance's mapping; the
 * system name lasts until an Unlink removes it.
 */
#include "platform/host/HostSharedMemory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

HostSharedMemory::~HostSharedMemory() { Close(); }

std::string HostSharedMemory::SystemName(const char* name) { return std::string("/q9_") + name; }

bool HostSharedMemory::Create(const char* name, int32_t dataSize, int32_t accessMode) {
  Close();
  if (dataSize < 0 || std::strchr(name, '/')) return false;
  std::string systemName = SystemName(name);
  int fd = shm_open(systemName.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
  if (fd < 0) return false;
  // Header plus data, rounded up to a multiple of 8: a dataSize of 5 gives 20 & ~7 = 16 bytes.
  size_t bytes = (size_t(dataSize) + 8 + 7) & ~size_t(7);
  if (ftruncate(fd, off_t(bytes)) != 0) {
    close(fd);
    shm_unlink(systemName.c_str());
    return false;
  }
  void* view = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  // The mapping keeps the object by itself, so the descriptor is closed whether or not mmap
  // succeeded.
  close(fd);
  if (view == MAP_FAILED) {
    shm_unlink(systemName.c_str());
    return false;
  }
  fView = static_cast<char*>(view);
  fMappedBytes = bytes;
  fName = systemName;
  std::memcpy(fView, &dataSize, 4);
  std::memcpy(fView + 4, &accessMode, 4);
  return true;
}

bool HostSharedMemory::Open(const char* name) {
  Close();
  if (std::strchr(name, '/')) return false;
  std::string systemName = SystemName(name);
  int fd = shm_open(systemName.c_str(), O_RDWR, 0);
  if (fd < 0) return false;
  struct stat info {};
  if (fstat(fd, &info) != 0 || info.st_size < 8) {
    close(fd);
    return false;
  }
  void* view = mmap(nullptr, size_t(info.st_size), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);
  if (view == MAP_FAILED) return false;
  fView = static_cast<char*>(view);
  fMappedBytes = size_t(info.st_size);
  fName = systemName;
  // A size in the header that the mapping cannot hold is not believed.
  if (GetDataSize() < 0 || size_t(GetDataSize()) + 8 > fMappedBytes) {
    Close();
    return false;
  }
  return true;
}

// The name is kept, so Unlink() still works after the view is gone.
void HostSharedMemory::Close() {
  if (fView) munmap(fView, fMappedBytes);
  fView = nullptr;
  fMappedBytes = 0;
}

bool HostSharedMemory::Unlink() { return !fName.empty() && shm_unlink(fName.c_str()) == 0; }

int32_t HostSharedMemory::GetDataSize() const {
  int32_t size = 0;
  if (fView) std::memcpy(&size, fView, 4);
  return size;
}

int32_t HostSharedMemory::GetAccessMode() const {
  int32_t mode = 0;
  if (fView) std::memcpy(&mode, fView + 4, 4);
  return mode;
}

void HostSharedMemory::Unlink(const char* name) {
  if (!std::strchr(name, '/')) shm_unlink(SystemName(name).c_str());
}

bool HostSharedMemory::MakeReadOnly() { return fView && mprotect(fView, fMappedBytes, PROT_READ) == 0; }

void HostSharedMemory::Flush(size_t offset, size_t length) const {
  if (!fView || offset >= fMappedBytes) return;
  // Compared by subtraction, so that a huge length cannot wrap around past the check.
  if (length == 0 || length > fMappedBytes - offset) length = fMappedBytes - offset;
  const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
  // msync wants a page-aligned start, so the range grows downwards: with 4096-byte pages, offset
  // 5000 and length 100 sync 1004 bytes from 4096.
  const uintptr_t start = reinterpret_cast<uintptr_t>(fView + offset) & ~(page - 1);
  msync(reinterpret_cast<void*>(start), reinterpret_cast<uintptr_t>(fView + offset) + length - start, MS_SYNC);
}
