// SystemFileDialogs: the system object's open, save and folder dialogs over a caller's settings
// (VFileDialogFilter.h). Each answers a new file or folder, or null when the user cancelled; the
// settings then say which filter was in use and whether the extra button closed the dialog. The
// dialogs themselves are those the dialog framework installs (FileDialogs.h).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "toolbox/system/VFileDialogFilter.h"

class VFile;
class VFolder;
class VString;

// A chosen shortcut answers its target unless the settings ask otherwise; the chosen file keeps its
// extension as text and takes the map's type of it (an unknown one of up to four characters is
// registered). With `files` the chosen files are appended to it too.
VFile* ShowOpenFileDialog(VFileDialogFilter& settings, std::vector<std::unique_ptr<VFile>>* files);
// The name proposed is the default name (or "*") with the default filter's extension; the answer is
// of the chosen filter's first type, its path taking that type's extension.
VFile* ShowSaveFileDialog(const VString& defaultName, VFileDialogFilter& settings);
VFolder* ShowFolderDialog(VFileDialogFilter& settings);

// The name the save dialog proposes, as the dialog lists it ("*.TXT" for no name).
std::string SaveDialogProposedName(const VString& defaultName, const VFileDialogFilter& settings);

// For callers that know their choices by extension: the names (UTF-8) with the extension each lists
// (up to four characters; "*" for every file), the title and the owner. Each choice's type is the
// map's type of its extension, registered for the settings' life when the map lacks it.
struct FileDialogChoice {
  std::string name;
  std::string extension;
};
std::unique_ptr<VGetFileDialogFilter> OpenSettingsOf(const std::vector<FileDialogChoice>& choices,
                                                     const std::string& title, TbWindowPtr owner);
std::unique_ptr<VPutFileDialogFilter> SaveSettingsOf(const std::vector<FileDialogChoice>& choices,
                                                     const std::string& title, TbWindowPtr owner);
