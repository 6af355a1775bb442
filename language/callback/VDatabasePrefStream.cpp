#include "language/callback/VDatabasePrefStream.h"

#include <cstring>

#include "language/core/StoredResources.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "toolbox/streams/ResourceValues.h"
#include "toolbox/values/VMemoryMgr.h"

namespace {

constexpr int16_t kLengthResource = 1;
constexpr int16_t kDataResource = 2;

// The settings file's own resource of the type and number, its data replaced (or added).
bool Stage(TbTypeCode type, int16_t id, const void* data, int32_t length) {
  return WriteResourceValue(type, id, data, length, false) == 0;
}

}  // namespace

database_pref_detail::HandleHolder::~HandleHolder() {
  if (handle) gDefaultMemoryMgr->DisposeBlock(handle);
}

VDatabasePrefStream::VDatabasePrefStream(TbTypeCode type) : VHandleStream(&handle), fType(type) {}

VDatabasePrefStream::~VDatabasePrefStream() = default;

int16_t VDatabasePrefStream::OpenReading() {
  if (!handle) return VHandleStream::OpenReading();
  const int32_t length = ReadResourceLong(fType, kLengthResource, 0);
  if (length < 0) return -1;
  if (length > 0) {
    TbHandle stored = nullptr;
    if (GetStoredResource(fType, kDataResource, &stored, false) != 0 || !stored) return -1;
    const int32_t held = TbGetHandleSize(stored);
    bool read = held >= length && gDefaultMemoryMgr->SetBlockSize(handle, length);
    if (read) {
      char* into = gDefaultMemoryMgr->LockBlock(handle);
      read = into != nullptr;
      if (read) std::memcpy(into, *stored, size_t(length));
      gDefaultMemoryMgr->UnlockBlock(handle);
    }
    TbDisposeHandle(stored);
    if (!read) return -1;
  } else {
    gDefaultMemoryMgr->SetBlockSize(handle, 0);
  }
  return VHandleStream::OpenReading();
}

int16_t VDatabasePrefStream::CloseWriting(bool cut) {
  const int32_t length = GetSize();
  const int16_t closed = VHandleStream::CloseWriting(cut);
  if (closed > kStreamEndOfData || !handle) return closed;
  if (!UseSettingsFile(kTbFsRdWrPerm)) return -1;
  char* data = gDefaultMemoryMgr->LockBlock(handle);
  bool stored = (data != nullptr || length == 0) && Stage(fType, kDataResource, data, length) &&
                Stage(fType, kLengthResource, &length, int32_t(sizeof length));
  gDefaultMemoryMgr->UnlockBlock(handle);
  // Both go to the disk in the one update: the file's update switches to the new image whole.
  if (stored) {
    TbUpdateResFile(TbCurResFile());
    stored = TbResError() == 0;
  }
  ReleaseSettingsFile();
  return stored ? closed : -1;
}
