// PictureLibraryCommands: the library is the structure's 'PIC#' 128 (a 16-bit count, then 34-byte
// entries: the name in 32 bytes and the picture's number), each picture the structure's 'PICT' of
// its number. A list shorter than its count claims is read no further than its bytes.
#include "language/commands/PictureLibraryCommands.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "language/commands/CommandProcessState.h"
#include "language/commands/CommandLibraryCodes.h"
#include "language/commands/CommandSupport.h"
#include "language/commands/ParameterStorage.h"
#include "language/core/CommandDispatch.h"
#include "language/core/RuntimeErrors.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/NameComparison.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

enum : int16_t {
  kCmdListPictureLibrary = 564,
  kCmdReadLibraryPicture = 565,
  kCmdWriteLibraryPicture = 566,
  kCmdRemovePictureFromLibrary = 567,
};

constexpr TbTypeCode kLibraryType = TbFourCC("PIC#");
constexpr int16_t kLibraryNumber = 128;
constexpr TbTypeCode kPictType = TbFourCC("PICT");
constexpr size_t kEntrySize = 34;
constexpr size_t kNameRoom = 32;
constexpr size_t kNameLimit = 30;
constexpr int16_t kMessageLibrary = 111;

struct LibraryEntry {
  unsigned char name[kNameRoom] = {0};
  int16_t number = 0;
};

// The library's entries as they stand; empty without a library.
std::vector<LibraryEntry> ReadLibrary() {
  std::vector<LibraryEntry> entries;
  TbHandle list = GetPseudoResource(kLibraryType, kLibraryNumber, true);
  if (!list || !*list || TbGetHandleSize(list) < 2) return entries;
  const size_t size = size_t(TbGetHandleSize(list));
  int16_t count;
  std::memcpy(&count, *list, 2);
  for (int16_t i = 0; i < count && 2 + (size_t(i) + 1) * kEntrySize <= size; ++i) {
    const char* at = *list + 2 + size_t(i) * kEntrySize;
    LibraryEntry e;
    std::memcpy(e.name, at, kNameRoom);
    e.name[0] = uint8_t(std::min<size_t>(e.name[0], kNameRoom - 1));
    std::memcpy(&e.number, at + kNameRoom, 2);
    entries.push_back(e);
  }
  return entries;
}

bool WriteLibrary(const std::vector<LibraryEntry>& entries) {
  TbHandle list = GetPseudoResource(kLibraryType, kLibraryNumber, true);
  const bool present = list != nullptr;
  const size_t size = 2 + entries.size() * kEntrySize;
  if (present) {
    LoadPseudoResource(list);
    if (SetMemHandleSizeQuiet(list, int32_t(size)) != 0) return false;
  } else {
    list = NewMemHandleQuiet(int32_t(size));
    if (!list) return false;
  }
  const int16_t count = int16_t(entries.size());
  std::memcpy(*list, &count, 2);
  for (size_t i = 0; i < entries.size(); ++i) {
    std::memcpy(*list + 2 + i * kEntrySize, entries[i].name, kNameRoom);
    std::memcpy(*list + 2 + i * kEntrySize + kNameRoom, &entries[i].number, 2);
  }
  return present ? ChangedPseudoResource(list) : AddPseudoResource(list, kLibraryType, kLibraryNumber);
}

// The number of the first library picture of that name (their first 30 characters compared); -1
// when the library is missing or has none of that name.
int16_t FindLibraryPictureNumber(const unsigned char* given) {
  unsigned char name[256];
  std::memcpy(name, given, size_t(given[0]) + 1);
  name[0] = uint8_t(std::min<size_t>(name[0], kNameLimit));
  for (const LibraryEntry& e : ReadLibrary()) {
    unsigned char entryName[kNameRoom];
    std::memcpy(entryName, e.name, kNameRoom);
    entryName[0] = uint8_t(std::min<size_t>(entryName[0], kNameLimit));
    if (CompareNames(name, entryName) == 0) return e.number;
  }
  return -1;
}

// The picture number a parameter names: a number as it is, else a name looked up in the library.
int16_t NumberParam(const CommandCall& call, int16_t n) {
  const LangValue* v = ParamValueAt(call, n);
  if (v && (v->tag == kLangLong || v->tag == kLangReal || v->tag == kLangInteger)) return int16_t(GetParamLong(call, n));
  unsigned char name[256];
  GetParamText(call, n, name);
  return FindLibraryPictureNumber(name);
}

void CmdListPictureLibrary(CommandCall& call) {
  const std::vector<LibraryEntry> entries = ReadLibrary();
  LangValue& work = CommandState().scratchValue;
  if (PrepareNumericArrayParameter(call, 1, int32_t(entries.size()), work)) return;
  for (size_t i = 0; i < entries.size(); ++i) SetNumericArrayElement(work, int32_t(i + 1), entries[i].number);
  StoreNumericArrayParameter(call, 1, work);
  PrepareTextArrayParameter(call, 2, int32_t(entries.size()));
  if (PendingRuntimeError() != 0) return;
  for (size_t i = 0; i < entries.size(); ++i) SetFetchedTextArrayElement(int32_t(i + 1), entries[i].name);
  StoreTextArrayParameter(call, 2);
}

void CmdReadLibraryPicture(CommandCall& call) {
  SetOK(false);
  const int16_t number = NumberParam(call, 1);
  TbHandle pict = number >= 0 ? GetPseudoResource(kPictType, number, true) : nullptr;
  if (!pict || !*pict) return;
  const int32_t size = TbGetHandleSize(pict);
  TbHandle picture = NewMemHandleQuiet(size + kPictureTrailerSize);
  if (!picture) {
    ReportError(kMessageLibrary, LastMemError);
    return;
  }
  std::memcpy(*picture, *pict, size_t(size));
  std::memset(*picture + size, 0, kPictureTrailerSize);
  SetParameterPicture(call, 2, picture);
  SetOK(PendingRuntimeError() == 0);
}

void CmdWriteLibraryPicture(CommandCall& call) {
  SetOK(false);
  LangValue value;
  TbHandle picture = GetParameterPicture(call, 1, value);
  const int32_t number = GetParamLong(call, 2);
  if (!picture || !*picture || TbGetHandleSize(picture) <= kPictureTrailerSize || number < 0 || number > 32767) return;
  unsigned char name[256];
  GetParamText(call, 3, name);
  name[0] = uint8_t(std::min<size_t>(name[0], kNameRoom - 1));
  const int32_t size = TbGetHandleSize(picture) - kPictureTrailerSize;
  TbHandle pict = GetPseudoResource(kPictType, int16_t(number), true);
  bool stored;
  if (pict) {
    LoadPseudoResource(pict);
    stored = SetMemHandleSizeQuiet(pict, size) == 0;
    if (stored) std::memcpy(*pict, *picture, size_t(size));
    stored = stored && ChangedPseudoResource(pict);
  } else {
    pict = NewMemHandleQuiet(size);
    stored = pict != nullptr;
    if (stored) std::memcpy(*pict, *picture, size_t(size));
    stored = stored && AddPseudoResource(pict, kPictType, int16_t(number));
  }
  std::vector<LibraryEntry> entries = ReadLibrary();
  auto found = std::find_if(entries.begin(), entries.end(), [&](const LibraryEntry& e) { return e.number == number; });
  if (found == entries.end()) found = entries.insert(entries.end(), LibraryEntry{});
  std::memset(found->name, 0, kNameRoom);
  std::memcpy(found->name, name, size_t(name[0]) + 1);
  found->number = int16_t(number);
  stored = stored && WriteLibrary(entries);
  if (!stored) {
    ReportError(kMessageLibrary, LastMemError != 0 ? LastMemError : int16_t(-108));
    return;
  }
  SetOK(true);
}

void CmdRemovePictureFromLibrary(CommandCall& call) {
  SetOK(false);
  const int16_t number = NumberParam(call, 1);
  std::vector<LibraryEntry> entries = ReadLibrary();
  auto found = std::find_if(entries.begin(), entries.end(), [&](const LibraryEntry& e) { return e.number == number; });
  if (number < 0 || found == entries.end()) return;
  if (TbHandle pict = GetPseudoResource(kPictType, number, true)) {
    LoadPseudoResource(pict);
    if (RemovePseudoResource(pict)) TbDisposeHandle(pict);
  }
  entries.erase(found);
  SetOK(WriteLibrary(entries));
}

}  // namespace

void RegisterPictureLibraryCommands() {
  RegisterCommandRoutine(kCmdListPictureLibrary, CmdListPictureLibrary);
  RegisterCommandRoutine(kCmdReadLibraryPicture, CmdReadLibraryPicture);
  RegisterCommandRoutine(kCmdWriteLibraryPicture, CmdWriteLibraryPicture);
  RegisterCommandRoutine(kCmdRemovePictureFromLibrary, CmdRemovePictureFromLibrary);
}
