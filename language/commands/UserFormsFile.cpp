// UserFormsFile: each change opens the file, changes it and closes it again, so that the file on disk
// is whole between two commands; the list's entries are read no further than the resource's bytes.
#include "language/commands/UserFormsFile.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <memory>

#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "server/engine/EngineCodes.h"
#include "toolbox/streams/CPseudoResFile.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PseudoResources.h"

namespace {

// The variant's design and its stamp are both filed under the variant's own number, while the list
// is filed under the number of the form it belongs to. A variant is therefore reached through its
// form's list.
constexpr TbTypeCode kTypeUserForm = TbFourCC("FOQU");
constexpr TbTypeCode kTypeUserFormList = TbFourCC("FOQN");
constexpr TbTypeCode kTypeUserFormStamp = TbFourCC("FOQS");
constexpr TbTypeCode kUserFormsFileType = TbFourCC("Q9UF");
constexpr char kUserFormsExtension[] = ".Q9U";
// An entry is two bytes of number, one byte of name length and 31 bytes of name, 34 in all.
constexpr int32_t kEntrySize = 34;
constexpr int32_t kLongestName = 31;

struct Entry {
  int16_t number = 0;
  std::string name;
};

// Names match without regard to case, so "Wide" and "WIDE" are one variant. The lengths are
// compared first, which also keeps the loop within both names.
bool SameName(const std::string& a, const unsigned char* b) {
  if (a.size() != b[0]) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(b[i + 1])) return false;
  return true;
}

// The open file for the time of one command: made when asked and missing, closed (and written) at the end.
class OpenUserForms {
 public:
  OpenUserForms(const TbFileSpec& spec, bool create) : fSaved(TbCurResFile()) {
    char path[4096];
    // A path that cannot be made counts as a missing file.
    const bool exists = TbFileSpecToPath(&spec, path, int32_t(sizeof path)) == 0 && std::filesystem::exists(path);
    if (!exists && !create) return;
    if (!exists) TbCreateResFileSpec(&spec, kProgramCreator, kUserFormsFileType, 0);
    fRef = TbOpenResFileSpec(&spec, kTbFsRdWrPerm);
  }
  // Closing comes before the earlier resource file is made current again. An object that never
  // opened a file still has -1 as its reference and closes nothing.
  ~OpenUserForms() {
    if (fRef > 0) TbCloseResFile(fRef);
    if (fSaved >= 0) TbUseResFile(fSaved);
  }
  OpenUserForms(const OpenUserForms&) = delete;
  OpenUserForms& operator=(const OpenUserForms&) = delete;
  bool IsOpen() const { return fRef > 0; }
  void Use() const { TbUseResFile(fRef); }
  // The changes written to the disk now, so that a failure can be answered.
  bool Flush() const {
    TbUpdateResFile(fRef);
    return TbResError() == 0;
  }

 private:
  int16_t fSaved;
  int16_t fRef = -1;
};

// Looks only in the current resource file, so Use must have been called before. A form without a
// list gives an empty vector.
std::vector<Entry> ReadList(int16_t formNumber) {
  std::vector<Entry> entries;
  TbHandle list = TbGet1Resource(kTypeUserFormList, formNumber);
  if (!list || !*list) return entries;
  const int32_t size = TbGetHandleSize(list);
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(*list);
  // Only whole entries are read: a list of 70 bytes gives two, and the last 2 bytes are ignored.
  for (int32_t at = 0; at + kEntrySize <= size; at += kEntrySize) {
    Entry e;
    // Numbers are stored high byte first: bytes 1 and 2 give 258.
    e.number = int16_t(bytes[at] << 8 | bytes[at + 1]);
    const int32_t length = std::min<int32_t>(bytes[at + 2], kLongestName);
    e.name.assign(reinterpret_cast<const char*>(bytes + at + 3), size_t(length));
    entries.push_back(e);
  }
  return entries;
}

// Rewrites the form's whole list, adding the resource on first use and resizing it after that:
// three entries make 102 bytes. Names must be no longer than 31 bytes or one would run into the
// next entry; ReadList and CreateUserForm both cut them to that.
void WriteList(int16_t formNumber, const std::vector<Entry>& entries) {
  TbHandle list = TbGet1Resource(kTypeUserFormList, formNumber);
  const int32_t size = int32_t(entries.size()) * kEntrySize;
  if (!list) {
    list = TbNewHandleClear(size);
    TbAddResource(list, kTypeUserFormList, formNumber, reinterpret_cast<const unsigned char*>(""));
  } else {
    TbSetHandleSize(list, size);
  }
  uint8_t* bytes = reinterpret_cast<uint8_t*>(*list);
  // Clearing first leaves zeros behind short names and no remains of older entries after a resize.
  std::memset(bytes, 0, size_t(size));
  for (size_t i = 0; i < entries.size(); ++i) {
    uint8_t* entry = bytes + i * kEntrySize;
    entry[0] = uint8_t(uint16_t(entries[i].number) >> 8);
    entry[1] = uint8_t(entries[i].number);
    entry[2] = uint8_t(entries[i].name.size());
    std::memcpy(entry + 3, entries[i].name.data(), entries[i].name.size());
  }
  // Without this mark the new bytes would stay in memory and not be written when the file closes.
  TbChangedResource(list);
}

void WriteStamp(int16_t variant, uint32_t stamp) {
  TbHandle held = TbNewHandleClear(4);
  if (!held) return;
  uint8_t* bytes = reinterpret_cast<uint8_t*>(*held);
  // The high byte goes first, with shifts of 24, 16, 8 and 0, which is the order ReadStamp puts
  // together again.
  for (int i = 0; i < 4; ++i) bytes[i] = uint8_t(stamp >> (24 - 8 * i));
  TbAddResource(held, kTypeUserFormStamp, variant, reinterpret_cast<const unsigned char*>(""));
  // A handle that was not added still belongs to this function and is freed here; once added, it
  // belongs to the resource file.
  if (TbResError() != 0) TbDisposeHandle(held);
}

// False when the variant has no stamp kept (or a cut one): it cannot be told current.
bool ReadStamp(int16_t variant, uint32_t* stamp) {
  TbHandle held = TbGet1Resource(kTypeUserFormStamp, variant);
  if (!held || !*held || TbGetHandleSize(held) < 4) return false;
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(*held);
  *stamp = uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
  return true;
}

void RemoveVariant(int16_t variant) {
  for (TbTypeCode type : {kTypeUserForm, kTypeUserFormStamp})
    if (TbHandle held = TbGet1Resource(type, variant)) {
      // Removing takes the resource out of the file but does not free its memory, so the handle is
      // disposed of separately.
      TbRemoveResource(held);
      TbDisposeHandle(held);
    }
}

// The iterator points into the caller's vector, so it is good only until that vector changes.
std::vector<Entry>::const_iterator Find(const std::vector<Entry>& entries, const unsigned char* name) {
  return std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return SameName(e.name, name); });
}

// A copy of the open file's variant (the file closes with its resources); null when it has none.
TbHandle CopyOfVariant(int16_t variant) {
  TbHandle held = TbGet1Resource(kTypeUserForm, variant);
  if (!held || !*held) return nullptr;
  TbHandle copy = held;
  // The call replaces the handle in copy with a new one. The original stays with its file, and the
  // caller owns the copy.
  if (TbHandToHand(&copy) != 0) return nullptr;
  return copy;
}

// The file beside the open structure, made the current one; null without a structure or the file.
std::unique_ptr<OpenUserForms> OpenExistingUserForms() {
  TbFileSpec spec{};
  if (!UserFormsFileSpec(&spec)) return nullptr;
  // With false the file is never created, so reading or deleting leaves no new file behind. The
  // caller must keep the returned object for as long as it uses the resources, since its
  // destructor closes the file.
  auto file = std::make_unique<OpenUserForms>(spec, false);
  if (!file->IsOpen()) return nullptr;
  file->Use();
  return file;
}

}  // namespace

bool UserFormsFileSpec(TbFileSpec* spec) {
  // The open structure; before it is named as such, the file its design resources come from.
  const CPseudoResFile* holder = gStructurePseudoResFile;
  if (!holder && gPseudoResManager) holder = gPseudoResManager->Current();
  if (!holder) return false;
  const TbFileSpec& structure = holder->GetSpec();
  char path[4096];
  if (TbFileSpecToPath(&structure, path, int32_t(sizeof path)) != 0) return false;
  std::filesystem::path file(path);
  // The file takes the structure's path with the extension replaced: "Stock.abc" leads to
  // "Stock.Q9U" in the same folder.
  file.replace_extension(kUserFormsExtension);
  const TbOSErr err = TbPathToFileSpec(file.c_str(), spec);
  // A file not found is accepted, because the first variant is made before the file exists.
  return err == kTbNoErr || err == kTbFnfErr;
}

// Copies the form's present design into the file as a new variant, then records its stamp and its
// list entry. Until TbAddResource succeeds the copy belongs to this function, so each earlier
// return after copying disposes of it.
int16_t CreateUserForm(int16_t formNumber, const unsigned char* name) {
  if (name[0] == 0) return kUserFormNameRequired;
  TbHandle design = GetPseudoResource(kTypeForm, formNumber, true);
  if (!design || !*design) return kUserFormDesignUnreadable;
  TbHandle copy = design;
  if (TbHandToHand(&copy) != 0 || !copy) return kUserFormNotLoadable;
  TbFileSpec spec{};
  if (!UserFormsFileSpec(&spec)) {
    TbDisposeHandle(copy);
    return kUserFormNoForm;
  }
  OpenUserForms file(spec, true);
  if (!file.IsOpen()) {
    TbDisposeHandle(copy);
    return kUserFormNotLoadable;
  }
  file.Use();
  std::vector<Entry> entries = ReadList(formNumber);
  if (Find(entries, name) != entries.end()) {
    TbDisposeHandle(copy);
    return kUserFormExists;
  }
  // The stamp of the design as it is now; FindUserFormCopy later compares it to tell whether the
  // design has changed since.
  const uint32_t stamp = GetPseudoResourceStamp(kTypeForm, formNumber, true);
  const int16_t number = TbUnique1ID(kTypeUserForm);
  TbAddResource(copy, kTypeUserForm, number, name);
  if (TbResError() != 0) {
    TbDisposeHandle(copy);
    return kUserFormNotLoadable;
  }
  WriteStamp(number, stamp);
  entries.push_back(Entry{number, std::string(reinterpret_cast<const char*>(name + 1),
                                              std::min<size_t>(name[0], kLongestName))});
  WriteList(formNumber, entries);
  return 0;
}

// A missing file is an error, but a form without variants in an existing file gives 0 and no
// names.
int16_t ListUserForms(int16_t formNumber, std::vector<std::string>* names) {
  names->clear();
  const auto file = OpenExistingUserForms();
  if (!file) return kUserFormsFileMissing;
  for (const Entry& e : ReadList(formNumber)) names->push_back(e.name);
  return 0;
}

int16_t DeleteUserForm(int16_t formNumber, const unsigned char* name) {
  const auto file = OpenExistingUserForms();
  if (!file) return kUserFormNotFound;
  std::vector<Entry> entries = ReadList(formNumber);
  const auto found = Find(entries, name);
  if (found == entries.end()) return kUserFormNotFound;
  // The variant is removed before the entry is erased, because erasing invalidates found.
  RemoveVariant(found->number);
  entries.erase(found);
  WriteList(formNumber, entries);
  return 0;
}

TbHandle FindUserFormCopy(int16_t formNumber, const unsigned char* name, uint32_t designStamp) {
  if (name[0] == 0) return nullptr;
  const auto file = OpenExistingUserForms();
  if (!file) return nullptr;
  const std::vector<Entry> entries = ReadList(formNumber);
  const auto found = Find(entries, name);
  uint32_t stamp = 0;
  // A variant whose stamp is missing or differs from the design's is passed over like an unknown
  // name, so one made from an earlier design is not used. The caller cannot tell these cases apart
  // from the null.
  if (found == entries.end() || !ReadStamp(found->number, &stamp) || stamp != designStamp) return nullptr;
  return CopyOfVariant(found->number);
}

int16_t FindUserFormVariant(int16_t formNumber, const unsigned char* name, int16_t* variant) {
  *variant = 0;
  const auto file = OpenExistingUserForms();
  if (!file) return kUserFormsFileMissing;
  const std::vector<Entry> entries = ReadList(formNumber);
  const auto found = Find(entries, name);
  if (found == entries.end()) return kUserFormNotFound;
  *variant = found->number;
  return 0;
}

TbHandle ReadUserFormVariant(int16_t variant) {
  const auto file = OpenExistingUserForms();
  return file ? CopyOfVariant(variant) : nullptr;
}

bool WriteUserFormVariant(int16_t variant, const std::vector<uint8_t>& bytes) {
  const auto file = OpenExistingUserForms();
  if (!file) return false;
  TbHandle held = TbGet1Resource(kTypeUserForm, variant);
  if (!held) return false;
  TbSetHandleSize(held, int32_t(bytes.size()));
  // The size is read back because a failed resize shows there; copying without this test could
  // write past the block.
  if (TbGetHandleSize(held) != int32_t(bytes.size())) return false;
  if (!bytes.empty()) std::memcpy(*held, bytes.data(), bytes.size());
  TbChangedResource(held);
  if (TbResError() != 0) return false;
  // Written out at once, since the closing in the destructor has no way to report a failure to the
  // caller.
  return file->Flush();
}
