/*
 * Owns the one SystemState object and binds the older global names to its members as references,
 * so that a write through either reaches the same storage. A reset assigns into that object and
 * puts the kept records back; the object stays where it is, which keeps the references valid.
 */
#include "toolbox/system/SystemState.h"

#include <utility>

#include "platform/state/ProgramState.h"
#include "toolbox/system/InterruptRequest.h"
#include "toolbox/system/EventLog.h"
#include "toolbox/system/InputWrappers.h"
#include "toolbox/system/NumericUtilities.h"
#include "toolbox/system/PluginTable.h"
#include "toolbox/system/SchedulerAccounting.h"
#include "toolbox/system/VIntlManagerRoot.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/system/WindowLayers.h"
#include "toolbox/system/WindowWrappers.h"

namespace {

// Constant-initialised, so that code run by other files' static initialisers finds it ready.
constinit SystemState gState{};

// The variable exists for its initialiser, which registers the reset while static objects are
// being built.
[[maybe_unused]] const bool kResetRegistered = RegisterStateReset("toolbox/system", ResetSystemState);

}  // namespace

SystemState& CurrentSystemState() { return gState; }

SchedulerState& CurrentSchedulerState() { return gState.schedulerTables; }

// The kept records are taken out before the whole object is overwritten and put back afterwards,
// so a record added to SystemState is reset unless both halves handle it.
void ResetSystemState() {
  const SystemStartedState started = gState.started;
  const WindowTableState windowTable = gState.windowTable;
  const SchedulerState schedulerTables = gState.schedulerTables;
  // Moved because it owns the debug logger and tray notifier through unique_ptr, which cannot be
  // copied.
  SystemTablesState tables = std::move(gState.tables);
  // Raw pointers in the dropped records are set back without deleting their objects:
  // gCurrentTaskUser becomes null, as a NetworkCallDepth of 3 becomes 0.
  gState = SystemState{};
  gState.tables = std::move(tables);
  gState.started = started;
  gState.windowTable = windowTable;
  gState.schedulerTables = schedulerTables;
}

// The names down to AuxiliaryResFile belong to the started record and outlive a reset: an
// AuxiliaryResFile of 12 stays 12.
VSystem*& gVSystem = gState.started.system;
VIntlManagerRoot*& gIntlManagerRoot = gState.started.intlManagerRoot;
CLogger*& gEventLogger = gState.started.eventLogger;
int32_t& SystemKind = gState.started.SystemKind;
StandardColors& gStandardColors = gState.started.standardColors;
LookTextColorPair& LookTextColors = gState.started.LookTextColors;
TbHandle& ProgramColourTable = gState.started.ProgramColourTable;
int16_t& TitleBarHeight = gState.started.TitleBarHeight;
TbStr255& MacPluginFolderName = gState.started.MacPluginFolderName;
TbStr255& WinPluginFolderName = gState.started.WinPluginFolderName;
// A reference to the whole array keeps its length in the type, so sizeof works as on the member.
int16_t (&FontSettings)[kFontSettingCount] = gState.started.FontSettings;
int16_t& FontSetUpValue = gState.started.FontSetUpValue;
int16_t& AuxiliaryResFile = gState.started.AuxiliaryResFile;

// From here on the names belong to records that a reset puts back to their first values.
LanguageCurrentState& gLanguageState = gState.process.language;
taskuser*& gCurrentTaskUser = gState.process.taskUser;
void*& gCurrentTaskCompanion = gState.process.taskCompanion;
VQ9Variables*& gCurrentVariables = gState.process.variables;
int16_t& gUninterruptibleProcess = gState.process.uninterruptibleProcess;
int16_t& CurrentPlugInNumber = gState.process.CurrentPlugInNumber;
int16_t& gNestCount = gState.process.nestCount;

ShellWindowGlobals& gShellWindows = gState.shell.windows;
SchedulerShellFlags& gSchedulerShellFlags = gState.shell.schedulerFlags;
ShellResourceFiles& gShellResourceFiles = gState.shell.resourceFiles;
ShellAccessRights& gShellAccess = gState.shell.access;
ShellOptions& gShellOptions = gState.shell.options;
uint8_t& FrameFetchMark = gState.shell.FrameFetchMark;
uint8_t& DatabaseOpenFlag = gState.shell.DatabaseOpenFlag;
uint8_t& DoubleByteSystem = gState.shell.DoubleByteSystem;
uint8_t& gShellFrameDragFlag = gState.shell.frameDragFlag;
int16_t& WindowTitleSwitch = gState.shell.WindowTitleSwitch;

uint32_t (&NetworkActivityTable)[kNetworkActivitySlots] = gState.network.NetworkActivityTable;
int16_t& NetworkCallDepth = gState.network.NetworkCallDepth;
int32_t& NetworkOptionWord = gState.network.NetworkOptionWord;
int32_t& NetworkOpenConnections = gState.network.NetworkOpenConnections;
NetworkHookProc& NetworkHook = gState.network.NetworkHook;
int32_t& gRequestElapsedTicks = gState.network.requestElapsedTicks;
ServerListenerState& gServerListener = gState.network.serverListener;
int16_t& gServerCurrentFileRef = gState.network.serverCurrentFileRef;
int16_t& gServerRequestStateWord = gState.network.serverRequestStateWord;
WebListenerState& gWebListener = gState.network.webListener;

bool& EventFetchInProgress = gState.scheduler.EventFetchInProgress;
uint8_t& SchedulerStatisticsSwitch = gState.scheduler.SchedulerStatisticsSwitch;
DebugLogState& gDebugLog = gState.scheduler.debugLog;

uint8_t& InterruptRequested = gState.calls.interruptRequested;
// Refers to the pointer itself, so assigning changes what is held, not the const object.
const void*& WindowTitleHold = gState.calls.windowTitleHold;
