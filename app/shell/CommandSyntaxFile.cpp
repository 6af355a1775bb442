#include "app/shell/CommandSyntaxFile.h"

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "app/shell/ApplicationFolders.h"
#include "language/core/ApplicationServices.h"
#include "language/core/CommandSyntax.h"
#include "language/core/SyntaxListAnalyser.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbResources.h"
#include "toolbox/streams/PathTexts.h"
#include "toolbox/streams/VFolder.h"
#include "toolbox/values/VText.h"

namespace fs = std::filesystem;

namespace {

bool OpenSyntaxFile(const fs::path& file) {
  std::error_code error;
  if (!fs::is_regular_file(file, error)) return false;
  TbFileSpec spec{};
  if (TbPathToFileSpec(file.c_str(), &spec) != 0) return false;
  const int16_t current = TbCurResFile();
  TbOpenResFileSpec(&spec, 1);
  const bool found = CommandSyntaxResource() != nullptr;
  TbUseResFile(current);
  return found;
}

// The builder writes fixed names in the folder it is given, so it works in a folder of this
// process's own; the finished file replaces the published one in one rename, and programs
// starting side by side never read a file another one is writing.
bool BuildSyntaxFile(const fs::path& extensions) {
  std::error_code error;
  const fs::path build = extensions / (".syntax-" + std::to_string(getpid()));
  fs::remove_all(build, error);
  if (!fs::create_directory(build, error)) return false;
  bool published = false;
  if (fs::copy_file(extensions / kSyntaxListName, build / kSyntaxListName, error)) {
    VText path;
    PathTextFromNative(path, build.string() + "/");
    VFolder folder(path);
    BuildSyntaxResourcesIn(folder);
    fs::rename(build / kSyntaxFileName, extensions / kSyntaxFileName, error);
    published = !error;
  }
  fs::remove_all(build, error);
  return published;
}

// A syntax file made from an older list (the program was given new commands) is made again.
bool MadeFromTheList(const fs::path& extensions) {
  std::error_code error;
  const fs::file_time_type made = fs::last_write_time(extensions / kSyntaxFileName, error);
  if (error) return false;
  const fs::file_time_type listed = fs::last_write_time(extensions / kSyntaxListName, error);
  return error || made >= listed;
}

}  // namespace

bool EnsureCommandSyntax() {
  if (CommandSyntaxResource()) return true;
  std::unique_ptr<VPath> folder(GetApplicationFolder(kExtensionsFolderKind, 0));
  if (!folder || !folder->IsFolder()) return false;
  const fs::path extensions = folder->GetNativePath();
  if (MadeFromTheList(extensions) && OpenSyntaxFile(extensions / kSyntaxFileName)) return true;
  return BuildSyntaxFile(extensions) && OpenSyntaxFile(extensions / kSyntaxFileName);
}
