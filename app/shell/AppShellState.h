// AppShellState: the application shell's mutable state, in one record reached through
// CurrentAppShellState(). What the program's start sets (the layer and debug settings, the frame
// window, the handler of documents dropped on it) is its started part, which the reset keeps; the
// rest (the quit's and the close's progress, the dialogs and pages open, the user environment, the
// users and groups and the tokens of the processes, the files the shell holds open) the reset,
// registered with the program's state resets, puts back to its first value. The older code's globals of
// the layer settings and the frame are references to its members, under their names.
#pragma once

#include <bitset>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/ApplicationQuit.h"
#include "app/shell/LayerSettings.h"
#include "app/shell/MainFrame.h"
#include "app/shell/PassCodeLibrary.h"
#include "app/shell/ProgramInstance.h"
#include "app/shell/UsersAndGroups.h"
#include "app/shell/VSecurityManager.h"
#include "design/structure/HelpMenuRoutines.h"
#include "language/core/VQ9Variables.h"
#include "platform/porting/TbMainFrame.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/grids/HierLists.h"

class CommentEditor;
struct DialogContext;
class LogBuild;
class RecordEntryContext;
class ToolBarQ9;
class VFile;
class VResourceFile;
class VXmlPrefsFile;

// What the program's start set: kept by the reset.
struct AppShellStartedState {
  uint32_t LayerOptions = kLayerOptionsInitial;
  // This system stands where the native Unicode family does: clipping 3 and method 0 by default.
  int16_t PrintMethod = 0;
  int16_t PrintClipping = 3;
  DebugSettings debugSettings;                  // gDebugSettings
  AllSectionFlags allSectionFlags;              // gAllSectionFlags
  DrawOptions drawOptions{kDrawOptionsDefault, kDrawOptionsDefault};
  ShellFrameGlobals frame;                      // gShellFrame
  TbMainFrameRecord frameRecord{};              // what the porting layer was given as the main frame
  FrameDocumentProc frameDocumentHandler = nullptr;
  bool xmlLibraryInitialised = false;           // the XML library is started once for the process
};

// The Help menu's about item as SET ABOUT ITEM left it, and whether an about runs.
struct AboutItemState {
  std::string text;    // empty: the program's own, as its menu resource gives it
  std::string method;
  bool running = false;
};

struct ApplicationActivityState {
  bool active = true;
  uint32_t lastInputTick = 0;
};

struct ApplicationQuitState {
  DatabaseCloseState databaseClose;
  int16_t exitMethod = 0;
  int16_t exitProcess = 0;  // the process running the exit method
};

// The table the rows show while the editor runs (one editor runs at a time: it is modal).
struct CharacterMapState {
  const uint8_t* shownMap = nullptr;
  DialogContext* openEditor = nullptr;
};

struct ExtensionFilesState {
  std::vector<int16_t> open;  // in the order they were opened
  int16_t previous = -1;      // the current file before they were opened
};

struct InputFormState {
  int16_t process = 0;
  int16_t table = 0;
  std::string name;
  int32_t x = 0, y = 0;
  bool closeAsked = false;
  int16_t menuBar = 0;  // the form's own bar, shown after the user's while the form is in front
  RecordEntryContext* context = nullptr;  // the entry shown, while its loop runs
  bool switchAsked = false;  // the table chooser switched the window to table and name above
};

struct LocalPreferencesState {
  int32_t openings = 0;
  int16_t refNum = -1;
  int16_t previous = -1;  // the current file before the first opening
};

struct UserModeState {
  int16_t process = 0;
  bool endAsked = false;  // the quit flag: the loop ends
  TbWindowPtr window = nullptr;
  int16_t currentBar = 0;
  int32_t menuProcesses = 0;
  int16_t pendingMethod = 0;  // handed to the process a menu starts
  int32_t pendingChoice = 0;  // and the choice that started it
};

// Each token with the serial of the process it was given to, so that a later process of the same
// number does not inherit it.
struct ProcessToken {
  int32_t serial;
  const VSecurityToken* token;
};

struct SecurityState {
  std::map<int16_t, ProcessToken> processTokens;
  std::vector<std::unique_ptr<VSecurityToken>> tokens;
  std::unique_ptr<VSecurityProvider> provider;
};

// The login a saved connection started the session with; used by the first login only.
struct PresetLogin {
  bool pending = false;
  std::string user;
  std::string password;  // scrambled, as the file keeps it
};

struct ClientUsersState {
  uint32_t lastCheck = 0;
  bool checked = false;
  PresetLogin preset;
};

// A later copy of the program handing over a document.
struct InstancePeer {
  int fd = -1;
  std::vector<uint8_t> bytes;
};

// The lock that makes this copy the one that runs and the socket later copies hand documents to.
struct InstanceState {
  int lockFd = -1;
  int listenFd = -1;
  std::string socketPath;
  InstanceDocumentProc onDocument = nullptr;
  std::deque<InstancePeer> peers;
};

// One answer of the server kept with its tick count: per group (the key), and one for the design level.
struct PassPrivilegeInfo {
  int16_t group = 0;
  int16_t code = 0;
  uint32_t tick = 0;
};

// A group of the module as the server lists it.
struct GroupInfo {
  std::string name;
  int16_t id = 0;
};

// The outside pass-code module of a client and the server's answers it kept.
struct ClientPassCodeState {
  PassCodeLibrary module;
  bool active = false;  // the opening answered: the module serves the logins and the groups
  std::string folder;   // where the module is looked for; empty: beside the executable
  std::map<int16_t, PassPrivilegeInfo> groupAnswers;
  bool designKnown = false;
  int16_t designUser = 0;
  PassPrivilegeInfo designAnswer;
  bool groupsLoaded = false;
  uint32_t groupsTick = 0;
  std::vector<GroupInfo> groups;
};

// The user's menu bars as built from the structure's definitions, and which each process shows.
struct MenuItemDefinition {
  std::string text;
  std::string method;
  uint16_t flags = 0;
  uint8_t modifiers = 0;
  uint8_t shortcut = 0;
  uint8_t mark = 0;
  int16_t group = 0;
  int16_t action = 0;
  int16_t icon = 0;  // the picture its toolbar button shows, 0 none
};

struct BuiltUserMenu {
  int32_t uses = 0;
  int16_t id = 0;
  TbMenuHandle menu = nullptr;
  std::vector<MenuItemDefinition> items;
};

struct BuiltBar {
  int32_t uses = 0;
  std::vector<int16_t> menus;  // 'MENQ' numbers
};

struct ProcessMenus {
  int16_t userBar = 0;
  int16_t currentBar = 0;
};

struct MenuBarsState {
  std::map<int16_t, BuiltBar> bars;
  std::map<int16_t, BuiltUserMenu> menus;  // by 'MENQ' number
  static constexpr int kMenuIdBits = 4096;
  std::bitset<kMenuIdBits> ids;
  std::map<int16_t, ProcessMenus> processes;
  TbMenuHandle applicationMenu = nullptr;  // the program's, made at its first showing
  TbMenuHandle editMenu = nullptr;         // the standard edit menu, likewise
  TbMenuHandle windowsMenu = nullptr;      // the windows menu, likewise
  TbMenuHandle designMenu = nullptr;       // the design menu, likewise (the Designer's)
  TbMenuHandle helpMenu = nullptr;         // the help menu, likewise
  HelpMenuTable helpMenuTable;             // the items the help menu adds for the database
  int16_t commandProcess = 0;              // the process a menu command names, while it runs
};

// The sealed server file, kept until forgotten; never destroyed at exit, when the memory manager its
// objects use is gone.
struct SealedServer {
  VFile* file = nullptr;
  VXmlPrefsFile* prefs = nullptr;
};

// What the login's own process is asked and answers.
struct LoginDialogRun {
  const std::string* name = nullptr;
  bool nameEnterable = true;
  bool listForm = true;
  VSecurityToken* token = nullptr;
  bool finished = false;
};

// The page list of the database properties dialog, kept from one opening to the next
// (PropertiesPageList): whether it holds the design pages, and the page each group shows.
struct PropertiesPageListState {
  std::unique_ptr<HierList> list;
  bool built = false;
  bool withDesignPages = false;
  std::map<HierItem, int16_t> currentPages;  // by group
  PropertiesPageListState() = default;
  PropertiesPageListState(PropertiesPageListState&& other) noexcept;
  // The list held is disposed before it is replaced.
  PropertiesPageListState& operator=(PropertiesPageListState&& other) noexcept;
  ~PropertiesPageListState();
};

struct AppShellState {
  AppShellStartedState started;
  ApplicationActivityState activity;
  AboutItemState about;
  ApplicationQuitState quit;
  CharacterMapState characterMap;
  // The server chosen in the design environment to open next; the program starts over with it.
  std::string anotherDatabase;
  std::string databaseSettingsPath;
  ExtensionFilesState extensionFiles;
  InputFormState inputForm;
  LocalPreferencesState localPreferences;
  DialogContext* openPasswordDialog = nullptr;
  DialogContext* openPublicationPage = nullptr;
  DialogContext* openWebPage = nullptr;
  DialogContext* openDatabaseProperties = nullptr;
  DialogContext* openGetKeys = nullptr;  // the key-capture dialog over the properties
  // The properties' automatic-comment pane (owned by its area) and the structure it edits.
  CommentEditor* autoCommentPane = nullptr;
  std::shared_ptr<VResourceFile> autoCommentFile;
  bool autoCommentShown = false;
  DialogContext* autoCommentDialog = nullptr;
  PropertiesPageListState propertiesPages;
  DialogContext* openExecuteMethod = nullptr;
  DialogContext* openPrintFormChooser = nullptr;  // while File > Print asks for the form
  int16_t pendingMethodProcess = 0;     // the method the next method process runs
  bool pendingMethodInDebugger = false;  // ... traced from its first line
  int32_t methodProcesses = 0;          // the count that names them "P_1", "P_2", ...
  UserModeState userMode;
  UsersAndGroups usersAndGroups;  // CurrentUsersAndGroups()
  SecurityState security;
  ClientUsersState clientUsers;
  LoginDialogRun* loginRun = nullptr;  // the login dialog's run, while one is open
  InstanceState instance;
  ClientPassCodeState passCode;
  MenuBarsState menuBars;
  std::unique_ptr<ToolBarQ9> toolBar;  // the toolbar manager, made at its first use
  SealedServer sealedServer;
  std::map<int16_t, LogBuild*> buildLogs;  // the log of each building process, the builder's own
  std::unique_ptr<VQ9Variables> constantTable;  // the startup constants, while a database is open
  bool builtInPluginsLeftOut = false;  // the loading takes the plug-in folders alone (tests of the folders)
};

AppShellState& CurrentAppShellState();
// Every record but the started part back to its first value; what the records hold outside them (the
// instance's lock and socket, the pass-code module, the built menus, the sealed server file, the
// constants table handed to the language) is let go first, the way the shell lets it go.
void ResetAppShellState();
