// SystemState: the toolbox system's mutable state that other files and folders name, gathered in
// named records and reached through CurrentSystemState(). The older code names each piece by its
// global (gShellOptions, NetworkCallDepth, ...): those globals are references to these members, so
// the code that reads them did not change. ResetSystemState gives test fixtures one way back to the
// state of a started toolbox, instead of assigning the globals one by one.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/host/HostFonts.h"
#include "platform/host/HostGdiTypes.h"
#include "platform/porting/TbCursor.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbTypes.h"
#include "toolbox/system/ColorWrappers.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/HtmlNames.h"
#include "toolbox/system/MachineState.h"
#include "toolbox/system/VProfilingCounter.h"
#include "toolbox/system/MenuKeys.h"
#include "toolbox/system/NetworkState.h"
#include "toolbox/system/PluginTable.h"
#include "toolbox/system/PreferenceStartUp.h"
#include "toolbox/system/PrintRecordShims.h"
#include "toolbox/system/SchedulerState.h"
#include "toolbox/system/ServerListenerState.h"
#include "toolbox/system/ShellGlobals.h"
#include "toolbox/system/SortTableSelection.h"
#include "toolbox/system/SystemColors.h"
#include "toolbox/system/VDebugLogger.h"
#include "toolbox/system/VSystrayNotify.h"
#include "toolbox/system/WebListenerState.h"
#include "toolbox/system/WindowKinds.h"
#include "toolbox/system/WindowTable.h"

class ASemaList;
class CLogger;
class VMemoryMgr;
class VQ9MenuBar;
struct WindowEntry;
class VIntlManagerRoot;
class VSystem;

// What the toolbox's start-up and the preferences read at start set; a reset keeps it.
struct SystemStartedState {
  VSystem* system = nullptr;                      // gVSystem
  VIntlManagerRoot* intlManagerRoot = nullptr;    // gIntlManagerRoot
  CLogger* eventLogger = nullptr;                 // gEventLogger
  int32_t SystemKind = 0;                         // kOSUnknown until the system is asked
  StandardColors standardColors = kStartStandardColors;  // gStandardColors
  LookTextColorPair LookTextColors = {{0, 0, 0}, {0, 0, 0}};
  TbHandle ProgramColourTable = nullptr;
  int16_t TitleBarHeight = 0;
  TbStr255 MacPluginFolderName = {6, 'M', 'a', 'c', 'Q', '9', 'X'};
  TbStr255 WinPluginFolderName = {6, 'W', 'i', 'n', 'Q', '9', 'X'};
  int16_t FontSettings[kFontSettingCount] = {};
  int16_t FontSetUpValue = 0;
  int16_t AuxiliaryResFile = -1;
  TbStr255 ProgramFileName = {0};                 // GetProgramFileName, worked out once
};

// The running process as the language core describes it to the scheduler.
struct CurrentProcessState {
  LanguageCurrentState language = {};             // gLanguageState
  taskuser* taskUser = nullptr;                   // gCurrentTaskUser
  void* taskCompanion = nullptr;                  // gCurrentTaskCompanion
  VQ9Variables* variables = nullptr;              // gCurrentVariables
  int16_t uninterruptibleProcess = 0;             // gUninterruptibleProcess
  int16_t CurrentPlugInNumber = 0;
  int16_t nestCount = 0;                          // gNestCount
};

// What the shell writes and the scheduler and the window rules read.
struct ShellState {
  ShellWindowGlobals windows;                     // gShellWindows
  SchedulerShellFlags schedulerFlags;             // gSchedulerShellFlags
  ShellResourceFiles resourceFiles;               // gShellResourceFiles
  ShellAccessRights access;                       // gShellAccess
  ShellOptions options;                           // gShellOptions
  uint8_t FrameFetchMark = 0;
  uint8_t DatabaseOpenFlag = 0;
  uint8_t DoubleByteSystem = 0;
  uint8_t frameDragFlag = 0;                      // gShellFrameDragFlag
  int16_t WindowTitleSwitch = 0;
  bool quitRequested = false;                     // the quit asked from outside
};

// What the connection's network components and the two listeners leave for the scheduler.
struct NetworkListenerState {
  uint32_t NetworkActivityTable[kNetworkActivitySlots] = {};
  int16_t NetworkCallDepth = 0;
  int32_t NetworkOptionWord = 0;
  int32_t NetworkOpenConnections = 0;
  NetworkHookProc NetworkHook = nullptr;
  int32_t requestElapsedTicks = 0;                // gRequestElapsedTicks
  ServerListenerState serverListener;             // gServerListener
  int16_t serverCurrentFileRef = 0;               // gServerCurrentFileRef
  int16_t serverRequestStateWord = 0;             // gServerRequestStateWord
  WebListenerState webListener;                   // gWebListener
};

// The scheduler's own switches that other code reads, and the debug log's state.
struct SchedulerSwitchState {
  bool EventFetchInProgress = false;
  uint8_t SchedulerStatisticsSwitch = 0;
  DebugLogState debugLog;                         // gDebugLog
};

// The hand-over of events between the processes: activations waiting for their process, the
// process that takes every event, the menu bar's owner, the nesting of the event calls.
struct ProcessEventState {
  uint32_t pendingDeactivated = 0;  // window numbers: a window may close before they are used
  uint32_t pendingActivated = 0;
  uint32_t lastActivated = 0;
  bool suspended = false;
  int16_t allEventsProcess = 0;
  int16_t menuBarOwner = 0;
  bool settingMenuBarOwner = false;
  bool updateRecordsOn = true;
  int16_t eventCallDepth = 0;
  int32_t nonWaitingCalls = 0;
};

// The window table: every toolbox window with its process and layer. The scheduler's start makes it
// and its end disposes of it (CreateWindowTable, DisposeWindowTable); it names windows that
// processes still draw in, so a reset of the system's state keeps it.
struct WindowTableState {
  WindowEntry* entries = nullptr;
  int32_t capacity = 0;
  int32_t count = 0;
  int32_t nextKind = 0;
  int16_t nextIcon = 205;
  TbWindowPtr capture = nullptr;
  TbWindowPtr transient = nullptr;
};

// What the toolbox's start-up made, for its shut-down to delete.
struct StartedObjects {
  bool started = false;
  VMemoryMgr* memoryMgr = nullptr;
  VSystem* system = nullptr;
};

// The indexed string list last read, and where in it the last look-up ended.
struct IndexedStringCache {
  int16_t list = 0;
  TbHandle handle = nullptr;
  int16_t resFile = -1;
  int16_t cursorItem = 0;     // the item at the cursor, minus one
  int32_t cursorOffset = 2;  // its offset in the list
};

struct PrintIdleProcs {
  std::vector<PrintIdleProc> table;  // number n is table[n - 1]
  int32_t saved = 0;
  int32_t installed = 0;
};

using SharedClientCall = std::shared_ptr<const std::vector<uint8_t>>;

struct ClientRegistration {
  int16_t process = 0;
  unsigned char owner[32] = {0};
  unsigned char name[32] = {0};
  std::deque<SharedClientCall> calls;
};

struct PendingWindowHandler {
  TbWindowPtr window = nullptr;
  int32_t data = 0;
  WindowHandler handler = nullptr;
  bool pending = false;
};

struct WindowPaletteState {
  bool running = false;
  TbWindowPtr lastFront = nullptr;
  uint32_t deadline = 0;
  bool pending = false;
};

constexpr int kSystemColorCount = 7;

// The tables, caches and objects single files make at start or at first use; a reset keeps them.
struct SystemTablesState {
  StartedObjects startUp;
  bool programIsServer = false;
  ASemaList* semaphores = nullptr;          // made at the first semaphore asked for
  TbHandle programPalette = nullptr;
  std::unique_ptr<VDebugLogger> debugLogger;  // made by the first IsDebugLogActive that needs it
  std::unique_ptr<VSystrayNotify> trayNotifier;  // made at the first notice (ProgramTrayNotifier)
  IndexedStringCache indexedStrings;
  const MenuAccelerator* accelerators = nullptr;
  int32_t acceleratorCount = 0;
  std::vector<PluginEntry> plugins;
  PrintIdleProcs printIdle;
  std::vector<ClientRegistration> clients;
  int32_t clientCallCounter = 0;
  std::vector<TbMenuHandle> shellMenus;
  int16_t insertedMenus = 0;
  int16_t sortTable = kDefaultSortTableNumber;
  COLORREF systemColors[kSystemColorCount] = {RGB(0, 0, 0),       RGB(0x40, 0x40, 0x40), RGB(0xC0, 0xC0, 0xC0),
                                              RGB(0xFF, 0xFF, 0xFF), RGB(0, 0, 0),       RGB(0x80, 0x80, 0x80),
                                              RGB(0xFF, 0xFF, 0xFF)};
  TbHandle updateRecords = nullptr;         // the head of the update records' list
  bool flashPatternRead = false;
  TbHandle flashPattern = nullptr;
  uint32_t eventSerial = 0;
  VQ9MenuBar* installedMenuBar = nullptr;
  int32_t menuBarInstallCount = 0;
  std::vector<std::unique_ptr<ENUMLOGFONTA>> fontDescriptions;
  std::vector<WindowKindEntry> windowKinds;
  TbCursor shownCursor = {};                // the porting layer keeps its address
  TbWindowPtr requestWaitDialog = nullptr;  // a live window, closed by its owner
  int32_t globalHoldCount = 0;
};

// What a call leaves or a switch says for the moment; a reset puts it back.
struct SystemCallState {
  TbStr255 typedWord = {0};
  int32_t alertCount = 0;
  int16_t rememberedScrapCount = 0;
  int16_t updateNesting = 0;
  PendingWindowHandler windowCall;
  PendingWindowHandler clickCall;
  TbEventRecord clickRecord = {};
  bool paintingFrame = false;
  bool inClickHook = false;
  WindowPaletteState palettes;
  int32_t selectActivationSuppressed = 0;
  uint8_t interruptRequested = 0;           // InterruptRequested
  const void* windowTitleHold = nullptr;    // WindowTitleHold
  unsigned char htmlText[kHtmlTextLongest + 1] = {0};  // what HtmlCharacterText and HtmlColourText answer
};

struct SystemState {
  SystemStartedState started;
  CurrentProcessState process;
  ShellState shell;
  NetworkListenerState network;
  SchedulerSwitchState scheduler;
  ProcessEventState events;
  WindowTableState windowTable;
  SchedulerState schedulerTables;  // CurrentSchedulerState(); a reset keeps it
  SystemTablesState tables;
  SystemCallState calls;
  StackPoolState stacks;
  ProfilingLogState profilingLog;
};

SystemState& CurrentSystemState();

// Every record back to its first value except what the toolbox's start-up set (started), the window
// table, which DisposeWindowTable empties, the scheduler's tables, which its end empties, and the
// files' own tables, which belong to what made them.
void ResetSystemState();
