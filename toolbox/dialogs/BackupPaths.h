// BackupPaths: small path routines that the command library, the web server and backup share: a
// file specification as a native path, the two backup paths the database keeps as its own
// resources ('LBKP' 1: the path the last backup wrote; 'BXPP' 1: the backup settings file), and a
// window's rectangle marked as drawn. The same on the server.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "platform/porting/TbWindows.h"

class VString;

constexpr TbTypeCode kLastBackupPathType = TbFourCC("LBKP");
constexpr TbTypeCode kBackupSettingsPathType = TbFourCC("BXPP");
constexpr int16_t kBackupPathId = 1;
constexpr int32_t kNativePathBytes = 260;

// The full native path, zero-terminated, into kNativePathBytes bytes; empty when it cannot be made.
void FileSpecToPath(const TbFileSpec* spec, char* path);

// The text, cut to 255 characters, as a length-prefixed string in the resource: 0 or its error.
int16_t SaveLastBackupPath(const VString& path);
int16_t SaveBackupSettingsPath(const VString& path);
// The value takes the resource's text, or is cleared when there is none: 0 or the resource error.
int16_t LoadLastBackupPath(VString* path);
int16_t LoadBackupSettingsPath(VString* path);

// With the window's port current, the rectangle needs no update; the former port is current again.
void ValidateWindowRect(TbWindowPtr window, const TbRect& rect);
