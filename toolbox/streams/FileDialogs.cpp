#include "toolbox/streams/FileDialogs.h"

namespace {

TbOSErr Cancelled(const FileDialogRequest&, FileDialogAnswer* answer) {
  *answer = FileDialogAnswer{};
  return kFileDialogCancelled;
}

FileDialogServices gServices{Cancelled, Cancelled};

}  // namespace

void InstallFileDialogServices(const FileDialogServices& services) {
  gServices.runSaveDialog = services.runSaveDialog ? services.runSaveDialog : Cancelled;
  gServices.runOpenDialog = services.runOpenDialog ? services.runOpenDialog : Cancelled;
}

const FileDialogServices& CurrentFileDialogServices() { return gServices; }

TbOSErr RunSaveFileDialog(const FileDialogRequest& request, FileDialogAnswer* answer) {
  TbOSErr result = gServices.runSaveDialog(request, answer);
  if (result != 0) answer->path.clear();
  return result;
}

TbOSErr RunOpenFileDialog(const FileDialogRequest& request, FileDialogAnswer* answer) {
  TbOSErr result = gServices.runOpenDialog(request, answer);
  if (result != 0) answer->path.clear();
  return result;
}
