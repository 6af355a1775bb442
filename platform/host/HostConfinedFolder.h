// HostConfinedFolder: a folder under which files are made from relative paths that outside input
// gives (an archive being restored). The folder is opened once; every path under it is walked one
// component at a time from the folder's descriptor without following a link (openat with
// O_NOFOLLOW), so that whatever links the tree already holds, nothing made lands outside it. Names
// are taken exactly as given, never matched without regard to case. A file is written without a
// name (or, where the file system cannot, under a passing name beside its own) and takes its name
// only when it is whole, replacing what had it.
#pragma once

#include <string>
#include <vector>

// How a file made without a name is linked: through its descriptor (which older kernels allow only
// to the privileged), or through the descriptor's own entry under /proc, a longer way; or not at all.
enum class HostUnnamedLinking { kNone, kDescriptor, kProcEntry };

class HostConfinedFolder {
 public:
  HostConfinedFolder() = default;
  ~HostConfinedFolder();
  HostConfinedFolder(const HostConfinedFolder&) = delete;
  HostConfinedFolder& operator=(const HostConfinedFolder&) = delete;

  // The folder itself is found as any existing item is (HostPaths), links in its own path followed:
  // it is the caller's choice.
  int Open(const std::string& folder);

  // Walks to the folder of relative (components separated by the host's separator), making each
  // missing one, and opens a new file for writing there, nameless or under a passing name. ELOOP
  // when a component on the way is a link, ENOTDIR when it is a file, EINVAL for an empty, "." or
  // ".." component.
  int BeginFile(const std::string& relative, int* fd);
  // Closes the file begun last and gives it its own name, replacing an item that had it (a link is
  // replaced, never followed).
  int FinishFile(int fd);
  // Closes the file begun last and removes it.
  void AbandonFile(int fd);

  // What was made under the folder is on disk when this answers 0: each file named since the last
  // sync, then every folder on the way to them (their names and the folders made), not the rest of
  // the file system.
  int Sync();

 private:
  int WalkTo(const std::string& folder);
  int BeginNamed(int* fd);
  int NameUnnamed(int fd);
  int RenamePassing();

  int fRoot = -1;
  int fFolder = -1;          // the folder of the file begun last, kept for the next one
  std::string fFolderPath;   // its path from the root, "" for the root itself
  std::string fName;         // the name the file begun last is to take
  std::string fPassing;      // the name it is written under, "" when it has none
  std::string fPassingStem;  // what every passing name begins with: the program's own
  unsigned fPassingNumber = 0;
  HostUnnamedLinking fLinking = HostUnnamedLinking::kNone;
  struct Named {
    std::string folder;
    std::string name;
  };
  std::vector<Named> fNamed;  // the files named since the last sync, for it
};
