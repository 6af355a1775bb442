// SharedMemoryBlock over POSIX shared memory and a robust mutex of its own (platform/host). The
// holders of a block are listed beside its mutex, so that the block goes, as a system object does,
// when its last holder closes it, and a block whose holders all died is found stale: a create of its
// name replaces it, an open of it fails and removes its registry value. Every size and mode is read
// from the header that other programs wrote, and every range is cut to what the mapping holds.
#include "toolbox/system/SharedMemoryBlock.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/host/HostRegistry.h"

namespace {

// The data begin this far into the mapping, so flush positions and the room for data both count
// it.
constexpr int32_t kHeaderBytes = 8;

// A character takes at most 4 bytes in UTF-8, so 252 of them need 1008 bytes and the terminator.
// UsableName checks the length on the VString itself, not on this text.
std::string NativeName(const VString& name) {
  char text[4 * kSharedMemoryLongestName + 1];
  name.ToCString(text, sizeof text, kCharSetUtf8);
  return text;
}

// A name the system can hold as an object name: not empty, no '/', at most 252 characters.
bool UsableName(const VString& name, const std::string& native) {
  return !native.empty() && native.find('/') == std::string::npos && name.GetLength() <= kSharedMemoryLongestName;
}

// Holds the block's mutex for one operation; held() false when the wait failed.
class MutexHold {
 public:
  explicit MutexHold(HostSharedMutex* mutex) : fMutex(mutex), fHeld(WaitSharedMemoryMutex(mutex)) {}
  // Releases only what was acquired: after a failed wait the mutex may belong to another program.
  ~MutexHold() {
    if (fHeld) ReleaseSharedMemoryMutex(fMutex);
  }
  MutexHold(const MutexHold&) = delete;
  MutexHold& operator=(const MutexHold&) = delete;
  bool held() const { return fHeld; }

 private:
  HostSharedMutex* fMutex;
  bool fHeld;
};

// Creates the key when it does not exist yet, so even a listing may add it. The caller closes the
// key; null means it could not be had.
HKEY OpenListKey() {
  HKEY key = nullptr;
  return RegCreateKeyA(HKEY_LOCAL_MACHINE, kSharedMemoryRegistryKey, &key) == ERROR_SUCCESS ? key : nullptr;
}

}  // namespace

SharedMemoryBlock::SharedMemoryBlock(const VString& name, int32_t dataSize, int32_t accessMode, bool* ok) {
  Create(name, dataSize, accessMode, ok);
}

// Create makes this object the creator, so the copy is accepted in each access mode. An empty
// memory block gives a block of size 0 and still succeeds.
SharedMemoryBlock::SharedMemoryBlock(const VString& name, VMemoryMgr& manager, VBlockRef block, int32_t accessMode,
                                     bool* ok) {
  *ok = false;
  if (!block) return;
  const int32_t size = manager.GetBlockSize(block);
  Create(name, size, accessMode, ok);
  if (!*ok) return;
  Write(manager.LockBlock(block), size, 0);
  manager.UnlockBlock(block);
}

// The listing goes with the creator, even while openers still hold the block; the memory's own
// name goes with the last holder.
SharedMemoryBlock::~SharedMemoryBlock() {
  Leave();
  if (fCreator) UnregisterSharedMemoryName(*this);
}

// Gives up this object's hold and returns it to the unopened state. Create and Open must call it
// before AssignString, because SystemName builds the name to unlink from the object's text.
void SharedMemoryBlock::Leave() {
  if (fMutex.IsOpen()) {
    MutexHold hold(&fMutex);
    if (hold.held()) {
      fMutex.RemoveHolder();
      // Counted under the mutex and after removing our own hold, so 0 means nobody else is left.
      // Unlinking takes away only the names; the mapping stays valid until it is closed below.
      if (fMutex.LivingHolders() == 0) {
        HostSharedMemory::Unlink(SystemName().c_str());
        HostSharedMutex::Unlink(SystemName().c_str());
      }
    }
  }
  fMapping.Close();
  fMutex.Close();
  fReadOnlyView = false;
}

std::string SharedMemoryBlock::SystemName() const { return NativeName(*this); }

void SharedMemoryBlock::Create(const VString& name, int32_t dataSize, int32_t accessMode, bool* ok) {
  *ok = false;
  Leave();
  fCreator = false;
  AssignString(name);
  const std::string native = NativeName(name);
  // Keeps the size at or below 2147483631, so that adding the header's 8 bytes cannot overflow 32
  // bits. A size of 0 is allowed.
  if (!UsableName(name, native) || dataSize < 0 || dataSize > INT32_MAX - kHeaderBytes - 8) return;
  if (!fMutex.CreateOrOpen(native.c_str())) return;
  bool created = false;
  {
    // The stale check, the creation and the new hold share one lock. Otherwise an Open in another
    // program could find the new block without a holder and unlink it.
    MutexHold hold(&fMutex);
    // A block none of whose holders lives is what a crash left: its name is free again.
    if (hold.held() && fMutex.LivingHolders() == 0) HostSharedMemory::Unlink(native.c_str());
    created = hold.held() && fMapping.Create(native.c_str(), dataSize, accessMode) && fMutex.AddHolder();
  }
  if (!created) {
    fMapping.Close();
    fMutex.Close();
    return;
  }
  fMapping.Flush(0, 0);
  // Set only on success: after a failed Create the destructor must not remove the listing of a
  // block that belongs to another program.
  fCreator = true;
  *ok = true;
  RegisterSharedMemoryName(name);
}

void SharedMemoryBlock::Open(const VString& name, bool* ok) {
  *ok = false;
  Leave();
  fCreator = false;
  AssignString(name);
  const std::string native = NativeName(name);
  if (!UsableName(name, native)) return;
  // The memory is tried first, because CreateOrOpen would make a mutex even for a name that has no
  // block.
  if (!fMapping.Open(native.c_str()) || !fMutex.CreateOrOpen(native.c_str())) {
    UnregisterSharedMemoryName(name);  // left by a creator that ended without closing it
    fMapping.Close();
    fMutex.Close();
    return;
  }
  bool joined = false;
  {
    MutexHold hold(&fMutex);
    // No living holder means a crash left the block: both names and the listing go, and joined
    // stays false, so the open fails. Otherwise the hold is added under the same lock, before the
    // last holder can leave.
    if (hold.held() && fMutex.LivingHolders() == 0) {
      HostSharedMemory::Unlink(native.c_str());
      HostSharedMutex::Unlink(native.c_str());
      UnregisterSharedMemoryName(name);
    } else if (hold.held()) {
      joined = fMutex.AddHolder();
    }
  }
  if (!joined) {
    fMapping.Close();
    fMutex.Close();
    return;
  }
  // In this mode the opener's view itself is made read-only, which also covers the pointer from
  // GetData. In kSharedMemoryCreatorWrites only the Writable test in Write and Counter holds
  // openers back.
  if (fMapping.GetAccessMode() == kSharedMemoryOpenersRead) fReadOnlyView = fMapping.MakeReadOnly();
  *ok = true;
}

// With 4096 bytes mapped there is room for 4088: a header saying 5000 gives 4088, one saying -1
// gives 0. The inner max keeps the upper limit from falling below 0, which std::clamp does not
// permit.
int32_t SharedMemoryBlock::BoundedSize() const {
  if (!fMapping.IsOpen()) return 0;
  const int64_t room = int64_t(fMapping.MappedBytes()) - kHeaderBytes;
  return int32_t(std::clamp<int64_t>(fMapping.GetDataSize(), 0, std::max<int64_t>(room, 0)));
}

// The view made read-only stays so whatever the header says later.
bool SharedMemoryBlock::Writable() const {
  // The creator may write in every mode, an opener only while the header says
  // kSharedMemoryAllWrite.
  return !fReadOnlyView && (fCreator || fMapping.GetAccessMode() == kSharedMemoryAllWrite);
}

int32_t SharedMemoryBlock::GetSize(int32_t* accessMode) const {
  const bool whole = fMapping.IsOpen() && fMutex.IsOpen();
  if (accessMode) *accessMode = whole ? fMapping.GetAccessMode() : 0;
  return whole ? BoundedSize() : 0;
}

// Access through this pointer takes no mutex and is not cut to BoundedSize; the pointer ends with
// the mapping, at the next Create or Open or at destruction.
char* SharedMemoryBlock::GetData() const { return fMapping.GetData(); }

void SharedMemoryBlock::Flush() { fMapping.Flush(0, 0); }

// Returns the bytes written, which may be fewer than asked: in a block of 100, 20 bytes at offset
// 90 write 10. A failed wait, a refused mode and an offset at or past the end all give 0.
int32_t SharedMemoryBlock::Write(const void* source, int32_t count, int32_t offset) {
  MutexHold hold(&fMutex);
  if (!hold.held() || !fMapping.IsOpen() || !Writable() || count <= 0 || offset < 0) return 0;
  // Taken once, since another program could change the header between the offset test and the cut.
  const int32_t size = BoundedSize();
  if (offset >= size) return 0;
  count = std::min(count, size - offset);
  std::memcpy(fMapping.GetData() + offset, source, size_t(count));
  // Flush positions count from the start of the mapping, not of the data.
  fMapping.Flush(size_t(kHeaderBytes + offset), size_t(count));
  return count;
}

// Cuts the range as Write does but needs no write permission; the destination beyond the returned
// count is left untouched.
int32_t SharedMemoryBlock::Read(void* destination, int32_t count, int32_t offset) {
  MutexHold hold(&fMutex);
  if (!hold.held() || !fMapping.IsOpen() || count <= 0 || offset < 0) return 0;
  const int32_t size = BoundedSize();
  if (offset >= size) return 0;
  count = std::min(count, size - offset);
  std::memcpy(destination, fMapping.GetData() + offset, size_t(count));
  return count;
}

// Returns the value from before the operation, for set and add too. A result of 0 can also mean
// that the wait failed or the offset lies outside the block.
int32_t SharedMemoryBlock::Counter(int32_t value, int32_t offset, CounterOperation operation) {
  if (offset < 0 || offset > INT32_MAX - 7) return 0;
  // Rounds up to a multiple of 4: 5 becomes 8, and 8 stays. The test above keeps the addition from
  // overflowing.
  offset = (offset + 3) & ~3;
  MutexHold hold(&fMutex);
  if (!hold.held() || !fMapping.IsOpen()) return 0;
  const bool writable = Writable();
  int32_t previous = 0;
  // All 4 bytes must fit: a block of 10 has counters at 0 and 4, but not at 8.
  if (int64_t(offset) + 4 <= BoundedSize()) {
    char* slot = fMapping.GetData() + offset;
    std::memcpy(&previous, slot, 4);
    int32_t next = previous;
    if (operation == CounterOperation::kSet) next = value;
    // Unsigned addition wraps round, where signed overflow would be undefined.
    if (operation == CounterOperation::kAdd) next = int32_t(uint32_t(previous) + uint32_t(value));
    // Without write permission the previous value is still returned, but nothing is stored.
    if (writable && operation != CounterOperation::kGet) std::memcpy(slot, &next, 4);
  }
  if (writable) fMapping.Flush(0, 0);
  return previous;
}

int32_t SharedMemoryBlock::GetCounter(int32_t offset) { return Counter(0, offset, CounterOperation::kGet); }

int32_t SharedMemoryBlock::SetCounter(int32_t value, int32_t offset) {
  return Counter(value, offset, CounterOperation::kSet);
}

int32_t SharedMemoryBlock::AddToCounter(int32_t delta, int32_t offset) {
  return Counter(delta, offset, CounterOperation::kAdd);
}

std::vector<VAnsiText> ListSharedMemoryBlocks() {
  std::vector<VAnsiText> names;
  HKEY key = OpenListKey();
  if (!key) return names;
  char name[256];
  for (uint32_t index = 0;; ++index) {
    // RegEnumValueA replaces size with the length of the name, so the capacity is set again for
    // each call.
    uint32_t size = sizeof name;
    if (RegEnumValueA(key, index, name, &size) != ERROR_SUCCESS) break;
    VAnsiText text;
    text.FromCString(name, kCharSetUtf8);
    names.push_back(text);
  }
  RegCloseKey(key);
  return names;
}

void RegisterSharedMemoryName(const VString& name) {
  HKEY key = OpenListKey();
  if (!key) return;
  // The value's name is the whole entry; its data is just a terminator.
  const uint8_t empty[1] = {0};
  RegSetValueExA(key, NativeName(name).c_str(), 0, REG_SZ, empty, 1);
  RegCloseKey(key);
}

void UnregisterSharedMemoryName(const VString& name) {
  HKEY key = OpenListKey();
  if (!key) return;
  RegDeleteValueA(key, NativeName(name).c_str());
  RegCloseKey(key);
}

// The wait is bounded, so a program that keeps the mutex makes an operation fail instead of
// hanging it. A mutex that is not open fails at once, which is how Read and Write on an unopened
// block return 0.
bool WaitSharedMemoryMutex(HostSharedMutex* mutex) {
  return mutex && mutex->IsOpen() && mutex->Wait(kSharedMemoryWaitMilliseconds);
}

void ReleaseSharedMemoryMutex(HostSharedMutex* mutex) {
  if (mutex) mutex->Release();
}

namespace {

// Joins the block as an opener only while copying; the destructor of shared leaves it again on
// each return. The caller gets a separate copy, or null when the open or the allocation fails.
VBlockRef NewBlockFromSharedBlock(VMemoryMgr& manager, const char* name) {
  VAnsiText text;
  text.FromCString(name, kCharSetAnsi);
  bool ok = false;
  SharedMemoryBlock shared;
  shared.Open(text, &ok);
  if (!ok) return nullptr;
  const int32_t size = shared.GetSize(nullptr);
  VBlockRef block = manager.NewBlock(size, 0);
  if (!block) return nullptr;
  shared.Read(manager.LockBlock(block), size, 0);
  manager.UnlockBlock(block);
  return block;
}

}  // namespace

SharedBlockServices SystemSharedBlockServices() {
  return SharedBlockServices{.newBlockFromSharedMemory = NewBlockFromSharedBlock};
}
