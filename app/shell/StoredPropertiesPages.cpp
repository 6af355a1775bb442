// StoredPropertiesPages: each setting is one row of a table (its variable, its resource, its width
// and default, and how the dialog shows it), read when the dialog opens and written only when the
// value differs from what was read, so that a setting nobody touched keeps its place (the structure
// or the default) and a refused value writes nothing.
#include "app/shell/StoredPropertiesPages.h"

#include <cstring>
#include <string>

#include "app/network/ClientServerProtocol.h"
#include "app/network/NetworkOptions.h"
#include "app/shell/DatabaseInfoRecord.h"
#include "app/shell/UserCommandsProvider.h"
#include "app/shell/UserPopups.h"
#include "language/core/StoredResources.h"
#include "platform/porting/TbTypes.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/streams/FileDialogs.h"
#include "toolbox/system/CachePreferences.h"

namespace {

constexpr int16_t kConnectionPage = 7;
constexpr int16_t kMemoryPage = 8;
constexpr int16_t kDataPage = 9;
constexpr int kMegabyteShift = 20;

enum class Shown { checkBox, number, megabytes };
enum class Width { byte, longWord };

struct Row {
  const char* variable;
  TbTypeCode type;
  int16_t id;
  Width width;
  int32_t fallback;
  Shown shown;
  int16_t page;
  int64_t lowest, highest;  // what a number may be, as shown
  int16_t refused;          // the text when it is not
};

constexpr int64_t kMostMegabytes = 2047;  // a size in bytes must fit a long

const Row kRows[] = {
    {"NetPort", TbFourCC("SEpo"), -1, Width::longWord, kDefaultServerPort, Shown::number, kConnectionPage, 1, 65535,
     kPortRangeText},
    {"CS_SSL", TbFourCC("eSSL"), -2, Width::longWord, 0, Shown::checkBox, kConnectionPage, 0, 1, 0},
    {"AutoRegClient", TbFourCC("creg"), -1, Width::longWord, 0, Shown::checkBox, kConnectionPage, 0, 1, 0},
    {"bAutomaticReconnection", TbFourCC("AUre"), -1, Width::longWord, 0,
     Shown::checkBox, kConnectionPage, 0, 1, 0},
    {"cbAllowAutoSeg", TbFourCC("SGGA"), -1, Width::byte, 0, Shown::checkBox, kConnectionPage, 0, 1, 0},
    {"bCalCacheAuto", kTypeMemoryPreferences, -8, Width::longWord, 1, Shown::checkBox, kMemoryPage, 0, 1, 0},
    {"wantedCache", kTypeMemoryPreferences, -7, Width::longWord, 16 << kMegabyteShift, Shown::megabytes, kMemoryPage,
     1, kMostMegabytes, kMegabytesRangeText},
    {"cachemem", kTypeMemoryPreferences, -2, Width::longWord, 100 << kMegabyteShift, Shown::megabytes, kMemoryPage, 1,
     kMostMegabytes, kMegabytesRangeText},
    {"mincachemem", kTypeMemoryPreferences, -3, Width::longWord, 16 << kMegabyteShift, Shown::megabytes, kMemoryPage,
     1, kMostMegabytes, kMegabytesRangeText},
    {"memSystemMini", kTypeMemoryPreferences, -5, Width::longWord, 128 << kMegabyteShift, Shown::megabytes,
     kMemoryPage, 0, kMostMegabytes, kMegabytesRangeText},
    {"pourcentCache", kTypeMemoryPreferences, -6, Width::longWord, 50, Shown::number, kMemoryPage, 1, 100,
     kPercentRangeText},
    {"bShowFlush", TbFourCC("WFSH"), -1, Width::byte, 1, Shown::checkBox, kMemoryPage, 0, 1, 0},
    {"bLockMemory", TbFourCC("LCKM"), -1, Width::byte, 0, Shown::checkBox, kMemoryPage, 0, 1, 0},
    {"cbRWDB", TbFourCC("RWDB"), -1, Width::longWord, 1, Shown::checkBox, kDataPage, 0, 1, 0},
    {"cbRWSTR", TbFourCC("RWDB"), -2, Width::longWord, 1, Shown::checkBox, kDataPage, 0, 1, 0},
    {"chk_MakeAutoComment", TbFourCC("TRHE"), -1, Width::longWord, 0, Shown::checkBox, kDataPage, 0, 1, 0},
};

constexpr TbTypeCode kDefaultUserType = TbFourCC("dusr");  // the user offered at connection, 0 none
constexpr int16_t kDefaultUserId = -1;
constexpr TbTypeCode kTemporaryModeType = TbFourCC("tmpm");
constexpr TbTypeCode kTemporaryFolderType = TbFourCC("tmpf");
constexpr int16_t kTemporaryId = -1;
constexpr size_t kTemporaryFolderBytes = 256;
// The automatic cache's fields, enabled only while it is automatic; the fixed size the reverse.
const char* const kAutomaticFields[] = {"cachemem", "mincachemem", "memSystemMini", "pourcentCache"};

int32_t Read(const Row& r) {
  return r.width == Width::byte ? ReadResourceByte(r.type, r.id, uint8_t(r.fallback))
                                : ReadResourceLong(r.type, r.id, r.fallback);
}

int16_t Write(const Row& r, int32_t value) {
  return r.width == Width::byte ? WriteResourceByte(r.type, r.id, uint8_t(value)) : WriteResourceLong(r.type, r.id, value);
}

// The value as the row stores it, from what the dialog shows; false when it is out of the row's range.
bool Taken(DialogContext* c, const Row& r, int32_t* value) {
  if (r.shown == Shown::checkBox) {
    *value = GetDialogVariableLong(c, r.variable) != 0 ? 1 : 0;
    return true;
  }
  int64_t n = 0;
  if (!DialogWholeNumber(c, r.variable, &n) || n < r.lowest || n > r.highest) return false;
  *value = r.shown == Shown::megabytes ? int32_t(n << kMegabyteShift) : int32_t(n);
  return true;
}

// The folder's path as stored: a length-prefixed text in 256 bytes; the length is bounded by them.
void ReadTemporaryFolder(unsigned char* path) {
  unsigned char stored[kTemporaryFolderBytes] = {0};
  path[0] = 0;
  if (ReadResourceData(kTemporaryFolderType, kTemporaryId, stored, int32_t(sizeof stored), true) != 0) return;
  std::memcpy(path, stored, sizeof stored);
}

bool SamePString(const unsigned char* a, const unsigned char* b) { return std::memcmp(a, b, size_t(a[0]) + 1) == 0; }

void EnableCacheFields(DialogContext* c) {
  const bool automatic = GetDialogVariableLong(c, "bCalCacheAuto") != 0;
  for (const char* name : kAutomaticFields) EnableDialogObject(c, name, automatic);
  EnableDialogObject(c, "wantedCache", !automatic);
}

}  // namespace

void LoadStoredPropertiesPages(DialogContext* c) {
  for (const Row& r : kRows) {
    const int32_t value = Read(r);
    if (r.shown == Shown::checkBox) SetDialogVariableLong(c, r.variable, value != 0);
    else if (r.shown == Shown::megabytes) SetDialogVariableString(c, r.variable, std::to_string(uint32_t(value) >> kMegabyteShift));
    else SetDialogVariableString(c, r.variable, std::to_string(value));
  }
  LoadUserPopup(c, "DftDBUser", int16_t(ReadResourceLong(kDefaultUserType, kDefaultUserId, 0)), false);
  // Who may not design may not choose who connects by default either.
  EnableDialogObject(c, "DftDBUser", CurrentUserHasDesignAccess());
  const bool chosen = ReadResourceLong(kTemporaryModeType, kTemporaryId, 0) == 1;
  SetDialogVariableLong(c, "u_tempauto", !chosen);
  SetDialogVariableLong(c, "u_tempuser", chosen);
  unsigned char folder[kTemporaryFolderBytes] = {0};
  if (chosen) ReadTemporaryFolder(folder);
  SetDialogVariableText(c, "temploc", folder);
  EnableDialogObject(c, "temploc", chosen);
  EnableDialogObject(c, "tempbrowse", chosen);
  SetDialogVariableString(c, "NouveauCache", std::to_string(GetConfiguredCacheSize() >> kMegabyteShift));
  SetDialogVariableString(c, "memoirePhysique", std::to_string(GetPhysicalMemory() >> kMegabyteShift));
  EnableDialogObject(c, "NouveauCache", false);
  EnableDialogObject(c, "memoirePhysique", false);
  EnableCacheFields(c);
}

int16_t CheckStoredPropertiesPages(DialogContext* c, int16_t* page) {
  for (const Row& r : kRows) {
    int32_t value = 0;
    if (Taken(c, r, &value)) continue;
    *page = r.page;
    return r.refused;
  }
  return 0;
}

int16_t SaveStoredPropertiesPages(DialogContext* c) {
  int16_t error = 0;
  const auto keep = [&error](int16_t e) {
    if (error == 0) error = e;
  };
  for (const Row& r : kRows) {
    int32_t value = 0;
    if (!Taken(c, r, &value) || value == Read(r)) continue;
    keep(Write(r, value));
    if (r.type == TbFourCC("AUre")) SetNetworkOption(kNetOptionReconnect, value);
  }
  if (CurrentUserHasDesignAccess()) {
    const int32_t user = GetChosenUser(c, "DftDBUser", false);
    if (user != ReadResourceLong(kDefaultUserType, kDefaultUserId, 0))
      keep(WriteResourceLong(kDefaultUserType, kDefaultUserId, user));
  }
  // A chosen folder left empty is the automatic one.
  unsigned char folder[kTemporaryFolderBytes] = {0};
  if (GetDialogVariableLong(c, "u_tempuser") != 0) GetDialogVariableText(c, "temploc", folder);
  const int32_t mode = folder[0] == 0 ? 0 : 1;
  if (mode != ReadResourceLong(kTemporaryModeType, kTemporaryId, 0)) keep(WriteResourceLong(kTemporaryModeType, kTemporaryId, mode));
  unsigned char stored[kTemporaryFolderBytes] = {0};
  ReadTemporaryFolder(stored);
  if (mode == 1 && !SamePString(folder, stored))
    keep(WriteResourceData(kTemporaryFolderType, kTemporaryId, folder, int32_t(sizeof folder), true));
  return error;
}

void StoredPropertiesPageEvent(DialogContext* c, const char* name) {
  const std::string used(name);
  if (used == "u_tempauto" || used == "u_tempuser") {
    const bool chosen = GetDialogVariableLong(c, "u_tempuser") != 0;
    EnableDialogObject(c, "temploc", chosen);
    EnableDialogObject(c, "tempbrowse", chosen);
    if (!chosen) SetDialogVariableString(c, "temploc", std::string());
  } else if (used == "tempbrowse") {
    FileDialogRequest request;
    request.initialFolder = DialogVariableString(c, "temploc");
    FileDialogAnswer answer;
    if (RunFolderDialog(request, &answer) != 0 || answer.path.empty()) return;
    std::string path = answer.path;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    // A path the setting cannot hold whole is not taken: a cut one would name another folder.
    if (path.size() < kTemporaryFolderBytes) SetDialogVariableString(c, "temploc", path);
  } else if (used == "bCalCacheAuto") {
    EnableCacheFields(c);
  }
}
