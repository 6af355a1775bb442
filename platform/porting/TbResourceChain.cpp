// TbResourceChain: the state of the resource files and the loading of resource data. A handle is
// trusted only while it is alive and carries the resource bit: a caller that disposed of one by
// mistake leaves the map nothing dangling.
#include "platform/porting/TbResourceChain.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/porting/PortingState.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbOpenFiles.h"
#include "platform/porting/TbResourceFork.h"

TbResourceState& TbResState() { return CurrentPortingState().resources; }

TbOSErr TbResSetError(TbOSErr error) {
  TbResState().error = error;
  return error;
}

TbResFile* TbResFindFile(int16_t refNum) {
  for (auto& file : TbResState().chain) {
    if (file->refNum == refNum) return file.get();
  }
  return nullptr;
}

std::vector<TbResFile*> TbResSearchedFiles(bool currentOnly) {
  std::vector<TbResFile*> files;
  auto& chain = TbResState().chain;
  // Walks from the last opened file down. With A, B, C opened in that order and B current, the
  // result is B, A; C is passed over. If no file is current the list is empty and look-ups find
  // nothing.
  for (size_t i = chain.size(); i-- > 0;) {
    if (!files.empty()) {
      files.push_back(chain[i].get());
    } else if (chain[i]->refNum == TbResState().current) {
      files.push_back(chain[i].get());
      if (currentOnly) break;
    }
  }
  return files;
}

namespace {

// TbIsHandle must come first, so that the state is read only from a handle that is alive.
bool IsLiveResourceHandle(TbHandle h) {
  return h && TbIsHandle(h) && (TbHGetState(h) & kTbHandleResource);
}

}  // namespace

void TbResForgetHandle(TbResEntry* entry) {
  if (!entry->handle) return;
  auto& byHandle = TbResState().byHandle;
  auto found = byHandle.find(entry->handle);
  // The record is erased only if it is still this entry's, as the same handle value may since have
  // been registered for another resource.
  if (found != byHandle.end() && found->second == entry) byHandle.erase(found);
  entry->handle = nullptr;
}

TbResEntry* TbResEntryOf(TbHandle h) {
  if (!h) return nullptr;
  auto& byHandle = TbResState().byHandle;
  auto found = byHandle.find(h);
  if (found == byHandle.end()) return nullptr;
  TbResEntry* entry = found->second;
  // A handle disposed of elsewhere, or reused as an ordinary one, lacks the resource bit. Its
  // stale record is dropped here, so the next look-up makes a new handle.
  if (!IsLiveResourceHandle(h)) {
    TbResForgetHandle(entry);
    return nullptr;
  }
  return entry;
}

TbOSErr TbResReadAt(const TbResFile& file, uint64_t offset, void* buffer, uint32_t count) {
  if (file.fd < 0) {
    if (offset + count > file.memorySize) return kTbMapReadErr;
    if (count) std::memcpy(buffer, file.memory + offset, count);
    return kTbNoErr;
  }
  uint64_t done = 0;
  while (done < count) {
    // pread may return fewer bytes than asked, so the loop goes on from where it stopped; it does
    // not move the file position.
    ssize_t n = pread(file.fd, static_cast<char*>(buffer) + done, count - done, off_t(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return kTbIoErr;
    if (n == 0) return kTbMapReadErr;  // the file is shorter than its map says
    done += uint64_t(n);
  }
  return kTbNoErr;
}

TbOSErr TbResWriteAt(int fd, const uint8_t* bytes, size_t size, uint64_t offset) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = pwrite(fd, bytes + done, size - done, off_t(offset + done));
    if (n < 0 && errno == EINTR) continue;
    // A write of zero bytes counts as an error, since repeating it might never end.
    if (n <= 0) return n < 0 ? TbErrorFromErrno(errno) : kTbIoErr;
    done += size_t(n);
  }
  return kTbNoErr;
}

TbOSErr TbResFileForm(const TbResEntry& entry, std::vector<uint8_t>* bytes) {
  // Pending bytes are newer than those in the file, so they come first.
  if (entry.hasPending) {
    *bytes = entry.pending;
    return kTbNoErr;
  }
  // Added but never written: success with no bytes, not an error.
  if (!entry.onDisk) {
    bytes->clear();
    return kTbNoErr;
  }
  const TbResFile& file = *entry.owner;
  uint8_t word[4];
  // The data is preceded by a four-byte length. With dataStart 256 and diskOffset 100, the length
  // is at 356 and the data at 360.
  if (TbOSErr err = TbResReadAt(file, uint64_t(file.dataStart) + entry.diskOffset, word, 4)) return err;
  uint32_t length = 0;
  if (TbOSErr err = TbReadForkDataLength(word, entry.diskOffset, file.dataLength, &length)) return err;
  // Handle sizes are signed 32-bit, so a longer resource could not be held.
  if (length > uint32_t(INT32_MAX)) return kTbMapReadErr;
  bytes->resize(length);
  return TbResReadAt(file, uint64_t(file.dataStart) + entry.diskOffset + 4, bytes->data(), length);
}

TbOSErr TbResLoad(TbResEntry* entry) {
  std::vector<uint8_t> bytes;
  // Reading comes before any change to the handle, so a read error leaves it as it was.
  if (TbOSErr err = TbResFileForm(*entry, &bytes)) return err;
  const int32_t size = int32_t(bytes.size());
  // A live handle is refilled rather than replaced, so copies of it held by callers stay valid
  // after a purge.
  TbHandle h = entry->handle && TbResEntryOf(entry->handle) == entry ? entry->handle : nullptr;
  if (h) {
    TbSetHandleSize(h, size);
    if (TbMemError() != kTbNoErr) return kTbMemFullErr;
  } else {
    h = TbNewHandle(size);
    if (!h) return kTbMemFullErr;
    entry->handle = h;
    TbResState().byHandle[h] = entry;
  }
  if (size) std::memcpy(*h, bytes.data(), bytes.size());
  TbResConvert(*entry->owner, entry->type, kTbToHost, *h, size);
  uint8_t state = kTbHandleResource;
  // A changed resource is never made purgeable, even if its attributes ask for it, because a purge
  // would lose the edits.
  if ((entry->attributes & kTbResPurgeable) && !(entry->attributes & kTbResChanged)) state |= kTbHandlePurgeable;
  if (entry->attributes & kTbResLocked) state |= kTbHandleLocked;
  TbHSetState(h, state);
  return kTbNoErr;
}

TbHandle TbResHandleFor(TbResEntry* entry) {
  TbHandle h = entry->handle && TbResEntryOf(entry->handle) == entry ? entry->handle : nullptr;
  // With loading off, a resource without a handle gets an empty one that TbLoadResource can fill
  // later.
  if (!h && !TbResState().load) {
    h = TbNewHandle(0);
    if (!h) {
      TbResSetError(kTbMemFullErr);
      return nullptr;
    }
    TbEmptyHandle(h);
    // Without this bit TbResEntryOf would take the new handle for a stale one and forget it.
    TbHSetState(h, kTbHandleResource);
    entry->handle = h;
    TbResState().byHandle[h] = entry;
  }
  // Also reloads a handle that was purged or handed out empty; one with data is returned
  // untouched.
  if (TbResState().load && (!h || !*h)) {
    if (TbOSErr err = TbResLoad(entry)) {
      TbResSetError(err);
      return nullptr;
    }
    h = entry->handle;
  }
  TbResSetError(kTbNoErr);
  return h;
}
