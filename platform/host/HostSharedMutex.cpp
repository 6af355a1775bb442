// HostSharedMutex: the object is made under a temporary name, its mutex set up, and only then linked
// under the real name (a hard link within /dev/shm), so that an opener never sees a mutex half set up.
#include "platform/host/HostSharedMutex.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace {

constexpr uint32_t kMagic = 0x51394D58;  // "Q9MX"
constexpr int kHolderSlots = 64;
constexpr const char* kShmFolder = "/dev/shm";

}  // namespace

// The whole content of the shared object. OpenExisting compares the object's size with this
// struct's, so programs sharing a mutex must agree on the layout and on kHolderSlots.
struct HostSharedMutexBlock {
  uint32_t magic;
  pthread_mutex_t mutex;
  int32_t holders[kHolderSlots];  // process ids, 0 for a free slot
};

namespace {

HostSharedMutexBlock* Map(int fd) {
  void* view = mmap(nullptr, sizeof(HostSharedMutexBlock), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  return view == MAP_FAILED ? nullptr : static_cast<HostSharedMutexBlock*>(view);
}

// Signal 0 delivers nothing and only tests for the process; EPERM means that it exists but belongs
// to another user. Zero and negative ids are kept out because kill() takes them for process
// groups.
bool Alive(int32_t pid) { return pid > 0 && (kill(pid, 0) == 0 || errno == EPERM); }

// Under the mutex: forgets the holders that died and counts the others.
int DropDeadHolders(HostSharedMutexBlock* block) {
  int living = 0;
  for (int32_t& pid : block->holders) {
    if (pid != 0 && !Alive(pid)) pid = 0;
    if (pid != 0) ++living;
  }
  return living;
}

// pthread_mutex_timedlock takes an absolute CLOCK_REALTIME time, so the wait is added to the
// present one. At .7 s past a second, 2500 ms gives 2 s more and 1200000000 ns, which the carry
// turns into 3 s and 200000000 ns.
int Lock(HostSharedMutexBlock* block, int32_t milliseconds) {
  timespec until {};
  clock_gettime(CLOCK_REALTIME, &until);
  until.tv_sec += milliseconds / 1000;
  until.tv_nsec += long(milliseconds % 1000) * 1000000;
  if (until.tv_nsec >= 1000000000) {
    until.tv_sec += 1;
    until.tv_nsec -= 1000000000;
  }
  const int result = pthread_mutex_timedlock(&block->mutex, &until);
  // The lock is already held here, its last owner having died. Without being marked consistent,
  // the mutex would become unusable for everyone at the next unlock.
  if (result == EOWNERDEAD) {
    pthread_mutex_consistent(&block->mutex);
    return 0;
  }
  return result;
}

// Makes a fully set-up mutex object and links it under the name; EEXIST when the name is taken.
int CreateLinked(const std::string& systemName) {
  // The process id keeps apart two programs creating the same mutex at once; a leftover from an
  // earlier process with that id is removed first, or O_EXCL would fail.
  const std::string temporary = systemName + ".new" + std::to_string(getpid());
  shm_unlink(temporary.c_str());
  const int fd = shm_open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
  if (fd < 0) return errno;
  // ftruncate fills the new object with zeros, so all holder slots start free.
  HostSharedMutexBlock* block = ftruncate(fd, sizeof(HostSharedMutexBlock)) == 0 ? Map(fd) : nullptr;
  close(fd);
  int error = block ? 0 : EIO;
  if (block) {
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
    pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
    if (pthread_mutex_init(&block->mutex, &attributes) != 0) error = EIO;
    pthread_mutexattr_destroy(&attributes);
    block->magic = kMagic;
    munmap(block, sizeof(HostSharedMutexBlock));
  }
  const std::string from = std::string(kShmFolder) + temporary;
  const std::string to = std::string(kShmFolder) + systemName;
  // link() fails with EEXIST when the name is taken, so of several creators exactly one wins and
  // the others' objects vanish with their temporary names.
  if (error == 0 && link(from.c_str(), to.c_str()) != 0) error = errno;
  shm_unlink(temporary.c_str());
  return error;
}

HostSharedMutexBlock* OpenExisting(const std::string& systemName) {
  const int fd = shm_open(systemName.c_str(), O_RDWR, 0);
  if (fd < 0) return nullptr;
  struct stat info {};
  // The size is checked before mapping, since touching pages past the object's end would raise
  // SIGBUS.
  HostSharedMutexBlock* block =
      fstat(fd, &info) == 0 && size_t(info.st_size) == sizeof(HostSharedMutexBlock) ? Map(fd) : nullptr;
  close(fd);
  if (block && block->magic != kMagic) {
    munmap(block, sizeof(HostSharedMutexBlock));
    return nullptr;
  }
  return block;
}

}  // namespace

HostSharedMutex::~HostSharedMutex() { Close(); }

std::string HostSharedMutex::SystemName(const char* name) { return std::string("/q9_") + name + "_mx"; }

bool HostSharedMutex::CreateOrOpen(const char* name) {
  Close();
  if (std::strchr(name, '/')) return false;
  const std::string systemName = SystemName(name);
  const int created = CreateLinked(systemName);
  // Losing the race to another creator is no failure: winner and loser alike open the object under
  // the real name.
  if (created != 0 && created != EEXIST) return false;
  fBlock = OpenExisting(systemName);
  return fBlock != nullptr;
}

void HostSharedMutex::Close() {
  if (fBlock) munmap(fBlock, sizeof(HostSharedMutexBlock));
  fBlock = nullptr;
}

bool HostSharedMutex::Wait(int32_t milliseconds) { return fBlock && Lock(fBlock, milliseconds) == 0; }

void HostSharedMutex::Release() {
  if (fBlock) pthread_mutex_unlock(&fBlock->mutex);
}

// Dead holders' slots are set to 0 while counting, so calling this before AddHolder makes room in
// a full list.
int HostSharedMutex::LivingHolders() { return fBlock ? DropDeadHolders(fBlock) : 0; }

// Each call takes a slot, so a process that adds itself twice counts twice and needs two
// RemoveHolder calls.
bool HostSharedMutex::AddHolder() {
  if (!fBlock) return false;
  for (int32_t& pid : fBlock->holders) {
    if (pid == 0) {
      pid = getpid();
      return true;
    }
  }
  return false;
}

void HostSharedMutex::RemoveHolder() {
  if (!fBlock) return;
  for (int32_t& pid : fBlock->holders) {
    if (pid == getpid()) {
      pid = 0;
      return;
    }
  }
}

void HostSharedMutex::Unlink(const char* name) {
  if (!std::strchr(name, '/')) shm_unlink(SystemName(name).c_str());
}
