#include "app/shell/PluginLoading.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/shell/AppShellState.h"
#include "app/shell/ApplicationFolders.h"
#include "language/callback/PluginCalls.h"
#include "language/callback/PluginCommands.h"
#include "language/callback/PluginMenuLists.h"
#include "language/callback/StructurePluginList.h"
#include "platform/porting/TbAfpInfo.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "services/charts/ChartComponent.h"
#include "services/oletools/OleTools.h"
#include "services/quickreport/CQuickReportPackage.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/ErrorMessages.h"
#include "toolbox/streams/ExtensionCodes.h"
#include "toolbox/streams/FileTypeServices.h"
#include "toolbox/streams/PseudoResRemote.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/PluginTable.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/values/VText.h"

namespace {

constexpr int16_t kFolderKinds[] = {5, 0, 3};
constexpr TbTypeCode kPluginTypes[] = {TbFourCC("Q9CB"), TbFourCC("Q9PX"), TbFourCC("Q9PY")};
constexpr TbTypeCode kTypePluginHead = TbFourCC("QBNX");
constexpr TbTypeCode kTypeThemes = TbFourCC("THM#");
constexpr TbTypeCode kTypePluginGroup = TbFourCC("grac");  // of the structure: the group that may call it
constexpr int32_t kCommandListAt = 8;
constexpr int16_t kNamedPlugins = 15000;
constexpr int16_t kDuplicatePlugin = -9983;
constexpr int16_t kDuplicateMessage = 1;  // of list 91
constexpr int kPluginNameLimit = 31;
constexpr char kBundleFiles[] = "/Contents/Windows/";
constexpr char kResourceExtension[] = "RSR";

struct PluginFiles {
  std::string library;
  std::string resources;
};

// The application folder of a scan kind; 0 for none.
int16_t ApplicationFolderKind(int16_t kind) {
  switch (kind) {
    case 0:
      return kApplicationPlatformPluginsFolder;
    case 3:
      return kApplicationPluginsFolder;
    case 5:
      return kApplicationLocalPluginsFolder;
    case 6:
      return kApplicationLocalPluginsCache;
    case 7:
      return kApplicationPluginsCache;
    case 8:
      return kApplicationUpgradeFolder;
    case 9:
      return kApplicationUpgradeCache;
    default:
      return 0;
  }
}

// The file's type: its recorded type, else the one of its extension.
TbTypeCode FileTypeOf(const std::string& path) {
  TbTypeCode type = 0, creator = 0;
  if (TbReadTypeAndCreator(path, &type, &creator) && type != 0) return type;
  const size_t slash = path.rfind('/');
  VText name;
  name.FromCString(path.c_str() + (slash == std::string::npos ? 0 : slash + 1), kCharSetUtf8);
  return Installed<FileTypeServices>().getTypeForExtension(ExtensionCodeOfName(name));
}

int16_t GroupOf(int16_t kind) { return kind == 0 || kind == 3 ? 0 : 1; }

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// True when the file exists, is a plain file and its real place lies inside the folder (real path,
// ending in '/').
bool InsideFolder(const std::string& path, const std::string& realFolder) {
  const std::string real = RealPathOf(path);
  struct stat info {};
  return !real.empty() && !realFolder.empty() && real.compare(0, realFolder.size(), realFolder) == 0 &&
         stat(real.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string WithExtension(const std::string& path, const char* extension) {
  const size_t slash = path.rfind('/'), dot = path.rfind('.');
  const std::string base = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? path.substr(0, dot) : path;
  return base + "." + extension;
}

// The library and the resource file of a plug-in, as its layout gives them: a bundle's
// "Contents/Windows" holds both (a name without ".rsr" is the library, one with ".rsr" and without
// ".q9x" the resource file); otherwise the resource file lies beside the plug-in.
PluginFiles Locate(const std::string& path, bool bundle) {
  PluginFiles files;
  if (!bundle) {
    files.library = path;
  } else {
    const std::string inside = path + kBundleFiles;
    for (const std::string& name : Entries(inside)) {
      const std::string lower = Lower(name);
      if (!EndsWith(lower, ".rsr")) {
        if (files.library.empty()) files.library = inside + name;
      } else if (lower.find(".q9x") == std::string::npos && files.resources.empty()) {
        files.resources = inside + name;
      }
    }
  }
  if (files.resources.empty()) files.resources = WithExtension(path, kResourceExtension);
  return files;
}

bool IsPluginType(TbTypeCode type) {
  return std::find(std::begin(kPluginTypes), std::end(kPluginTypes), type) != std::end(kPluginTypes);
}

// The plug-in's number, name and command list, from its 'QBNX' (the name of 'THM#' when it has none).
bool ReadPluginHead(int16_t* number, unsigned char* name, int16_t* commandList) {
  TbHandle head = TbGet1IndResource(kTypePluginHead, 1);
  if (!head) return false;
  TbTypeCode type = 0;
  TbGetResInfo(head, number, &type, name);
  *commandList = 0;
  // The porting layer hands 'QBNX' over in the host's order (a count, then 8-byte records).
  if (*head && TbGetHandleSize(head) >= kCommandListAt + 2) std::memcpy(commandList, *head + kCommandListAt, 2);
  if (name[0] == 0) {
    if (TbHandle themes = TbGet1Resource(kTypeThemes, *number)) {
      int16_t id = 0;
      TbGetResInfo(themes, &id, &type, name);
      if (name[0] == 0) TbGetListItem(name, themes, 1);
    }
  }
  if (name[0] > kPluginNameLimit) name[0] = kPluginNameLimit;
  return TbGet1Resource(kTbTypeStringList, *commandList) != nullptr;
}

// A registered plug-in the new one would repeat: the same id below 15000, the same name from 15000 on.
const PluginEntry* FindDuplicatePlugin(int16_t number, const unsigned char* name) {
  for (int16_t i = 1; i <= PluginTableCount(); ++i) {
    const PluginEntry* e = PluginTableAt(i);
    if (number < kNamedPlugins ? e->number == number
                               : e->number >= kNamedPlugins && e->name[0] == name[0] &&
                                     std::memcmp(e->name + 1, name + 1, name[0]) == 0)
      return e;
  }
  return nullptr;
}

// The group of the structure's 'grac' of the plug-in's number; 0 (everybody) without it.
int32_t PluginGroup(int16_t number) {
  TbHandle h = GetPseudoResource(kTypePluginGroup, number, false);
  int32_t group = 0;
  if (h && *h && TbGetHandleSize(h) >= int32_t(sizeof group)) std::memcpy(&group, *h, sizeof group);
  return group;
}

// The end of a bundle's loading: the access group, the commands, the structure's list.
void CompleteRegistration(int16_t index) {
  const PluginEntry* e = PluginTableAt(index);
  if (e->number < kNamedPlugins) SetPluginGroup(index, PluginGroup(e->number));
  RegisterPluginDeclarations(index);
  BuildPluginThemes(index, e->firstCommand);
  RecordPluginResourceFile(e->name, e->resFile);
}

constexpr int16_t kErrorCodeTexts = 90, kMissingChartListText = 79;
constexpr int16_t kQuickReportId = 14900;
constexpr char kQuickReportName[] = "Q9 Quick Report";

unsigned char* PName(const char* text, unsigned char* out) {
  out[0] = uint8_t(std::strlen(text));
  std::memcpy(out + 1, text, out[0]);
  return out;
}

// The declarations of a built-in's string list as its commands.
void AddListCommands(int16_t index, int16_t listId, TbHandle list) {
  int16_t count = 0;
  if (TbGetHandleSize(list) >= 2) std::memcpy(&count, *list, 2);
  count = int16_t(std::clamp<int32_t>(count, 0, TbGetHandleSize(list) - 2));
  for (int16_t item = 1; item <= count; ++item) {
    unsigned char declaration[256];
    TbGetListItem(declaration, list, item);
    AddPluginCommand(listId, index, item, declaration);
  }
}

// The chart component: its area from the program's list 14500; without the list the loading stops
// with the alert of the missing plug-in list.
bool RegisterChart() {
  TbHandle list = TbGetResource(kTbTypeStringList, kChartCommandList);
  if (!list || !*list) {
    ShowAttentionAlert3(kErrorCodeTexts, kMissingChartListText, 0, 0);
    return false;
  }
  unsigned char name[64];
  if (FindDuplicatePlugin(kChartComponentId, PName(kChartComponentName, name))) return true;
  const int16_t index = RegisterPlugin(PName(kChartComponentName, name), -1, kChartComponentId, kChartCommandList, 0,
                                       nullptr, ChartComponentEntry);
  if (index == 0) return true;
  AddListCommands(index, kChartCommandList, list);
  return true;
}

// The object-container plug-in: its commands from the program's list; without the list it is not
// kept and the loading stops.
bool RegisterOleTools() {
  TbHandle list = TbGetResource(kTbTypeStringList, kOleToolsCommandList);
  if (!list || !*list) return false;
  unsigned char name[64];
  if (FindDuplicatePlugin(kOleToolsId, PName(kOleToolsName, name))) return true;  // registered at an earlier opening
  const int16_t index =
      RegisterPlugin(PName(kOleToolsName, name), -1, kOleToolsId, kOleToolsCommandList, 0, nullptr, OleToolsEntry);
  if (index == 0) return true;  // absent, as a plug-in that could not be registered
  AddListCommands(index, kOleToolsCommandList, list);
  return true;
}

// The quick report is driven by the language's own commands; its entry (the package that makes the
// areas' views) is registered under its id with one declaration, its area, which the form editor
// offers as a kind of object.
bool RegisterQuickReport() {
  unsigned char name[64];
  if (FindDuplicatePlugin(kQuickReportId, PName(kQuickReportName, name))) return true;
  const int16_t index = RegisterPlugin(PName(kQuickReportName, name), -1, kQuickReportId, kQuickReportId, 0, nullptr,
                                       QuickReportPluginEntry);
  if (index == 0) return true;
  const std::string area = std::string("%") + kQuickReportAreaName;
  unsigned char declaration[64];
  AddPluginCommand(kQuickReportId, index, kQuickReportAreaItem, PName(area.c_str(), declaration));
  return true;
}

}  // namespace

bool RegisterBuiltInPlugins() {
  if (CurrentAppShellState().builtInPluginsLeftOut) return true;
  return RegisterChart() && RegisterOleTools() && RegisterQuickReport();
}

int16_t RegisterPlugin(const unsigned char* name, int16_t resFile, int16_t id, int16_t commandList, int16_t folderKind,
                       void* library, PluginPackEntry entry) {
  PluginEntry e{};
  e.name[0] = uint8_t(name[0] > kPluginNameLimit ? kPluginNameLimit : name[0]);
  std::memcpy(e.name + 1, name + 1, e.name[0]);
  e.resFile = resFile;
  e.themeList = id;
  e.commandList = commandList;
  e.active = 1;
  e.number = id;
  e.folderKind = folderKind;
  e.firstCommand = PluginCommandCount();
  e.library = library;
  e.entry = reinterpret_cast<void*>(entry);
  return AddPluginEntry(e);
}

bool IsPluginAlreadyLoaded(int16_t id, int16_t folderKind) {
  if (id >= kNamedPlugins) return false;
  for (int16_t i = 1; i <= PluginTableCount(); ++i)
    if (PluginTableAt(i)->number == id) return PluginTableAt(i)->folderKind < folderKind;
  return false;
}

bool LoadPluginBundle(const std::string& path, bool bundle, int16_t kind, bool* conflict) {
  *conflict = false;
  const std::string parent = RealPathOf(path.substr(0, path.rfind('/')));
  if (parent.empty()) return false;
  const std::string folder = parent + "/";
  const PluginFiles files = Locate(path, bundle);
  TbFileSpec resourceSpec{};
  if (files.library.empty() || !InsideFolder(files.library, folder) || !InsideFolder(files.resources, folder) ||
      TbPathToFileSpec(RealPathOf(files.resources).c_str(), &resourceSpec) != 0)
    return false;
  const int16_t saved = TbCurResFile();
  const int16_t ref = TbOpenResFileSpec(&resourceSpec, 1);
  if (ref == -1) return false;
  TbUseResFile(ref);
  int16_t number = 0, commandList = 0;
  unsigned char name[256] = {0};
  bool kept = false;
  if (ReadPluginHead(&number, name, &commandList)) {
    // A repeat within one group of folders is an error even when it came from a lower kind (the
    // "WinQ9X" folder before the component plug-ins); across the groups it is skipped.
    if (const PluginEntry* loaded = FindDuplicatePlugin(number, name)) {
      if (GroupOf(loaded->folderKind) == GroupOf(kind)) {
        *conflict = true;
        ShowErrorWithText(kDuplicateMessage, kDuplicatePlugin, name);
      }
    } else if (!IsPluginAlreadyLoaded(number, kind)) {
      void* library = nullptr;
      PluginPackEntry entry = nullptr;
      if (BindPluginLibrary(RealPathOf(files.library), &library, &entry)) {
        const int16_t index = RegisterPlugin(name, ref, number, commandList, kind, library, entry);
        kept = index != 0;
        if (kept) CompleteRegistration(index);
        else ReleasePluginLibrary(library);
      }
    }
  }
  TbUseResFile(saved);
  if (!kept) TbCloseResFile(ref);
  return kept;
}

std::string GetPluginFolder(int16_t kind, bool create) {
  const int16_t folderKind = ApplicationFolderKind(kind);
  return folderKind ? GetApplicationFolderPath(folderKind, create ? 1 : 0) : std::string();
}

bool ScanPluginFolder(int16_t kind) {
  const std::string folder = GetPluginFolder(kind);
  if (folder.empty()) return true;
  for (const std::string& name : Entries(folder)) {
    const std::string path = folder + name;
    const bool bundle = IsFolder(path);
    if (!bundle && !IsPluginType(FileTypeOf(path))) continue;
    bool conflict = false;
    if (!LoadPluginBundle(path, bundle, kind, &conflict) && conflict) return false;
  }
  return true;
}

bool LoadPlugins(bool (*skipped)(int16_t kind)) {
  const int16_t saved = TbCurResFile();
  LoadStructurePluginList();
  bool loaded = RegisterBuiltInPlugins();
  for (int16_t kind : kFolderKinds) {
    if (!loaded) break;
    if (skipped && skipped(kind)) continue;
    if (!ScanPluginFolder(kind)) {
      loaded = false;
      break;
    }
  }
  TbUseResFile(saved);
  return loaded;
}

void FinishClientPluginLoading() {
  BuildPluginMenuLists(0);
  CutPluginCommandTable();
}

void UnloadClientPluginTables() {
  int32_t result = 0;
  OleToolsEntry(-2, nullptr, nullptr, &result);
  ChartComponentEntry(-2, nullptr, nullptr, &result);
  UnloadPlugins();
  ClearPluginMenuLists();
}
