/*
 * Passes each dialog request to the installed services and applies one rule to what comes back: a
 * nonzero result leaves no path in the answer. The fallback services answer each request as
 * cancelled, with the answer reset.
 */
#include "toolbox/streams/FileDialogs.h"

namespace {

TbOSErr Cancelled(const FileDialogRequest&, FileDialogAnswer* answer) {
  *answer = FileDialogAnswer{};
  return kFileDialogCancelled;
}

}  // namespace

template <>
const FileDialogServices ServiceHook<FileDialogServices>::kStandard = {
    .runSaveDialog = Cancelled,
    .runOpenDialog = Cancelled,
    .runFolderDialog = Cancelled,
};

TbOSErr RunSaveFileDialog(const FileDialogRequest& request, FileDialogAnswer* answer) {
  TbOSErr result = Installed<FileDialogServices>().runSaveDialog(request, answer);
  // Only the path is cleared; extraChosen survives, so a caller can still tell the extra button
  // from a plain cancel.
  if (result != 0) answer->path.clear();
  return result;
}

TbOSErr RunOpenFileDialog(const FileDialogRequest& request, FileDialogAnswer* answer) {
  TbOSErr result = Installed<FileDialogServices>().runOpenDialog(request, answer);
  if (result != 0) answer->path.clear();
  return result;
}

TbOSErr RunFolderDialog(const FileDialogRequest& request, FileDialogAnswer* answer) {
  TbOSErr result = Installed<FileDialogServices>().runFolderDialog(request, answer);
  if (result != 0) answer->path.clear();
  return result;
}
