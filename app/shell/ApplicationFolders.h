// ApplicationFolders: the folders of the application that other subsystems ask the shell for: the
// extensions folder, where the byte-order templates and the language support files lie, and the
// user's data folder of the program, $XDG_DATA_HOME/q9 (~/.local/share/q9 without it), where the
// server keeps its list of databases and its demo database; and the plug-in folders of the
// client-local folder ("ClientLocal" beside the client when it is there, else the client's folder of
// the server it opened; the program's folder on the server): "WinQ9X" (string 2 of list 10135),
// "Plugins", "Plugins" in "Q9" (string 13; the program's "Plugins" on the server) and the folder of
// string 15 (none without it), each with its "Cache" of archives. Also the base folder of a path and the
// design resources kept per user (the saved rectangles of windows).
#pragma once

#include <cstdint>
#include <string>

#include "platform/porting/TbTypes.h"
#include "toolbox/streams/ApplicationFileServices.h"

// A new path of the folder of that kind, null when it cannot be found; the caller deletes it. With
// a non-zero flag the data folder is created when missing.
VPath* GetApplicationFolder(int16_t kind, int16_t flag);

// The subfolder of that name of the parent, made when create is set; null when it is not there (or
// cannot be made). The parent is deleted.
VPath* GetSubfolder(VPath* parent, const std::string& name, int16_t create);

// The path of the folder of that kind, ending in '/'; empty when there is none.
std::string GetApplicationFolderPath(int16_t kind, int16_t flag);

// The user's data folder of the program, with a final "/"; empty without a home folder.
std::string DataFolderPath();
// The same folder as the home folder alone gives it, without XDG_DATA_HOME: the one a service that
// the service manager starts takes. Empty without a home folder.
std::string HomeDataFolderPath();

// A full path (a ":" after its first character) answers volume and folder 0; any other is relative to
// the program's folder, whose volume and folder id are answered.
void GetPathBaseFolder(const unsigned char* path, int16_t* volume, int32_t* folder);
// The structure's resource of that type numbered by the current user's id (1 without a user).
TbHandle GetUserResource(TbTypeCode type);
// The 8 bytes stored in that resource, made (8 bytes) when missing, else marked changed; released.
void SetUserResourceValue(TbTypeCode type, const uint8_t value[8]);
