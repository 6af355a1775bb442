// HostDocumentIcons: the media-type files are read line by line and each line is bounded, so a
// damaged database costs at most a missed icon. The first data folder that answers wins, as the
// freedesktop rules order them (the user's first).
#include "platform/host/HostDocumentIcons.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

constexpr size_t kLongestLine = 1024;
// Order of trial: within one data folder every size and context of the first theme is asked before
// the second.
const char* const kThemes[] = {"Adwaita", "hicolor"};
const char* const kContexts[] = {"mimetypes", "places"};
constexpr char kFolderType[] = "inode/directory";
constexpr char kGenericFile[] = "application-x-generic";

// Folders in the order in which they are searched. Empty entries of the list are dropped, so
// "/a::/b" gives "/a" and "/b".
std::vector<std::string> DataFolders() {
  std::vector<std::string> folders;
  if (const char* home = std::getenv("XDG_DATA_HOME"); home && *home) {
    folders.emplace_back(home);
  } else if (const char* user = std::getenv("HOME"); user && *user) {
    folders.push_back(std::string(user) + "/.local/share");
  }
  const char* dirs = std::getenv("XDG_DATA_DIRS");
  std::string list = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
  // std::min turns the npos of the last entry into the list's end; at then becomes size + 1 and
  // ends the loop.
  for (size_t at = 0; at <= list.size();) {
    const size_t end = std::min(list.find(':', at), list.size());
    if (end > at) folders.push_back(list.substr(at, end - at));
    at = end + 1;
  }
  return folders;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

// The lines of a media-type file, each cut into its fields at the colons.
template <typename Visit>
void ForEachLine(const std::string& file, Visit visit) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line.size() > kLongestLine) continue;
    std::vector<std::string> fields;
    for (size_t at = 0; at <= line.size();) {
      const size_t end = std::min(line.find(':', at), line.size());
      fields.push_back(line.substr(at, end - at));
      at = end + 1;
    }
    // A visitor that returns true ends the reading early.
    if (visit(fields)) return;
  }
}

// The media type of a file name by the heaviest "*.extension" pattern its name ends with.
std::string MediaTypeOfName(const std::string& name, const std::vector<std::string>& folders) {
  const std::string lower = Lower(name);
  for (const std::string& folder : folders) {
    std::string found;
    // Below any weight of 0 or more, so that a pattern of weight 0 can still win.
    long weight = -1;
    ForEachLine(folder + "/mime/globs2", [&](const std::vector<std::string>& f) {
      // The fields are weight, type and pattern; a pattern needs at least one character after
      // "*.".
      if (f.size() < 3 || f[2].size() < 3 || f[2].compare(0, 2, "*.") != 0) return false;
      const std::string ending = Lower(f[2].substr(1));
      // The name must be longer than the ending: a file called just ".png" has no type by "*.png".
      if (ending.find_first_of("*?[") != std::string::npos || lower.size() <= ending.size() ||
          lower.compare(lower.size() - ending.size(), ending.size(), ending) != 0)
        return false;
      const long w = std::strtol(f[0].c_str(), nullptr, 10);
      // Of equal weights the earlier line stays.
      if (w > weight) {
        weight = w;
        found = f[1];
      }
      return false;
    });
    // The first folder with a match decides, even if a later one holds a heavier pattern.
    if (!found.empty()) return found;
  }
  return {};
}

std::string GenericIconOf(const std::string& type, const std::vector<std::string>& folders) {
  for (const std::string& folder : folders) {
    std::string icon;
    ForEachLine(folder + "/mime/generic-icons", [&](const std::vector<std::string>& f) {
      if (f.size() >= 2 && f[0] == type) icon = f[1];
      return !icon.empty();
    });
    if (!icon.empty()) return icon;
  }
  return {};
}

// stat follows links, so a link to a regular file counts and a dangling one does not.
bool IsFile(const std::string& path) {
  struct stat s {};
  return ::stat(path.c_str(), &s) == 0 && S_ISREG(s.st_mode);
}

// Tries paths such as "/usr/share/icons/Adwaita/16x16/mimetypes/text-plain.png". A name with a
// slash is refused, since it would lead out of the context folder. The folder loop is outermost,
// so an earlier folder wins whichever theme it has.
std::string FindIcon(const std::string& name, int side, const std::vector<std::string>& folders) {
  if (name.empty() || name.find('/') != std::string::npos) return {};
  const std::string size = std::to_string(side) + "x" + std::to_string(side);
  for (const std::string& folder : folders)
    for (const char* theme : kThemes)
      for (const char* context : kContexts) {
        const std::string file = folder + "/icons/" + theme + "/" + size + "/" + context + "/" + name + ".png";
        if (IsFile(file)) return file;
      }
  return {};
}

}  // namespace

std::string HostDocumentIconFile(const std::string& path, bool small) {
  struct stat item {};
  if (path.empty() || ::stat(path.c_str(), &item) != 0) return {};
  const std::vector<std::string> folders = DataFolders();
  const size_t slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string type = S_ISDIR(item.st_mode) ? std::string(kFolderType) : MediaTypeOfName(name, folders);
  std::string dashed = type;
  // Icon names take a dash where the type has a slash: "image/png" becomes "image-png".
  std::replace(dashed.begin(), dashed.end(), '/', '-');
  const int side = small ? 16 : 32;
  // From the exact icon to the most general; each name is looked for in all folders before the
  // next one is tried. An unknown type leaves the first name empty, which FindIcon answers with an
  // empty path, so the search moves on.
  for (const std::string& icon : {dashed, GenericIconOf(type, folders), std::string(kGenericFile)})
    if (std::string file = FindIcon(icon, side, folders); !file.empty()) return file;
  return {};
}
