// DefaultFolderScope: for its lifetime the structure file's folder is the default folder of the
// file calls (the process's current folder), so that commands naming documents without a folder
// find them beside the structure; the previous default comes back at its end. Without an open
// structure nothing changes.
#pragma once

#include <cstdint>

class DefaultFolderScope {
 public:
  DefaultFolderScope();
  ~DefaultFolderScope();
  DefaultFolderScope(const DefaultFolderScope&) = delete;
  DefaultFolderScope& operator=(const DefaultFolderScope&) = delete;

 private:
  int16_t fSaved = 0;
  bool fChanged = false;
};
