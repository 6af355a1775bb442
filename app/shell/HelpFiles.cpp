// HelpFiles: finding and opening help pages. The browser is started by the host layer without a
// shell, so a path or URL cannot run anything; the path is escaped for the URL byte by byte.
#include "app/shell/HelpFiles.h"

#include <filesystem>

#include "app/shell/AboutBox.h"
#include "app/shell/AppShellState.h"
#include "app/shell/ApplicationFolders.h"
#include "app/shell/HelpMenu.h"
#include "design/structure/DesignEnvironment.h"
#include "platform/porting/TbMenus.h"
#include "platform/host/HostFolderItems.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbResources.h"
#include "services/web/WebSettings.h"
#include "toolbox/streams/ApplicationFileServices.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VStrInMem.h"

namespace {

constexpr int16_t kHelpNamesList = 13, kMainHelpItem = 9, kDesignHelpItem = 10;
constexpr char kHtmlExtension[] = ".htm";
constexpr int32_t kStandardWebPort = 80;
constexpr int16_t kLastFolderKind = kHelpLastFolder;

// The slash passes as well, so folder separators stay separators in the URL.
bool Unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~' || c == '/';
}

// The list item is a Pascal string, its length in byte 0; the zeroed buffer makes the name empty
// if nothing is written to it.
std::string HelpName(int16_t item) {
  unsigned char text[256] = {0};
  TbGetIndString(text, kHelpNamesList, item);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

std::string MainHelpName() { return HelpName(kMainHelpItem); }

// A page of the program's own folder, in either format.
bool OpenOwnHelp(int16_t item, int32_t topic) {
  int16_t kind = kHelpProgramFolder, format = 0;
  return OpenHelpFile(HelpName(item), &kind, &format, topic, false);
}

}  // namespace

std::string MakeHelpURL(const std::string& path, int32_t topic) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  // Unsigned, so that a byte above 127 gives two digits between 0 and 15 below and not a negative
  // index.
  for (unsigned char c : path) {
    if (Unreserved(c)) {
      url += char(c);
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 15];
    }
  }
  if (topic != 0) url += "#" + std::to_string(topic);
  return url;
}

bool OpenURLInBrowser(const std::string& url) { return HostOpenURL(url) == 0; }

bool OpenLocalWebSite() {
  const int32_t port = LoadWebSettings(false).port;
  std::string url = "http://localhost";
  if (port != kStandardWebPort) url += ":" + std::to_string(port);
  return OpenURLInBrowser(url + "/");
}

std::string HelpFolderOfKind(int16_t kind) {
  if (kind == kHelpProgramFolder) return GetApplicationFolderPath(kApplicationProgramFolder, 0);
  if (kind == kHelpLocalFolder) return GetApplicationFolderPath(kApplicationClientLocalFolder, 0);
  if (kind == kHelpPluginsFolder) return GetApplicationFolderPath(kApplicationPlatformPluginsFolder, 0);
  return {};
}

// A kind of 0 tries the codes 1 to 5 in order; 4 and 5 have no folder and are passed over. Any
// other kind limits the search to itself. Both pointers are read first and written only when a
// page is found, so callers pass initialised variables. When not probing, the result is that of
// the browser's start, so false can also mean a page that was found but not opened.
bool OpenHelpFile(const std::string& name, int16_t* folderKind, int16_t* format, int32_t topic, bool probeOnly) {
  if (name.empty() || (*format != 0 && *format != kHelpFormatHtml)) return false;
  const int16_t first = *folderKind != 0 ? *folderKind : kHelpProgramFolder;
  const int16_t last = *folderKind != 0 ? *folderKind : kLastFolderKind;
  for (int16_t kind = first; kind <= last; ++kind) {
    const std::string folder = HelpFolderOfKind(kind);
    if (folder.empty()) continue;
    const std::string path = folder + name + kHtmlExtension;
    // The error code form does not throw on a path it cannot examine; that folder just counts as
    // having no page.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) continue;
    *folderKind = kind;
    *format = kHelpFormatHtml;
    return probeOnly || OpenURLInBrowser(MakeHelpURL(path, topic));
  }
  return false;
}

std::string DatabaseHelpName() {
  VStr<255> structure;
  VEngine::GetStructureName(structure);
  unsigned char pascal[256];
  structure.ToPString(pascal, 255, kCharSetMac);
  std::string name(reinterpret_cast<const char*>(pascal + 1), pascal[0]);
  name = std::filesystem::path(name).filename().string();
  // Only an ending of at most four characters is cut: "Stock.data" (dot at 5, size 10) becomes
  // "Stock", while "Stock.backup" (size 12) stays whole.
  if (const size_t dot = name.rfind('.'); dot != std::string::npos && dot + 5 >= name.size()) name.resize(dot);
  return name;
}

bool OpenDatabaseHelp(int32_t topic) {
  int16_t kind = 0, format = 0;
  return OpenHelpFile(DatabaseHelpName(), &kind, &format, topic, false);
}

bool OpenProgramHelp(int32_t topic) {
  int16_t kind = 0, format = 0;
  return OpenHelpFile(MainHelpName(), &kind, &format, topic, false);
}

bool OpenContextHelp(uint8_t character, int16_t mode, int32_t topic) {
  if (character != kHelpCharacter) return false;
  // Tested before the design process, so a server opens the database's page whatever the mode.
  if (mode == kHelpContextDatabase || ProgramIsServer()) return OpenDatabaseHelp(topic);
  if (RunningInDesignProcess()) return OpenOwnHelp(kDesignHelpItem, topic);
  // The help tips have no window of their own here, so a key always asks for the database's page.
  return mode == kHelpContextMenu ? OpenOwnHelp(kMainHelpItem, topic) : OpenDatabaseHelp(topic);
}

bool HasMainHelp() {
  // The fixed kind keeps the probe to the program's folder, where OpenProgramHelp tries the other
  // folders too.
  int16_t kind = kHelpProgramFolder, format = 0;
  return OpenHelpFile(MainHelpName(), &kind, &format, 0, true);
}

bool HasDatabaseHelp() {
  const std::string name = DatabaseHelpName();
  // Each folder is probed by its own code, since a kind of 0 would also accept a page in the
  // program's folder.
  for (int16_t kind : {kHelpLocalFolder, kHelpPluginsFolder}) {
    int16_t format = 0, found = kind;
    if (OpenHelpFile(name, &found, &format, 0, true)) return true;
  }
  return false;
}

namespace {

// The key map's Alt (option) key, held as the item is chosen.
bool OptionKeyHeld() {
  uint8_t keys[16];
  TbGetKeys(keys);
  // The key map holds key code n in byte n / 8, bit n % 8: code 58 is byte 7, bit 2.
  return (keys[7] & 0x04) != 0;
}

}  // namespace

// True means that the item was recognised, not that something opened. The site is known by its
// fixed position and the about item by being last, so the count is read at each choice because the
// added items move it. Whatever remains is looked up in the table.
bool HandleHelpMenuItem(int16_t item) {
  if (item == kHelpWebSiteItem) return OpenLocalWebSite(), true;
  TbMenuHandle menu = CurrentAppShellState().menuBars.helpMenu;
  if (menu && item == TbCountMenuItems(menu)) return AboutCommand(OptionKeyHeld()), true;
  return OpenHelpMenuEntry(item);
}
