// BackupRollback: the archive is unpacked whole (checked first by RestoreArchive) into a folder of
// its own beside the database, and only the data segments are moved from there to their ".rollback"
// names, so the live files are never written and a failure leaves nothing beside them.
#include "services/backup/BackupRollback.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "server/engine/DataFileSegments.h"
#include "server/index/Journal.h"
#include "server/shell/CurrentDatabase.h"
#include "server/shell/DataFileOpening.h"
#include "server/shell/DatabaseClosing.h"
#include "server/shell/DatabaseFiles.h"
#include "server/shell/ServerLog.h"
#include "server/shell/StructureOpening.h"
#include "services/backup/BackupCodes.h"
#include "services/backup/BackupProcess.h"
#include "services/backup/BackupRestore.h"

namespace {

constexpr char kRollbackSuffix[] = ".rollback";
constexpr char kUnpackFolder[] = "Rollback-Restore/";

std::vector<std::string> SegmentPaths() {
  std::vector<std::string> paths;
  for (int32_t i = 1; i <= SegmentCount(); ++i)
    if (const SegmentInfo* segment = Segment(i)) paths.push_back(NativePathOf(segment->spec));
  return paths;
}

// Where the archive put a segment: its path from the database folder, the archive's base.
std::string UnpackedPath(const std::string& unpacked, const std::string& folder, const std::string& segment) {
  if (segment.compare(0, folder.size(), folder) == 0) return unpacked + segment.substr(folder.size());
  return unpacked + std::filesystem::path(segment).filename().string();
}

void SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

int16_t RestoreForRollback(int64_t operation) {
  if (!gDatabase.dataFileOpen) return kArchiveFileMissing;
  if (!Backup().open) InitBackup(true);
  const std::string archive = Backup().settings.lastBackupPath;
  const std::string folder = Backup().place.folder;
  if (archive.empty() || !std::filesystem::exists(archive)) return kArchiveFileMissing;
  const std::string unpacked = folder + kUnpackFolder;
  std::error_code ignored;
  std::filesystem::remove_all(unpacked, ignored);
  int16_t err = RestoreArchive(archive, unpacked);
  const std::vector<std::string> segments = SegmentPaths();
  for (const std::string& segment : segments)
    if (err == 0 && !std::filesystem::exists(UnpackedPath(unpacked, folder, segment))) err = kArchiveFileMissing;
  std::vector<std::string> made;
  for (const std::string& segment : segments) {
    if (err != 0) break;
    const std::string copy = segment + kRollbackSuffix;
    if (std::rename(UnpackedPath(unpacked, folder, segment).c_str(), copy.c_str()) != 0) err = kBackupArchiveWriteFailed;
    else made.push_back(copy);
  }
  if (err != 0)
    for (const std::string& copy : made) std::filesystem::remove(copy, ignored);
  std::filesystem::remove_all(unpacked, ignored);
  SyncFolder(folder);
  if (err != 0) return err;
  gRollback = RollbackRequest{operation, segments, CurrentJournalState().path};
  return 0;
}

int16_t StartRollback(int64_t operation) {
  if (int16_t err = RestoreForRollback(operation)) return err;
  const TbFileSpec structure = gDatabase.structureSpec;
  gNextOpening.pendingDataFile = Segment(1)->spec;
  LogServerLine("rollback: the database opens again at operation " + std::to_string(operation));
  ReleaseBackupObjects();
  // The opening replays the journal up to the operation the user chose.
  Backup().manualIntegration = true;
  CloseDatabase();
  return OpenDatabase(structure);
}
