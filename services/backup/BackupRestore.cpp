#include "services/backup/BackupRestore.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string_view>

#include "services/backup/BackupCodes.h"
#include "services/backup/BackupPaths.h"
#include "services/backup/BackupProgress.h"
#include "services/backup/BackupSets.h"
#include "toolbox/streams/UnitTexts.h"
#include "toolbox/streams/VFileFolderUnStream.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/values/VText.h"
#include "toolbox/values/ValueCodes.h"

namespace {

VText T(const std::string& s) { return BackupPathText(s); }

bool Exists(const std::string& path) { return BackupItemExists(path); }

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

}  // namespace

std::string DefaultRestoreFolder(const std::string& archive) { return archive + "-Restore"; }

int16_t RestoreArchive(const std::string& archive, const std::string& destination) {
  return RestoreArchive(archive, destination, nullptr);
}

int16_t RestoreArchive(const std::string& archive, const std::string& destinationGiven, std::vector<std::string>* segments) {
  std::string destination = destinationGiven;
  if (destination.empty() || destination.back() != '/') destination += '/';
  if (!Exists(archive)) return kArchiveFileMissing;
  {
    // The archive is there: a part of it that cannot be found is a cut archive, not a missing one.
    VFileFolderUnStream check;
    check.SetProgressCallback(RecoverProgress);
    check.SetSegmentNameCallback(SegmentFileName);
    if (int16_t err = check.SetArchivePath(T(archive))) return err;
    int16_t err = check.ReadCatalog();
    if (err == 0) err = check.ReadAll();
    if (err != 0) return err == kArchiveFileMissing ? int16_t(kArchiveDamaged) : err;
  }
  VFileFolderUnStream reader;
  reader.SetProgressCallback(RecoverProgress);
  reader.SetSegmentNameCallback(SegmentFileName);
  if (int16_t err = reader.SetArchivePath(T(archive))) return err;
  if (int16_t err = reader.SetDestinationFolder(T(destination))) return err;
  if (int16_t err = reader.ReadCatalog()) return err;
  const int16_t result = reader.Restore();
  PutSettingsAside(destination);
  if (segments) *segments = DataSegmentPaths(reader);
  return result;
}
