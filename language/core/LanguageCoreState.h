// LanguageCoreState: the interpreter's mutable state that outlives one call, gathered in named
// records and reached through CurrentLanguageCoreState(). The command globals and the format
// characters keep their names as references to these members; ResetLanguageCoreState gives test
// fixtures one way back to the first values. The hook tables and the routines installed by other
// folders are wiring, not state, and are not part of it.
#pragma once

#include <cstdint>

#include "language/core/DisplayFormats.h"
#include "language/core/MemoryShortage.h"
#include "language/core/ProcessNotifications.h"
#include "language/core/RealComparison.h"
#include "platform/porting/TbTypes.h"
#include "platform/porting/TbWindows.h"

struct LangValue;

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

// What the start sets up and a reset keeps: the command syntax (a copy of the program's own, since
// the file it was read from may close while the program runs), the table of file types (the
// porting layer reads its entries), the installed routines of the notifications, and the
// preferences file, found once: its place follows from the program's folders, which a reset does
// not move.
struct LanguageStartedState {
  TbHandle commandSyntax = nullptr;
  TbHandle fileTypes = nullptr;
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

struct LanguageCoreState {
  LanguageStartedState started;
  // The tests' switch: the runner leaves out the compiled form of the lines, to compare both roads.
  bool compiledLinesOff = false;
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
  MemoryShortageState memoryShortage;
  SharedLockState sharedLocks;
  StoredResourceState storedResources;
  int subrecordDepth = 0;              // the nesting of the subrecord contexts being rebuilt
  // The system script's word table, looked up once a run.
  bool wordTableLooked = false;
  bool wordTableFound = false;
  uint8_t wordTable[kWordBreakTableSize] = {0};
};

LanguageCoreState& CurrentLanguageCoreState();

// Every record but the started one back to its first value; the handles the records own are
// disposed of.
void ResetLanguageCoreState();
