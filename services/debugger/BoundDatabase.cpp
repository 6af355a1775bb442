/*
 * Finds a database by the mark stored in its resource file. The scan gathers the resource files of
 * one folder, opens each until one carries the mark, and turns that file's base name into a
 * structure file by trying the known extensions. The entry that takes no folder builds the path
 * beside the program and hands over to the one that does.
 */
#include "services/debugger/BoundDatabase.h"

#include <cstring>
#include <fnmatch.h>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/host/HostProgramFolder.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "toolbox/system/IndexedStrings.h"

namespace {

constexpr char kDefaultFolder[] = "Server Database";
// The resource files the scan opens, matched without regard to letter case as the other platform's
// file system matches them; the match's last four characters are the extension.
constexpr char kResourcePattern[] = "*.RSR";
constexpr size_t kResourceExtensionLength = 4;
// Tried in this order, so for Sales.RSR the files Sales, Sales.Q9B and Sales.Q9C are looked for
// and the first that exists wins.
const char* const kStructureExtensions[] = {"", ".Q9B", ".Q9C"};

// The length test refuses a file named just ".RSR", which would leave an empty base name.
bool MatchesResourcePattern(const std::string& name) {
  return name.size() > kResourceExtensionLength && fnmatch(kResourcePattern, name.c_str(), FNM_CASEFOLD) == 0;
}

// Marks are compared in full: equal lengths and equal characters.
bool CarriesMark(const std::filesystem::path& file, const unsigned char* mark) {
  TbFileSpec spec{};
  if (TbPathToFileSpec(file.c_str(), &spec) != 0) return false;
  const int16_t saved = TbCurResFile();
  const int16_t ref = TbOpenResFileSpec(&spec, 1);
  if (ref < 0) return false;
  TbUseResFile(ref);
  bool same = false;
  if (TbHandle stored = TbGet1Resource(kBindingMarkType, 1)) {
    const int32_t size = TbGetHandleSize(stored);
    // The first byte is the mark's length. Requiring size > length keeps the comparison inside the
    // handle: a three-character mark needs at least four bytes, and an empty handle fails as 0 >
    // 0.
    const uint8_t length = size > 0 ? uint8_t((*stored)[0]) : 0;
    same = size > length && length == mark[0] && std::memcmp(*stored + 1, mark + 1, length) == 0;
  }
  TbCloseResFile(ref);
  TbUseResFile(saved);
  return same;
}

}  // namespace

bool FindBoundDatabaseIn(const std::string& folder, TbFileSpec* spec, const unsigned char* mark) {
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return false;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    if (entry.is_regular_file(error) && MatchesResourcePattern(entry.path().filename().string()))
      files.push_back(entry.path());
  for (const std::filesystem::path& file : files) {
    if (!CarriesMark(file, mark)) continue;
    const std::string name = file.filename().string();
    const std::string base = name.substr(0, name.size() - kResourceExtensionLength);
    for (const char* extension : kStructureExtensions) {
      const std::filesystem::path structure = std::filesystem::path(folder) / (base + extension);
      if (!std::filesystem::is_regular_file(structure, error)) continue;
      TbFileSpec found{};
      if (TbPathToFileSpec(structure.c_str(), &found) != 0) continue;
      *spec = found;
      return true;
    }
    // The first file that carries the mark decides; without its structure file the search ends and
    // later files are not tried.
    return false;
  }
  return false;
}

bool FindBoundDatabase(TbFileSpec* spec, const unsigned char* mark) {
  unsigned char item[256] = {0};
  GetIndexedString(item, kBoundFolderList, 1);
  const std::string folder = item[0] ? std::string(reinterpret_cast<const char*>(item + 1), item[0]) : kDefaultFolder;
  return FindBoundDatabaseIn((std::filesystem::path(HostGetProgramFolder()) / folder).string(), spec, mark);
}
