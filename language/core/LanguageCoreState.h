// LanguageCoreState: the interpreter's mutable state that outlives one call, gathered in named
// records and reached through CurrentLanguageCoreState(). The command globals and the format
// characters keep their names as references to these members; ResetLanguageCoreState gives test
// fixtures one way back to the first values. The hook tables and the routines installed by other
// folders are wiring, not state, and are not part of it.
#pragma once

#include <cstdint>

#include "language/core/DisplayFormats.h"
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

struct LanguageCoreState {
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
};

// Constant-initialised, so that code run by other files' static initialisers finds it ready; read
// inline, as the runner's compiled lines ask for it at every batch.
extern constinit LanguageCoreState gLanguageCoreState;
inline LanguageCoreState& CurrentLanguageCoreState() { return gLanguageCoreState; }

// Every record back to its first value; the structure cache's own handle is disposed of.
void ResetLanguageCoreState();
