/*
 * Reads and writes small values by type and id in one of two stores: the pseudo-resources of the
 * open structure or a settings resource file. A pseudo flag chooses the store, and the typed
 * helpers derive it from the sign of the id. Access to the settings file goes through a use count
 * kept in the language core state, so nested uses open and close it once. Reads search the whole
 * resource chain, while writes and removals touch only resources whose home is the settings file.
 * Per-user window rectangles build on this, and a lookup in a numbered string list keeps its index
 * in the same core state.
 */
#include "language/core/StoredResources.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "language/core/ApplicationServices.h"
#include "language/core/LanguageCoreState.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

constexpr int16_t kStructureChangeStrings = 302;
constexpr int16_t kNumberedStrings = 104;
constexpr int16_t kNoMemory = -108;

StoredResourceState& Stored() { return CurrentLanguageCoreState().storedResources; }

bool StructureOpen() { return CurPseudoResFile() != -1; }

// The resource of the settings file itself, not one of a file further down the chain.
TbHandle OwnResource(TbTypeCode type, int16_t id) {
  TbHandle h = TbGet1Resource(type, id);
  return h && TbHomeResFile(h) == Stored().settingsFile ? h : nullptr;
}

TbHandle Find(TbTypeCode type, int16_t id, bool pseudo) {
  return pseudo ? GetPseudoResource(type, id, false) : TbGetResource(type, id);
}

// One use of the settings file for the time of a helper; none for the structure's resources.
struct SettingsUse {
  // Remembers whether this object obtained a use, so that the destructor gives back exactly that
  // one on every early return of the helpers.
  bool open;
  explicit SettingsUse(int8_t permission, bool wanted = true) : open(wanted && UseSettingsFile(permission)) {}
  ~SettingsUse() {
    if (open) ReleaseSettingsFile();
  }
};

// Replaces the data of an existing pseudo-resource in its own handle or adds a new one, then
// writes the file out. The first error met is the one returned.
int16_t WriteInStructure(TbTypeCode type, int16_t id, const void* data, int32_t length) {
  if (!StructureOpen()) return kStoredNoFile;
  TbHandle h = GetPseudoResource(type, id, false);
  if (h) {
    if (SetMemHandleSize(h, length) != 0) return LastMemError;
    if (length > 0) std::memcpy(*h, data, size_t(length));  // an empty list comes without bytes
    ChangedPseudoResource(h);
  } else {
    h = NewMemHandle(length);
    if (!h) return LastMemError ? LastMemError : kNoMemory;
    if (length > 0) std::memcpy(*h, data, size_t(length));
    if (!AddPseudoResource(h, type, id)) {
      int16_t error = PseudoResError;
      // A handle that could not be added still belongs to this function, so it is disposed of
      // here, after its error has been read.
      DisposeMemHandle(h);
      return error;
    }
  }
  // Read before the update and the marking, which can set the error anew; a later error is
  // returned only when this one is 0.
  int16_t error = PseudoResError;
  UpdatePseudoResFile(CurPseudoResFile());
  MarkPseudoResourcePurgeable(h);
  return error ? error : PseudoResError;
}

int16_t WriteInSettings(TbTypeCode type, int16_t id, const void* data, int32_t length) {
  SettingsUse use(kTbFsRdWrPerm);
  if (!use.open) return kStoredNoFile;
  // Only a resource of the settings file itself is replaced. One of the same type and id further
  // down the chain stays as it is, and a new one is added to the settings file.
  TbHandle h = OwnResource(type, id);
  if (h) {
    uint8_t state = TbHGetState(h);
    // The data must be in memory before the handle is resized and filled; the saved state is put
    // back on both ways out.
    TbLoadResource(h);
    if (SetMemHandleSize(h, length) != 0) {
      TbHSetState(h, state);
      return LastMemError;
    }
    std::memcpy(*h, data, size_t(length));
    TbChangedResource(h);
    TbUpdateResFile(Stored().settingsFile);
    TbHSetState(h, state);
    return TbResError();
  }
  h = NewMemHandle(length);
  if (!h) return LastMemError ? LastMemError : kNoMemory;
  std::memcpy(*h, data, size_t(length));
  const unsigned char noName[1] = {0};
  TbAddResource(h, type, id, noName);
  int16_t error = TbResError();
  if (error != 0) {
    // Adding failed, so the resource file has not taken the handle over and it is freed here.
    DisposeMemHandle(h);
    return error;
  }
  TbUpdateResFile(Stored().settingsFile);
  return TbResError();
}

// The sign of the id chooses the store: -5 is read from the structure, 5 and also 0 from the
// settings file. Any failure, a resource shorter than T included, gives the fallback; of a longer
// one only the first sizeof(T) bytes count.
template <typename T>
T ReadTyped(TbTypeCode type, int16_t id, T fallback) {
  T value;
  return ReadResourceData(type, id, &value, int32_t(sizeof value), id < 0) == 0 ? value : fallback;
}

template <typename T>
int16_t WriteTyped(TbTypeCode type, int16_t id, T value) {
  return WriteResourceData(type, id, &value, int32_t(sizeof value), id < 0);
}

}  // namespace

bool UseSettingsFile(int8_t permission) {
  // A nested use keeps the file as it was first opened: its own permission is not looked at.
  if (Stored().uses > 0) {
    ++Stored().uses;
    return true;
  }
  TbFileSpec spec{};
  if (!Installed<ApplicationServices>().settingsFileSpec(&spec)) return false;
  // Taken before the open, which can change the current file. The shared state is filled only
  // after a successful open, so a failure leaves the count at 0.
  int16_t previous = TbCurResFile();
  int16_t file = TbOpenResFileSpec(&spec, permission);
  if (file == -1) {
    TbUseResFile(previous);
    return false;
  }
  TbUseResFile(file);
  Stored().previousFile = previous;
  Stored().settingsFile = file;
  Stored().uses = 1;
  return true;
}

void ReleaseSettingsFile() {
  // With two uses the first release only lowers the count to 1 and the second closes the file. A
  // release without a use does nothing.
  if (Stored().uses <= 0 || --Stored().uses > 0) return;
  TbUseResFile(Stored().previousFile);
  TbCloseResFile(Stored().settingsFile);
  Stored().settingsFile = -1;
}

int16_t ReadResourceData(TbTypeCode type, int16_t id, void* buffer, int32_t length, bool pseudo) {
  if (pseudo && !StructureOpen()) return kStoredNoFile;
  SettingsUse use(kTbFsRdPerm, !pseudo);
  if (!pseudo && !use.open) return kStoredNoFile;
  // For the settings this searches on from the current file, so a value missing there can come
  // from a file further down the chain, unlike in the writers.
  TbHandle h = Find(type, id, pseudo);
  if (!h || !*h) return kStoredNoResource;
  if (TbGetHandleSize(h) < length) return kStoredTooShort;
  std::memcpy(buffer, *h, size_t(length));
  return 0;
}

int16_t GetStoredResource(TbTypeCode type, int16_t id, TbHandle* out, bool pseudo) {
  *out = nullptr;
  if (pseudo && !StructureOpen()) return kStoredNoFile;
  SettingsUse use(kTbFsRdPerm, !pseudo);
  if (!pseudo && !use.open) return kStoredNoFile;
  TbHandle h = Find(type, id, pseudo);
  if (!h || !*h) return kStoredNoResource;
  // The caller gets a handle of its own, because the resource's handle depends on the file that
  // closes when the use ends.
  DuplicateMemHandle(h, out);
  return *out ? 0 : LastMemError;
}

int16_t WriteResourceData(TbTypeCode type, int16_t id, const void* data, int32_t length, bool pseudo) {
  if (length < 0) length = 0;
  return pseudo ? WriteInStructure(type, id, data, length) : WriteInSettings(type, id, data, length);
}

int16_t WriteResourceHandle(TbTypeCode type, int16_t id, TbHandle data, bool pseudo) {
  // A null handle stores an empty resource; it does not remove the one that is there.
  if (!data) return WriteResourceData(type, id, "", 0, pseudo);
  // The bytes are passed on as a bare pointer while the writers allocate memory, so the block must
  // not move until they are done.
  HandleStateSaver lock(data);
  return WriteResourceData(type, id, *data, TbGetHandleSize(data), pseudo);
}

int16_t RemoveStoredResource(TbTypeCode type, int16_t id, bool pseudo) {
  if (pseudo) {
    if (!StructureOpen()) return kStoredNoFile;
    RemovePseudoResourceByID(type, id, false);
    int16_t error = PseudoResError;
    UpdatePseudoResFile(CurPseudoResFile());
    return error;
  }
  SettingsUse use(kTbFsRdWrPerm);
  if (!use.open) return kStoredNoFile;
  TbHandle h = OwnResource(type, id);
  if (!h) return kStoredNoResource;
  TbRemoveResource(h);
  int16_t error = TbResError();
  if (error == 0) {
    // Once removed, the handle no longer belongs to the file and has to be freed here; after a
    // failed removal it is left alone.
    DisposeMemHandle(h);
    TbUpdateResFile(Stored().settingsFile);
  }
  return error;
}

int32_t ReadResourceLong(TbTypeCode type, int16_t id, int32_t fallback) { return ReadTyped(type, id, fallback); }
int16_t ReadResourceWord(TbTypeCode type, int16_t id, int16_t fallback) { return ReadTyped(type, id, fallback); }
uint8_t ReadResourceByte(TbTypeCode type, int16_t id, uint8_t fallback) { return ReadTyped(type, id, fallback); }
int16_t WriteResourceLong(TbTypeCode type, int16_t id, int32_t value) { return WriteTyped(type, id, value); }
int16_t WriteResourceWord(TbTypeCode type, int16_t id, int16_t value) { return WriteTyped(type, id, value); }
int16_t WriteResourceByte(TbTypeCode type, int16_t id, uint8_t value) { return WriteTyped(type, id, value); }

// Reads twice: the length byte alone, then that many bytes and the length byte again. With a
// length byte of 5 the second read wants 6 bytes, and a shorter resource gives the empty string.
// The buffer must hold up to 256 bytes.
void ReadResourcePString(TbTypeCode type, int16_t id, unsigned char* out) {
  out[0] = 0;
  uint8_t length = 0;
  if (ReadResourceData(type, id, &length, 1, id < 0) != 0) return;
  if (ReadResourceData(type, id, out, int32_t(length) + 1, id < 0) != 0) out[0] = 0;
}

int16_t WriteResourcePString(TbTypeCode type, int16_t id, const unsigned char* text) {
  return WriteResourceData(type, id, text, int32_t(text[0]) + 1, id < 0);
}

// The result is negative for any user, which places the value in the structure: user 3 and user -3
// both give -3, user 0 gives -1.
int16_t UserResourceId() {
  int16_t user = Installed<ApplicationServices>().currentUserId();
  if (user == 0) user = 1;
  return int16_t(-std::abs(int(user)));
}

void ReadUserRect(TbTypeCode type, TbRect* out) {
  if (ReadResourceData(type, UserResourceId(), out, int32_t(sizeof *out), true) == 0) return;
  // Looked up from whatever file is current, as the settings file is not opened for it.
  TbHandle fallback = TbGetResource(type, 0);
  if (fallback && *fallback && TbGetHandleSize(fallback) >= int32_t(sizeof *out)) {
    std::memcpy(out, *fallback, sizeof *out);
  } else {
    *out = TbRect{};
  }
}

// Both corners are converted on their own: a port rectangle of 0, 0, 200, 300 (top, left, bottom,
// right) whose origin lies at 50, 80 on the screen is stored as 50, 80, 250, 380.
int16_t WriteUserRect(TbTypeCode type, TbWindowPtr window) {
  if (!window) return kStoredNoResource;
  TbRect r = window->port.portRect;
  TbPoint topLeft{r.top, r.left};
  TbPoint bottomRight{r.bottom, r.right};
  TbPortLocalToGlobal(&window->port, &topLeft);
  TbPortLocalToGlobal(&window->port, &bottomRight);
  TbRect global{topLeft.v, topLeft.h, bottomRight.v, bottomRight.h};
  return WriteResourceData(type, UserResourceId(), &global, int32_t(sizeof global), true);
}

void ReleaseStructureProperties() {
  if (StructureOpen()) ReleasePseudoResourceLock(TbFourCC("PRQ9"), 0);
}

void ShowStructureChangeAlert() {
  unsigned char text[256];
  GetIndexedString(text, kStructureChangeStrings, 2);
  ShowAttentionAlert(text);
}

int16_t FindNumberedListItem(int32_t number) {
  // The program's index of the list: each item's number and its position, made once.
  LanguageStartedState& started = CurrentLanguageCoreState().started;
  if (!started.numberedStringsIndexed) {
    // Set before the list is read, so a missing list leaves an empty index for good and each call
    // then returns 0 without trying again.
    started.numberedStringsIndexed = true;
    std::vector<std::pair<int32_t, int16_t>>& entries = started.numberedStrings;
    TbHandle list = TbGetResource(kTbTypeStringList, kNumberedStrings);
    int16_t count = 0;
    if (list && *list && TbGetHandleSize(list) >= 2) std::memcpy(&count, *list, 2);
    for (int16_t item = 1; item <= count; ++item) {
      unsigned char text[256];
      GetIndexedString(text, kNumberedStrings, item);
      text[text[0] + 1] = 0;
      entries.emplace_back(int32_t(std::strtol(reinterpret_cast<char*>(text + 1), nullptr, 10)), item);
    }
  }
  const std::vector<std::pair<int32_t, int16_t>>& index = started.numberedStrings;
  // The binary search needs the items in ascending order of number, since nothing sorts them here.
  // Positions start at 1, so the pair with position 0 sorts before every entry of that number, and
  // among duplicates the first item is found.
  auto at = std::lower_bound(index.begin(), index.end(), std::make_pair(number, int16_t(0)));
  return at != index.end() && at->first == number ? at->second : 0;
}
