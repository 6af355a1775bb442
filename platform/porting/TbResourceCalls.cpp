// TbResourceCalls: looking resources up along the chain and working on the handles handed out.
// Counting and indexing walk the searched files in order, each file's resources in map order.
#include <algorithm>
#include <cstring>

#include "platform/porting/TbErrors.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResourceChain.h"

namespace {

// The first byte is the length, so a name has at most 255 bytes; a null pointer gives the empty
// name.
std::string NameOf(const unsigned char* pstring) {
  return pstring ? std::string(reinterpret_cast<const char*>(pstring + 1), pstring[0]) : std::string();
}

// Only A to Z are folded, whatever the locale; accented Mac Roman letters must match exactly.
char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// The sizes are compared first because std::equal takes no end for b and would read past a shorter
// one.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return FoldAscii(x) == FoldAscii(y); });
}

// Common end of the look-ups. On a hit TbResHandleFor sets the error itself, for success as well
// as failure.
TbHandle Found(TbResEntry* entry) {
  if (!entry) {
    TbResSetError(kTbResNotFound);
    return nullptr;
  }
  return TbResHandleFor(entry);
}

// The first match wins, so a resource of the current file hides one with the same type and id in a
// file opened earlier.
TbResEntry* FindById(bool currentOnly, TbTypeCode type, int16_t id) {
  for (TbResFile* file : TbResSearchedFiles(currentOnly)) {
    for (auto& entry : file->entries) {
      if (entry->type == type && entry->id == id) return entry.get();
    }
  }
  return nullptr;
}

// A name matched exactly anywhere in the searched files first, then without regard to case.
TbResEntry* FindByName(bool currentOnly, TbTypeCode type, const unsigned char* name) {
  const std::string wanted = NameOf(name);
  // The pass is the outer loop on purpose: if the current file has "icon" and an earlier one
  // "Icon", asking for "Icon" finds the earlier file's.
  for (int pass = 0; pass < 2; ++pass) {
    for (TbResFile* file : TbResSearchedFiles(currentOnly)) {
      for (auto& entry : file->entries) {
        if (entry->type != type || !entry->named) continue;
        if (pass == 0 ? entry->name == wanted : SameIgnoringCase(entry->name, wanted)) return entry.get();
      }
    }
  }
  return nullptr;
}

// Indexes start at 1 and run on across files: with two matches in the current file and one in the
// next searched, index 3 is the latter. Resources with equal ids are counted separately.
TbResEntry* FindByIndex(bool currentOnly, TbTypeCode type, int16_t index) {
  if (index < 1) return nullptr;
  int32_t seen = 0;
  for (TbResFile* file : TbResSearchedFiles(currentOnly)) {
    for (auto& entry : file->entries) {
      // The type test must stay first, since it keeps the counter from advancing on entries of
      // other types.
      if (entry->type == type && ++seen == index) return entry.get();
    }
  }
  return nullptr;
}

int16_t Count(bool currentOnly, TbTypeCode type) {
  int32_t count = 0;
  for (TbResFile* file : TbResSearchedFiles(currentOnly)) {
    count += int32_t(std::count_if(file->entries.begin(), file->entries.end(),
                                   [type](const auto& entry) { return entry->type == type; }));
  }
  TbResSetError(kTbNoErr);
  // The sum is kept in 32 bits and capped at 32767, so a large count cannot turn negative.
  return int16_t(std::min<int32_t>(count, INT16_MAX));
}

// Each type appears once, in the order first met. IndType and the type counts both use this list,
// so an index from 1 to the count names a type.
std::vector<TbTypeCode> Types(bool currentOnly) {
  std::vector<TbTypeCode> types;
  for (TbResFile* file : TbResSearchedFiles(currentOnly)) {
    for (auto& entry : file->entries) {
      if (std::find(types.begin(), types.end(), entry->type) == types.end()) types.push_back(entry->type);
    }
  }
  return types;
}

void IndType(bool currentOnly, TbTypeCode* type, int16_t index) {
  const std::vector<TbTypeCode> types = Types(currentOnly);
  // The lower bound is tested before the cast, which would turn a negative index into a huge size.
  const bool inRange = index >= 1 && size_t(index) <= types.size();
  if (type) *type = inRange ? types[size_t(index) - 1] : 0;
  TbResSetError(inRange ? kTbNoErr : kTbResNotFound);
}

// The lowest unused id from 128 up, then from 1 up; 0 when every id is taken.
int16_t Unique(bool currentOnly, TbTypeCode type) {
  std::vector<bool> used(32768, false);
  for (TbResFile* file : TbResSearchedFiles(currentOnly)) {
    for (auto& entry : file->entries) {
      // Negative ids are never proposed, and they would index outside the table.
      if (entry->type == type && entry->id >= 0) used[size_t(entry->id)] = true;
    }
  }
  TbResSetError(kTbNoErr);
  // With 128 and 129 taken the answer is 130; ids below 128 are used only when 128 to 32767 are
  // full. Even the answer 0 leaves the error at kTbNoErr.
  for (int32_t id = 128; id < 32768; ++id) {
    if (!used[size_t(id)]) return int16_t(id);
  }
  for (int32_t id = 1; id < 128; ++id) {
    if (!used[size_t(id)]) return int16_t(id);
  }
  return 0;
}

// The entry of a resource handle whose file may be changed; the error is set when it may not.
TbResEntry* Changeable(TbHandle h, TbOSErr notFound) {
  // The caller chooses the code for a handle that is no resource, as removal reports a different
  // one from the other changes.
  TbResEntry* entry = TbResEntryOf(h);
  if (!entry) {
    TbResSetError(notFound);
    return nullptr;
  }
  if (entry->owner->readOnly) {
    TbResSetError(kTbWrPermErr);
    return nullptr;
  }
  return entry;
}

}  // namespace

TbHandle TbGetResource(TbTypeCode type, int16_t id) { return Found(FindById(false, type, id)); }

TbHandle TbGet1Resource(TbTypeCode type, int16_t id) { return Found(FindById(true, type, id)); }

TbHandle TbGetNamedResource(TbTypeCode type, const unsigned char* name) {
  return Found(FindByName(false, type, name));
}

TbHandle TbGet1NamedResource(TbTypeCode type, const unsigned char* name) {
  return Found(FindByName(true, type, name));
}

TbHandle TbGetIndResource(TbTypeCode type, int16_t index) { return Found(FindByIndex(false, type, index)); }

TbHandle TbGet1IndResource(TbTypeCode type, int16_t index) { return Found(FindByIndex(true, type, index)); }

int16_t TbCountResources(TbTypeCode type) { return Count(false, type); }

int16_t TbCount1Resources(TbTypeCode type) { return Count(true, type); }

int16_t TbCountTypes() {
  TbResSetError(kTbNoErr);
  return int16_t(Types(false).size());
}

int16_t TbCount1Types() {
  TbResSetError(kTbNoErr);
  return int16_t(Types(true).size());
}

void TbGetIndType(TbTypeCode* type, int16_t index) { IndType(false, type, index); }

void TbGet1IndType(TbTypeCode* type, int16_t index) { IndType(true, type, index); }

int16_t TbUniqueID(TbTypeCode type) { return Unique(false, type); }

int16_t TbUnique1ID(TbTypeCode type) { return Unique(true, type); }

void TbLoadResource(TbHandle resource) {
  TbResEntry* entry = TbResEntryOf(resource);
  if (!entry) {
    TbResSetError(kTbResNotFound);
    return;
  }
  // Loads even when automatic loading is off, which is how an empty handle from a look-up gets its
  // data. A handle that already has data is not read again, so edits in it survive.
  TbResSetError(*resource ? kTbNoErr : TbResLoad(entry));
}

void TbReleaseResource(TbHandle resource) {
  TbResEntry* entry = TbResEntryOf(resource);
  if (!entry) {
    TbResSetError(kTbResNotFound);
    return;
  }
  // A changed resource is refused because its handle may hold the only copy of the edits.
  if (entry->attributes & kTbResChanged) {
    TbResSetError(kTbResAttrErr);
    return;
  }
  // The link is cut before the handle is disposed of, so the map never refers to freed memory. The
  // entry stays in its file, and a later look-up makes a new handle.
  TbResForgetHandle(entry);
  TbDisposeHandle(resource);
  TbResSetError(kTbNoErr);
}

// Accepts null and ordinary handles, and leaves the resource error alone. The handle itself is not
// freed, and unlike TbDetachResource this neither loads data nor clears the purgeable bit.
void TbForgetHandle(TbHandle handle) {
  TbResEntry* entry = handle ? TbResEntryOf(handle) : nullptr;
  if (!entry) return;
  TbResForgetHandle(entry);
  TbHSetState(handle, TbHGetState(handle) & uint8_t(~kTbHandleResource));
}

void TbDetachResource(TbHandle resource) {
  TbResEntry* entry = TbResEntryOf(resource);
  if (!entry) {
    TbResSetError(kTbResNotFound);
    return;
  }
  if (entry->attributes & kTbResChanged) {
    TbResSetError(kTbResAttrErr);
    return;
  }
  // An empty handle must be filled while it still belongs to the entry; once the link is cut
  // nothing could find its data. TbResLoad fills this same handle.
  if (!*resource) {
    if (TbOSErr err = TbResLoad(entry)) {
      TbResSetError(err);
      return;
    }
  }
  TbResForgetHandle(entry);
  // The purgeable bit goes too, because a detached handle can no longer be reloaded from the file.
  TbHSetState(resource, TbHGetState(resource) & uint8_t(~(kTbHandleResource | kTbHandlePurgeable)));
  TbResSetError(kTbNoErr);
}

int32_t TbSizeResource(TbHandle resource) {
  TbResEntry* entry = TbResEntryOf(resource);
  if (!entry) {
    TbResSetError(kTbResNotFound);
    return -1;
  }
  // Data in memory gives the current handle size, edits included. Otherwise the file form is read
  // into a temporary buffer and the handle stays empty.
  if (*resource) {
    TbResSetError(kTbNoErr);
    return TbGetHandleSize(resource);
  }
  std::vector<uint8_t> bytes;
  if (TbOSErr err = TbResFileForm(*entry, &bytes)) {
    TbResSetError(err);
    return -1;
  }
  TbResSetError(kTbNoErr);
  return int32_t(bytes.size());
}

void TbAddResource(TbHandle data, TbTypeCode type, int16_t id, const unsigned char* name) {
  TbResourceState& state = TbResState();
  TbResFile* file = TbResFindFile(state.current);
  // TbIsHandle comes before the dereference. The last test refuses a handle that already belongs
  // to a resource, since byHandle links each handle to one entry.
  if (!file || !data || !TbIsHandle(data) || !*data || TbResEntryOf(data)) {
    TbResSetError(kTbAddResFailed);
    return;
  }
  if (file->readOnly) {
    TbResSetError(kTbWrPermErr);
    return;
  }
  auto entry = std::make_unique<TbResEntry>();
  entry->owner = file;
  entry->type = type;
  entry->id = id;
  // Marked as changed so that the next update of the file takes the data from the handle, which is
  // not copied here and now belongs to the resource.
  entry->attributes = kTbResChanged;
  entry->name = NameOf(name);
  entry->named = !entry->name.empty();
  entry->handle = data;
  state.byHandle[data] = entry.get();
  // Not purgeable: until it is written, the handle holds the only copy of the data.
  TbHSetState(data, uint8_t((TbHGetState(data) | kTbHandleResource) & ~kTbHandlePurgeable));

  auto& entries = file->entries;
  auto lastOfType = std::find_if(entries.rbegin(), entries.rend(), [type](const auto& e) { return e->type == type; });
  // The base of the reverse iterator is the place just after the last entry of the type, which
  // keeps types grouped. With types A, A, B a new A goes before B; a new type goes to the end.
  entries.insert(lastOfType == entries.rend() ? entries.end() : lastOfType.base(), std::move(entry));
  file->mapChanged = true;
  TbResSetError(kTbNoErr);
}

void TbRemoveResource(TbHandle resource) {
  TbResEntry* entry = Changeable(resource, kTbRmvResFailed);
  if (!entry) return;
  if (entry->attributes & kTbResProtected) {
    TbResSetError(kTbRmvResFailed);
    return;
  }
  // Must come before the erase below, because byHandle holds a plain pointer to the entry.
  TbResForgetHandle(entry);
  // The handle is not disposed of: it stays with the caller as an ordinary one.
  TbHSetState(resource, TbHGetState(resource) & uint8_t(~kTbHandleResource));
  TbResFile* file = entry->owner;
  auto& entries = file->entries;
  // This destroys the entry, so nothing after it may use the pointer; the owner was read
  // beforehand for that reason.
  entries.erase(std::find_if(entries.begin(), entries.end(), [entry](const auto& e) { return e.get() == entry; }));
  file->mapChanged = true;
  TbResSetError(kTbNoErr);
}

void TbChangedResource(TbHandle resource) {
  TbResEntry* entry = Changeable(resource, kTbResNotFound);
  if (!entry) return;
  if (entry->attributes & kTbResProtected) {
    TbResSetError(kTbResAttrErr);
    return;
  }
  // Only marks the resource. The data is taken at TbWriteResource or when the file is updated, so
  // edits made until then are included.
  entry->attributes |= kTbResChanged;
  entry->owner->mapChanged = true;
  TbHNoPurge(resource);
  TbResSetError(kTbNoErr);
}

void TbWriteResource(TbHandle resource) {
  TbResEntry* entry = Changeable(resource, kTbResNotFound);
  if (!entry) return;
  // An unchanged or empty handle has nothing to save, and the call still succeeds.
  if ((entry->attributes & kTbResChanged) && *resource) {
    const int32_t size = TbGetHandleSize(resource);
    entry->pending.assign(reinterpret_cast<const uint8_t*>(*resource),
                          reinterpret_cast<const uint8_t*>(*resource) + size);
    // Converts the copy, so the caller's handle stays in host order. Nothing reaches the disk
    // here: the bytes wait in pending until TbResWriteFile.
    TbResConvert(*entry->owner, entry->type, kTbFromHost, entry->pending.data(), size);
    entry->hasPending = true;
    // With the bytes kept in pending, the handle may now be released, and a reload takes them from
    // there.
    entry->attributes &= uint8_t(~kTbResChanged);
  }
  TbResSetError(kTbNoErr);
}

int16_t TbGetResAttrs(TbHandle resource) {
  TbResEntry* entry = TbResEntryOf(resource);
  if (!entry) {
    TbResSetError(kTbResNotFound);
    return 0;
  }
  TbResSetError(kTbNoErr);
  return entry->attributes;
}

// Kept in memory for a file that cannot be written, as a read-only map's attributes can be.
void TbSetResAttrs(TbHandle resource, int16_t attributes) {
  TbResEntry* entry = TbResEntryOf(resource);
  if (!entry) {
    TbResSetError(kTbResNotFound);
    return;
  }
  // Only the low eight bits are kept, and they replace the old attributes whole, the changed bit
  // included.
  entry->attributes = uint8_t(attributes);
  if (entry->attributes & kTbResChanged) TbHNoPurge(resource);
  entry->owner->mapChanged = true;
  TbResSetError(kTbNoErr);
}

void TbGetResInfo(TbHandle resource, int16_t* id, TbTypeCode* type, unsigned char* name) {
  TbResEntry* entry = TbResEntryOf(resource);
  if (!entry) {
    TbResSetError(kTbResNotFound);
    return;
  }
  if (id) *id = entry->id;
  if (type) *type = entry->type;
  // The buffer needs room for the length byte and the name, up to 256 bytes. Null outputs are
  // skipped.
  if (name) {
    name[0] = uint8_t(entry->name.size());
    std::memcpy(name + 1, entry->name.data(), entry->name.size());
  }
  TbResSetError(kTbNoErr);
}

void TbSetResInfo(TbHandle resource, int16_t id, const unsigned char* name) {
  TbResEntry* entry = Changeable(resource, kTbResNotFound);
  if (!entry) return;
  if (entry->attributes & kTbResProtected) {
    TbResSetError(kTbResAttrErr);
    return;
  }
  entry->id = id;
  // A null name keeps the present one, while an empty string removes it.
  if (name) {
    entry->name = NameOf(name);
    entry->named = !entry->name.empty();
  }
  entry->owner->mapChanged = true;
  TbResSetError(kTbNoErr);
}
