// TbFiles: files named by file spec (volume, folder id, name) and opened by 16-bit
// reference number, in the Macintosh manner, over POSIX. Folder ids come from a table of our own
// (2 is the root folder "/", 1 the root's parent); there is one volume, -1 (0 names it too).
// Names in file specs are length-prefixed Mac Roman; native paths are UTF-8, as Linux takes them.
// A name is matched exactly first, then without regard to case.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

constexpr char kTbPathSeparator = '/';  // the one folder separator of native paths
constexpr int16_t kTbVolumeRefNum = -1;
constexpr int32_t kTbRootParentID = 1;
constexpr int32_t kTbRootFolderID = 2;

// Permissions of an open file.
enum : int8_t {
  kTbFsCurPerm = 0,     // read and write when allowed, else read only
  kTbFsRdPerm = 1,
  kTbFsWrPerm = 2,
  kTbFsRdWrPerm = 3,
  kTbFsRdWrShPerm = 4,  // read and write, other paths may write too
};

// Position modes of TbSetFPos.
enum : int16_t {
  kTbFsAtMark = 0,
  kTbFsFromStart = 1,
  kTbFsFromLEOF = 2,
  kTbFsFromMark = 3,
};

// File specs and paths. The name may be a partial path from the folder (or a full path);
// vRefNum 0 with dirID 0 is the current folder. Answers kTbFnfErr with a valid file spec when
// only the last item is missing, kTbDirNFErr when a folder on the way is.
TbOSErr TbMakeFileSpec(int16_t vRefNum, int32_t dirID, const unsigned char* name, TbFileSpec* spec);
TbOSErr TbPathToFileSpec(const char* nativePath, TbFileSpec* spec);
TbOSErr TbFileSpecToPath(const TbFileSpec* spec, char* nativePath, int32_t size);
TbOSErr TbFileSpecToNativePath(int32_t dirID, int16_t vRefNum, const char* nativeName, char* nativePath,
                               int32_t size);

// Files and folders.
TbOSErr TbCreateFileSpec(const TbFileSpec* spec, TbTypeCode creator, TbTypeCode fileType, int16_t script);
TbOSErr TbDeleteFile(const TbFileSpec* spec);
TbOSErr TbDirCreate(int16_t vRefNum, int32_t parentDirID, const unsigned char* name, int32_t* createdDirID);
// Moves or renames the item at one native path to another; an item of exactly the new name makes
// it fail (kTbDupFNErr), so nothing is replaced.
TbOSErr TbRenameFile(const char* fromNativePath, const char* toNativePath);

// Working folders: a reference that stands for a volume's folder and may be given where a volume
// reference is asked (with folder id 0). The default folder is the process's current folder:
// TbGetVol answers a working folder for it, TbSetVol makes the folder of a working folder (or the
// volume's root for the volume itself) the default. The name, when asked, is the folder's name.
constexpr int16_t kTbFirstWorkingFolderRefNum = -4096;
constexpr int16_t kTbMaxWorkingFolders = 1024;
TbOSErr TbOpenWorkingFolder(int16_t vRefNum, int32_t dirID, int16_t* wdRefNum);
TbOSErr TbGetVol(unsigned char* name, int16_t* vRefNum);
TbOSErr TbSetVol(const unsigned char* name, int16_t vRefNum);

// Writes to disk what the system still holds of the volume's files (there is one volume).
TbOSErr TbFlushVol(const unsigned char* volumeName, int16_t vRefNum);
TbOSErr TbFlushVolume(int16_t vRefNum);

// Open files. Reads and writes move the mark; a read that ends at the end of the file answers
// kTbEofErr with the count read.
TbOSErr TbOpenDataFork(const TbFileSpec* spec, int8_t permission, int16_t* refNum);
TbOSErr TbFSRead(int16_t refNum, int32_t* count, void* buffer);
TbOSErr TbFSWrite(int16_t refNum, int32_t* count, const void* buffer);
TbOSErr TbGetFPos(int16_t refNum, int32_t* position);
TbOSErr TbSetFPos(int16_t refNum, int16_t mode, int32_t offset);
TbOSErr TbGetEOF(int16_t refNum, int32_t* length);
TbOSErr TbSetEOF(int16_t refNum, int32_t length);
TbOSErr TbCloseFile(int16_t refNum);
int TbNativeFileHandle(int16_t refNum);  // the file descriptor, -1 when not open
