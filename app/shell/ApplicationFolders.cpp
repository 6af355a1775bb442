// ApplicationFolders: the extensions folder is looked for in the program's folder (which
// Q9_APPLICATION_FOLDER may move), its name matched exactly, then without regard to case.
#include "app/shell/ApplicationFolders.h"

#include "platform/host/HostProgramFolder.h"
#include "toolbox/streams/PathTexts.h"
#include "toolbox/streams/VFolder.h"

VPath* GetApplicationFolder(int16_t kind, int16_t) {
  if (kind != kApplicationExtensionsFolder) return nullptr;
  const std::string program = HostGetProgramFolder();
  if (program.empty()) return nullptr;
  VText text;
  PathTextFromNative(text, HostFindFolderEntry(program, kExtensionsFolderName));
  auto* folder = new VFolder(text);
  if (folder->Exists()) return folder;
  delete folder;
  return nullptr;
}
