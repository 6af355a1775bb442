// ExternalProcessCommands: shortcuts are symbolic links here: a ".lnk" name holds the link to the
// target's full path.
#include "language/commands/ExternalProcessCommands.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "language/commands/CommandSupport.h"
#include "language/commands/DocumentPaths.h"
#include "language/core/CommandDispatch.h"
#include "platform/host/HostFolderItems.h"

namespace {

enum : int16_t {
  kCmdCreateShortcut = 694,
  kCmdResolveShortcut = 695,
};

constexpr char kShortcutExtension[] = ".lnk";
constexpr size_t kShortestShortcutName = 3;

// The shortcut's path with ".lnk" added unless it ends so in any case.
std::string ShortcutPath(const CommandCall& call, int16_t n) {
  std::string path = GetNativePathParam(call, n);
  const size_t length = std::strlen(kShortcutExtension);
  std::string tail = path.size() >= length ? path.substr(path.size() - length) : std::string();
  for (char& c : tail) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (tail != kShortcutExtension) path += kShortcutExtension;
  return path;
}

void CmdCreateShortcut(CommandCall& call) {
  SetOK(false);
  const std::string target = GetNativePathParam(call, 1);
  const std::string shortcut = ShortcutPath(call, 2);
  if (shortcut.size() <= kShortestShortcutName + std::strlen(kShortcutExtension)) return;
  struct stat item {};
  if (target.empty() || ::stat(target.c_str(), &item) != 0) return;
  char* absolute = ::realpath(target.c_str(), nullptr);
  if (!absolute) return;
  const bool made = ::symlink(absolute, shortcut.c_str()) == 0;
  std::free(absolute);
  SetOK(made);
}

void CmdResolveShortcut(CommandCall& call) {
  SetOK(false);
  SetVariableParamText(call, 2, reinterpret_cast<const unsigned char*>(""));
  std::string target;
  if (HostReadLink(ShortcutPath(call, 1), &target) != 0) return;
  unsigned char text[256];
  PathToLanguageText(target, text);
  SetVariableParamText(call, 2, text);
  SetOK(true);
}

}  // namespace

void RegisterExternalProcessCommands() {
  RegisterCommandRoutine(kCmdCreateShortcut, CmdCreateShortcut);
  RegisterCommandRoutine(kCmdResolveShortcut, CmdResolveShortcut);
}
