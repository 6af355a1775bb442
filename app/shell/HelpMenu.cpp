// HelpMenu: the table is counted first and filled after, as ListHelpFiles answers its counts, so that
// each entry stands where its item will; the items a previous table added are taken out before the
// new ones go in, which keeps the fixed items where they are.
#include "app/shell/HelpMenu.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/shell/AppShellState.h"
#include "app/shell/CommandHelpPages.h"
#include "app/shell/ApplicationFolders.h"
#include "app/shell/HelpFiles.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMenus.h"
#include "toolbox/values/PStrings.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VStrInMem.h"

namespace {

constexpr TbTypeCode kOtherPlatformType = TbFourCC("MQ9X");

// The application folder of each component folder kind (0 is the platform's plug-ins folder).
struct FolderKind {
  int16_t kind;
  int16_t applicationFolder;
};
constexpr FolderKind kComponentFolders[] = {
    {0, kApplicationPlatformPluginsFolder},  {3, kApplicationPluginsFolder},
    {5, kApplicationLocalPluginsFolder},     {6, kApplicationLocalPluginsCache},
    {7, kApplicationPluginsCache},           {8, kApplicationUpgradeFolder},
    {9, kApplicationUpgradeCache},
};

HelpMenuEntry Entry(int32_t kind) {
  HelpMenuEntry entry{};
  entry.kind = kind;
  return entry;
}

// The closing entry gives no item: it stands for the about item, which is already in the menu.
bool GivesItem(int32_t kind) {
  switch (kind) {
    case kHelpEntrySeparator:
    case kHelpEntryDatabase:
    case kHelpEntryProgram:
    case kHelpEntryListed:
    case kHelpEntryComponent: return true;
    default: return false;
  }
}

// The count is kept apart from the vector, so both limit the loop.
int16_t AddedItems(const HelpMenuTable& table) {
  int16_t items = 0;
  for (int16_t n = 0; n < table.count && size_t(n) < table.entries.size(); ++n)
    if (GivesItem(table.entries[n].kind)) ++items;
  return items;
}

// The listed help files of the three folder kinds, each folder once, behind a separator.
void AddListedFiles(std::vector<HelpMenuEntry>& entries) {
  std::vector<HelpMenuEntry> listed;
  for (int16_t kind = 0; kind < kHelpFolderKinds; ++kind) {
    // Without a buffer the call only counts. The second call fills the room made for that count,
    // and the list is then cut to what was really filled: room for 5 with 3 filled keeps 3, and a
    // negative answer keeps none.
    const int16_t count = ListHelpFiles(nullptr, kind, true);
    if (count <= 0) continue;
    const size_t at = listed.size();
    listed.resize(at + size_t(count));
    const int16_t filled = ListHelpFiles(listed.data() + at, kind, true);
    listed.resize(at + size_t(std::clamp<int16_t>(filled, 0, count)));
  }
  if (listed.empty()) return;
  // The separator goes in only between two groups, so the added part cannot start with one.
  if (!entries.empty()) entries.push_back(Entry(kHelpEntrySeparator));
  entries.insert(entries.end(), listed.begin(), listed.end());
}

// With a first added position of 2, item 3 is entry 0, while items 1 and 2 give a negative index
// and no entry. The pointer leads into the table's vector, so it is good only until BuildHelpMenu
// replaces the entries.
const HelpMenuEntry* EntryOfItem(int16_t item) {
  const HelpMenuTable& table = TheHelpMenuTable();
  const int32_t index = int32_t(item) - 1 - table.firstAdded;
  if (index < 0 || index >= table.count || size_t(index) >= table.entries.size()) return nullptr;
  const HelpMenuEntry& entry = table.entries[size_t(index)];
  return entry.kind == kHelpEntryClosing ? nullptr : &entry;
}

}  // namespace

HelpMenuTable& TheHelpMenuTable() { return CurrentAppShellState().menuBars.helpMenuTable; }

void CurrentDatabaseName(unsigned char* name) {
  VStr<255> structure;
  VEngine::GetStructureName(structure);
  unsigned char pascal[256];
  structure.ToPString(pascal, 255, kCharSetMac);
  ToPString(std::filesystem::path(std::string(reinterpret_cast<const char*>(pascal + 1), pascal[0])).filename().string(),
            name);
}

int16_t FindFolderOfKind(int16_t kind, TbTypeCode fileType, int16_t* volume, int32_t* folder) {
  int16_t application = -1;
  for (const FolderKind& k : kComponentFolders)
    if (k.kind == kind) application = k.applicationFolder;
  // Kind 0 has a second folder for this file type, so the test follows the loop and overrides what
  // it found. Kinds not in the table, such as 4, leave -1 and are answered as not found.
  if (kind == 0 && fileType == kOtherPlatformType) application = kApplicationOtherPlatformPluginsFolder;
  if (application < 0) return kTbFnfErr;
  const std::string path = GetApplicationFolderPath(application, 0);
  std::error_code error;
  if (path.empty() || !std::filesystem::is_directory(path, error)) return kTbFnfErr;
  // A name inside the folder gives the folder's identifier, whether or not the name is there.
  TbFileSpec inside{};
  const TbOSErr made = TbPathToFileSpec((path + "x").c_str(), &inside);
  if (made != 0 && made != kTbFnfErr) return kTbFnfErr;
  *volume = inside.vRefNum;
  *folder = inside.parID;
  return 0;
}

// Runs in a fixed order: the old items are removed while the old table can still tell their
// number, then the entries are collected, and the menu is filled once the table is complete. With
// program help, two listed files and a database page there are eight entries: program, separator,
// two files, separator, database, separator, closing. Seven of them are items, at positions 3 to
// 9.
void BuildHelpMenu() {
  HelpMenuTable& table = TheHelpMenuTable();
  TbMenuHandle menu = CurrentAppShellState().menuBars.helpMenu;
  if (menu) {
    // The same position is deleted each time, because the following item moves up into it.
    for (int16_t n = AddedItems(table); n > 0; --n) TbDeleteMenuItem(menu, int16_t(table.firstAdded + 1));
  }
  // Only help that is there is listed: an item that opens nothing is left out.
  std::vector<HelpMenuEntry> entries;
  if (HasMainHelp()) entries.push_back(Entry(kHelpEntryProgram));
  AddListedFiles(entries);
  unsigned char database[256];
  CurrentDatabaseName(database);
  if (database[0] != 0 && HasDatabaseHelp()) {
    if (!entries.empty()) entries.push_back(Entry(kHelpEntrySeparator));
    entries.push_back(Entry(kHelpEntryDatabase));
  }
  if (!entries.empty()) entries.push_back(Entry(kHelpEntrySeparator));  // before the about item
  entries.push_back(Entry(kHelpEntryClosing));
  // Entries, count and first position change together, since EntryOfItem relies on all three to
  // match a menu position to its entry.
  table.entries = std::move(entries);
  table.count = int16_t(table.entries.size());
  table.firstAdded = kHelpFirstAddedPosition;
  FillHelpMenu();
}

// True once the item has an entry, even if its page could not be opened; false leaves the item
// unhandled.
bool OpenHelpMenuEntry(int16_t item) {
  const HelpMenuEntry* entry = EntryOfItem(item);
  if (!entry) return false;
  int16_t folder = 0, format = 0;
  switch (entry->kind) {
    case kHelpEntryProgram: OpenProgramHelp(0); return true;
    case kHelpEntryDatabase: OpenHelpFile(DatabaseHelpName(), &folder, &format, 0, false); return true;
    case kHelpEntryListed:
      // The folder code limits the search to the folder the file was listed from, unless it is 0.
      // OpenHelpFile refuses a help type other than 0 or the HTML format.
      folder = int16_t(entry->folderCode);
      format = int16_t(entry->helpType);
      OpenHelpFile(std::string(reinterpret_cast<const char*>(entry->name + 1), entry->name[0]), &folder, &format, 0,
                   false);
      return true;
    case kHelpEntryComponent:
      // A component's entry carries a whole path, so the folder search is skipped. Other help
      // types do nothing but still count as handled.
      if (entry->helpType == kHelpTypeHtml)
        OpenURLInBrowser(MakeHelpURL(std::string(reinterpret_cast<const char*>(entry->path + 1), entry->path[0]), 0));
      return true;
    default: return true;  // a separator
  }
}

void InstallHelpMenuHooks() {
  // The table and the menu are given as functions that ask for the current state at each call, so
  // no pointer from the time of installation is kept.
  InstallHook<HelpMenuServices>({
      .currentDatabaseName = CurrentDatabaseName,
      .findFolderOfKind = FindFolderOfKind,
      .helpMenuTable = [] { return &TheHelpMenuTable(); },
      .helpMenu = [] { return CurrentAppShellState().menuBars.helpMenu; },
      .showErrorHelp = [](int32_t command) { return OpenCommandHelp(command, 0); },
  });
}
