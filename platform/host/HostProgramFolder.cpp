// HostProgramFolder: /proc/self/exe gives the program's own file; the folder is everything up to
// the last '/'.
#include "platform/host/HostProgramFolder.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/host/HostPaths.h"

std::string HostGetProgramFile() {
  char path[4096];
  // readlink writes no terminating zero, so the string is built from the returned length; failure
  // (-1) gives an empty string.
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  return length <= 0 ? std::string() : std::string(path, size_t(length));
}

std::string HostGetProgramFolder() {
  if (const char* configured = std::getenv("Q9_APPLICATION_FOLDER"); configured && *configured) {
    std::string folder = configured;
    // Callers join a name straight onto the folder, so "/opt/q" becomes "/opt/q/".
    if (folder.back() != '/') folder += '/';
    return folder;
  }
  std::string file = HostGetProgramFile();
  size_t slash = file.rfind('/');
  // Keeps the slash: "/opt/q/run" gives "/opt/q/". An empty file name has no slash and gives an
  // empty folder.
  return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

std::string HostFindFolderEntry(const std::string& folder, const std::string& name) {
  std::string actual;
  return HostMatchFolderEntry(folder, name, &actual) ? folder + actual : folder + name;
}
