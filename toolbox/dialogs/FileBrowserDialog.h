// FileBrowserDialog: the system's own dialogs to open a file, to save one and to choose a folder, as
// a desktop shows them: a path bar whose segments climb, the folder's entries (FolderListing), the
// name typed with completion on Tab, the caller's type filters, the hidden files on request, Return
// and a double click to open. The folder last browsed is where the next one starts when the caller
// names none. It is drawn in the current look on the screen through the porting layer's dialogs;
// what it answers is what the path chooser answers, so that the file-dialog hooks take either.
#pragma once

#include "platform/porting/TbTypes.h"
#include "toolbox/streams/FileDialogs.h"

enum class FileBrowserKind { kOpen, kSave, kFolder };

// 0 with the chosen path (a folder's ends with "/"), else kFileDialogCancelled and no path.
TbOSErr BrowseForFile(FileBrowserKind kind, const FileDialogRequest& request, FileDialogAnswer* answer);

// Whether the dialogs may browse: a desktop shows the screen (the SDL2 screen) and alerts may show.
// Elsewhere the path chooser's typed request stays.
bool FileBrowserOnDesktop();

// Where the dialog and its parts lie, for those who drive it with the mouse: in the dialog's window.
struct FileBrowserGeometry {
  TbRect pathBar;
  TbRect list;
  int16_t rowHeight;
  TbRect filter;
  TbRect hiddenBox;
  TbRect accept;
  TbRect cancel;
  TbRect extra;
};
const FileBrowserGeometry& GetFileBrowserGeometry();
// The dialog's bounds on the screen it is centred on.
TbRect FileBrowserBounds();
