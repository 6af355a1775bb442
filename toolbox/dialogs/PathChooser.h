// PathChooser: the save and open dialogs of files. On a desktop they are the file browser
// (FileBrowserDialog); elsewhere the least a path chooser needs: the request
// dialog with the prompt and the full path offered (the initial folder and the proposed name), which
// the user edits and accepts. What is chosen is the path as typed, made absolute against the initial
// folder; it is never handed to a shell or expanded.
#pragma once

#include <string>

#include "platform/porting/TbTypes.h"
#include "toolbox/streams/FileDialogs.h"

// A length-prefixed Macintosh text as the native (UTF-8) text the dialogs take: through their own
// character table, so that the dialog shows and reads back every character given.
std::string NativeOfDialogText(const unsigned char* text);
// The other way, into 256 bytes; false (and the text untouched) when it holds more than 255 characters.
bool DialogTextOfNative(const std::string& native, unsigned char* text);

// The typed request alone, whatever the screen.
TbOSErr RequestPathToSave(const FileDialogRequest& request, FileDialogAnswer* answer);
TbOSErr RequestPathToOpen(const FileDialogRequest& request, FileDialogAnswer* answer);
TbOSErr RequestFolderPath(const FileDialogRequest& request, FileDialogAnswer* answer);

TbOSErr ChoosePathToSave(const FileDialogRequest& request, FileDialogAnswer* answer);
// The path must name an existing file, else the answer is -43 and no path.
TbOSErr ChoosePathToOpen(const FileDialogRequest& request, FileDialogAnswer* answer);
// The path must name an existing folder, else the answer is -43 and no path; it ends with "/".
TbOSErr ChooseFolderPath(const FileDialogRequest& request, FileDialogAnswer* answer);
