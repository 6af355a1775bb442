// VMacResFile: the resource-file interface over the porting layer's calls, each inside the guards
// that keep the porting layer's state as it was (ResourceFileGuards).
#include "toolbox/streams/VMacResFile.h"

#include <cstring>

#include "toolbox/streams/ResourceFileGuards.h"
#include "toolbox/streams/SwapToolboxResource.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/values/VArrayString.h"
#include "toolbox/values/VNumberArrays.h"
#include "toolbox/streams/VPath.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/VString.h"
#include "toolbox/values/VText.h"

namespace {

constexpr TbTypeCode kTypePicture = TbFourCC("PICT");
constexpr uint8_t kChangedAttribute = 2;
// With the four characters of the suffix this makes 255, the most that the length byte of a Pascal
// string can hold.
constexpr int32_t kMaxNameBeforeSuffix = 251;
constexpr char kResourceFileSuffix[] = ".RSR";

void ToMacName(const VString& text, unsigned char* name) { text.ToPString(name, 255, kCharSetMac); }

void ToMacName(const char* text, unsigned char* name) {
  const size_t length = text ? std::strlen(text) : 0;
  // Longer names are clipped to 255 bytes, and a null pointer gives the empty name.
  name[0] = uint8_t(length > 255 ? 255 : length);
  if (name[0]) std::memcpy(name + 1, text, name[0]);
}

void FromMacName(VString& text, const unsigned char* name) {
  text.Empty();
  // The text is made non-null explicitly, so a resource without a name yields an empty text and
  // not a null one.
  text.SetNull(false);
  text.FromPString(name, kCharSetMac);
}

}  // namespace

VMacResFile::VMacResFile(int16_t refNum) : fRefNum(refNum) {}

VMacResFile::VMacResFile(const VPath& path, bool create) {
  VText text;
  path.GetPathText(text);
  Open(text, create);
}

VMacResFile::VMacResFile(const VString& name, bool create) { Open(name, create); }

// Builds the file name by replacing a short extension or appending the suffix: "Forms.dat" becomes
// "Forms.RSR", but "Forms.data" becomes "Forms.data.RSR", because only the last four characters
// are searched for a dot.
void VMacResFile::MakeFileName(const VString& text, unsigned char* name) {
  ToMacName(text, name);
  int32_t length = name[0];
  for (int32_t at = length; at >= 1 && at > length - 4; --at) {
    // A separator ends the search, so a dot in a folder's name is never taken for the start of an
    // extension: "a.b/c" becomes "a.b/c.RSR".
    if (name[at] == '/' || name[at] == '\\') break;
    if (name[at] == '.') {
      length = at - 1;
      break;
    }
  }
  // A name that has no room for the suffix is used without it.
  if (length <= kMaxNameBeforeSuffix) {
    std::memcpy(name + 1 + length, kResourceFileSuffix, 4);
    length += 4;
  }
  name[0] = uint8_t(length);
}

void VMacResFile::Open(const VString& text, bool create) {
  unsigned char name[256];
  MakeFileName(text, name);
  // Opening a resource file makes it the current one, so the caller's current file is noted here
  // and put back at the end, whether or not the opening worked.
  const int16_t saved = TbCurResFile();
  fRefNum = TbOpenResFile(name);
  // A file is created only after a first attempt to open it failed, so an existing one is opened
  // with its contents.
  if (fRefNum == -1 && create) {
    TbCreateResFile(name);
    fRefNum = TbOpenResFile(name);
  }
  if (fRefNum != -1) {
    TbSetResFileSwapProc(fRefNum, SwapToolboxResource);
    // Marks the file as one this object opened; the destructor closes no other.
    fOwned = 1;
  }
  TbUseResFile(saved);
}

VMacResFile::~VMacResFile() {
  if (!IsOpen()) return;
  // Changes are written even for a file that this object merely uses and won't close.
  UpdateFile();
  if (fOwned) {
    const int16_t saved = TbCurResFile();
    TbCloseResFile(fRefNum);
    // If the closed file was itself the current one, its number is no longer valid and must not be
    // selected again.
    if (saved != fRefNum) TbUseResFile(saved);
  }
}

// The handle returned may have no data behind it, which is enough to test for a resource, remove
// it or ask for its name or size. The search for one file looks in the current file, so callers
// set up CurrentFileGuard first.
TbHandle VMacResFile::FindWithoutLoading(TbTypeCode type, int16_t id) {
  LoadingOff off;
  return fSearchAll ? TbGetResource(type, id) : TbGet1Resource(type, id);
}

// Indexes start at 1. The caller decides about loading: those who only want names or numbers put a
// LoadingOff around the call.
TbHandle VMacResFile::FindIndexed(TbTypeCode type, int16_t index) {
  return fSearchAll ? TbGetIndResource(type, index) : TbGet1IndResource(type, index);
}

// Adds a resource and returns its number, or -1 on failure. A number of -1 asks for an unused one;
// any other number replaces the resource that holds it.
int16_t VMacResFile::AddResourceData(TbTypeCode type, int16_t id, const VString* name, const void* data, int32_t size) {
  if (!IsOpen() || size < 0) return -1;
  CurrentFileGuard current(fRefNum);
  if (id == -1) {
    id = fSearchAll ? TbUniqueID(type) : TbUnique1ID(type);
  } else if (TbHandle existing = FindWithoutLoading(type, id)) {
    // Removing takes the resource out of the file's map but leaves its memory allocated, so the
    // handle is disposed of separately, and only once the removal succeeded.
    TbRemoveResource(existing);
    if (TbResError() != 0) return -1;
    TbDisposeHandle(existing);
  }
  TbHandle handle = TbNewHandle(size);
  if (!handle) return -1;
  if (data && size > 0) std::memcpy(*handle, data, size_t(size));
  unsigned char pname[256] = {0};
  if (name) ToMacName(*name, pname);
  TbAddResource(handle, type, id, pname);
  if (TbResError() != 0) {
    // Once added, the handle belongs to the resource file; only after a failed add is it still
    // ours to dispose of.
    TbDisposeHandle(handle);
    return -1;
  }
  return id;
}

// Unlike RemoveResource, this leaves the handle alive: after success it no longer belongs to the
// file, and the caller must dispose of it.
bool VMacResFile::RemoveResourceHandle(TbHandle resource) {
  if (!IsOpen() || !resource) return false;
  CurrentFileGuard current(fRefNum);
  TbRemoveResource(resource);
  return TbResError() == 0;
}

bool VMacResFile::RemoveResource(TbTypeCode type, int16_t id) {
  if (!IsOpen()) return false;
  CurrentFileGuard current(fRefNum);
  TbHandle resource = FindWithoutLoading(type, id);
  if (!resource) return false;
  TbRemoveResource(resource);
  if (TbResError() != 0) return false;
  TbDisposeHandle(resource);
  return true;
}

TbHandle VMacResFile::GetNamedResourceC(TbTypeCode type, const char* name, bool* owned) {
  unsigned char pname[256];
  ToMacName(name, pname);
  return GetNamedResource(type, pname, owned);
}

TbHandle VMacResFile::GetNamedResource(TbTypeCode type, const unsigned char* name, bool* owned) {
  // The flag is false on every path of the lookups here: the handles still belong to the resource
  // file, and callers must not dispose of them as their own.
  if (owned) *owned = false;
  if (!IsOpen() || !name) return nullptr;
  CurrentFileGuard current(fRefNum);
  return fSearchAll ? TbGetNamedResource(type, name) : TbGet1NamedResource(type, name);
}

TbHandle VMacResFile::GetResourceByText(TbTypeCode type, const VString& text, bool* owned) {
  if (owned) *owned = false;
  VStr<255> back;
  back.FromLong(text.GetLong());
  // A text counts as a number only if writing the number back gives the same text: "128" is looked
  // up by number, while "0128" and "Main" are looked up by name.
  if (back.CompareString(text) != 0) {
    unsigned char pname[256];
    ToMacName(text, pname);
    return GetNamedResource(type, pname, owned);
  }
  return GetResource(type, int16_t(text.GetLong()), owned);
}

TbHandle VMacResFile::GetResource(TbTypeCode type, int16_t id, bool* owned) {
  if (owned) *owned = false;
  if (!IsOpen()) return nullptr;
  CurrentFileGuard current(fRefNum);
  if (type == kTypePicture) return TbGetResource(type, id);  // pictures come from the whole chain
  return fSearchAll ? TbGetResource(type, id) : TbGet1Resource(type, id);
}

int16_t VMacResFile::GetResourceIDOfHandle(TbHandle resource) {
  if (!IsOpen() || !resource) return -1;
  CurrentFileGuard current(fRefNum);
  int16_t id = -1;
  TbTypeCode type = 0;
  unsigned char name[256];
  // A handle that is not a resource makes this call fail, and the error test below turns that into
  // -1.
  TbGetResInfo(resource, &id, &type, name);
  return TbResError() == 0 ? id : -1;
}

int16_t VMacResFile::GetIndexedResourceID(TbTypeCode type, int16_t index) {
  if (!IsOpen()) return -1;
  CurrentFileGuard current(fRefNum);
  // Only the number is wanted, so the data is not read in for it.
  LoadingOff off;
  TbHandle resource = FindIndexed(type, index);
  if (!resource) return -1;
  int16_t id = -1;
  TbTypeCode found = 0;
  unsigned char name[256];
  TbGetResInfo(resource, &id, &found, name);
  return id;
}

int16_t VMacResFile::GetNamedResourceID(TbTypeCode type, const unsigned char* name) {
  if (!IsOpen() || !name) return -1;
  CurrentFileGuard current(fRefNum);
  LoadingOff off;
  TbHandle resource = fSearchAll ? TbGetNamedResource(type, name) : TbGet1NamedResource(type, name);
  if (!resource) return -1;
  int16_t id = -1;
  TbTypeCode found = 0;
  unsigned char own[256];
  TbGetResInfo(resource, &id, &found, own);
  return id;
}

int16_t VMacResFile::GetNamedResourceIDC(TbTypeCode type, const char* name) {
  unsigned char pname[256];
  ToMacName(name, pname);
  return GetNamedResourceID(type, pname);
}

int16_t VMacResFile::GetNamedResourceIDText(TbTypeCode type, const VString& name) {
  unsigned char pname[256];
  ToMacName(name, pname);
  return GetNamedResourceID(type, pname);
}

// The caller receives a new array and must dispose of it. Null means the file isn't open, which is
// different from an empty array for a file without resources.
VArrayLong* VMacResFile::GetResourceTypes() {
  if (!IsOpen()) return nullptr;
  CurrentFileGuard current(fRefNum);
  auto* types = new VArrayLong(0);
  const int16_t count = fSearchAll ? TbCountTypes() : TbCount1Types();
  for (int16_t i = 1; i <= count; ++i) {
    TbTypeCode type = 0;
    if (fSearchAll) {
      TbGetIndType(&type, i);
    } else {
      TbGet1IndType(&type, i);
    }
    // Type codes are unsigned and are kept as signed longs; whoever reads them casts back.
    types->AppendLong(int32_t(type), false);
  }
  return types;
}

int16_t VMacResFile::GetUniqueID(TbTypeCode type) {
  if (!IsOpen()) return -1;
  CurrentFileGuard current(fRefNum);
  return fSearchAll ? TbUniqueID(type) : TbUnique1ID(type);
}

VArrayString* VMacResFile::GetResourceNames(TbTypeCode type) {
  if (!IsOpen()) return nullptr;
  CurrentFileGuard current(fRefNum);
  LoadingOff off;
  auto* names = new VArrayString(0);
  const int16_t count = fSearchAll ? TbCountResourcesAll(type) : TbCount1Resources(type);
  VStr<255> text;
  for (int16_t i = 1; i <= count; ++i) {
    int16_t id = 0;
    TbTypeCode found = 0;
    // Cleared on each pass, so a failed lookup can't repeat the name of the resource before it.
    unsigned char name[256] = {0};
    if (TbHandle resource = FindIndexed(type, i)) TbGetResInfo(resource, &id, &found, name);
    FromMacName(text, name);
    // An entry is added even when the lookup failed or the name is empty. This keeps the position
    // in the list equal to the resource index, so the list lines up with that of GetResourceIDs
    // while the file stays unchanged.
    names->AppendString(text, false);
  }
  return names;
}

VArrayWord* VMacResFile::GetResourceIDs(TbTypeCode type) {
  if (!IsOpen()) return nullptr;
  CurrentFileGuard current(fRefNum);
  LoadingOff off;
  auto* ids = new VArrayWord(0);
  const int16_t count = fSearchAll ? TbCountResourcesAll(type) : TbCount1Resources(type);
  for (int16_t i = 1; i <= count; ++i) {
    int16_t id = 0;
    TbTypeCode found = 0;
    unsigned char name[256];
    // When the lookup fails, the number stays 0 and is still added, to keep the positions in step.
    if (TbHandle resource = FindIndexed(type, i)) TbGetResInfo(resource, &id, &found, name);
    ids->AppendWord(id, false);
  }
  return ids;
}

void VMacResFile::ReleaseResourceByID(TbTypeCode type, int16_t id) {
  if (!IsOpen()) return;
  CurrentFileGuard current(fRefNum);
  // Looking up without loading avoids reading data from the file just to release it.
  if (TbHandle resource = FindWithoutLoading(type, id)) TbReleaseResource(resource);
}

void VMacResFile::ReleaseResourceHandle(TbHandle resource) {
  if (!IsOpen() || !resource) return;
  CurrentFileGuard current(fRefNum);
  // Releasing a changed resource would throw away changes not yet written, so it stays in memory
  // until the file is updated.
  if ((TbGetResAttrs(resource) & kChangedAttribute) == 0) TbReleaseResource(resource);
}

int16_t VMacResFile::UpdateFile() {
  if (!IsOpen()) return kResourceFileNotOpen;
  CurrentFileGuard current(fRefNum);
  TbUpdateResFile(fRefNum);
  return TbResError();
}

TbHandle VMacResFile::GetIndexedResource(TbTypeCode type, int16_t index, bool* owned) {
  if (owned) *owned = false;
  if (!IsOpen()) return nullptr;
  CurrentFileGuard current(fRefNum);
  // No LoadingOff here, in contrast to GetIndexedResourceID, since the caller wants the data.
  return FindIndexed(type, index);
}

void VMacResFile::GetResourceName(VString& name, TbTypeCode type, int16_t id) {
  // The result is reset before any test, so each early return leaves an empty text that isn't
  // null.
  name.Empty();
  name.SetNull(false);
  if (!IsOpen()) return;
  CurrentFileGuard current(fRefNum);
  TbHandle resource = FindWithoutLoading(type, id);
  if (!resource) return;
  int16_t found = 0;
  TbTypeCode foundType = 0;
  unsigned char pname[256] = {0};
  TbGetResInfo(resource, &found, &foundType, pname);
  FromMacName(name, pname);
}

void VMacResFile::GetResourceNameOfHandle(VString& name, TbHandle resource) {
  name.Empty();
  name.SetNull(false);
  if (!IsOpen() || !resource) return;
  CurrentFileGuard current(fRefNum);
  int16_t id = 0;
  TbTypeCode type = 0;
  unsigned char pname[256] = {0};
  TbGetResInfo(resource, &id, &type, pname);
  // The name is taken over only if the handle proved to be a resource; otherwise the text stays
  // empty.
  if (TbResError() == 0) FromMacName(name, pname);
}

int16_t VMacResFile::CountResources(TbTypeCode type) {
  if (!IsOpen()) return 0;
  CurrentFileGuard current(fRefNum);
  return fSearchAll ? TbCountResourcesAll(type) : TbCount1Resources(type);
}

// Returns a pointer that holds good while the handle stays locked; the caller ends that with
// UnlockResourceData.
void* VMacResFile::LockResourceData(TbHandle resource) {
  if (!IsOpen() || !resource) return nullptr;
  CurrentFileGuard current(fRefNum);
  // A handle found with loading off, or one whose data was purged, points to null, so the data is
  // fetched now. If it is still null after that, nothing is locked.
  if (!*resource) TbLoadResource(resource);
  if (!*resource) return nullptr;
  TbHLock(resource);
  return *resource;
}

void VMacResFile::UnlockResourceData(TbHandle resource) {
  if (resource) TbHUnlock(resource);
}

int32_t VMacResFile::GetResourceSize(TbHandle resource) { return resource ? TbGetHandleSize(resource) : 0; }

bool VMacResFile::SetResourceSize(TbHandle resource, int32_t size) {
  if (!IsOpen() || !resource) return false;
  CurrentFileGuard current(fRefNum);
  TbSetHandleSize(resource, size);
  // Without this mark the next update of the file would not write the resized data.
  TbChangedResource(resource);
  // The resize reports nothing here, so success is judged from the size the handle really has.
  return TbGetHandleSize(resource) >= size;
}

// No second block is made: the same handle comes back, cut loose from its file, and from then on
// the caller must dispose of it.
TbHandle VMacResFile::DetachResourceCopy(TbHandle resource) {
  if (!IsOpen() || !resource) return nullptr;
  CurrentFileGuard current(fRefNum);
  TbDetachResource(resource);
  return TbResError() == 0 ? resource : nullptr;
}

void VMacResFile::WriteResourceHandle(TbHandle resource) {
  if (!IsOpen() || !resource) return;
  CurrentFileGuard current(fRefNum);
  // The resource manager writes a resource only if it is marked as changed, so the mark has to
  // come before the write.
  TbChangedResource(resource);
  if (TbResError() == 0) TbWriteResource(resource);
}

int32_t VMacResFile::GetResourceDataSize(TbTypeCode type, int16_t id) {
  if (!IsOpen()) return 0;
  CurrentFileGuard current(fRefNum);
  TbHandle resource = FindWithoutLoading(type, id);
  if (!resource) return 0;
  // The size is asked of the resource file, as the handle was found without its data. A negative
  // answer means an error and is reported as 0.
  const int32_t size = TbSizeResource(resource);
  return size < 0 ? 0 : size;
}

bool VMacResFile::RemoveAllResources(TbTypeCode type) {
  if (!IsOpen()) return false;
  CurrentFileGuard current(fRefNum);
  for (;;) {
    TbHandle resource;
    {
      // The inner block ends the LoadingOff right after the lookup, so removing and disposing run
      // with the loading state as it was.
      LoadingOff off;
      // The index stays 1 because each removal moves the remaining resources down by one. Counting
      // upwards would skip every second one.
      resource = FindIndexed(type, 1);
    }
    if (!resource) return true;
    TbRemoveResource(resource);
    // Stopping here also keeps the loop from running forever on a resource that can't be removed.
    if (TbResError() != 0) return false;
    TbDisposeHandle(resource);
  }
}

void VMacResFile::SetResourceName(TbTypeCode type, int16_t id, const VString& name) {
  if (!IsOpen()) return;
  CurrentFileGuard current(fRefNum);
  TbHandle resource;
  {
    LoadingOff off;
    resource = TbGetResource(type, id);
  }
  if (!resource) return;
  unsigned char pname[256];
  ToMacName(name, pname);
  TbSetResInfo(resource, id, pname);
}

bool VMacResFile::HasResource(TbTypeCode type, int16_t id) {
  if (!IsOpen()) return false;
  CurrentFileGuard current(fRefNum);
  return FindWithoutLoading(type, id) != nullptr;
}

// Calls nest, and each needs its EndUse. If file 5 is current and this one is 8, two calls push 5
// and then 8; the two matching EndUse calls select 8 and then 5 again.
void VMacResFile::BeginUse() {
  fUses.Push(TbCurResFile());
  TbUseResFile(fRefNum);
}

void VMacResFile::EndUse() {
  // An EndUse without a matching BeginUse does nothing.
  if (fUses.GetCount() == 0) return;
  const int16_t refNum = fUses.Pop();
  // The value -1 stands for no file and can't be selected, so the current file is then left as it
  // is.
  if (refNum != -1) TbUseResFile(refNum);
}
