// ValuesState: the values' mutable state in one record, reached through CurrentValuesState(). The older
// code names most of it by its globals (LastMemError, gBlockHeap, DefaultCentury, ...), which are
// references to these members, so the code that reads them did not change. The record is constant-
// initialised, so that those references are bound before any code runs. ResetValuesState puts back the
// memory wrappers' errors and the flags the calls leave; it keeps what the start set (the managers, the
// heap, the reserve, the hooks and the settings of the preferences), the objects' associations, which
// their objects own, and the comparison tables, a cache.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/LangValue.h"
#include "toolbox/values/LanguageStringList.h"
#include "toolbox/values/TextComparisonTables.h"
#include "toolbox/values/VEngine.h"

struct BlockHeap;
class VIntlMgr;
class VMemoryMgr;

struct ObjectAssociation {
  const void* key;
  void* object;
};

struct ObjectAssociationTable {
  ObjectAssociation* pairs = nullptr;
  int32_t used = 0;
};

// The text of every empty shared string: a header that no release frees, then the terminator.
struct EmptySharedText {
  int32_t header[3] = {-1, 0, 0};
  char16_t text[2] = {0, 0};
};

// What the start and the preferences set; a reset keeps it.
struct ValuesStartedState {
  BlockHeap* blockHeap = nullptr;             // gBlockHeap
  VMemoryMgr* defaultMemoryMgr = nullptr;     // gDefaultMemoryMgr
  VIntlMgr* currentIntlMgr = nullptr;         // gCurrentIntlMgr
  TbHandle MemoryReserveBlock = nullptr;
  CompiledCodeHookProc CompiledCodeHook = nullptr;
  int32_t CompiledStorageBase[2] = {0, 0};
  EngineCallBackProc engineCallBack = nullptr;  // null: the engine is not there
  TbStr255 InterprocessPrefix = {0};
  int16_t LanguageStringList = kLanguageStringList;
  int16_t DefaultCentury = 0;                 // 0: the window follows the clock's epoch
  int16_t DefaultCenturyPivot = 0;
};

// What the calls leave behind them; a reset puts it back.
struct ValuesCallState {
  int16_t LastMemError = 0;
  uint8_t LowMemoryHandlerEnabled = 1;
  int16_t LowMemoryState = 0;
  uint8_t LowMemoryWarningFlag = 0;
  int32_t SetBitWalkNumber = 0;
  bool TimeTextValid = true;
  // The last journal action's description the engine was given (VEngine::LogJournalAction).
  uint8_t lastJournalAction[24] = {};
  bool journalActionKept = false;
};

struct ValuesState {
  ValuesStartedState started;
  ValuesCallState calls;
  ObjectAssociationTable associations;
  std::vector<int16_t> structureCounts;
  TextComparisonTables textTables{};
  bool textTablesBuilt = false;
  char16_t noChars[2] = {0, 0};               // the text of a block-less text
  EmptySharedText emptySharedText;

  constexpr ValuesState() = default;
  ~ValuesState();
};

ValuesState& CurrentValuesState();

void ResetValuesState();
