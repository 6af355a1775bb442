#include "app/shell/ApplicationFolders.h"

#include "toolbox/streams/ExtensionsFolder.h"

VPath* GetApplicationFolder(int16_t kind, int16_t) {
  return kind == kApplicationExtensionsFolder ? NewExtensionsFolderBesideProgram() : nullptr;
}
