// DispatcherCommands: the commands the dispatcher carries out itself, each a few lines or one
// call into the subsystem that owns what it changes. Grouped by what they work on: values and
// process switches (here), subtables, form contexts and objects, transactions and the commands
// that are server requests on a client.
#pragma once

#include <cstdint>

#include "language/core/CommandCall.h"

// The command numbers the dispatcher runs itself.
enum : int16_t {
  kCmdNot = 34,
  kCmdDefaultTable = 46,
  kCmdIsUndefined = 82,
  kCmdDeleteSubrecord = 96,
  kCmdRandom = 100,
  kCmdPreviousSubrecord = 111,
  kCmdAbort = 156,
  kCmdTrace = 157,
  kCmdNoTrace = 158,
  kCmdSetCommandSwitch = 175,
  kCmdClearCommandSwitch = 181,
  kCmdLastSubrecord = 201,
  kCmdTrue = 214,
  kCmdFalse = 215,
  kCmdObjectTextProperty = 236,
  kCmdObjectNumberProperty = 237,
  kCmdStartTransaction = 239,
  kCmdValidateTransaction = 240,
  kCmdCancelTransaction = 241,
  kCmdFormSettingOn = 250,
  kCmdFormSettingFromForm = 251,
  kCmdCloseReference = 267,
  kCmdResetFormEntry = 269,
  kCmdPrintedPages = 275,
  kCmdBlockFirstByte = 294,
  kCmdServerRequest38 = 297,
  kCmdResumeProcess = 320,
  kCmdClearListFormsSwitch = 321,
  kCmdCurrentProcess = 322,
  kCmdShowProcess = 325,
  kCmdBringProcessToFront = 326,
  kCmdCountProcesses = 335,
  kCmdClearOK = 361,
  kCmdSetPrintingSwitch = 364,
  kCmdFrameKind = 388,
  kCmdQueriedSwitch = 397,
  kCmdZero = 398,
  kCmdShowToolbar = 433,
  kCmdHideToolbar = 434,
  kCmdObjectVisibleProperty = 603,
  kCmdIsValidHierList = 621,
  kCmdProcessAborted = 672,
  kCmdFirstSecureSocket = 688,
  kCmdLastSecureSocket = 691,
  kCmdObjectLongProperty = 706,
  kCmdUserModeGroup = 826,
  kCmdStartBackup = 887,
  kCmdBackupDates = 888,
  kCmdBackupTimes = 889,
  kCmdFirstJournal = 926,
  kCmdLastJournal = 927,
};

// Runs call.command, one of the numbers above.
void RunDispatcherCommand(CommandCall& call, bool server);

// The groups.
bool RunValueCommand(CommandCall& call);
bool RunProcessCommand(CommandCall& call);
void RunSubtableCommand(CommandCall& call);
bool RunFormCommand(CommandCall& call);
bool RunDatabaseCommand(CommandCall& call, bool server);

// Helpers of the groups: parameter n (from 0) as a value, null when absent or a reference; a
// number stored as a long for a long result and as a real otherwise; a Boolean result.
const LangValue* ValueParameter(const CommandCall& call, int16_t n);
int32_t LongParameter(const CommandCall& call, int16_t n);
void StoreNumberResult(CommandCall& call, int32_t number);
void StoreBooleanResult(CommandCall& call, bool on);
