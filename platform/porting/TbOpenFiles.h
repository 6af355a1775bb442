// TbOpenFiles: what the porting layer's file calls and resource files share inside the layer: the
// table of open files by reference number, and the turning of file specs and names into paths.
// Not for callers outside the porting layer.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

#include "platform/porting/TbTypes.h"

struct TbOpenFile {
  int fd = -1;             // -1 for a resource file held in memory (the program's module)
  std::string path;        // UTF-8, as opened
  dev_t device = 0;
  ino_t inode = 0;
  bool writable = false;
  bool sharedWrite = false;
  bool resourceFile = false;  // owned by the resource files: the data calls refuse it
  int64_t mark = 0;
};

// Answers the new reference number, or 0 when every number is taken.
int16_t TbAddOpenFile(const TbOpenFile& file);
TbOpenFile* TbFindOpenFile(int16_t refNum);
void TbRemoveOpenFile(int16_t refNum);
// The first open file that is the same file as the descriptor's (same device and inode), or 0.
int16_t TbFindOpenFileLike(dev_t device, ino_t inode);

// Opens a path with a permission's rules (TbFiles.h), checking the other paths open to the same file.
// On kTbOpWrErr the reference number of the path that holds the file for writing is answered.
TbOSErr TbOpenPath(const std::string& path, int8_t permission, bool resourceFile, int16_t* refNum);

TbOSErr TbErrorFromErrno(int error);

// The full path of the item a file spec names (matched exactly, then without regard to case).
// kTbFnfErr: the folder exists but the item does not (the path is still answered).
TbOSErr TbPathOfSpec(const TbFileSpec* spec, std::string* path);
// The same for a Mac Roman name or path, from the current folder.
TbOSErr TbPathOfMacName(const unsigned char* name, std::string* path);
// The item that a create or a delete acts on: the folder found as above and the name exactly as
// written, whatever differs from it only by case. kTbFnfErr when nothing has that name.
TbOSErr TbItemPathOfSpec(const TbFileSpec* spec, std::string* path);
TbOSErr TbItemPathOfMacName(const unsigned char* name, std::string* path);
// The file spec of a path (UTF-8), which need not exist.
TbOSErr TbSpecOfPath(const std::string& path, TbFileSpec* spec);
