// FolderChoice: the folder dialog of the server's administration (the backup's destination), answered
// as a file specification; the engine only ever receives the folder chosen.
#pragma once

#include <cstdint>
#include <string>

#include "platform/porting/TbTypes.h"
#include "toolbox/streams/FileDialogs.h"

// The folder dialog (the request's prompt and initial folder): 3 when the user cancelled it, 2 with
// the chosen folder's file specification in *folder (its parent's folder and its name), 1 otherwise (what was typed
// names no folder). The current process's interruption flag is cleared in every case, as the dialog
// is where the user stops a long step. A caller that judges how the folder was written (a network
// path) gets the path as chosen in *chosenPath: a file specification names the folder, not how
// its path was written.
enum : int16_t { kFolderNotChosen = 1, kFolderChosen = 2, kFolderChoiceCancelled = 3 };
int16_t ChooseFolder(TbFileSpec* folder, const FileDialogRequest& request = {}, std::string* chosenPath = nullptr);
