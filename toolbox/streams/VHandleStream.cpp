// VHandleStream: many small writes resize the handle once per 1024 bytes, not to a multiple of
// anything; a close with cut gives back the room left over.
#include "toolbox/streams/VHandleStream.h"

#include <cstring>

#include "toolbox/values/VMemoryMgr.h"

namespace {

constexpr uint32_t kWriteSlack = 1024;

}  // namespace

VHandleStream::VHandleStream(TbHandle* variable) {
  if (variable && *variable) {
    fHandle = *variable;
  } else {
    // Both a null variable and a variable holding null lead here. Handing the new block to the
    // variable leaves fOwnsHandle false, so the destructor disposes only of a block that no
    // variable received.
    fHandle = gDefaultMemoryMgr->NewEmptyBlock();
    if (variable)
      *variable = fHandle;
    else
      fOwnsHandle = fHandle != nullptr;
  }
  if (fHandle) fLength = fCapacity = uint32_t(gDefaultMemoryMgr->GetBlockSize(fHandle));
}

VHandleStream::~VHandleStream() {
  if (fOwnsHandle) gDefaultMemoryMgr->DisposeBlock(fHandle);
}

// Ends the lock and forgets the sizes but keeps fHandle, so the stream can be opened again.
// Callers that need the old error or length must save them before this call.
void VHandleStream::Reset() {
  // fData doubles as the sign that this stream holds a lock; an empty handle opened for writing
  // has none until its first write.
  if (fData) gDefaultMemoryMgr->UnlockBlock(fHandle);
  fData = nullptr;
  fPosition = fLength = fCapacity = fWrittenEnd = 0;
  fOpen = fWriting = false;
  // Leaving an error behind makes the reads, writes and seeks of a closed stream stop at their
  // first test.
  fError = kStreamNotOpen;
}

int16_t VHandleStream::OpenReading() {
  if (fOpen) return kStreamAlreadyOpen;
  if (!fHandle) return fError = kStreamNoData;
  VMemoryMgr* manager = gDefaultMemoryMgr;
  fData = manager->LockBlock(fHandle);
  if (!fData) return fError = kStreamCannotLock;
  fError = 0;
  fOpen = true;
  fWriting = false;
  fLength = fCapacity = uint32_t(manager->GetBlockSize(fHandle));
  fPosition = 0;
  return 0;
}

int16_t VHandleStream::OpenWriting() {
  if (fOpen) return kStreamAlreadyOpen;
  if (!fHandle) return fError = kStreamNoData;
  VMemoryMgr* manager = gDefaultMemoryMgr;
  // Resize unlocks and relocks the block as it grows, so a lock that somebody else holds is
  // refused at the opening.
  if (manager->IsBlockLocked(fHandle)) return fError = kStreamHandleLocked;
  fLength = uint32_t(manager->GetBlockSize(fHandle));
  fData = nullptr;
  // An empty block is left unlocked with fData null, which sends the first write through Resize.
  if (fLength > 0) {
    fData = manager->LockBlock(fHandle);
    if (!fData) return fError = kStreamNoMemory;
  }
  fError = 0;
  fCapacity = fLength;
  fOpen = fWriting = true;
  fPosition = fWrittenEnd = 0;
  return 0;
}

int16_t VHandleStream::CloseReading() {
  if (!fOpen) return fError;
  if (fWriting) return kStreamOpenForWriting;
  int16_t before = fError;
  Reset();
  return before;
}

int16_t VHandleStream::CloseWriting(bool cut) {
  if (!fOpen) return fError;
  if (!fWriting) return kStreamNotOpenForWriting;
  int16_t before = fError;
  uint32_t length = fLength;
  Reset();
  // The cut comes after Reset because the block must be unlocked to change size. Ten bytes written
  // to an empty handle leave a block of 1,034 bytes, which is cut to 10.
  if (before <= kStreamEndOfData && cut) gDefaultMemoryMgr->SetBlockSize(fHandle, int32_t(length));
  return before;
}

// Resizing may move the block, so fData is taken afresh, and the capacity is read back from the
// manager, which keeps it true even after a refused resize.
bool VHandleStream::Resize(uint32_t size) {
  VMemoryMgr* manager = gDefaultMemoryMgr;
  if (fData) manager->UnlockBlock(fHandle);
  bool resized = size <= INT32_MAX && manager->SetBlockSize(fHandle, int32_t(size));
  fCapacity = uint32_t(manager->GetBlockSize(fHandle));
  fData = manager->LockBlock(fHandle);
  return resized && fData;
}

int16_t VHandleStream::PutRawData(const void* data, int32_t count) {
  if (fError != 0) return fError;
  if (!fWriting) return kStreamNotOpenForWriting;
  if (count <= 0) return 0;
  // The sum is made in 64 bits so that it can't wrap near the top of the 32-bit range.
  uint64_t end = uint64_t(fPosition) + uint32_t(count);
  // With position 100, 50 bytes to write and a capacity of 120, the end is 150 and the block is
  // resized to 1,174. The next 1,024 bytes then need no resize.
  if (!fData || fCapacity < end) {
    // The clamp only keeps the cast from wrapping; a size that large is above INT32_MAX and Resize
    // refuses it.
    if (!Resize(uint32_t(end + kWriteSlack > UINT32_MAX ? UINT32_MAX : end + kWriteSlack)) || fCapacity < end)
      return fError = kStreamCannotGrow;
  }
  std::memcpy(fData + fPosition, data, size_t(count));
  fPosition = uint32_t(end);
  if (fPosition > fLength) fLength = fPosition;
  // This differs from fLength when old data is longer: 10 bytes written at the start of a block of
  // 100 leave the length at 100 and the written end at 10.
  if (fPosition > fWrittenEnd) fWrittenEnd = fPosition;
  return 0;
}

int16_t VHandleStream::GetRawData(void* buffer, int32_t* count) {
  if (fError != 0) {
    *count = 0;
    return fError;
  }
  if (fWriting) {
    *count = 0;
    return kStreamOpenForWriting;
  }
  if (*count < 0) *count = 0;
  // SetPos doesn't check its argument, so the position can lie beyond the data; without this test
  // the subtraction below would wrap.
  if (fPosition > fLength) {
    *count = 0;
    return fError = kStreamEndOfData;
  }
  uint32_t rest = fLength - fPosition;
  // A short read still delivers what is left: at position 90 of 100, asking for 20 gives 10 bytes
  // and the end-of-data error. Asking for exactly 10 succeeds, and only the next read fails.
  if (rest < uint32_t(*count)) {
    *count = int32_t(rest);
    fError = kStreamEndOfData;
  }
  std::memcpy(buffer, fData + fPosition, size_t(*count));
  fPosition += uint32_t(*count);
  return fError;
}

int32_t VHandleStream::GetPos() { return fOpen && fError <= kStreamEndOfData ? int32_t(fPosition) : -1; }

int16_t VHandleStream::SetSize(int32_t size) {
  if (fError != 0) return fError;
  if (!fWriting) return kStreamNotOpenForWriting;
  uint32_t wanted = size < 0 ? 0 : uint32_t(size);
  if (wanted < fLength) wanted = fLength;
  if (!Resize(wanted)) return fError = kStreamCannotGrow;
  return 0;
}

int16_t VHandleStream::SetPos(int32_t position) {
  // Seeking clears an end-of-data error, so reading can go on after it; more serious errors stay.
  if (fError > kStreamEndOfData) return fError;
  fError = 0;
  fPosition = uint32_t(position);
  return 0;
}

// Searches from the current position without moving it. The result is the offset from the start of
// the data plus 1, so that 0 can mean not found: a match at offset 6 gives 7.
int32_t VHandleStream::FindBytes(const void* value, int32_t size) const {
  if (fError != 0 || !fData) return 0;
  for (uint64_t i = fPosition; i + uint32_t(size) <= fLength; ++i)
    if (std::memcmp(fData + i, value, size_t(size)) == 0) return int32_t(i + 1);
  return 0;
}

int32_t VHandleStream::FindByte(uint8_t value) { return FindBytes(&value, 1); }

// The value is compared as it lies in memory, so it matches data in the machine's own byte order.
int32_t VHandleStream::FindWord(int16_t value) { return FindBytes(&value, 2); }

int32_t VHandleStream::FindLong(int32_t value) { return FindBytes(&value, 4); }
