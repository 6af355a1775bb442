// ServerShellState: the server shell's mutable state in one record: the database open now and the
// next opening (gDatabase, gNextOpening), the data file's rollback and the journal's integration, the
// server window with its figures and menu bar, the open and shut-down dialogs, the backup page, the
// service mode, the pass-code module, the users' password hashes, the database preferences and the
// client plug-in caches refreshed. The shell's globals are references to its members under their
// names. One accessor, one reset for the test fixtures.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/shell/PassCodeLibrary.h"
#include "platform/display/DisplayWindow.h"
#include "platform/porting/TbDialogs.h"
#include "platform/porting/TbNativeMenus.h"
#include "server/shell/OlderStructureConversion.h"
#include "platform/porting/TbTypes.h"
#include "platform/porting/TbWindows.h"
#include "server/shell/CurrentDatabase.h"
#include "server/shell/DataFileOpening.h"
#include "server/shell/JournalOpening.h"
#include "server/shell/ServerBackupPage.h"
#include "server/shell/ServerWindowProcess.h"
#include "server/shell/ServerWindowView.h"
#include "server/shell/ServiceMode.h"

class VPrefsXMLData;
struct OpenDialogRun;

// The kinds of client plug-in lists the server keeps a cache of.
constexpr size_t kClientPluginCacheCount = 3;

// A menu of the server window's bar as built from its resource.
struct BuiltMenu {
  int16_t number = 0;
  TbNativeMenu menu = nullptr;
  std::vector<int16_t> items;  // the resource item of each native item, in order: place -> item
  std::vector<std::string> texts;  // each native item's text without its key
  std::vector<char> keys;          // each native item's command key, 0 none
};

struct MenuBarState {
  HWND window = nullptr;
  TbNativeMenu bar = nullptr;
  std::vector<BuiltMenu> menus;
  int32_t choice = 0;
};

struct PassCodeState {
  PassCodeLibrary module;
  bool open = false;  // the opening answered: the module is active
  int16_t moduleId = 0;
  std::string folder;  // where the module is looked for; empty: beside the executable
};

struct ServerUsersState {
  std::map<int16_t, std::string> hashes;  // encoded Argon2id strings by user
  struct Failures {
    int32_t count = 0;
  };
  std::map<uint32_t, Failures> failures;  // by peer address
  bool passwordResourceCheck = false;      // the structure opened without the Designer's stream
};

struct ServerShellState {
  CurrentDatabase database;    // gDatabase
  NextOpening nextOpening;     // gNextOpening
  RollbackRequest rollback;    // gRollback
  bool restoringDamagedData = false;
  JournalIntegration journalIntegration;
  bool leaveJournal = false;
  ServerWindowState serverWindow;  // gServerWindow
  TbWindowPtr window = nullptr;
  TbWindowPtr cacheWindow = nullptr;
  ServerWindowFigures figures;
  MenuBarState menuBar;
  OpenDialogRun* openDialogRun = nullptr;  // the open dialog's, while it runs
  TbDialogPtr shutDownDialog = nullptr;
  ServerBackupPageState backupPage;
  ServiceModeState serviceMode;  // gServiceMode
  PassCodeState passCode;
  ServerUsersState users;
  VPrefsXMLData* prefs = nullptr;  // the database's preferences, made on first use
  std::array<bool, kClientPluginCacheCount> refreshedCaches{};
  ConversionAnswer conversionAnswer = ConversionAnswer::kAsk;  // the command line's answer
};

ServerShellState& TheServerShellState();
// Back to the started server shell: the preferences disposed of, everything else forgotten. The
// windows and dialogs are the toolbox's to dispose of.
void ResetServerShellState();
