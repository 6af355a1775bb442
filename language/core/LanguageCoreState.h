// LanguageCoreState: the interpreter's mutable state that outlives one call, in named records reached
// through CurrentLanguageCoreState(). The command globals, the format characters and the method lent
// last are references to members of the constant-initialised record, bound before any code runs.
// ResetLanguageCoreState gives test fixtures one way back to the first values: the started part stays
// and the change counts go on. The hook tables are wiring, not state, and are not part of it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "language/core/CommandCatalogue.h"
#include "language/core/CommandDispatch.h"
#include "language/core/DisplayFormats.h"
#include "language/core/MemoryShortage.h"
#include "language/core/ProcessNotifications.h"
#include "language/core/RealComparison.h"
#include "language/core/TokenReader.h"
#include "platform/porting/TbTypes.h"
#include "platform/porting/TbWindows.h"

struct LangValue;
class VQ9Variables;
struct KeptCode;
struct LanguageTask;
struct MethodCodeCache;
class ACompiler;
class ACommandEnabler;

// The command being called: its number (negative while its routine is looked up) and its result.
struct CommandCallState {
  int16_t CurrentCommandNumber = 0;
  LangValue* CurrentCommandResult = nullptr;
};

// The language's settings for texts and numbers.
struct LanguageSettingsState {
  FormatCharacters formatCharacters;              // gFormatCharacters
  int16_t keepKindFlag = 0;                       // gKeepKindFlag
  double realEpsilon = kDefaultRealEpsilon;       // the tolerance of real comparisons
  int16_t roundingDigits = 0;                     // 0: the default digits of real texts
  bool compactNameMode = false;                   // names compared in the compact mode
};

// The hand-over of notifications to the processes before they wait.
struct ProcessNotificationState {
  int16_t notificationProcess = 0;
  bool notificationPending = false;
  int16_t notificationFor = 0;
  bool handlingNotifications = false;
};

// The process window stack's switches.
struct WindowStackState {
  bool frontChecksSuspended = false;
  TbWindowPtr drawingWindow = nullptr;
};

// The client's copies of the structure's description. The properties and the table names are the
// structure file's pseudo-resources, which its closing releases; the table work handle is the
// cache's own.
struct StructureCacheState {
  TbHandle properties = nullptr;
  TbHandle tableNames = nullptr;
  TbHandle tableWork = nullptr;      // the table count, then one 32-byte entry per table plus one
  uint32_t lastCheck = 0;
  int16_t reloader = 0;              // the process reloading the properties, -1 for the scheduler fiber
  bool notificationsRunning = false; // the pending notifications are being handled
};

// The structure opening under way: its failure mark with the error that set it, and whether it
// brings an older structure's table definitions up to date.
struct StructureOpeningState {
  bool failed = false;
  int16_t lastError = 0;
  bool upgradeMode = false;
};

// The project methods' list as loaded from the structure, with its indexes by name.
struct MethodListState {
  TbHandle list = nullptr;
  int16_t count = 0;
  int32_t indexedSize = -1;
  TbHandle indexedList = nullptr;
  bool (*indexedHides)(int16_t) = nullptr;
  bool changed = true;
  bool watching = false;
  bool indexesExist = false;
  uint32_t indexStamp = 0;  // changes with every rebuild of the indexes
  uint64_t loadedAt = 0;    // the pseudo-resource change stamp when a local list was last loaded
  std::vector<int16_t> all;      // positions sorted by name
  std::vector<int16_t> visible;  // positions no component hides, sorted by name
};

// The routines' names sorted.
struct RoutineIndex {
  int16_t count = -1;
  std::vector<int16_t> sorted;
};

// The tables' descriptors by number, and the subtables' by their ids, in order.
struct DescriptorEntry {
  TbHandle descriptor = nullptr;
  int32_t mark = -1;
};
struct SubtableDescriptor {
  int16_t id;
  TbHandle descriptor;
};

// What the start sets up and a reset keeps: the command syntax (a copy of the program's own, since
// the file it was read from may close while the program runs), the table of file types (the
// porting layer reads its entries), the installed routines of the notifications, and the
// preferences file, found once: its place follows from the program's folders, which a reset does
// not move. The methods' list, the routines' index and the descriptors follow the structure, whose
// own loading and closing manage them.
struct LanguageStartedState {
  std::unique_ptr<LanguageTask> schedulerTask;  // the scheduler fiber's language record, made at first use
  // The numbered strings' index: each item's number and its position.
  std::vector<std::pair<int32_t, int16_t>> numberedStrings;
  bool numberedStringsIndexed = false;
  std::vector<DescriptorEntry> descriptors;
  std::vector<SubtableDescriptor> subtables;
  // The loaded form list of each descriptor, kept beside it: the head's 32-bit place for it cannot
  // hold a handle, and the bytes after it are the table's box.
  std::vector<std::pair<TbHandle, TbHandle>> fieldLists;
  MethodListState methods;
  RoutineIndex routines;
  CommandRoutine commandRoutines[kLastCommandNumber + 1] = {};  // by command number
  bool commandReadsTexts[kLastCommandNumber + 1] = {};          // see RegisterTextReadingCommand
  TbHandle commandSyntax = nullptr;
  TbHandle fileTypes = nullptr;
  VQ9Variables* namedConstants = nullptr;
  VQ9Variables* interprocessVariables = nullptr;  // made at first use
  ResourceMessageProc resourceMessageProc = nullptr;
  LanguageNotificationProc notificationProc = nullptr;
  bool preferencesReady = false;
  TbFileSpec preferences{};
};

// The size of the system script's word table: a byte per character.
constexpr int16_t kWordBreakTableSize = 256;

// The memory shortage handler's settings, which the start makes, and its last run.
struct MemoryShortageState {
  uint32_t ready = 0;
  int32_t minimum = kDefaultMinimumToFree;
  int16_t running = 0;
  uint32_t lastTick = 0;
};

// The processes' shared section and its message queue.
struct SharedLockState {
  int16_t owner = 0;
  int32_t nesting = 0;
  int32_t waiters = 0;
  TbHandle queue = nullptr;
  int16_t queueCount = 0;
  int16_t queueLock = 0;  // the process working on the queue, 0 when none
};

// The structure's settings resources in use: the open count and the files around them.
struct StoredResourceState {
  int32_t uses = 0;
  int16_t settingsFile = -1;
  int16_t previousFile = -1;
};

// Blocks of few parameters kept for the next calls, a stack for each count, and empty tables of
// locals kept the same way.
constexpr int16_t kKeptBlockCounts = 4;
constexpr int kKeptBlocksPerCount = 32;
struct KeptBlocks {
  TbHandle blocks[kKeptBlocksPerCount] = {};
  int count = 0;
};
constexpr int kKeptLocalTables = 32;
struct CallPoolState {
  KeptBlocks blocks[kKeptBlockCounts];
  // In the record itself, not in a buffer of its own: that buffer went at exit while it was the only
  // thing naming the tables.
  VQ9Variables* localTables[kKeptLocalTables] = {};
  int localTableCount = 0;
};

// The copies of real constants read from tokens, handed out in turn.
constexpr int32_t kRealTokenSize = 14;
struct RealSlots {
  uint8_t tokens[kRealConstantSlots][kRealTokenSize] = {};
  double values[kRealConstantSlots] = {};
  int next = 0;
};

// The process information last sent to the server, so that the same is not sent again.
constexpr int32_t kProcessInformationSize = 32;
struct SentInformationState {
  uint8_t block[kProcessInformationSize] = {};
  bool sent = false;
};

// The resource messages posted to a process, delivered before it waits.
struct ProcessMailbox {
  int16_t process;
  std::vector<ProcessResourceMessage> messages;
};

// The method lent last (see MethodCodeCache.h): gLastLentCode.
struct LastLentCode {
  int16_t number = 0;
  KeptCode* kept = nullptr;
  uint64_t stamp = 0;
  uint64_t handOuts = 0;
};

struct LanguageCoreState {
  LanguageStartedState started;
  ParamBlock* noParameters[1] = {nullptr};  // the slots of a call without parameters
  // The tests' switch: the runner leaves out the compiled form of the lines, to compare both roads.
  bool compiledLinesOff = false;
  bool debuggerChecksEveryLine = false;  // a catch command of the debugger is armed
  // Set by the debugger whenever it may have something to do for a call; while clear, a call asks
  // it nothing (see DebuggerIdle).
  bool debuggerMayHaveWork = true;
  uint64_t compiledBatches = 0;  // the runs of compiled lines, for the tests to see them taken
  CommandCallState command;
  LanguageSettingsState settings;
  ProcessNotificationState notifications;
  WindowStackState windowStack;
  StructureCacheState structureCache;
  StructureOpeningState structureOpening;
  // The changes of the table descriptors (DescriptorChangeCount); the reset counts on from it, so
  // that what was computed before a reset is never taken for what was computed after.
  uint32_t descriptorChanges = 0;
  uint64_t variableGenerations = 0;    // the last generation of a table of variables; a reset counts on
  MemoryShortageState memoryShortage;
  SharedLockState sharedLocks;
  StoredResourceState storedResources;
  int subrecordDepth = 0;              // the nesting of the subrecord contexts being rebuilt
  int descriptorNesting = 0;           // the nesting of a walk along relations and subtables
  CallPoolState callPools;
  TbHandle spareTextBlock = nullptr;  // SpareText: the last short text block a variable gave up
  RealSlots realSlots;
  SentInformationState sentInformation;
  std::vector<ProcessMailbox> mailboxes;
  std::unique_ptr<MethodCodeCache> codeCache;  // made at the first call
  std::shared_ptr<ACompiler> compiler;         // the compiler of the open database (CompilerBinding)
  std::shared_ptr<ACommandEnabler> commandEnabler;  // what formulas may call, made at first use
  CommandCatalogue commandCatalogue;               // the commands by theme, read at first use
  bool pendingModeSwitch = false;              // the database may switch its way of running (CompiledState)
  int32_t preferredStartMode = 0;              // 0 the server's choice, 2 compiled, else interpreted
  // 'CMN#' 0's names, length-prefixed (a fixed layout keeps the record constant-initialised); empty: the
  // default name.
  std::array<std::array<unsigned char, 32>, 5> compilerMethodNames{};
  LastLentCode lastLentCode;
  // The system script's word table, looked up once a run.
  bool wordTableLooked = false;
  bool wordTableFound = false;
  uint8_t wordTable[kWordBreakTableSize] = {0};
};

// Read on every call of a method and every line of the fast forms: inlined.
extern LanguageCoreState& gLanguageCoreState;
inline LanguageCoreState& CurrentLanguageCoreState() { return gLanguageCoreState; }
// VQ9Variables::LastGeneration inlined, for the compiled lines' tests between calls.
inline uint64_t LastVariableGeneration() { return gLanguageCoreState.variableGenerations; }

// Every record but the started one back to its first value; the handles the records own are
// disposed of.
void ResetLanguageCoreState();
