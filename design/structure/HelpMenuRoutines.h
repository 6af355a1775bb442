// HelpMenuRoutines: what the application shell's help commands ask of the design side: a file name's
// extension cut, the help files of a folder listed into the help menu table, the help menu filled from
// that table, and the help module's quit hook. The table itself is the shell's (it builds it anew for
// each database); it is reached, with the open database's name and the component manager's folders,
// through HelpMenuServices, which the shell installs.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/porting/TbMenus.h"
#include "platform/porting/TbTypes.h"
#include "toolbox/values/ServiceHook.h"

enum : int32_t {
  kHelpEntrySeparator = 1,
  kHelpEntryDatabase = 2,   // the open database's own help file
  kHelpEntryProgram = 3,    // the program's own help
  kHelpEntryListed = 5,     // a help file of a folder, found by ListHelpFiles
  kHelpEntryClosing = 6,    // the last entry; gives no item
  kHelpEntryComponent = 7,  // a help file of a folder that a component registers
};
enum : int32_t { kHelpTypeWinHelp = 1, kHelpTypeHtml = 2 };
constexpr TbTypeCode kHelpFolderFileType = TbFourCC("WQ9X");
constexpr int16_t kHelpFolderKinds = 3;  // ListHelpFiles looks in the folder kinds 0, 1 and 2
constexpr int32_t kFirstListedFolderCode = 3;  // the folder codes of those kinds: 3, 4 and 5
constexpr int16_t kHelpMenuTexts = 13, kHelpProgramItemText = 11, kHelpFileItemText = 12;
constexpr int16_t kLongestHelpItemText = 78;
constexpr int16_t kFolderAttributeBit = 16;

#pragma pack(push, 1)
struct HelpMenuEntry {
  int32_t kind;
  int32_t helpType;
  int32_t folderCode;
  unsigned char name[32];   // without its extension, at most 31 characters
  unsigned char path[256];  // kind 7 only: the file's full path
};
#pragma pack(pop)
static_assert(sizeof(HelpMenuEntry) == 300);

struct HelpMenuTable {
  std::vector<HelpMenuEntry> entries;  // in menu order, the closing entry last
  int16_t count = 0;
  int16_t firstAdded = 0;  // the help menu's position (from 0) of the first item the table adds
};

struct HelpMenuServices {
  // The open database's name with its extension; empty without one.
  void (*currentDatabaseName)(unsigned char* name);
  // 0 with the folder's volume and identifier, or -43 when there is no folder of that kind.
  int16_t (*findFolderOfKind)(int16_t kind, TbTypeCode fileType, int16_t* volume, int32_t* folder);
  HelpMenuTable* (*helpMenuTable)();
  TbMenuHandle (*helpMenu)();  // the last menu of the main window's bar
  // The help page of a command of the language opened; false when there is none.
  bool (*showErrorHelp)(int32_t command);
};
// Without the shell there is no database, no folder, no table and no help menu.
template <>
const HelpMenuServices ServiceHook<HelpMenuServices>::kStandard;

// Cuts a "." and at most three characters after it from the end of the name, in place.
void CutFileExtension(unsigned char* name);
// The help files (".hlp", ".htm") of the folder of that kind (0 to 2), the database's own left out;
// with entries, each fills the next one. A folder that a lower kind found already counts nothing when
// skipFoldersSeen is set.
int16_t ListHelpFiles(HelpMenuEntry* entries, int16_t folderKind, bool skipFoldersSeen);
// The table's items put into the help menu from its first added position.
void FillHelpMenu();
// The help at a command's number (the explorer's commands page).
bool ShowErrorHelp(int32_t command);
// The help module's quit hook: there is nothing of its own to release.
void EndHelp();
