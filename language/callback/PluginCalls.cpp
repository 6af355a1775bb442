/*
 * Takes a plug-in from its declarations to its last call. Commands and file types are read from
 * the current resource file, which the caller must have set to the plug-in's own; the library is
 * bound separately. Language commands and broadcasts both end in CallPluginEntry, which swaps the
 * current plug-in number and resource file around the call. Plug-ins and commands are passed by
 * their 1-based numbers in shared tables, so no state is kept here. Unloading empties those tables
 * last, because its loop still reads them.
 */
#include "language/callback/PluginCalls.h"

#include <algorithm>
#include <cstring>

#include "language/callback/CallBackState.h"
#include "language/callback/PluginCommands.h"
#include "language/callback/PluginNotifiers.h"
#include "language/callback/PluginWindows.h"
#include "language/core/ApplicationServices.h"
#include "language/core/FileTypes.h"
#include "language/core/RuntimeErrors.h"
#include "platform/host/HostLibraries.h"
#include "platform/porting/TbFileTypes.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/ErrorMessages.h"
#include "toolbox/system/DebugLog.h"
#include "toolbox/system/PluginTable.h"
#include "toolbox/system/ToolboxResources.h"
#include "toolbox/values/VEngine.h"

namespace {

constexpr int16_t kBindingFailed = -1;

// The count of a string list in its first 16-bit word, in the host's order, bounded by the items
// the rest of the list can hold (one byte each at least).
int16_t ListCount(TbHandle list) {
  if (!list || !*list || TbGetHandleSize(list) < 2) return 0;
  int16_t count = 0;
  std::memcpy(&count, *list, 2);
  // A 12-byte list that claims 500 items gives 10, and a negative count gives 0. The size test
  // above keeps the upper bound from falling below 0.
  return int16_t(std::clamp<int32_t>(count, 0, TbGetHandleSize(list) - 2));
}

void RegisterFileTypes() {
  for (int16_t i = TbCount1Resources(kFileTypeResource); i >= 1; --i) {
    TbHandle resource = TbGet1IndResource(kFileTypeResource, i);
    if (!resource || !*resource) continue;
    // The lock keeps the entries at one address while AddFileType runs between the copies. The
    // earlier state is put back, so a resource that was already locked stays locked.
    const uint8_t state = TbHGetState(resource);
    TbHLock(resource);
    // The division drops an incomplete entry at the end of the resource.
    const int32_t count = TbGetHandleSize(resource) / int32_t(sizeof(TbFileTypeEntry));
    for (int32_t k = 0; k < count; ++k) {
      TbFileTypeEntry entry;
      std::memcpy(&entry, *resource + k * int32_t(sizeof entry), sizeof entry);
      unsigned char extension[4] = {0}, description[34] = {0};
      // The fields need no closing zero: strnlen stops at the field's size, and the length goes in
      // front to make a Pascal string.
      extension[0] = uint8_t(strnlen(entry.extension, sizeof entry.extension));
      std::memcpy(extension + 1, entry.extension, extension[0]);
      description[0] = uint8_t(strnlen(entry.description, sizeof entry.description));
      std::memcpy(description + 1, entry.description, description[0]);
      AddFileType(entry.type, extension, description);
    }
    TbHSetState(resource, state);
  }
}

constexpr TbTypeCode kTypeCommandThemes = TbFourCC("FON#");  // one byte per command: its theme

// One list of a theme: a 16-bit count, then the commands' global numbers.
bool AppendThemeCommand(TbHandle theme, int16_t command) {
  int16_t count = 0;
  std::memcpy(&count, *theme, 2);
  // With 2 commands the list has 6 bytes; it grows to 8, the new number goes to offset 6 and the
  // count becomes 3.
  TbSetHandleSize(theme, int32_t(2 * (count + 2)));
  // The size is read back to learn whether the growth worked. The count is written last, so a
  // failed growth leaves the list's contents as they were.
  if (TbGetHandleSize(theme) != 2 * (count + 2)) return false;
  std::memcpy(*theme + 2 * (count + 1), &command, 2);
  ++count;
  std::memcpy(*theme, &count, 2);
  return true;
}

}  // namespace

bool BuildPluginThemes(int16_t plugin, int16_t first) {
  const PluginEntry* e = PluginTableAt(plugin);
  if (!e) return false;
  TbHandle names = TbGet1Resource(kTypeThemeList, e->number);
  TbHandle bytes = TbGet1Resource(kTypeCommandThemes, e->number);
  const int16_t count = ListCount(names);
  // Returning here leaves the plug-in's entry in the table untouched, since SetPluginThemes has
  // not been called.
  if (!bytes || !*bytes || count <= 0) return false;
  TbHandle themes = TbNewHandleClear(int32_t(count * sizeof(TbHandle)));
  if (!themes) return false;
  bool made = true;
  for (int16_t t = 0; t < count && made; ++t) {
    // Two zero bytes are a list of count 0. If one cannot be made the loop stops, and the slots
    // after it stay null because the outer handle was cleared.
    TbHandle theme = TbNewHandleClear(2);
    reinterpret_cast<TbHandle*>(*themes)[t] = theme;
    made = theme != nullptr;
  }
  // Only the plug-in's own commands can be in its themes, however long its 'FON#'.
  const int32_t commands = std::min<int32_t>(TbGetHandleSize(bytes), PluginCommandCount() - first);
  // With first 10 and the bytes 2, 0, 1, command 11 goes to theme 2, command 12 to none and
  // command 13 to theme 1.
  for (int32_t i = 1; made && i <= commands; ++i) {
    const uint8_t t = uint8_t((*bytes)[i - 1]);
    if (t >= 1 && t <= count) made = AppendThemeCommand(reinterpret_cast<TbHandle*>(*themes)[t - 1], int16_t(first + i));
  }
  SetPluginThemes(plugin, count, themes);  // the table frees what was made, even half of it
  return made;
}

// Both results are null on every failure and are set only once the required entry is found. After
// success the caller holds the module and gives it back through ReleasePluginLibrary.
bool BindPluginLibrary(const std::string& path, void** library, PluginPackEntry* entry) {
  *library = nullptr;
  *entry = nullptr;
  HMODULE module = LoadLibraryA(path.c_str());
  void* pack = module ? GetProcAddress(module, kPluginPackEntryName) : nullptr;
  if (!pack) {
    if (AlertsAllowed()) ShowErrorMessage(kPluginMessage, kBindingFailed);
    if (module) FreeLibrary(module);
    return false;
  }
  if (void* swap = GetProcAddress(module, kPluginSwapEntryName))
    TbSetResFileSwapProc(TbCurResFile(), reinterpret_cast<TbResSwapProc>(swap));
  *library = module;
  *entry = reinterpret_cast<PluginPackEntry>(pack);
  return true;
}

void ReleasePluginLibrary(void* library) {
  if (!library) return;
  // Addresses inside the library go stale once it is freed, so its routines are forgotten first.
  ForgetPluginRoutines(library);
  FreeLibrary(static_cast<HMODULE>(library));
}

void RegisterPluginDeclarations(int16_t plugin) {
  const PluginEntry* e = PluginTableAt(plugin);
  if (!e) return;
  const int16_t list = e->commandList;
  TbHandle strings = TbGet1Resource(kTbTypeStringList, list);
  const int16_t count = ListCount(strings);
  // The item number, not the count of commands added, becomes the routine number. If item 2 of
  // three is empty, the commands are registered as routines 1 and 3.
  for (int16_t item = 1; item <= count; ++item) {
    unsigned char declaration[256];
    TbGetListItem(declaration, strings, item);
    AddPluginCommand(list, plugin, item, declaration);
  }
  RegisterFileTypes();
}

namespace {

// Asked afresh at each call, so a change of the active mark or of the user's groups counts from
// the next call. Group 0 is open to every user.
bool Callable(const PluginEntry* e) {
  if (!e || !e->active || !e->entry) return false;
  return e->group == 0 || Installed<ApplicationServices>().isUserInGroup(int16_t(e->group));
}

}  // namespace

bool CallPluginEntry(int16_t plugin, int32_t selector, void* parameters, void* result, bool silent) {
  const PluginEntry* e = PluginTableAt(plugin);
  if (!Callable(e)) {
    if (!silent) RaiseMethodError(kPluginNotCallable);
    return false;
  }
  // Kept in locals so that calls can nest: when a plug-in's work leads to another plug-in call,
  // each level puts back what it found.
  const int16_t savedFile = TbCurResFile();
  const int16_t savedPlugin = CurrentPlugInNumber;
  CurrentPlugInNumber = plugin;
  DebugLogPlugInCall(plugin, int16_t(selector), parameters);
  // A negative number means the plug-in has no resource file, and the current one stays in use.
  if (e->resFile >= 0) TbUseResFile(e->resFile);
  reinterpret_cast<PluginPackEntry>(e->entry)(selector, parameters, PluginDataWord(plugin), result);
  DebugLogEndCall();
  CurrentPlugInNumber = savedPlugin;
  TbUseResFile(savedFile);
  return true;
}

void CallPlugins(int32_t selector) {
  // Only the opening broadcast carries the call-back entry; other selectors pass null.
  void* parameters = selector == kPluginsDatabaseOpened ? reinterpret_cast<void*>(VEngine::GetCallBack()) : nullptr;
  for (int16_t i = 1; i <= PluginTableCount(); ++i) {
    int32_t result = 0;
    // Plug-ins that cannot be called are passed over silently, and each result is dropped.
    CallPluginEntry(i, selector, parameters, &result, true);
  }
}

void CallPluginCommand(int16_t command, void** blocks, int16_t, void* result) {
  const PluginCommand* c = PluginCommandAt(command);
  // The routine number serves as the selector. Registered items start at 1, so a command cannot be
  // mistaken for the opening broadcast, which is -1.
  if (!c) RaiseMethodError(kPluginNotCallable);
  else CallPluginEntry(c->routine.plugin, c->routine.routine, blocks, result, false);
}

void UnloadPlugins() {
  for (int16_t i = 1; i <= PluginTableCount(); ++i) {
    // Windows and notifier lists go while the library is still loaded, because a list holds the
    // address of a procedure in the plug-in.
    RemovePluginWindowsOf(i);
    RemovePluginNotifierListsOf(i);
    const PluginEntry* e = PluginTableAt(i);
    ReleasePluginLibrary(e->library);
    if (e->resFile > 0) TbCloseResFile(e->resFile);
  }
  ClearPluginTable();
  ClearPluginCommands();
}
