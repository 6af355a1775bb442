// HostFiles: the Windows file calls of the toolbox's file layer in Linux form: files opened with an
// access and a sharing, as CreateFile takes them, read and written at the descriptor's position.
// Paths of items that exist are resolved first (HostPaths: exact name, then without regard to case);
// creating, deleting and the new name of a move take the exact name (HostItemPath). Every call
// answers 0 or an errno value; opening against another opener's sharing answers EBUSY.
//
// Sharing is kept with open-file-description locks on bytes far beyond any data, so that it holds
// between programs as it did on Windows: each open description holds a read lock on the byte that
// says it reads, the byte that says it writes, and one for each sharing it refuses; an opener tests
// the bytes that would conflict while it holds an exclusive flock on the file, which keeps two
// openers from passing each other. Descriptors that the porting layer opens take no part.
#pragma once

#include <cstdint>
#include <string>

enum : uint32_t {
  kHostAccessRead = 1,
  kHostAccessWrite = 2,
};

enum : uint32_t {
  kHostShareRead = 1,
  kHostShareWrite = 2,
};

enum HostDisposition {
  kHostOpenExisting,
  kHostCreateNew,  // fails with EEXIST when an item of exactly that name is there
};

int HostOpenFile(const std::string& path, uint32_t access, uint32_t share, HostDisposition disposition, int* fd);
int HostCloseFile(int fd);
// count in, the bytes moved out; a read that meets the end answers 0 with fewer bytes.
int HostReadFile(int fd, void* buffer, int32_t* count);
int HostWriteFile(int fd, const void* data, int32_t* count);
// whence as lseek takes it.
int HostSeekFile(int fd, int64_t offset, int whence, int64_t* position);
int HostSetFileEnd(int fd, int64_t size);  // the position is kept
int HostFlushFile(int fd);
int HostGetOpenFileSize(int fd, int64_t* size);

// File times as Windows counts them: 100-nanosecond units since 1601, universal time.
struct HostFileInfo {
  bool isFolder = false;
  bool isLink = false;  // the name itself is a symbolic link
  bool hidden = false;  // the name begins with a dot
  int64_t size = 0;
  int64_t created = 0;  // the birth time where the file system keeps one, else the change time
  int64_t modified = 0;
  int64_t accessed = 0;
};

// Follows symbolic links; a link whose target is missing answers the link itself.
int HostGetFileInfo(const std::string& path, HostFileInfo* info);

int HostDeleteFile(const std::string& path);  // the item of exactly that name (a link itself, never its end)
int HostMoveFile(const std::string& from, const std::string& to);  // EEXIST when an item has exactly to's name

// The system's text for an errno value.
std::string HostErrorMessage(int error);
