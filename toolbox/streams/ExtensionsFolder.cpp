#include "toolbox/streams/ExtensionsFolder.h"

#include "platform/host/HostProgramFolder.h"
#include "toolbox/streams/PathTexts.h"
#include "toolbox/streams/VFolder.h"

VPath* NewExtensionsFolderBesideProgram() {
  const std::string program = HostGetProgramFolder();
  if (program.empty()) return nullptr;
  VText text;
  PathTextFromNative(text, HostFindFolderEntry(program, kExtensionsFolderName));
  auto* folder = new VFolder(text);
  if (folder->Exists()) return folder;
  delete folder;
  return nullptr;
}
