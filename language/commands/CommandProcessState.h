// CommandProcessState: what the command library keeps for each language process: the scratch
// values through which commands read and write the variables passed to them (never kept across
// commands), the query settings and the criteria lines of each table, the stacked records, and
// the process's automatic-relation switches and per-relation settings. It hangs on the process's
// language record and goes with it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "language/commands/FormReference.h"
#include "language/commands/SerialChannelState.h"
#include "language/core/LanguageTask.h"
#include "language/core/VariableRef.h"
#include "platform/porting/TbTypes.h"
#include "server/records/QueryCriteria.h"
#include "toolbox/values/LangValue.h"

// The 132-byte query settings of the process (sent to the server whenever they change).
#pragma pack(push, 2)
struct QuerySettings {
  int16_t destination = 0;  // 0 the selection, 1 and 2 a named destination, 3 a variable
  int16_t limitFlag = 0;
  int32_t limit = 0;
  unsigned char name[81] = {0};
  uint8_t spare = 0;
  uint8_t reserved[32] = {0};
  int32_t reservedLongs[2] = {0, 0};
  uint8_t reservedBytes[2] = {0, 0};
};
#pragma pack(pop)
static_assert(sizeof(QuerySettings) == 132);

// The record buffer of a stacked current record.
struct StackedRecord {
  int32_t record = -1;
  TbHandle data = nullptr;
  uint8_t changed = 0;
  uint8_t readOnly = 0;
  uint8_t newRecord = 0;
  bool kept = false;  // its lock is held as the pushed-record lock while it is stacked
};

// A field criterion of the sort command, kept while the sort is pending.
struct SortFieldCriterion {
  int16_t field;
  bool ascending;
};

struct TableCommandState {
  std::vector<CriterionLine> criteria;  // the engine's lines, values converted to the field's type
  bool criteriaStale = false;  // the next line starts a new list
  std::vector<SortFieldCriterion> sortFields;  // kept for the next sort command when it is pending
  bool sortPending = false;
  std::vector<StackedRecord> recordStack;
  uint8_t readOnly = 0;  // the process keeps the table in read-only access
  // The forms the process chose for the table's input and output (none: the table's own choice).
  FormReference inputForm, outputForm;
  std::string inputFormText, outputFormText;  // the user form variant chosen with it (empty: the design)
};

// The subrecords of one subtable field of one record buffer as the process sees them: the head of
// the subselection (each subrecord's second link continues it), the current subrecord and the two
// change counters. Made afresh, the subselection being every subrecord, when the buffer changes.
struct SubrecordState {
  TbHandle owner = nullptr;
  int32_t ownerStamp = 0;  // the record's stamp when the state was made (RecordBufferStamp)
  TbHandle subselection = nullptr;
  TbHandle current = nullptr;
  int32_t subselectionCounter = 0;
  int32_t currentCounter = 0;
};

// Where a resolved field reference lies: the descriptor and the buffer (a record or a subrecord).
struct FieldPlace {
  TbHandle descriptor = nullptr;
  TbHandle record = nullptr;
  int16_t table = 0;
  bool prefetched = false;  // the record was installed from a list's prefetched rows
};

// Per relation (many table << 16 | many field): the process's setting of each direction, 0 as in
// the structure, 1 manual, 2 automatic.
struct RelationSetting {
  uint8_t manyToOne = 0;
  uint8_t oneToMany = 0;
};

struct CommandProcessState : LanguageTaskExtension {
  CommandProcessState() = default;
  ~CommandProcessState() override;
  CommandProcessState(const CommandProcessState&) = delete;
  CommandProcessState& operator=(const CommandProcessState&) = delete;

  LangValue fetchedValue;
  LangValue newValue;
  LangValue scratchValue;

  QuerySettings query;
  bool hasDestinationVariable = false;
  VariableRef destinationVariable;
  int32_t indexScanLimit = 0;

  uint8_t manyToOneAutomatic = 0;
  uint8_t oneToManyAutomatic = 0;
  std::map<int32_t, RelationSetting> relationSettings;

  TableCommandState& Table(int16_t table);
  std::map<int16_t, TableCommandState> tables;
  // Keyed by the table (a subtable field of the record) or the parent subrecord buffer, and the field.
  std::map<std::pair<intptr_t, int16_t>, SubrecordState> subrecords;
  FieldPlace places[8];
  uint8_t nextPlace = 0;
  SerialChannelState channel;
  // The variables declared for the next launch of an outside program (UTF-8), pairs by position;
  // the launch consumes them.
  std::vector<std::string> launchNames;
  std::vector<std::string> launchValues;
  // The failed password checks of the process's current series (the first one's tick).
  int32_t failedLogins = 0;
  uint32_t firstFailedLoginTick = 0;
  // The size and title a form command remembered for the next window the process opens (-1: none).
  int16_t rememberedWidth = -1, rememberedHeight = -1;
  unsigned char rememberedTitle[32] = {};
  // The menu item whose choice runs the process's method: (menu identifier << 16) | item, 0 none.
  int32_t chosenMenuItem = 0;
  // The process's print margins in pixels, top, left, bottom, right (-1: the printer's own edge),
  // and whether its print jobs go to the preview.
  int16_t printMargins[4] = {-1, -1, -1, -1};
  bool printPreview = false;
};

// The running process's state, made on first use.
CommandProcessState& CommandState();
// Another process's state, null when it has no language record.
CommandProcessState* CommandStateOf(LanguageTask* task);
void ClearCriteria(TableCommandState& table);
