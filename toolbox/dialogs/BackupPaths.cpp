/*
 * Keeps two path texts as pseudo-resources and turns file specifications into native paths. Both
 * pairs of public save and load functions run through SavePath and LoadPath, differing only in the
 * resource type they pass. The window routine shares no state with the rest.
 */
#include "toolbox/dialogs/BackupPaths.h"

#include <algorithm>
#include <cstring>

#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/streams/ResourceValues.h"
#include "toolbox/values/VString.h"

namespace {

constexpr int32_t kStoredPathBytes = 256;  // a length byte and at most 255 characters
constexpr int16_t kNoSuchResource = -192;

int16_t SavePath(TbTypeCode type, const VString& path) {
  unsigned char stored[kStoredPathBytes] = {0};
  path.ToPString(stored, kStoredPathBytes, kCharSetMac);
  // Only the used bytes are stored: "abc" takes 4 bytes, an empty path takes 1.
  return WriteResourceValue(type, kBackupPathId, stored, 1 + stored[0]);
}

// The resource's data are outside input: the length byte is held to the bytes there are.
int16_t LoadPath(TbTypeCode type, VString* path) {
  path->Clear();
  TbHandle data = GetPseudoResource(type, kBackupPathId, false);
  // An absent resource may leave the error at 0, which callers would read as success, so -192
  // stands in.
  if (!data || !*data) return PseudoResError ? PseudoResError : kNoSuchResource;
  const int32_t size = TbGetHandleSize(data);
  if (size < 1) return kNoSuchResource;
  unsigned char stored[kStoredPathBytes] = {0};
  // A length byte of 200 in an 11-byte resource is cut to 10, keeping the copy inside the data.
  const int32_t length = std::min<int32_t>(uint8_t((*data)[0]), size - 1);
  stored[0] = uint8_t(length);
  std::memcpy(stored + 1, *data + 1, size_t(length));
  path->FromPString(stored, kCharSetMac);
  return 0;
}

}  // namespace

void FileSpecToPath(const TbFileSpec* spec, char* path) {
  path[0] = 0;
  // A failed conversion may leave partial text, so the buffer is emptied again.
  if (!spec || TbFileSpecToPath(spec, path, kNativePathBytes) != 0) path[0] = 0;
  path[kNativePathBytes - 1] = 0;
}

int16_t SaveLastBackupPath(const VString& path) { return SavePath(kLastBackupPathType, path); }
int16_t SaveBackupSettingsPath(const VString& path) { return SavePath(kBackupSettingsPathType, path); }
int16_t LoadLastBackupPath(VString* path) { return LoadPath(kLastBackupPathType, path); }
int16_t LoadBackupSettingsPath(VString* path) { return LoadPath(kBackupSettingsPathType, path); }

void ValidateWindowRect(TbWindowPtr window, const TbRect& rect) {
  if (!window) return;
  TbPort* former = TbGetPort();
  TbSetPort(&window->port);
  TbRegion* region = TbNewRgn();
  TbRectRgn(region, &rect);
  TbValidWindowRgn(window, region);
  TbDisposeRgn(region);
  TbSetPort(former);
}
