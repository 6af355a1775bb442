// HostFolderItems: folders, the current folder, folder listings, free space, extended attributes,
// symbolic links and access, in the Linux forms of the Windows calls that the toolbox's folders
// make. Paths are resolved first (HostPaths); creating and removing a folder take the exact name.
// Calls answer 0 or an errno value.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

int HostCreateFolder(const std::string& path);  // EEXIST when something has exactly the name
int HostCreateFolder(const std::string& path, unsigned mode);  // the same with these access bits (umask applied)
int HostRemoveFolder(const std::string& path);  // the folder of exactly that name; ENOTEMPTY when not empty
int HostGetCurrentFolder(std::string* path);
int HostSetCurrentFolder(const std::string& path);
int HostGetDiskSpace(const std::string& path, uint64_t* freeBytes, uint64_t* totalBytes);

struct HostFolderEntry {
  std::string name;
  bool isFolder = false;  // a link to a folder counts as a folder
  bool isLink = false;    // the entry itself is a symbolic link
  bool hidden = false;    // the name begins with a dot
};

// A listing in the order the file system gives, "." and ".." included as FindFirstFile gives them.
class HostFolderListing {
 public:
  HostFolderListing() = default;
  ~HostFolderListing();
  HostFolderListing(const HostFolderListing&) = delete;
  HostFolderListing& operator=(const HostFolderListing&) = delete;

  int Open(const std::string& folder);
  bool Next(HostFolderEntry* entry);  // false at the end
  void Close();
  bool IsOpen() const { return fDir != nullptr; }

 private:
  void* fDir = nullptr;
  std::string fFolder;
};

// Extended attributes: ENOTSUP (or EOPNOTSUPP) where the file system keeps none; ENODATA when the
// file has no attribute of that name.
int HostReadAttribute(const std::string& path, const char* name, std::vector<uint8_t>* value);
int HostWriteAttribute(const std::string& path, const char* name, const std::vector<uint8_t>& value);
// The same for an open file, by its descriptor.
int HostReadAttributeOf(int fd, const char* name, std::vector<uint8_t>* value);
int HostWriteAttributeOf(int fd, const char* name, const std::vector<uint8_t>& value);

// The target a symbolic link holds, as written in it (EINVAL for a path that is no link).
int HostReadLink(const std::string& path, std::string* target);

// Whether the program's user may write the item (the effective ids, as the system checks them).
bool HostIsWritableByUser(const std::string& path);
// Gives the item's owner reading and writing (and searching, for a folder); the rights of the
// group and of others stay as they are.
int HostGrantOwnerAccess(const std::string& path);

// Opens a window of the desktop's file manager on the folder, without waiting for it; the
// command is Q9_FILE_MANAGER when set, else xdg-open. Started without a shell.
int HostShowInFileManager(const std::string& folder);
// Opens the URL with the desktop's handler of its scheme (a browser, a mail program), without
// waiting; the command is Q9_BROWSER when set, else xdg-open, started without a shell. EINVAL for an
// empty URL, one that begins with "-" (it would be read as an option) or holds a control character.
int HostOpenURL(const std::string& url);
