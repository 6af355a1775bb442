// VSystem's file services: shortcuts and the program's own file. Paths are texts of the string values,
// turned into the UTF-8 of the file system; a link longer than the 260 characters of a Windows path
// is refused, as it was.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/host/HostProgramFolder.h"
#include "toolbox/streams/PathTexts.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/values/VString.h"
#include "toolbox/values/VText.h"
#include "toolbox/system/VSystem.h"

namespace {

constexpr int32_t kMaxPath = 260;

}  // namespace

bool VSystem::CreateShortcut(const VString& linkFile, const VString& targetPath) {
  if (linkFile.GetLength() == 0 || linkFile.GetLength() > kMaxPath || targetPath.GetLength() > kMaxPath) return false;
  std::string link = NativePathOf(linkFile);
  std::string target = NativePathOf(targetPath);
  // Made beside the link under a passing name, then moved over it, so that a failure leaves the
  // link file as it was.
  std::string passing = link + ".q9link-" + std::to_string(getpid());
  if (symlink(target.c_str(), passing.c_str()) != 0) return false;
  if (std::rename(passing.c_str(), link.c_str()) != 0) {
    unlink(passing.c_str());
    return false;
  }
  return true;
}

VFile* VSystem::GetApplicationFile() {
  std::string program = HostGetProgramFile();
  if (program.empty()) return nullptr;
  VText path;
  PathTextFromNative(path, program);
  return new VFile(path, 0, 0, 0);
}
