// VWinResFile: look-ups by type name and resource name over the program's resource image. Names
// are ANSI text on this side and Mac Roman in the image; a name of the form "#n" is the number n.
#include "toolbox/streams/VWinResFile.h"

#include <cstring>
#include <string>

#include "platform/porting/TbMemory.h"
#include "toolbox/streams/ResourceFileGuards.h"
#include "toolbox/values/VArrayString.h"
#include "toolbox/values/VNumberArrays.h"
#include "toolbox/streams/VPath.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/VString.h"
#include "toolbox/values/VText.h"

namespace {

constexpr int32_t kMaxNameLength = 30;
constexpr int32_t kMaxModuleName = 259;

// The handles this class gives out are pointers to records in disguise. They must come back to
// this class's own methods and never go to the porting layer's handle calls, which would take the
// record for a master pointer.
WinResourceRecord* RecordOf(TbHandle resource) { return reinterpret_cast<WinResourceRecord*>(resource); }

// The number of a "#n" name, -1 for any other name.
int32_t NumberOfName(const char* name) {
  // A lone "#" is a name, not a number.
  if (!name || name[0] != '#' || name[1] == 0) return -1;
  int64_t number = 0;
  for (const char* c = name + 1; *c; ++c) {
    if (*c < '0' || *c > '9') return -1;
    number = number * 10 + (*c - '0');
    // Testing at each digit keeps the sum from overflowing however long the name is: "#32767" is a
    // number, "#32768" a name.
    if (number > INT16_MAX) return -1;
  }
  return int32_t(number);
}

}  // namespace

// Six bytes hold the longest result, "_", four characters and the terminator: '1abc' becomes
// "_1abc", 'STR#' stays "STR#".
void WinResourceTypeName(TbTypeCode type, char name[6]) {
  char* out = name;
  const char first = char(type >> 24);
  if (first >= '0' && first <= '9') *out++ = '_';
  for (int shift = 24; shift >= 0; shift -= 8) *out++ = char(type >> shift);
  *out = 0;
}

TbTypeCode TypeOfWinResourceName(const char* name) {
  if (name[0] == '_') ++name;
  TbTypeCode type = 0;
  // The terminator of a three-character name is taken as a space, so "STR" gives 'STR '.
  for (int i = 0; i < 4; ++i) type = (type << 8) | uint8_t(name[i] ? name[i] : ' ');
  return type;
}

// The sign is extended to 32 bits: 16 stays 16, while 0xFFF0 becomes 0xFFFFFFF0.
TbTypeCode TypeOfWinResourceNumber(uint16_t number) { return TbTypeCode(int32_t(int16_t(number))); }

VWinResFile::VWinResFile() : fProgram(true) {
  // The current resource file is noted and set again, so that making this object does not change
  // where the caller's own look-ups go.
  const int16_t saved = TbCurResFile();
  fImageFile = TbOpenModuleResFile();
  // When the image cannot be opened, IsOpen answers false and look-ups find nothing.
  fProgram = fImageFile != -1;
  if (saved != -1) TbUseResFile(saved);
}

// Such a module counts as open, but ResourceFile answers -1 for it, so look-ups answer null and
// counts 0.
VWinResFile::VWinResFile(HMODULE module) : fModule(module) {}

VWinResFile::VWinResFile(const VString& name) { Load(name); }

VWinResFile::VWinResFile(const VPath& path) {
  VText text;
  path.GetPathText(text);
  Load(text);
}

void VWinResFile::Load(const VString& name) {
  char ansi[kMaxModuleName + 1];
  name.ToCString(ansi, sizeof ansi, kCharSetAnsi);
  fModule = LoadLibraryA(ansi);
  // Only a library loaded here is freed by the destructor; a module handed in stays with the
  // caller.
  fOwned = fModule != nullptr;
}

VWinResFile::~VWinResFile() {
  if (fOwned && fModule) FreeLibrary(fModule);
}

// Wraps a found resource in a record that the caller owns. A null passes through, so the look-ups
// can hand over their result untested, and a negative size is kept as 0.
TbHandle VWinResFile::NewRecord(TbHandle found) {
  if (!found) return nullptr;
  auto* record = new WinResourceRecord();
  record->found = found;
  const int32_t size = TbSizeResource(found);
  record->size = size < 0 ? 0 : size;
  return reinterpret_cast<TbHandle>(record);
}

TbHandle VWinResFile::GetNamedResourceC(TbTypeCode type, const char* name, bool* owned) {
  // The flag is set before anything is looked up, so it is true even when the answer is null.
  if (owned) *owned = true;
  if (ResourceFile() == -1 || !name) return nullptr;
  char typeName[6];
  WinResourceTypeName(type, typeName);
  const TbTypeCode found = TypeOfWinResourceName(typeName);
  // The TbGet1 calls search the current file alone, so the image must be current while they run.
  CurrentFileGuard current(ResourceFile());
  // With loading off, a look-up finds the resource without reading its data; LockResourceData
  // loads it when it is first wanted.
  LoadingOff off;
  const int32_t number = NumberOfName(name);
  // "#128" is looked up by the id 128, whereas "128" without the sign goes on as a name.
  if (number >= 0) return NewRecord(TbGet1Resource(found, int16_t(number)));
  VStr<255> text;
  text.FromCString(name, kCharSetAnsi);
  unsigned char macName[256];
  // The two sets differ above 127: an e with acute accent is 0xE9 in Windows Latin text and 0x8E
  // in Mac Roman, so unconverted bytes would miss the name.
  text.ToPString(macName, 255, kCharSetMac);
  return NewRecord(TbGet1NamedResource(found, macName));
}

TbHandle VWinResFile::GetNamedResource(TbTypeCode type, const unsigned char* name, bool* owned) {
  if (owned) *owned = true;
  if (!name) return nullptr;
  VStr<255> text;
  text.FromPString(name, kCharSetMac);
  char ansi[kMaxNameLength + 1];
  text.ToCString(ansi, sizeof ansi, kCharSetAnsi);
  // Going through the C string look-up gives Pascal names the "#n" form as well.
  return GetNamedResourceC(type, ansi, owned);
}

TbHandle VWinResFile::GetResourceByText(TbTypeCode type, const VString& text, bool* owned) {
  char ansi[kMaxNameLength + 1];
  text.ToCString(ansi, sizeof ansi, kCharSetAnsi);
  return GetNamedResourceC(type, ansi, owned);
}

VArrayLong* VWinResFile::GetResourceTypes() {
  // Null means no module; a module without resources gives an empty array.
  if (!IsOpen()) return nullptr;
  auto* types = new VArrayLong(0);
  if (ResourceFile() == -1) return types;
  CurrentFileGuard current(ResourceFile());
  const int16_t count = TbCount1Types();
  for (int16_t i = 1; i <= count; ++i) {
    TbTypeCode type = 0;
    TbGet1IndType(&type, i);
    char name[6];
    WinResourceTypeName(type, name);
    // Types pass through their Windows names and back, the same way GetNamedResourceC treats the
    // type it is asked for.
    types->AppendLong(int32_t(TypeOfWinResourceName(name)), false);
  }
  return types;
}

VArrayString* VWinResFile::GetResourceNames(TbTypeCode type) {
  if (!IsOpen()) return nullptr;
  auto* names = new VArrayString(0);
  if (ResourceFile() == -1) return names;
  CurrentFileGuard current(ResourceFile());
  LoadingOff off;
  const int16_t count = TbCount1Resources(type);
  VStr<255> text;
  for (int16_t i = 1; i <= count; ++i) {
    TbHandle resource = TbGet1IndResource(type, i);
    // Entries that cannot be fetched are left out, so the array can be shorter than the count.
    if (!resource) continue;
    int16_t id = 0;
    TbTypeCode found = 0;
    unsigned char name[256] = {0};
    TbGetResInfo(resource, &id, &found, name);
    text.Empty();
    if (name[0] != 0) {
      text.FromPString(name, kCharSetMac);
    } else {
      // A resource without a name is listed by number, such as "#128", a form that
      // GetNamedResourceC accepts.
      const std::string number = "#" + std::to_string(id);
      text.FromCString(number.c_str(), kCharSetAnsi);
    }
    names->AppendString(text, false);
  }
  return names;
}

// Only the record goes; the resource itself stays with the image file.
void VWinResFile::ReleaseResourceHandle(TbHandle resource) { delete RecordOf(resource); }

TbHandle VWinResFile::GetIndexedResource(TbTypeCode type, int16_t index, bool* owned) {
  if (owned) *owned = true;
  if (ResourceFile() == -1 || index < 1) return nullptr;
  CurrentFileGuard current(ResourceFile());
  LoadingOff off;
  return NewRecord(TbGet1IndResource(type, index));
}

int16_t VWinResFile::CountResources(TbTypeCode type) {
  if (ResourceFile() == -1) return 0;
  CurrentFileGuard current(ResourceFile());
  return TbCount1Resources(type);
}

void* VWinResFile::LockResourceData(TbHandle resource) {
  WinResourceRecord* record = RecordOf(resource);
  if (!record || ResourceFile() == -1) return nullptr;
  // Loading and locking happen once for each record; later calls answer the pointer kept in it.
  if (!record->loaded) {
    CurrentFileGuard current(ResourceFile());
    if (!*record->found) TbLoadResource(record->found);
    if (!*record->found) return nullptr;
    record->loaded = record->found;
  }
  if (!record->locked) {
    // The lock keeps the block from moving, without which the kept pointer could go stale.
    TbHLock(record->loaded);
    record->locked = *record->loaded;
  }
  return record->locked;
}

int32_t VWinResFile::GetResourceSize(TbHandle resource) {
  const WinResourceRecord* record = RecordOf(resource);
  return record ? record->size : 0;
}

TbHandle VWinResFile::DetachResourceCopy(TbHandle resource) {
  const void* data = LockResourceData(resource);
  if (!data) return nullptr;
  const int32_t size = GetResourceSize(resource);
  // The copy is a true handle, independent of the record, so it outlives ReleaseResourceHandle.
  TbHandle copy = TbNewHandle(size);
  if (copy && size > 0) std::memcpy(*copy, data, size_t(size));
  return copy;
}
