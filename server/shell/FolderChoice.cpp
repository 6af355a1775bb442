// FolderChoice: the path the dialog answers loses its trailing separators before it becomes a file
// specification, so that a folder chosen as "/a/b/" names b in a.
#include "server/shell/FolderChoice.h"

#include <memory>

#include "platform/porting/TbFiles.h"
#include "server/engine/EngineProcess.h"
#include "toolbox/streams/VFolder.h"
#include "toolbox/system/SystemFileDialogs.h"

int16_t ChooseFolder(TbFileSpec* folder, const FileDialogRequest& request, std::string* chosenPath) {
  VGetFolderDialogFilter settings;
  VText title;
  title.FromCString(request.prompt.c_str(), kCharSetUtf8);
  settings.SetTitle(title);
  settings.SetOwnerWindow(request.parent);
  std::unique_ptr<VFolder> start;
  if (!request.initialFolder.empty()) {
    start = std::make_unique<VFolder>((request.initialFolder + "/").c_str(), kCharSetUtf8);
    settings.SetInitialFolder(start.get());
  }
  std::unique_ptr<VFolder> chosen(ShowFolderDialog(settings));
  CurrentEngineProcess().interrupted = false;
  if (!chosen) return settings.GetDialogError() == kFileDialogCancelled ? kFolderChoiceCancelled : kFolderNotChosen;
  std::string path = chosen->GetNativePath();
  const std::string asChosen = path;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  TbFileSpec spec{};
  if (TbPathToFileSpec(path.c_str(), &spec) != 0) return kFolderNotChosen;
  *folder = spec;
  if (chosenPath) *chosenPath = asChosen;
  return kFolderChosen;
}
