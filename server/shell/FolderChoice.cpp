// FolderChoice: the path the dialog answers loses its trailing separators before it becomes a file
// specification, so that a folder chosen as "/a/b/" names b in a.
#include "server/shell/FolderChoice.h"

#include "platform/porting/TbFiles.h"
#include "server/engine/EngineProcess.h"
#include "toolbox/dialogs/PathChooser.h"

int16_t ChooseFolder(TbFileSpec* folder, const FileDialogRequest& request, std::string* chosenPath) {
  FileDialogAnswer answer;
  const TbOSErr err = ChooseFolderPath(request, &answer);
  CurrentEngineProcess().interrupted = false;
  if (err == kFileDialogCancelled) return kFolderChoiceCancelled;
  if (err != 0) return kFolderNotChosen;
  std::string path = answer.path;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  TbFileSpec spec{};
  if (TbPathToFileSpec(path.c_str(), &spec) != 0) return kFolderNotChosen;
  *folder = spec;
  if (chosenPath) *chosenPath = answer.path;
  return kFolderChosen;
}
