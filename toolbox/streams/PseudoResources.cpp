// PseudoResources: the front end forwards to the manager and the file objects. Opening forces past
// an open mark left by a program that crashed; a file that another program is writing is still
// refused, since each writer holds the file's operating-system lock. A create that finds a file it
// cannot open reports the failure rather than a number the caller could not use.
#include "toolbox/streams/PseudoResources.h"

#include <cstring>

#include "toolbox/streams/CPseudoResFile.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/PathToFileSpec.h"
#include "toolbox/streams/PseudoResChanges.h"
#include "toolbox/streams/PseudoResWaitServices.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/values/VTypedArrays.h"

namespace {

// The standard wait service turns this into 60 * 1000 / 60 = 1000 milliseconds.
constexpr uint32_t kEditLockRetryTicks = 60;

// Null, with the error set, when there is no manager or no current file. On success PseudoResError
// is left as it was, so an older error can still be in it.
CPseudoResFile* CurrentFile() {
  CPseudoResFile* file = gPseudoResManager ? gPseudoResManager->Current() : nullptr;
  if (!file) PseudoResError = kPseudoResNoFile;
  return file;
}

// Finds the file that holds the handle, whichever file is current, so changes and marks reach the
// right file. Failure has its own error code, different from that of CurrentFile.
CPseudoResFile* FileOfHandle(TbHandle data) {
  CPseudoResFile* file = gPseudoResManager ? gPseudoResManager->FileOfHandle(data) : nullptr;
  if (!file) PseudoResError = kPseudoResNoFileOfHandle;
  return file;
}

// Sets an error itself only when there is no manager; a number the manager does not find is the
// manager's to report.
CPseudoResFile* FileOfRef(int16_t refNum) {
  if (!gPseudoResManager) {
    PseudoResError = kPseudoResNoFile;
    return nullptr;
  }
  return gPseudoResManager->FileOfRef(refNum);
}

// The first file of the chain that has the entry.
CPseudoResFile* FileWith(TbTypeCode type, int16_t id, bool includeProtected) {
  if (!gPseudoResManager) {
    PseudoResError = kPseudoResNoFile;
    return nullptr;
  }
  return gPseudoResManager->FileWith(type, id, includeProtected);
}

// Shared by the five mark functions below, which differ only in the operation they pass. False
// when no file holds the handle.
bool Mark(TbHandle data, int16_t operation) {
  CPseudoResFile* file = FileOfHandle(data);
  return file && file->SetResourceMark(data, operation);
}

// An array's elements as a handle of their own, exactly as long as they are.
TbHandle HandleOfArray(VArray* array) {
  if (!array) return nullptr;
  // Worked out first, because the array is deleted below: 3 elements of 2 bytes give 6.
  const int32_t bytes = array->GetCount() * array->GetElementSize();
  // Detaching before the delete keeps the data alive; from here on the handle belongs to this
  // function and then to its caller.
  TbHandle data = array->DetachHandle();
  delete array;
  // An array without a handle becomes a handle of length zero, so an empty list can be told from a
  // failure, which is null.
  if (!data) data = TbNewHandle(0);
  if (!data) {
    PseudoResError = kPseudoResNoMemory;
    return nullptr;
  }
  // Cuts off room the array may have kept beyond its elements, since callers can take the handle's
  // size as the length of the list.
  TbSetHandleSize(data, bytes);
  return data;
}

// A new file object for the file spec, created or opened by start; its reference number, or 0 with the
// failure in PseudoResError (the object is given back then).
template <typename Start>
int16_t StartPseudoResFile(const TbFileSpec* spec, bool readOnly, Start start) {
  if (!spec || !gPseudoResManager) {
    PseudoResError = kPseudoResNoFile;
    return 0;
  }
  auto* file = new CPseudoResFile(*spec, readOnly);
  if (!file) {
    PseudoResError = kPseudoResNoMemory;
    return 0;
  }
  if (!start(*file)) {
    // The error is saved across the delete, so that whatever the destructor does to
    // PseudoResError, the caller sees why the start failed.
    const int16_t error = PseudoResError;
    delete file;
    PseudoResError = error;
    return 0;
  }
  // The object stays alive after success; callers reach it again through its reference number and
  // FileOfRef.
  return file->GetRefNum();
}

}  // namespace

// ---- files ----

void UpdateWrittenPseudoResFiles() {
  if (!PseudoResWritten) return;
  // Cleared before the update, so a write noted while the files are being updated is kept for the
  // next call.
  PseudoResWritten = false;
  UpdateAllPseudoResFiles();
}

// May be called again: the file list and the manager are made only when absent, while the change
// records, the error and the settings below go back to their starting values each time.
void InitPseudoResources() {
  if (!gAllPseudoResFiles) gAllPseudoResFiles = new VPtrArray(8);
  if (!gPseudoResManager) gPseudoResManager = new CPseudoResManager;
  ResetResourceChanges();
  PseudoResError = 0;
  gPseudoResDataMark = kPseudoResDataMark;
  gPseudoResClockOffset = 0;
  gPseudoResPollInterval = 480;
  gPseudoResLoad = true;
}

int16_t CreatePseudoResFile(const TbFileSpec* spec, TbTypeCode creator, TbTypeCode fileType) {
  return StartPseudoResFile(spec, false, [&](CPseudoResFile& file) { return file.Create(creator, fileType); });
}

int16_t OpenPseudoResFile(const TbFileSpec* spec, bool readOnly) {
  return StartPseudoResFile(spec, readOnly, [](CPseudoResFile& file) { return file.Open(true); });
}

// A path that cannot be turned into a file spec gives -1, while a file that fails to open gives 0,
// so callers must allow for both.
int16_t OpenPseudoResFileByPath(const char* path) {
  TbFileSpec spec{};
  if (PathToFileSpec(path, &spec) != 0) {
    PseudoResError = kPseudoResNotPseudoFile;
    return -1;
  }
  return OpenPseudoResFile(&spec, false);
}

// Follows the same steps as StartPseudoResFile, including the error saved across the delete, but
// starts the object with OpenOldFormat.
int16_t OpenOldPseudoResFile(const TbFileSpec* spec) {
  if (!spec || !gPseudoResManager) {
    PseudoResError = kPseudoResNoFile;
    return 0;
  }
  auto* file = new CPseudoResFile(*spec, false);
  if (!file) {
    PseudoResError = kPseudoResNoMemory;
    return 0;
  }
  if (!file->OpenOldFormat()) {
    const int16_t error = PseudoResError;
    delete file;
    PseudoResError = error;
    return 0;
  }
  return file->GetRefNum();
}

bool ClosePseudoResFile(int16_t refNum, bool updateFirst) {
  CPseudoResFile* file = FileOfRef(refNum);
  if (!file) return false;
  file->Close(updateFirst);
  // The file object is not used again after Close; the result is read from the global error.
  return PseudoResError == 0;
}

bool UpdatePseudoResFile(int16_t refNum) {
  CPseudoResFile* file = FileOfRef(refNum);
  return file && file->UpdateFile();
}

void UpdateAllPseudoResFiles() {
  if (gPseudoResManager) gPseudoResManager->UpdateAll();
}

// Returns nothing, so a caller learns of a failure only from PseudoResError.
void UsePseudoResFile(int16_t refNum) {
  if (gPseudoResManager) {
    gPseudoResManager->MakeCurrent(refNum);
  } else {
    PseudoResError = kPseudoResNoFile;
  }
}

int16_t CurPseudoResFile() {
  CPseudoResFile* file = CurrentFile();
  if (!file) return 0;
  // Cleared on success, so that a result of 0 with an error set can only mean that there is no
  // current file.
  PseudoResError = 0;
  return file->GetRefNum();
}

bool IsLocalPseudoResFile(int16_t refNum) {
  CPseudoResFile* file = FileOfRef(refNum);
  return file && file->IsLocal();
}

// False also when the number belongs to no file, so it does not prove that an open file of another
// kind exists.
bool PseudoResFileIsNative(int16_t refNum) {
  CPseudoResFile* file = FileOfRef(refNum);
  return file && file->IsNative();
}

// Null is allowed and leaves no structure file. The change is noted in either case, but only a
// real file is tagged.
void SetStructurePseudoResFile(CPseudoResFile* file) {
  gStructurePseudoResFile = file;
  NotePseudoResourceChange();
  if (file) file->SetTag(kPseudoResTagStructure);
}

// Without a manager the answer is 0 bytes and no error is set.
int32_t PurgePseudoResources(int32_t wantedBytes) {
  return gPseudoResManager ? gPseudoResManager->Purge(wantedBytes) : 0;
}

// ---- getting ----

TbHandle GetPseudoResource(TbTypeCode type, int16_t id, bool includeProtected) {
  if (!gPseudoResManager) {
    PseudoResError = kPseudoResNoFile;
    return nullptr;
  }
  return gPseudoResManager->GetResource(type, id, includeProtected);
}

// Asks the current file alone and includes protected entries, whereas GetPseudoResource goes
// through the manager and lets the caller choose.
TbHandle Get1PseudoResource(TbTypeCode type, int16_t id) {
  CPseudoResFile* file = CurrentFile();
  return file ? file->GetResource(type, id, true) : nullptr;
}

TbHandle GetIndexedPseudoResource(TbTypeCode type, int16_t index) {
  CPseudoResFile* file = CurrentFile();
  return file ? file->GetIndexedResource(type, index) : nullptr;
}

TbHandle FindPseudoResourceHandle(TbTypeCode type, int16_t id) {
  if (!gPseudoResManager) {
    PseudoResError = kPseudoResNoFile;
    return nullptr;
  }
  return gPseudoResManager->FindResourceHandle(type, id);
}

TbHandle FetchPseudoResource(TbTypeCode type, int16_t id, bool* busy, bool includeProtected) {
  // Set before the search, so the caller gets a defined answer even when no file has the entry.
  if (busy) *busy = false;
  CPseudoResFile* file = FileWith(type, id, includeProtected);
  return file ? file->FetchForEditing(type, id, busy, includeProtected) : nullptr;
}

// The one wait of the front end: while another process holds the edit lock, this process sleeps a
// second and tries again. Only a file mirrored from a server ever answers busy.
void LoadPseudoResource(TbHandle data) {
  int16_t id = 0;
  TbTypeCode type = 0;
  // The loop works from type and id, not from the handle, so each turn can look the entry up
  // afresh.
  if (!GetPseudoResourceInfo(data, &id, &type)) return;
  for (;;) {
    // Looked up again on each turn, because other processes run during the wait and the file may
    // have been closed meanwhile.
    CPseudoResFile* file = FileWith(type, id, true);
    if (!file) return;
    bool busy = false;
    file->FetchForEditing(type, id, &busy, true);
    // Any answer but busy ends the wait, a failed fetch included; there is no limit on the number
    // of tries.
    if (!busy) return;
    Installed<PseudoResWaitServices>().delayAndYield(kEditLockRetryTicks);
  }
}

bool RefreshPseudoResource(TbHandle data) {
  CPseudoResFile* file = FileOfHandle(data);
  return file && file->RefreshResource(data);
}

// Returns the old setting so that a caller can put it back: after start-up, passing false returns
// true, and passing that true restores loading. Away from the server the setting is not touched
// and the answer is true.
bool SetPseudoResLoad(bool load) {
  if (!PseudoResOnServer) return true;
  const bool previous = gPseudoResLoad;
  gPseudoResLoad = load;
  return previous;
}

// ---- adding, changing, removing ----

bool AddPseudoResource(TbHandle data, TbTypeCode type, int16_t id) {
  CPseudoResFile* file = CurrentFile();
  return file && file->AddResource(data, type, id, true);
}

// Copies the bytes into a new handle and adds it to the current file. With a length of zero
// nothing is copied, so data is not read.
bool AddNewPseudoResource(const void* data, int32_t length, TbTypeCode type, int16_t id) {
  TbHandle h = TbNewHandle(length);
  if (!h) return false;
  if (length > 0) std::memcpy(*h, data, size_t(length));
  if (AddPseudoResource(h, type, id)) return true;
  // The add failed, so the handle still belongs to this function and has to be disposed of here;
  // after a successful add it must not be.
  TbDisposeHandle(h);
  return false;
}

// Differs from AddPseudoResource only in passing false as the last argument of AddResource.
bool AddPseudoResourceMode0(TbHandle data, TbTypeCode type, int16_t id) {
  CPseudoResFile* file = CurrentFile();
  return file && file->AddResource(data, type, id, false);
}

bool WriteNewPseudoResource(const void* data, int32_t length, TbTypeCode type, int16_t id, uint32_t stamp) {
  CPseudoResFile* file = CurrentFile();
  return file && file->WriteNewResource(data, length, type, id, stamp);
}

bool ChangedPseudoResource(TbHandle data) {
  CPseudoResFile* file = FileOfHandle(data);
  return file && file->ChangedResource(data);
}

bool RemovePseudoResource(TbHandle data) {
  CPseudoResFile* file = FileOfHandle(data);
  return file && file->RemoveResourceOfHandle(data);
}

// Removes from the first file of the chain that has the entry, which need not be the current one.
// The protection choice is applied both to the search and to the removal.
bool RemovePseudoResourceByID(TbTypeCode type, int16_t id, bool includeProtected) {
  CPseudoResFile* file = FileWith(type, id, includeProtected);
  return file && file->RemoveResource(type, id, includeProtected);
}

// ---- marks ----

bool LockPseudoResource(TbHandle data) { return Mark(data, kPseudoResMarkLock); }
bool UnlockPseudoResource(TbHandle data) { return Mark(data, kPseudoResMarkUnlock); }
bool MarkPseudoResourcePurgeable(TbHandle data) { return Mark(data, kPseudoResMarkPurgeable); }
bool MarkPseudoResourceNonPurgeable(TbHandle data) { return Mark(data, kPseudoResMarkNonPurgeable); }
bool DetachPseudoResource(TbHandle data) { return Mark(data, kPseudoResMarkDetach); }

// ---- information ----

bool GetPseudoResourceInfo(TbHandle data, int16_t* id, TbTypeCode* type) {
  // Does not use FileOfHandle, because this failure is reported as not found and must also fill
  // the results. Either result pointer may be null here.
  CPseudoResFile* file = gPseudoResManager ? gPseudoResManager->FileOfHandle(data) : nullptr;
  if (!file) {
    if (id) *id = kPseudoResNoID;
    if (type) *type = kPseudoResNoType;
    PseudoResError = kPseudoResNotFound;
    return false;
  }
  return file->GetResourceInfo(data, id, type);
}

uint32_t GetPseudoResourceStampOfHandle(TbHandle data) {
  CPseudoResFile* file = FileOfHandle(data);
  return file ? file->GetStampOfHandle(data) : 0;
}

uint32_t GetPseudoResourceStamp(TbTypeCode type, int16_t id, bool includeProtected) {
  CPseudoResFile* file = FileWith(type, id, includeProtected);
  if (!file) {
    // Replaces the error left by the search, so callers see one code for a missing entry.
    PseudoResError = kPseudoResNoFileOfHandle;
    return 0;
  }
  return file->GetStamp(type, id, includeProtected);
}

int32_t GetPseudoResourceSize(TbTypeCode type, int16_t id) {
  if (!gPseudoResManager) {
    PseudoResError = kPseudoResNoFile;
    return 0;
  }
  const int32_t size = gPseudoResManager->GetResourceSize(type, id);
  // A negative size becomes 0, so 0 can mean an empty resource or a failure.
  return size < 0 ? 0 : size;
}

int32_t GetPseudoResourceSizeById(TbTypeCode type, int16_t id, bool includeProtected) {
  if (!GetPseudoResource(type, id, includeProtected)) {
    // No error and not found both turn into the same code; any other error, such as lack of
    // memory, is passed on unchanged.
    if (PseudoResError == 0 || PseudoResError == kPseudoResNotFound) PseudoResError = kPseudoResNoFileOfHandle;
    return 0;
  }
  return GetPseudoResourceSize(type, id);
}

// Gives the attributes, from 0 to 65535, or an error code in the same result. Protected entries
// are left out of the search, so they count as not found.
int32_t GetPseudoResourceAttributes(TbTypeCode type, int16_t id) {
  CPseudoResFile* file = FileWith(type, id, false);
  int16_t t = 0, i = 0;
  if (!file || !file->FindEntry(type, id, &t, &i, false)) return PseudoResError < 0 ? PseudoResError : kPseudoResNotFound;
  uint16_t attributes = 0;
  if (!file->GetIndexedInfo(&attributes, type, i, nullptr)) return PseudoResError < 0 ? PseudoResError : kPseudoResNotFound;
  return attributes;
}

bool IsIndexedPseudoResourceProtected(TbTypeCode type, int16_t index, int16_t* id) {
  if (id) *id = 0;
  CPseudoResFile* file = CurrentFile();
  uint16_t attributes = 0;
  // False covers a missing file or entry as well as an unprotected one.
  if (!file || !file->GetIndexedInfo(&attributes, type, index, id)) return false;
  return (attributes & kPseudoResProtected) != 0;
}

// A hidden protected entry keeps its index. If the second of three is protected, index 2 gives
// null and index 3 still gives the third, so a loop should not stop at the first null.
TbHandle GetIndPseudoResource(TbTypeCode type, int16_t index, bool includeProtected) {
  if (!includeProtected && IsIndexedPseudoResourceProtected(type, index, nullptr)) {
    PseudoResError = kPseudoResNotFound;
    return nullptr;
  }
  return GetIndexedPseudoResource(type, index);
}

// When no file holds the handle, both index results are left as they were.
CPseudoResFile* PseudoResFileOfHandle(TbHandle data, int16_t* typeIndex, int16_t* entryIndex) {
  CPseudoResFile* file = FileOfHandle(data);
  if (file) file->FindEntryOfHandle(data, typeIndex, entryIndex);
  return file;
}

// ---- names ----

bool GetPseudoResourceName(TbTypeCode type, int16_t id, unsigned char* name) {
  if (!gPseudoResManager) {
    // An empty Pascal string, so the caller's buffer is valid even on failure; name itself must
    // not be null.
    name[0] = 0;
    PseudoResError = kPseudoResNoFile;
    return false;
  }
  return gPseudoResManager->GetResourceName(type, id, name);
}

bool SetPseudoResourceName(TbTypeCode type, int16_t id, const unsigned char* name) {
  if (!gPseudoResManager) {
    PseudoResError = kPseudoResNoFile;
    return false;
  }
  return gPseudoResManager->SetResourceName(type, id, name);
}

int16_t GetNamedPseudoResourceID(TbTypeCode type, const unsigned char* name, bool includeProtected) {
  if (!gPseudoResManager) {
    PseudoResError = kPseudoResNoFile;
    return 0;
  }
  return gPseudoResManager->GetNamedResourceID(type, name, includeProtected);
}

TbHandle GetPseudoResourceNames(TbTypeCode type) {
  CPseudoResFile* file = CurrentFile();
  return file ? file->GetResourceNames(type) : nullptr;
}

// ---- lists and counts ----

TbHandle GetPseudoResourceIDs(TbTypeCode type, int32_t* count) {
  if (count) *count = 0;
  CPseudoResFile* file = CurrentFile();
  if (!file) return nullptr;
  VWordArray* ids = file->GetResourceIDs(type);
  // Must be read before HandleOfArray, which deletes the array.
  if (ids && count) *count = ids->GetCount();
  return HandleOfArray(ids);
}

TbHandle GetPseudoResourceTypes() {
  CPseudoResFile* file = CurrentFile();
  return file ? HandleOfArray(file->GetTypes()) : nullptr;
}

int16_t CountPseudoResourceTypes() {
  CPseudoResFile* file = CurrentFile();
  return file ? file->CountTypes() : 0;
}

TbTypeCode GetIndexedPseudoResourceType(int16_t index) {
  CPseudoResFile* file = CurrentFile();
  return file ? file->GetIndexedType(index) : kPseudoResUnknownType;
}

int16_t CountPseudoResources(TbTypeCode type, bool includeProtected) {
  CPseudoResFile* file = CurrentFile();
  if (!file) {
    // Overrides the code set by CurrentFile; UniquePseudoResourceID does the same.
    PseudoResError = kPseudoResNoFileOfHandle;
    return 0;
  }
  return file->CountResources(type, includeProtected);
}

int16_t UniquePseudoResourceID(TbTypeCode type) {
  CPseudoResFile* file = CurrentFile();
  if (!file) {
    PseudoResError = kPseudoResNoFileOfHandle;
    return 0;
  }
  return file->UniqueID(type);
}

// ---- editing between clients ----

bool ReleasePseudoResourceLock(TbTypeCode type, int16_t id) {
  // Set ahead of the walk, so that running through the chain without a release, or having no
  // manager, ends as not found.
  PseudoResError = kPseudoResNotFound;
  for (CPseudoResFile* f = gPseudoResManager ? gPseudoResManager->Head() : nullptr; f; f = f->GetNext()) {
    if (f->ReleaseEditLock(type, id)) return true;
  }
  return false;
}

// Goes through the whole chain without stopping at a match, since several files can hold loaded
// resources of one type.
void FreeLoadedPseudoResources(TbTypeCode type) {
  for (CPseudoResFile* f = gPseudoResManager ? gPseudoResManager->Head() : nullptr; f; f = f->GetNext())
    f->FreeLoadedOfType(type);
}

// The handle serves only to learn type and id; the release then goes through the chain by those
// two.
bool ReleasePseudoResourceLockOfHandle(TbHandle data) {
  int16_t id = 0;
  TbTypeCode type = 0;
  return GetPseudoResourceInfo(data, &id, &type) && ReleasePseudoResourceLock(type, id);
}

// 0 when no file has the entry; protected entries are searched too.
int16_t GetPseudoResourceLockOwner(TbTypeCode type, int16_t id) {
  CPseudoResFile* file = FileWith(type, id, true);
  return file ? file->GetEditOwner(type, id) : 0;
}
