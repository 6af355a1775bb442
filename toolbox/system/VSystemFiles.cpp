// VSystem's file services: shortcuts (made by the file layer) and the program's own file.
#include <string>

#include "platform/host/HostProgramFolder.h"
#include "toolbox/streams/PathTexts.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/streams/VFile_Win.h"
#include "toolbox/values/VString.h"
#include "toolbox/values/VText.h"
#include "toolbox/system/VSystem.h"

bool VSystem::CreateShortcut(const VString& linkFile, const VString& targetPath) {
  return VFile_Win::CreateShortcut(linkFile, targetPath);
}

VFile* VSystem::GetApplicationFile() {
  std::string program = HostGetProgramFile();
  if (program.empty()) return nullptr;
  VText path;
  PathTextFromNative(path, program);
  return new VFile(path, 0, 0, 0);
}
