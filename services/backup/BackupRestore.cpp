#include "services/backup/BackupRestore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string_view>
#include <filesystem>
#include <system_error>

#include "services/backup/BackupCodes.h"
#include "server/shell/ServerLog.h"
#include "services/backup/BackupPaths.h"
#include "services/backup/BackupProcess.h"
#include "services/backup/BackupProgress.h"
#include "services/backup/BackupSets.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/UnitTexts.h"
#include "toolbox/streams/VFileFolderUnStream.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/values/VText.h"
#include "toolbox/values/ValueCodes.h"

namespace {

VText T(const std::string& s) { return BackupPathText(s); }

bool Exists(const std::string& path) { return BackupItemExists(path); }

constexpr char kPassingSuffix[] = ".restoring";

void SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

std::string UnitsToUtf8(const VString& text) {
  std::vector<char> bytes(size_t(text.GetLength()) * 4 + 1);
  text.ToCString(bytes.data(), int32_t(bytes.size()), kCharSetUtf8);
  return bytes.data();
}

void PutSettingsAside(const std::string& destination) {
  const std::string folder = destination + "Preferences/Backup/";
  const std::string aside = folder + "Backup_.XML";
  for (const char* name : {"Backup.XML", "Backup.xml"}) {
    const std::string settings = folder + name;
    if (!Exists(settings)) continue;
    unlink(aside.c_str());
    if (rename(settings.c_str(), aside.c_str()) != 0) unlink(settings.c_str());
  }
}

// The backup tags the data segments "Data-" and their number, after the entry's name; segment n's
// path is element n - 1 (empty when the archive has no entry for it).
std::vector<std::string> DataSegmentPaths(const VFileFolderUnStream& reader) {
  constexpr std::u16string_view kSegmentTag = u"::Data-";
  constexpr int32_t kMostSegments = 64;
  std::vector<std::string> paths;
  const VArrayString& raw = reader.GetRawNames();
  const VArrayString& destinations = reader.GetDestinationPaths();
  for (int32_t n = 1; n <= raw.GetCount() && n <= destinations.GetCount(); ++n) {
    const std::u16string name = UnitsOf(*raw.GetElementString(n));
    const size_t tag = name.find(kSegmentTag);
    if (tag == std::u16string::npos) continue;
    int32_t number = 0;
    for (size_t at = tag + kSegmentTag.size(); at < name.size() && number <= kMostSegments; ++at) {
      if (name[at] == u' ') continue;
      if (name[at] < u'0' || name[at] > u'9') break;
      number = number * 10 + (name[at] - u'0');
    }
    if (number < 1 || number > kMostSegments) continue;
    // The whole tag as the backup writes it, the number right-aligned in four places.
    char tagText[32];
    std::snprintf(tagText, sizeof tagText, "::Data-%4d::", int(number));
    const std::u16string whole(tagText, tagText + std::strlen(tagText));
    if (name.compare(tag, whole.size(), whole) != 0) continue;
    const VString& path = *destinations.GetElementString(n);
    std::vector<char> bytes(size_t(path.GetLength()) * 4 + 1);
    path.ToCString(bytes.data(), int32_t(bytes.size()), kCharSetUtf8);
    if (bytes[0] == 0) continue;
    if (paths.size() < size_t(number)) paths.resize(size_t(number));
    paths[size_t(number - 1)] = bytes.data();
  }
  return paths;
}

// The reason a reader gave: its last error's message and file, else the code's meaning.
std::string ProblemOf(const VFileFolderUnStream& reader, int16_t code) {
  if (const VFileError* last = reader.GetErrorStack().GetLast()) {
    std::string problem = UnitsToUtf8(last->GetMessage());
    const std::string file = UnitsToUtf8(last->GetPath());
    if (!file.empty()) problem += (problem.empty() ? "" : ": ") + file;
    if (!problem.empty()) return problem;
  }
  return RestoreProblemText(code);
}

// The unpacked tree moved into the destination, entry by entry: a folder that is one there already
// (not a link to one) is entered, anything else takes the place of what bears its name.
bool MoveInto(const std::filesystem::path& from, const std::filesystem::path& to, std::string* problem) {
  std::error_code failed;
  for (const auto& item : std::filesystem::directory_iterator(from, failed)) {
    const std::filesystem::path target = to / item.path().filename();
    const bool folderThere = std::filesystem::symlink_status(target, failed).type() == std::filesystem::file_type::directory;
    if (item.is_directory(failed) && !item.is_symlink(failed) && folderThere) {
      if (!MoveInto(item.path(), target, problem)) return false;
      continue;
    }
    std::filesystem::rename(item.path(), target, failed);
    if (failed) {
      *problem = failed.message() + ": " + target.string();
      return false;
    }
  }
  if (failed) *problem = failed.message() + ": " + from.string();
  return !failed;
}

// The archive checked whole, then unpacked into a passing folder beside the destination, its
// settings put aside there; only then does it take the destination's place (or join what the
// destination holds), so that a restore that fails or is killed leaves nothing under a real name.
int16_t Unpack(const std::string& archive, const std::string& destination, std::vector<std::string>* segments) {
  std::string& problem = Backup().restoreProblem;
  problem.clear();
  if (!Exists(archive)) {
    problem = RestoreProblemText(kArchiveFileMissing);
    return kArchiveFileMissing;
  }
  {
    // The archive is there: a part of it that cannot be found is a cut archive, not a missing one.
    VFileFolderUnStream check;
    check.SetProgressCallback(RecoverProgress);
    check.SetSegmentNameCallback(SegmentFileName);
    int16_t err = check.SetArchivePath(T(archive));
    if (err == 0) err = check.ReadCatalog();
    if (err == 0) err = check.ReadAll();
    if (err == kArchiveFileMissing) err = kArchiveDamaged;
    if (err != 0) {
      problem = ProblemOf(check, err);
      return err;
    }
  }
  const std::string target = destination.substr(0, destination.size() - 1);
  std::error_code failed;
  if (std::filesystem::exists(target, failed) && !std::filesystem::is_directory(target, failed)) {
    problem = "the destination is not a folder: " + target;
    return kArchiveFileMissing;
  }
  const std::string passing = target + kPassingSuffix + "/";
  std::filesystem::remove_all(passing, failed);  // left by a restore that was killed
  VFileFolderUnStream reader;
  reader.SetProgressCallback(RecoverProgress);
  reader.SetSegmentNameCallback(SegmentFileName);
  int16_t err = reader.SetArchivePath(T(archive));
  if (err == 0) err = reader.SetDestinationFolder(T(passing));
  if (err == 0) err = reader.ReadCatalog();
  if (err == 0) err = reader.Restore();
  if (err == 0) PutSettingsAside(passing);
  if (err == 0 && !std::filesystem::exists(target, failed)) {
    std::filesystem::rename(passing, target, failed);
    if (failed) problem = failed.message() + ": " + target;
  } else if (err == 0 && !MoveInto(passing, target, &problem)) {
    failed = std::make_error_code(std::errc::io_error);
  }
  if (err == 0 && failed) err = kBackupArchiveWriteFailed;
  if (err != 0 && problem.empty()) problem = ProblemOf(reader, err);
  std::error_code ignored;
  std::filesystem::remove_all(passing, ignored);
  if (err != 0) return err;
  SyncFolder(std::filesystem::path(target).parent_path().string());
  if (segments) {
    *segments = DataSegmentPaths(reader);
    for (std::string& path : *segments)
      if (path.compare(0, passing.size(), passing) == 0) path = destination + path.substr(passing.size());
  }
  return 0;
}

}  // namespace

std::string RestoreProblemText(int16_t code) {
  switch (code) {
    case kArchiveFileMissing: return "the archive or a part of it is missing";
    case kArchiveDamaged: return "the archive is damaged";
    case kArchiveCancelled: return "the restore was cancelled";
    case kFileDiskFull: return "the disk is full";
    default: return "error " + std::to_string(code);
  }
}

std::string DefaultRestoreFolder(const std::string& archive) { return archive + "-Restore"; }

int16_t RestoreArchive(const std::string& archive, const std::string& destination) {
  return RestoreArchive(archive, destination, nullptr);
}

int16_t RestoreArchive(const std::string& archive, const std::string& destinationGiven, std::vector<std::string>* segments) {
  std::string destination = destinationGiven;
  if (destination.empty() || destination.back() != '/') destination += '/';
  const int16_t result = Unpack(archive, destination, segments);
  LogServerLine(result == 0 ? "backup: restored " + archive + " into " + destination
                            : "backup: " + archive + " could not be restored into " + destination + ": " +
                                  Backup().restoreProblem);
  return result;
}
