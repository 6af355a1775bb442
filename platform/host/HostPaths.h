// HostPaths: paths as the file system takes them (UTF-8, '/' the one separator) and the two things
// Windows did with names that Linux does not: it took "C:\a\b" forms, and it matched names without
// regard to case. A name is matched exactly first; only when it is missing is its folder searched.
// That search serves finding an item that stored data names; creating, replacing and deleting act
// on the exact name (HostItemPath), so that an item whose name differs only by case is never taken
// for the one being made.
#pragma once

#include <string>

constexpr char kHostPathSeparator = '/';

// A path in Windows form as stored data holds it: backslashes become the separator and a drive
// ("C:") names the root; a network path ("\\server\share") keeps its two leading separators.
// A path without backslash or drive comes back as it is.
std::string HostPathFromWindowsForm(const std::string& path);

// Equal names, letters compared without regard to case (Unicode simple case folding); a byte that
// does not start a valid UTF-8 sequence equals only itself.
bool HostSameNameIgnoringCase(const std::string& a, const std::string& b);

// The entry of folder (a path) named name: the same name when it exists, else the first one (in
// byte order) equal to it without regard to case. False when there is none.
bool HostMatchFolderEntry(const std::string& folder, const std::string& name, std::string* actual);

// The path as it stands on disk: each component that exists is matched as above; from the first
// component that does not, the rest stays as written. Answers whether the whole path exists. A
// relative path is resolved from the current folder and stays relative.
bool HostResolvePath(const std::string& path, std::string* actual);

// The item that creating, replacing or deleting acts on: the folders of the path as they stand on
// disk (each matched as above) and its last component exactly as written. A relative path stays
// relative.
std::string HostItemPath(const std::string& path);

// Whether an item (a link too, whether or not it leads anywhere) has exactly the path's last name.
bool HostItemExists(const std::string& path);

// The absolute form of a path (from the current folder), with "." and ".." taken out and no
// separator at the end (the root stays "/"). Nothing is asked of the file system but the
// current folder.
std::string HostAbsolutePath(const std::string& path);

// The absolute path of an existing item with every link followed, as the system resolves it;
// empty when it cannot be resolved.
std::string HostRealPath(const std::string& path);
