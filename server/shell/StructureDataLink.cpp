// StructureDataLink: a structure with a key and a data file without one could be adopted through
// the dialog "DataWEDD", where the Designer types the key; this program has no such dialog form, so
// the question cannot be asked and the data file is refused, as when the question is declined.
#include "server/shell/StructureDataLink.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "server/shell/CurrentDatabase.h"
#include "server/shell/DataFileChecks.h"
#include "server/shell/DatabaseClosing.h"
#include "server/shell/ServerShellCodes.h"
#include "server/shell/VPrefsXMLData.h"
#include "toolbox/dialogs/ErrorMessages.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/VText.h"

namespace {

constexpr int16_t kOldLinkKeyId = 0;

int16_t GetKeyAt(const char* path, unsigned char* key) {
  key[0] = 0;
  VText text;
  if (!DatabasePrefs()->GetText(path, text) || text.GetLength() == 0) return -1;
  text.ToPString(key, 255, 0);
  return key[0] ? 0 : -1;
}

bool SameKey(const unsigned char* a, const unsigned char* b) {
  return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

// The key of 'WEDD' 0 in the current resource file (the data file's, for older data files): its
// handle, null when there is none; key is empty then.
TbHandle OldDataKey(unsigned char* key) {
  key[0] = 0;
  TbHandle h = TbGet1Resource(kTypeLinkKey, kOldLinkKeyId);
  if (!h || !*h || TbGetHandleSize(h) < 1) return nullptr;
  const int32_t length = std::min<int32_t>(uint8_t(**h), TbGetHandleSize(h) - 1);
  key[0] = uint8_t(length);
  std::memcpy(key + 1, *h + 1, size_t(length));
  return h;
}

void ReadOldDataKey(unsigned char* key) {
  key[0] = 0;
  const int16_t saved = TbCurResFile();
  const int16_t ref = OpenDataResFile(gDatabase.dataFileSpec, 3);
  if (ref == -1) return;
  TbUseResFile(ref);
  OldDataKey(key);
  TbCloseResFile(ref);
  TbUseResFile(saved);
}

bool Refuse() {
  ShowListMessage(kLinkList, kMessageLinkRefused);
  gDatabase.openError = kOpenLinkRefused;
  return false;
}

}  // namespace

int16_t GetDataLinkKey(unsigned char* key) { return GetKeyAt(kDataLinkKeyPath, key); }

int16_t MigrateDataLinkKey() {
  const int16_t saved = TbCurResFile();
  const int16_t ref = OpenDataResFile(gDatabase.dataFileSpec, 3);
  if (ref == -1) return 0;
  TbUseResFile(ref);
  unsigned char key[256];
  int16_t result = 0;
  if (TbHandle h = OldDataKey(key)) {
    result = SetDataLinkKey(key);
    if (result == 0) {
      TbRemoveResource(h);
      TbDisposeHandle(h);
    }
  }
  TbCloseResFile(ref);
  TbUseResFile(saved);
  FlushDatabaseVolumes();
  return result;
}

int16_t SetDataLinkKey(const unsigned char* key) {
  VText text;
  text.FromMacPString(key);
  return DatabasePrefs()->SetText(kDataLinkKeyPath, text) ? 0 : -1;
}

int16_t GetDataStructurePath(VString& path) {
  path.Empty();
  if (!DatabasePrefs()->GetText(kDataStructurePath, path) || path.GetLength() == 0) return -1;
  return 0;
}

int16_t SetDataStructurePath(const VString& path) {
  return DatabasePrefs()->SetText(kDataStructurePath, path) ? 0 : -1;
}

int16_t GetStructureLinkKey(unsigned char* key) {
  key[0] = 0;
  TbHandle h = GetPseudoResource(kTypeLinkKey, kStructureLinkKeyId, false);
  if (!h || !*h || TbGetHandleSize(h) < 1) return -1;
  const int32_t length = std::min<int32_t>(uint8_t(**h), TbGetHandleSize(h) - 1);
  key[0] = uint8_t(length);
  std::memcpy(key + 1, *h + 1, size_t(length));
  return length > 0 ? 0 : -1;
}

void SetStructureLinkKey(const unsigned char* key) {
  TbHandle h = GetPseudoResource(kTypeLinkKey, kStructureLinkKeyId, false);
  const int32_t size = key[0] + 1;
  if (h) {
    TbSetHandleSize(h, size);
    if (TbGetHandleSize(h) != size) return;
    std::memcpy(*h, key, size_t(size));
    ChangedPseudoResource(h);
    return;
  }
  WriteNewPseudoResource(key, size, kTypeLinkKey, kStructureLinkKeyId, 0);
}

int16_t GetStructureDataPath(VString& path) {
  path.Empty();
  TbHandle h = GetPseudoResource(kTypeDataPath, kStructureDataPathId, false);
  const int32_t bytes = h && *h ? TbGetHandleSize(h) : 0;
  if (bytes < 2) return -1;
  std::vector<char16_t> chars(size_t(bytes / 2) + 1, u'\0');
  std::memcpy(chars.data(), *h, size_t(bytes / 2) * 2);
  path.FromUniCString(chars.data());
  return 0;
}

int16_t SetStructureDataPath(const VString& path) {
  std::vector<char16_t> chars(size_t(path.GetLength()) + 1, u'\0');
  const int32_t n = path.ToUniChars(chars.data(), int32_t(chars.size()));
  const int32_t bytes = n * 2;
  if (TbHandle h = GetPseudoResource(kTypeDataPath, kStructureDataPathId, false)) {
    TbSetHandleSize(h, bytes);
    if (TbGetHandleSize(h) != bytes) return -1;
    std::memcpy(*h, chars.data(), size_t(bytes));
    ChangedPseudoResource(h);
    return 0;
  }
  return WriteNewPseudoResource(chars.data(), bytes, kTypeDataPath, kStructureDataPathId, 0) ? 0 : -1;
}

bool CheckStructureDataLink(bool fromResourceFile) {
  unsigned char structureKey[256], dataKey[256];
  const bool structureHasKey = GetStructureLinkKey(structureKey) == 0;
  if (fromResourceFile) {
    ReadOldDataKey(dataKey);
  } else {
    GetDataLinkKey(dataKey);
  }
  const bool dataHasKey = dataKey[0] != 0;
  if (structureHasKey && dataHasKey) return SameKey(structureKey, dataKey) || Refuse();
  if (!structureHasKey) return !dataHasKey || Refuse();
  return Refuse();
}
