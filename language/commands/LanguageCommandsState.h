// LanguageCommandsState: the command library's program-wide state in one record, reached through
// CurrentLanguageCommandsState(): the dispatcher's status and the compiled-code entry's block, the
// list forms' switch, the display lists, the event and serial-port methods, the hand-over to a
// started process and the resource files methods opened. What each process keeps is its own
// (CommandProcessState). The older names (CommandCallStatus, gCompiledCodeGlobals, gListFormsSwitch)
// are references to members. The record is constant-initialised, so that they are bound before any
// code runs; ResetLanguageCommandsState gives its handles back and returns it to its first values.
#pragma once

#include <cstdint>
#include <vector>

#include "language/commands/CommandDispatcher.h"
#include "language/commands/EventMethodCommands.h"
#include "language/commands/SerialPortMethodCommands.h"
#include "language/core/CommandCall.h"
#include "platform/porting/TbTypes.h"

struct DisplayListsState {
  std::vector<TbHandle> lists[2];
  std::vector<int16_t> tableOrders[2];
  int16_t holder = 0;  // the process that holds the lock; 0 when free
};

// What the starting process hands to the new one; taken over at its start.
struct ProcessStart {
  int16_t method = 0;
  int16_t paramCount = -1;
  TbHandle params = nullptr;
};

// A resource file a method opened.
struct LanguageResourceFile {
  int16_t reference;
  bool openBefore;
};

struct LanguageCommandsState {
  int16_t CommandCallStatus = 0;
  CompiledCodeGlobals compiledCodeGlobals;   // gCompiledCodeGlobals
  ParamBlock* noParameters[1] = {nullptr};   // the slots of a call without parameters
  uint8_t listFormsSwitch = 0;               // gListFormsSwitch
  DisplayListsState displayLists;
  EventMethodState eventMethod;
  SerialPortMethodState serialMethod;
  ProcessStart processStart;
  std::vector<LanguageResourceFile> resourceFiles;  // in opening order
  TbHandle methodCursor = nullptr;           // the 'CURS' resource a method set, locked while shown
  int16_t kindPictureHeight = -1;            // the tallest field-kind picture; -1 until measured
  uint8_t textFunctionsUntilSliceCheck = 0;  // see SliceCheckDue (CommandDispatcher)
};

LanguageCommandsState& CurrentLanguageCommandsState();

void ResetLanguageCommandsState();
