#include "server/requests/ServerFilePaths.h"

#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "platform/porting/TbFiles.h"
#include "server/engine/DataFileSegments.h"
#include "server/engine/DataFileWrites.h"
#include "server/index/Journal.h"
#include "toolbox/streams/CPseudoResFile.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/PseudoResRemote.h"
#include "app/network/ClientServerProtocol.h"
#include "toolbox/values/VTypedArrays.h"

namespace {

constexpr int16_t kFileNotFound = -43;
constexpr size_t kMostNameBytes = 255;
constexpr char kStructureResourceExtension[] = "RSR";
constexpr char kDataResourceExtension[] = "Q9R";
constexpr char kPreferencesFolder[] = "Preferences";

std::string PathOfSpec(const TbFileSpec& spec) {
  char path[1024];
  return TbFileSpecToPath(&spec, path, sizeof path) == 0 ? std::string(path) : std::string();
}

bool Inside(const std::string& real, const std::string& folder) {
  return !real.empty() && real.size() > folder.size() + 1 && real.compare(0, folder.size(), folder) == 0 &&
         real[folder.size()] == '/';
}

// The name with its extension replaced, as the database's companion files are named.
std::string WithExtension(const std::string& path, const char* extension) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  const std::string stem = dot == std::string::npos || (slash != std::string::npos && dot < slash) ? path : path.substr(0, dot);
  return stem + "." + extension;
}

// Every file of the open database: the structure and every other pseudo-resource file, the
// structure's resource file, the data file's segments, its resource file and its flush journal, the
// journal, and the preferences folder beside the structure.
std::vector<std::string> DatabaseOwnFiles(bool journalAllowed) {
  std::vector<std::string> files;
  for (int32_t k = 0; gAllPseudoResFiles && k < gAllPseudoResFiles->GetCount(); ++k) {
    auto* file = static_cast<CPseudoResFile*>(gAllPseudoResFiles->GetPtr(k));
    files.push_back(PathOfSpec(file->GetSpec()));
  }
  if (gStructurePseudoResFile)
    files.push_back(WithExtension(PathOfSpec(gStructurePseudoResFile->GetSpec()), kStructureResourceExtension));
  for (int32_t s = 1; s <= SegmentCount(); ++s)
    if (const SegmentInfo* segment = Segment(s)) files.push_back(PathOfSpec(segment->spec));
  if (const SegmentInfo* first = Segment(1); first && SegmentCount() > 0) {
    files.push_back(WithExtension(PathOfSpec(first->spec), kDataResourceExtension));
    files.push_back(PathOfSpec(FlushJournalSpec(first->spec)));
  }
  const JournalState journal = CurrentJournalState();
  if (!journalAllowed && journal.inUse) files.push_back(journal.path);
  return files;
}

bool SameFile(const std::string& a, const struct stat& b) {
  struct stat info{};
  return stat(a.c_str(), &info) == 0 && info.st_dev == b.st_dev && info.st_ino == b.st_ino;
}

// By path and, for a file that is there, by identity (another link to the same file is that file).
bool IsDatabaseOwnFile(const std::string& real, bool journalAllowed) {
  if (Inside(real, ServedDatabaseFolder() + "/" + kPreferencesFolder)) return true;
  struct stat target{};
  const bool exists = stat(real.c_str(), &target) == 0;
  for (const std::string& file : DatabaseOwnFiles(journalAllowed)) {
    if (file.empty()) continue;
    if (RealPathOf(file) == real || file == real || (exists && SameFile(file, target))) return true;
  }
  return false;
}

// The name's parts joined under the folder; empty when a part is not a plain name.
std::string PathUnder(const std::string& folder, const std::string& name) {
  if (folder.empty() || name.empty() || name.size() > kMostNameBytes || name[0] == '/') return {};
  std::string path = folder;
  size_t at = 0;
  while (at <= name.size()) {
    const size_t end = std::min(name.find('/', at), name.size());
    const std::string part = name.substr(at, end - at);
    if (part.empty() || part == "." || part == ".." || part.find('\0') != std::string::npos) return {};
    path += "/" + part;
    at = end + 1;
  }
  return path;
}

}  // namespace

ServerFilePlace PlaceServerFile(const std::string& name, bool journalAllowed) {
  ServerFilePlace place;
  const std::string folder = ServedDatabaseFolder();
  const std::string path = PathUnder(folder, name);
  if (path.empty()) {
    place.status = kBadRequestData;
    return place;
  }
  const size_t slash = path.rfind('/');
  const std::string parent = RealPathOf(path.substr(0, slash));
  const std::string real = RealPathOf(path);
  struct stat info{};
  if (!real.empty()) {
    if (!Inside(real, folder) || stat(real.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        IsDatabaseOwnFile(real, journalAllowed)) {
      place.status = kRequestRefused;
      return place;
    }
    place.path = real;
    place.exists = true;
    return place;
  }
  if (parent.empty()) {
    place.status = kFileNotFound;
  } else if (parent != folder && !Inside(parent, folder)) {
    place.status = kRequestRefused;
  } else if (IsDatabaseOwnFile(parent + path.substr(slash), journalAllowed)) {
    place.status = kRequestRefused;  // one the database makes when it needs it (its flush journal)
  } else {
    place.path = parent + path.substr(slash);
  }
  return place;
}
