// RelatedSelectionCommands: on the server the engine relates the selections of the running
// process directly; a client asks the server to relate those of its process there. The table whose
// selection changed then starts at its first record.
#include "language/commands/RelatedSelectionCommands.h"

#include <cstring>

#include "language/commands/ClientRelatedSelections.h"
#include "language/commands/CommandSupport.h"
#include "language/commands/DatabaseAccess.h"
#include "language/core/CommandDispatch.h"
#include "language/core/TableDescriptors.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/RelatedSelections.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "app/network/ClientServerProtocol.h"
#include "toolbox/system/ProgramKind.h"

namespace {

enum : int16_t {
  kCmdSelectionThroughRelation = 340,
  kCmdSelectionFieldRequest = 349,
  kCmdSelectionValueRequest = 350,
};

enum : int16_t {
  kErrorSubtableField = 62,
  kErrorNoRelationMark = 63,
};

constexpr int16_t kMessageRelation = 83;
constexpr uint8_t kOperatorLess = 4;

// The field of parameter n with its table (the default table when the reference names none).
const ValueReference* FieldOf(const CommandCall& call, int16_t n, int16_t* table) {
  if (n < 1 || n > call.paramCount || !call.params[n - 1] || !ParamIsReference(call, int16_t(n - 1))) return nullptr;
  const ValueReference* r = ParamReference(call, int16_t(n - 1));
  if (r->kind != kReferenceField || r->field.field == 0) return nullptr;
  *table = r->field.table != 0 ? r->field.table : DefaultTableOf(call);
  return DescriptorOf(*table) ? r : nullptr;
}

// The relation field of parameter 1: a field of the table itself that starts a relation; the
// refusals raised. 0 when there is none.
int16_t RelationField(CommandCall& call, int16_t* table) {
  const ValueReference* r = FieldOf(call, 1, table);
  if (!r) return 0;
  if (r->field.pathLength != 0) {
    RaiseCommandError(kErrorSubtableField, call);
    return 0;
  }
  TbHandle d = DescriptorOf(*table);
  const int16_t field = r->field.field;
  if (FieldType(d, field) == kFieldSubtable || FieldWord(d, field, kFieldEntryRelatedTable) == 0 ||
      FieldWord(d, field, kFieldEntryRelatedField) == 0) {
    RaiseCommandError(kErrorNoRelationMark, call);
    return 0;
  }
  return field;
}

// Work its user stopped ends without a report.
void ReportFailure(int16_t error) {
  if (error != 0 && error != kEngineNoRelation && error != kEngineStopped) ReportError(kMessageRelation, error);
}

// The engine's answer: the changed table starts at its first record; false after a failure.
bool Finish(int32_t count, int16_t changed) {
  if (count < 0) {
    ReportFailure(PendingEngineError());
    return false;
  }
  FinishSelectionChange(changed);
  return true;
}

// A client's request: a lost connection raises its runtime error, another failure is reported.
template <typename... Words>
bool AskServer(CommandCall& call, int16_t code, int16_t changed, Words... words) {
  uint8_t data[16];
  int32_t size = 0;
  ((std::memcpy(data + size, &words, sizeof words), size += int32_t(sizeof words)), ...);
  const int16_t error = ClientSelectionChange(code, data, size, changed);
  if (error == kConnectionFailed) RaiseCommandError(kConnectionFailed, call);
  else ReportFailure(error);
  return error == 0;
}

// From the many table's selection to the related records of the one table.
void CmdSelectionThroughRelation(CommandCall& call) {
  int16_t table = 0;
  const int16_t field = RelationField(call, &table);
  if (field == 0) return;
  const int16_t one = FieldWord(DescriptorOf(table), field, kFieldEntryRelatedTable);
  if (!ProgramIsServer())
    return SetOK(AskServer(call, kRequestFieldOperation, one, int16_t(kFieldOperationRelateOne), table, field));
  SetOK(Finish(RelateManyToOne(table, field), one));
}

// From the one table's selection to the many records that relate to it through the field.
void CmdSelectionFieldRequest(CommandCall& call) {
  SetOK(false);
  int16_t table = 0;
  const int16_t field = RelationField(call, &table);
  if (field == 0) return;
  if (!ProgramIsServer())
    return SetOK(AskServer(call, kRequestRelatedSelection, table, table, field, int16_t(kRelatedAlongField)));
  SetOK(Finish(RelateOneToMany(table, field), table));
}

// The first records of the field's order, or with the "<" sign its last ones, highest first.
void CmdSelectionValueRequest(CommandCall& call) {
  int16_t table = 0;
  const ValueReference* r = FieldOf(call, 1, &table);
  if (!r) return;
  if (r->field.pathLength != 0) {
    RaiseCommandError(kErrorSubtableField, call);
    return;
  }
  const int32_t count = GetParamLong(call, 2);
  const bool fromEnd = IsSignParameter(call, 3) && SignOperator(call, 3) == kOperatorLess;
  if (!ProgramIsServer()) {
    if (AskServer(call, kRequestFieldOrderSelection, table, count, r->field.field,
                  int16_t(fromEnd ? -table : table)))
      SetOK(true);
    return;
  }
  Finish(ScanFieldOrder(table, r->field.field, count, fromEnd), table);
  SetOK(true);
}

}  // namespace

void RegisterRelatedSelectionCommands() {
  RegisterCommandRoutine(kCmdSelectionThroughRelation, CmdSelectionThroughRelation);
  RegisterCommandRoutine(kCmdSelectionFieldRequest, CmdSelectionFieldRequest);
  RegisterCommandRoutine(kCmdSelectionValueRequest, CmdSelectionValueRequest);
}
