// ExtensionResourceFiles: files are opened read-only, so a method's resource writes never land in
// a site's files. On this system files carry no type, so only the name marks an extension file;
// folders and links to folders are skipped, and so is the commands' syntax file, which the program
// makes again from its list when the list is newer: opened here it would stand in for the new one.
#include "app/shell/ExtensionResourceFiles.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/shell/AppShellState.h"
#include "app/shell/ApplicationFolders.h"
#include "language/core/ApplicationServices.h"
#include "language/core/SyntaxListAnalyser.h"
#include "platform/host/HostProgramFolder.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbResources.h"
#include "toolbox/streams/VPath.h"

namespace {

namespace fs = std::filesystem;

constexpr char kMainExtensionFile[] = "ResQ9";
constexpr char kExtensionSuffix[] = ".q9xr";
constexpr int8_t kReadOnly = 1;

ExtensionFilesState& ExtensionFiles() { return CurrentAppShellState().extensionFiles; }

std::string Lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

bool EndsWithSuffix(const std::string& name) {
  const size_t n = sizeof kExtensionSuffix - 1;
  if (name.size() <= n) return false;
  return Lowered(name.substr(name.size() - n)) == kExtensionSuffix;
}

bool IsSyntaxFile(const std::string& name) { return Lowered(name) == Lowered(kSyntaxFileName); }

void OpenOne(const fs::path& path) {
  TbFileSpec spec{};
  if (TbPathToFileSpec(path.c_str(), &spec) != 0) return;
  const int16_t ref = TbOpenResFileSpec(&spec, kReadOnly);
  if (ref > 0) ExtensionFiles().open.push_back(ref);
}

}  // namespace

void OpenExtensionResourceFilesIn(const std::string& folder) {
  std::error_code error;
  if (!fs::is_directory(folder, error)) return;
  if (ExtensionFiles().open.empty()) ExtensionFiles().previous = TbCurResFile();
  const fs::path main = fs::path(folder) / kMainExtensionFile;
  if (fs::is_regular_file(main, error)) OpenOne(main);
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (EndsWithSuffix(name) && !IsSyntaxFile(name) && entry.is_regular_file(error)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  for (auto it = names.rbegin(); it != names.rend(); ++it) OpenOne(fs::path(folder) / *it);
  if (ExtensionFiles().open.empty()) return;
  TbUseResFile(ExtensionFiles().open.back());
}

void OpenExtensionResourceFiles() {
  // A built client's companion resource file ("<program>.rsr"): its name, link name and versions.
  std::error_code error;
  const fs::path companion = HostGetProgramFile() + ".rsr";
  if (fs::is_regular_file(companion, error)) {
    ExtensionFiles().previous = TbCurResFile();
    OpenOne(companion);
    if (!ExtensionFiles().open.empty()) TbUseResFile(ExtensionFiles().open.back());
  }
  std::unique_ptr<VPath> folder(GetApplicationFolder(kExtensionsFolderKind, 0));
  if (folder && folder->IsFolder()) OpenExtensionResourceFilesIn(folder->GetNativePath());
}

void CloseExtensionResourceFiles() {
  if (ExtensionFiles().open.empty()) return;
  for (auto it = ExtensionFiles().open.rbegin(); it != ExtensionFiles().open.rend(); ++it) TbCloseResFile(*it);
  ExtensionFiles().open.clear();
  TbUseResFile(ExtensionFiles().previous);
}

int16_t ExtensionResourceFile() { return ExtensionFiles().open.empty() ? int16_t(-1) : ExtensionFiles().open.back(); }
