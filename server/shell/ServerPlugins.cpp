#include "server/shell/ServerPlugins.h"

#include "app/shell/ApplicationFolders.h"
#include "platform/porting/TbResources.h"
#include "toolbox/streams/VPath.h"

namespace {

constexpr int16_t kFolderKinds[] = {5, 0, 3};

int16_t ApplicationFolderKind(int16_t kind) {
  switch (kind) {
    case 0:
      return 9;
    case 3:
      return 21;
    default:
      return 18;
  }
}

}  // namespace

bool LoadPluginsOfFolder(int16_t kind) {
  VPath* folder = GetApplicationFolder(ApplicationFolderKind(kind), 0);
  if (!folder) return true;
  delete folder;
  return true;
}

bool LoadServerPlugins() {
  const int16_t saved = TbCurResFile();
  bool loaded = true;
  for (int16_t kind : kFolderKinds) {
    if (!LoadPluginsOfFolder(kind)) {
      loaded = false;
      break;
    }
  }
  TbUseResFile(saved);
  return loaded;
}
