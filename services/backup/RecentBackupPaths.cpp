#include "services/backup/RecentBackupPaths.h"

#include <filesystem>
#include <system_error>

#include "language/callback/VDatabasePrefStream.h"
#include "app/shell/Utf8Texts.h"
#include "app/shell/DatabaseSettingsFile.h"
#include "platform/porting/TbTypes.h"
#include "services/backup/BackupPaths.h"
#include "toolbox/streams/VCompressStream.h"
#include "toolbox/values/StreamCodes.h"
#include "toolbox/values/VArrayString.h"
#include "toolbox/values/VText.h"

namespace {

constexpr int32_t kCompact = 0;

TbTypeCode TypeOfKind(int16_t kind) {
  switch (kind) {
    case kRecentArchives: return TbFourCC("BKPP");
    case kRecentDataFiles: return TbFourCC("BKRP");
    default: return TbFourCC("BKaP");
  }
}

// The stored list; false when it is there but cannot be read (an empty store is an empty list). The
// compressing stream opens and closes the store itself.
bool ReadList(TbTypeCode type, VArrayString& list) {
  VDatabasePrefStream store(type);
  if (store.OpenReading() != 0) return false;
  const bool empty = store.GetSize() == 0;
  store.CloseReading();
  if (empty) return true;
  VCompressStream unpacked(&store, kCompact);
  const bool read = unpacked.OpenReading() == 0 && list.ReadFromStream(unpacked, 0) == 0;
  const int16_t closed = unpacked.CloseReading();
  return read && closed <= kStreamEndOfData;
}

}  // namespace

int16_t AddRecentBackupPath(const std::string& path, int16_t kind) {
  const TbTypeCode type = TypeOfKind(kind);
  VArrayString list(0);
  // A list that no longer reads is started again rather than left to block every later one.
  if (!ReadList(type, list)) list = VArrayString(0);
  list.AppendString(BackupPathText(path), false);
  VDatabasePrefStream store(type);
  VCompressStream packed(&store, kCompact);
  int16_t error = packed.OpenWriting();
  if (error != 0) return error;
  error = int16_t(list.WriteToStream(packed, 0));
  // Closing the compressing stream closes the store, which then stores its pair.
  const int16_t closed = packed.CloseWriting(true);
  return error != 0 ? error : closed;
}

std::vector<std::string> RecentBackupPaths(int16_t kind) {
  VArrayString list(0);
  std::vector<std::string> paths;
  if (!ReadList(TypeOfKind(kind), list)) return paths;
  for (int32_t n = 1; n <= list.GetCount(); ++n)
    paths.push_back(list.GetElementString(n) ? Utf8Of(*list.GetElementString(n)) : std::string());
  return paths;
}

void ReadRecentBackupLists(const std::string& structure, RecentBackupLists* lists) {
  *lists = RecentBackupLists{};
  const bool databaseOpen = !DatabaseSettingsFilePath().empty();
  // Another database's settings file is read only while none is open, which leaves none named.
  if (!structure.empty() && databaseOpen) return;
  if (!structure.empty()) SetDatabaseSettingsFile(structure);
  std::error_code error;
  if (std::filesystem::is_regular_file(DatabaseSettingsFilePath(), error)) {
    lists->archives = RecentBackupPaths(kRecentArchives);
    lists->structures = RecentBackupPaths(kRecentStructureFiles);
    lists->dataFiles = RecentBackupPaths(kRecentDataFiles);
  }
  if (!structure.empty()) SetDatabaseSettingsFile({});
}
