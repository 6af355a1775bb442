// FileDialogs: the save, open and folder dialogs, as the callers describe them: filters of a
// description and extensions (or "all files"), a proposed name, an initial folder, a prompt and a
// parent window. The system object's dialogs (toolbox/system/SystemFileDialogs.h) describe their
// settings this way. The dialogs themselves belong to the dialog framework, which installs them. Without it no
// dialog can show, so each answers as if the user cancelled.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/values/ServiceHook.h"

constexpr TbOSErr kFileDialogCancelled = -128;

struct FileDialogFilter {
  std::string description;  // native characters
  std::string extension;    // without the point, upper case; empty with allFiles
  TbTypeCode type = 0;
  bool allFiles = false;
  std::vector<std::string> moreExtensions;  // an open dialog's filter of several types lists them too
};

struct FileDialogRequest {
  std::vector<FileDialogFilter> filters;  // a save dialog has one
  int16_t defaultFilter = 1;              // the filter shown first, from 1
  std::string proposedName;               // native
  std::string initialFolder;              // native path, empty for the dialog's own choice
  std::string prompt;
  TbWindowPtr parent = nullptr;
  std::string extraButton;  // native title of a third button that ends the dialog without a path; empty for none
  bool severalFiles = false;  // an open dialog may answer more than one file
  bool keepShortcuts = false;  // a chosen shortcut is answered as itself, not as its target
};

struct FileDialogAnswer {
  std::string path;    // native path of the chosen file, empty when none
  int16_t folderReference = 0;
  bool extraChosen = false;  // the extra button ended the dialog (which then answers as cancelled)
  int16_t chosenFilter = 0;  // the filter in use when the dialog closed, from 1; 0 when none was shown
  std::vector<std::string> morePaths;  // with several files chosen, those after the first
};

struct FileDialogServices {
  TbOSErr (*runSaveDialog)(const FileDialogRequest& request, FileDialogAnswer* answer);
  TbOSErr (*runOpenDialog)(const FileDialogRequest& request, FileDialogAnswer* answer);
  TbOSErr (*runFolderDialog)(const FileDialogRequest& request, FileDialogAnswer* answer);  // path ends "/"
};
// Without the dialog framework each answers as cancelled.
template <>
const FileDialogServices ServiceHook<FileDialogServices>::kStandard;

// The dialogs: 0 with a chosen path, else the dialog's answer (kFileDialogCancelled) and no path.
TbOSErr RunSaveFileDialog(const FileDialogRequest& request, FileDialogAnswer* answer);
TbOSErr RunOpenFileDialog(const FileDialogRequest& request, FileDialogAnswer* answer);
TbOSErr RunFolderDialog(const FileDialogRequest& request, FileDialogAnswer* answer);
