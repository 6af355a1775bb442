#include "server/requests/ServerFilePaths.h"

#include <sys/stat.h>

#include <algorithm>

#include "platform/porting/TbFiles.h"
#include "server/engine/DataFileSegments.h"
#include "server/index/Journal.h"
#include "toolbox/streams/CPseudoResFile.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/PseudoResRemote.h"
#include "app/network/ClientServerProtocol.h"
#include "toolbox/values/VTypedArrays.h"

namespace {

constexpr int16_t kFileNotFound = -43;
constexpr size_t kMostNameBytes = 255;

std::string PathOfSpec(const TbFileSpec& spec) {
  char path[1024];
  return TbFileSpecToPath(&spec, path, sizeof path) == 0 ? std::string(path) : std::string();
}

bool Inside(const std::string& real, const std::string& folder) {
  return !real.empty() && real.size() > folder.size() + 1 && real.compare(0, folder.size(), folder) == 0 &&
         real[folder.size()] == '/';
}

bool IsDatabaseOwnFile(const std::string& real, bool journalAllowed) {
  for (int32_t k = 0; gAllPseudoResFiles && k < gAllPseudoResFiles->GetCount(); ++k) {
    auto* file = static_cast<CPseudoResFile*>(gAllPseudoResFiles->GetPtr(k));
    if (file->IsLocal() && RealPathOf(PathOfSpec(file->GetSpec())) == real) return true;
  }
  for (int32_t s = 1; s <= SegmentCount(); ++s)
    if (const SegmentInfo* segment = Segment(s); segment && RealPathOf(PathOfSpec(segment->spec)) == real) return true;
  const JournalState journal = CurrentJournalState();
  return !journalAllowed && journal.inUse && RealPathOf(journal.path) == real;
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
  } else {
    place.path = parent + path.substr(slash);
  }
  return place;
}
