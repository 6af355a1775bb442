// PseudoResServed: the server's side of the mirrors. A client names a file by its reference; the
// server serves only the files that lie inside the database folder once links are resolved, so
// that no reference reaches a file elsewhere on the machine. Edit locks are kept per file by the
// number of the serving process that holds them.
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/streams/CPseudoResFile.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/PseudoResRemote.h"
#include "toolbox/values/VTypedArrays.h"

std::string RealPathOf(const std::string& path) {
  char resolved[PATH_MAX];
  // realpath fails for a path that names nothing on disk and for the empty string PathOfSpec
  // gives, so a failed conversion also ends as an empty result.
  return realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

namespace {

std::string PathOfSpec(const TbFileSpec& spec) {
  char path[1024];
  return TbFileSpecToPath(&spec, path, sizeof path) == 0 ? std::string(path) : std::string();
}

}  // namespace

// The database folder: the folder that holds the structure file, resolved.
std::string ServedDatabaseFolder() {
  if (!gStructurePseudoResFile) return {};
  const std::string structure = RealPathOf(PathOfSpec(gStructurePseudoResFile->GetSpec()));
  const size_t slash = structure.rfind('/');
  // The folder is cut without its trailing slash: /data/db/main gives /data/db. A structure file
  // directly under the root gives an empty string, which InsideFolder refuses for every file.
  return slash == std::string::npos ? std::string() : structure.substr(0, slash);
}

namespace {

bool InsideFolder(CPseudoResFile& file, const std::string& folder) {
  if (folder.empty() || !file.IsLocal()) return false;
  const std::string real = RealPathOf(PathOfSpec(file.GetSpec()));
  // A matching prefix is not enough: with folder /data/db, the file /data/db2/x also begins with
  // it, and only the slash test rejects it. The size test comes first so that the index stays in
  // range. Files in subfolders pass.
  return !real.empty() && real.size() > folder.size() + 1 && real.compare(0, folder.size(), folder) == 0 &&
         real[folder.size()] == '/';
}

CPseudoResFile* FileAt(int32_t k) { return static_cast<CPseudoResFile*>(gAllPseudoResFiles->GetPtr(k)); }

}  // namespace

CPseudoResFile* ServedPseudoResFile(int32_t reference) {
  // Reference numbers are 16-bit, so a larger value is refused before the list is walked.
  if (!gAllPseudoResFiles || reference <= 0 || reference > INT16_MAX) return nullptr;
  for (int32_t k = 0; k < gAllPseudoResFiles->GetCount(); ++k) {
    CPseudoResFile* file = FileAt(k);
    if (file->GetRefNum() != reference) continue;
    return InsideFolder(*file, ServedDatabaseFolder()) ? file : nullptr;
  }
  return nullptr;
}

std::vector<ServedFileEntry> ServedPseudoResFiles() {
  std::vector<ServedFileEntry> files;
  if (!gAllPseudoResFiles) return files;
  // Resolved once for the whole list, since each call goes to the file system.
  const std::string folder = ServedDatabaseFolder();
  for (int32_t k = gAllPseudoResFiles->GetCount() - 1; k >= 0; --k) {
    CPseudoResFile* file = FileAt(k);
    if (!InsideFolder(*file, folder)) continue;
    const unsigned char* name = file->GetSpec().name;
    // The name is length-prefixed: byte 0 holds the count and the characters start at byte 1.
    files.push_back({file->GetRefNum(), file->GetTag(), file->GetRefNum(),
                     std::string(reinterpret_cast<const char*>(name + 1), name[0])});
  }
  return files;
}

// Builds the map as 4 zero bytes and a 16-bit type count, then for each type a 6-byte head (entry
// count, type) and 6 bytes per entry. Types with 3 and 1 entries take 6 + 24 + 12 = 42 bytes.
// Values are in this machine's byte order.
TbHandle CPseudoResFile::BuildMapImage() {
  int64_t length = 6;
  for (int16_t t = 1; t <= fMap.CountTypes(); ++t) length += 6 + 6 * int64_t(fMap.CountEntries(t));
  TbHandle image = TbNewHandle(int32_t(length));
  if (!image) {
    SetPseudoResError(kPseudoResNoMemory);
    return nullptr;
  }
  uint8_t* at = reinterpret_cast<uint8_t*>(*image);
  const uint32_t none = 0;
  const int16_t lists = fMap.CountTypes();
  std::memcpy(at, &none, 4);
  std::memcpy(at + 4, &lists, 2);
  at += 6;
  for (int16_t t = 1; t <= lists; ++t) {
    const int16_t n = fMap.CountEntries(t);
    const TbTypeCode type = fMap.TypeAt(t);
    std::memcpy(at, &n, 2);
    std::memcpy(at + 2, &type, 4);
    at += 6;
    for (int16_t i = 1; i <= n; ++i) {
      const PseudoResEntry& entry = *fMap.EntryAt(t, i);
      std::memcpy(at + 2 * (i - 1), &entry.id, 2);
      // All ids of a type come before its stamps: with n = 3 the ids fill bytes 0 to 5 and the
      // stamps start at byte 6. Stamps can therefore fall on unaligned addresses, hence memcpy.
      std::memcpy(at + 2 * n + 4 * (i - 1), &entry.stamp, 4);
    }
    at += 6 * n;
  }
  SetPseudoResError(0);
  return image;
}

TbHandle ServerFetchForEditing(CPseudoResFile* file, TbTypeCode type, int16_t id, int16_t process, bool* busy) {
  *busy = false;
  int16_t t = 0, i = 0;
  if (!file->FindEntry(type, id, &t, &i, true)) return nullptr;
  // A resource that cannot be loaded returns here, before its edit owner is touched.
  TbHandle data = file->GetResource(type, id, true);
  if (!data) return nullptr;
  PseudoResEntry* entry = file->GetMap().EntryAt(t, i);
  const bool purgeable = entry->attributes & kPseudoResPurgeable;
  entry->attributes = uint16_t((entry->attributes & ~(kPseudoResPurgeable | kPseudoResWasPurgeable)) |
                               (purgeable ? kPseudoResWasPurgeable : 0));
  const int16_t owner = file->GetEditOwner(type, id);
  *busy = owner != 0 && owner != process;
  // Owner 0 means free. If process 3 holds the lock and 5 asks, busy is set and 3 stays owner, yet
  // the data is still returned, so the caller must look at busy and not only at the handle.
  if (!*busy) file->SetEditOwner(type, id, process);
  return data;
}

bool ServerReleaseEditLock(CPseudoResFile* file, TbTypeCode type, int16_t id, int16_t process) {
  if (!file->FindEntry(type, id, nullptr, nullptr, true)) return false;
  // Another process's lock is left alone, and the result is still true: it says that the resource
  // exists, not that a lock was freed.
  if (file->GetEditOwner(type, id) == process) file->SetEditOwner(type, id, 0);
  return true;
}

void ReleasePseudoResEditLocks(int16_t process) {
  // Process 0 stands for no owner, so it has no locks to give up.
  if (!gAllPseudoResFiles || process == 0) return;
  for (int32_t k = 0; k < gAllPseudoResFiles->GetCount(); ++k) FileAt(k)->ForgetEditOwner(process);
}
