/*
 * Paths are built as native text in local buffers and reach the caller's buffer as length-prefixed
 * strings. NativePath turns a file spec into native text, and ToMacIfShort does the final
 * conversion for full, relative and volume root paths alike. The output is emptied before anything
 * can fail, so an early return leaves an empty string rather than old contents.
 */
#include "toolbox/system/ToolboxPaths.h"

#include <cstring>
#include <string>
#include <vector>

#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/PStrings.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbTextConversion.h"
#include "platform/porting/TbVolumes.h"

namespace {

constexpr int32_t kFullPathLimit = 1024;
constexpr int32_t kRelativePathLimit = 4096;

// The limit counts native bytes before conversion: 254 go through, 255 leave out empty.
void ToMacIfShort(const char* native, unsigned char* out) {
  out[0] = 0;
  if (std::strlen(native) < 255) TbTextToNative(native, out);
}

bool NativePath(const TbFileSpec* spec, char* path, int32_t size) {
  char name[kFullPathLimit];
  if (!TbTextToNativeEx(spec->name, name, int32_t(sizeof name))) return false;
  return TbFileSpecToNativePath(spec->parID, spec->vRefNum, name, path, size) == kTbNoErr;
}

}  // namespace

int16_t FlushVolume(const unsigned char* volumeName, int16_t vRefNum) { return TbFlushVol(volumeName, vRefNum); }

void FileSpecToPathName(unsigned char* out, const TbFileSpec* spec) {
  out[0] = 0;
  char path[kFullPathLimit];
  if (spec && NativePath(spec, path, kFullPathLimit)) ToMacIfShort(path, out);
}

// The folder's path comes off only when it ends where a folder of the file's path ends, so that
// "/a/b" never cuts "/a/bc/x".
void RelativePathName(unsigned char* out, const TbFileSpec* spec, int16_t vRefNum, int32_t dirID) {
  out[0] = 0;
  std::vector<char> fileBuffer(kRelativePathLimit), folderBuffer(kRelativePathLimit);
  char* file = fileBuffer.data();
  char* folder = folderBuffer.data();
  if (!spec || !NativePath(spec, file, kRelativePathLimit)) return;
  // Starting from the whole path means that a folder that cannot be resolved, or does not contain
  // the file, yields the full path.
  const char* rest = file;
  // The folder's own path: that of a name inside it, less the name.
  if (TbFileSpecToNativePath(dirID, vRefNum, "_", folder, kRelativePathLimit) == kTbNoErr &&
      std::strrchr(folder, kTbPathSeparator)) {
    // With "/" as separator, "/a/b/_" gives n = 4, so "/a/b/c" leaves "c"; in "/a/bc/x" the byte
    // at 4 is "c", and nothing is cut.
    size_t n = size_t(std::strrchr(folder, kTbPathSeparator) - folder);
    if (n == 0) n = 1;  // the root keeps its separator
    if (n < std::strlen(file) && std::strncmp(file, folder, n) == 0 &&
        (file[n] == kTbPathSeparator || folder[n - 1] == kTbPathSeparator))
      rest = file + n + (file[n] == kTbPathSeparator ? 1 : 0);
  }
  ToMacIfShort(rest, out);
}

void VolumeRootPath(int16_t vRefNum, unsigned char* out) {
  out[0] = 0;
  TbVolumeDescriptor d;
  LastMemError = TbFileParamCall(vRefNum, -1, &d);
  if (d.kind == kTbVolumeNone) return;
  std::string root;
  if (d.kind == kTbVolumeByName) {
    root = d.text;
    // A network name such as "\\srv\vol" only gains a closing backslash; from other names the
    // first character is taken as the drive letter, so "C" becomes "C:\".
    if (root.rfind("\\\\", 0) == 0) root += "\\";
    else root = root.empty() ? "" : std::string(1, root[0]) + ":\\";
  } else {
    root = d.text;
  }
  ToMacIfShort(root.c_str(), out);
}

// An empty root is not reported: the concatenation still runs with it.
void RootPathName(unsigned char* out, const unsigned char* name, int16_t vRefNum) {
  unsigned char root[256];
  VolumeRootPath(vRefNum, root);
  ConcatPString(out, root, name);
}
