// The queries by criteria lines, by indexed values and by an array, the key look-up, the sorts on
// fields and the statistics. On the server they reach the data engine directly: the criteria lines
// go to the engine's query and the sorts on fields to its sort; the key look-up, the sorts on
// expressions and the statistics read the records themselves. Every criterion value is converted
// to its field's type before any record is read.
#include "language/commands/QueryCommands.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "language/commands/ClientSearchAccess.h"
#include "language/commands/CommandHostServices.h"
#include "language/commands/CommandProcessState.h"
#include "language/commands/CommandSupport.h"
#include "language/commands/DatabaseAccess.h"
#include "language/commands/FieldComparisons.h"
#include "language/commands/QueryEditorServices.h"
#include "language/commands/SelectionSorting.h"
#include "language/commands/SubrecordChains.h"
#include "language/core/MethodDebuggerServices.h"
#include "language/core/ArrayElements.h"
#include "language/core/ClientRecordServices.h"
#include "language/core/CommandDispatch.h"
#include "language/core/EvalCursor.h"
#include "language/core/ExpressionEvaluator.h"
#include "language/core/MethodCode.h"
#include "language/core/FieldReferences.h"
#include "language/core/LanguageTextCompare.h"
#include "language/core/NameComparisonModes.h"
#include "language/core/NumberResults.h"
#include "language/core/RealComparison.h"
#include "language/core/RealTextConversion.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/TokeniserServices.h"
#include "language/core/TableDescriptors.h"
#include "language/core/ValueCopies.h"
#include "language/core/ValueTexts.h"
#include "language/core/VariableReferences.h"
#include "app/network/ClientServerProtocol.h"
#include "platform/porting/TbFloat.h"
#include "platform/porting/TbMemory.h"
#include "server/engine/ArrayCriteria.h"
#include "toolbox/values/FormulaSelection.h"
#include "server/engine/ColumnComputations.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/NamedSelections.h"
#include "server/engine/Queries.h"
#include "server/engine/QueryLineValues.h"
#include "server/engine/RecordLocks.h"
#include "server/engine/Selections.h"
#include "server/engine/Sets.h"
#include "toolbox/values/DateTexts.h"
#include "toolbox/values/NumberTexts.h"
#include "toolbox/values/PStrings.h"
#include "toolbox/values/ScalarConversions.h"
#include "toolbox/values/TimeTexts.h"

namespace {

enum : int16_t {
  kCmdSum = 1,
  kCmdMean = 2,
  kCmdMax = 3,
  kCmdMin = 4,
  kCmdStandardDeviation = 26,
  kCmdVariance = 27,
  kCmdSumSquares = 28,
  kCmdQuery = 48,
  kCmdOrderBy = 49,
  kCmdQueryByFormula = 70,
  kCmdQueryByIndex = 64,
  kCmdOrderByIndex = 170,
  kCmdOrderByExpressionRefused = 296,
  kCmdOrderByExpression = 300,
  kCmdQueryInSelection = 207,
  kCmdQueryByForm = 292,
  kCmdQueryByCriteria = 277,
  kCmdQueryByCriteriaInSelection = 341,
  kCmdSetIndexScanLimit = 395,
  kCmdSetQueryDestination = 396,
  kCmdQueryWithArray = 644,
  kCmdQueryByValues = 261,
  kCmdFindKey = 653,
  kCmdSetQueryLimit = 661,
  kCmdReleaseOtherLocks = 662,
};

constexpr int16_t kRuntimeErrorNotPlainValue = 2;

enum : int16_t {
  kErrorNoRelation = 2,
  kErrorNotNumericSubfield = 3,
  kErrorSortRefused = 10,
  kErrorIndexValueKind = 18,
  kErrorNotIndexed = 19,
  kErrorTooManySortFields = 25,
  kErrorNoField = 28,
  kErrorNoCriterionField = 56,
  kErrorTooManyCriteria = 80,
};

enum : uint8_t {
  kEqual = 1,
  kNotEqual = 2,
  kGreater = 3,
  kGreaterOrEqual = 4,
  kLess = 5,
  kLessOrEqual = 6,
};

enum : uint8_t {
  kAnd = 1,
  kOr = 2,
  kExcept = 3,
};

enum : int16_t {
  kDestinationSelection = 0,
  kDestinationSet = 1,
  kDestinationNamedSelection = 2,
  kDestinationVariable = 3,
};

constexpr size_t kCriteriaLimit = 1024;
constexpr size_t kSortFieldLimit = 30;
constexpr uint8_t kOperatorLess = 4;
constexpr uint8_t kOperatorGreater = 5;
constexpr uint8_t kOperatorRange = 13;
constexpr int kNameLimit = 80;
constexpr double kNoLargest = -1e50;
constexpr double kNoSmallest = 1e50;

// The comparator an operator sign stands for.
uint8_t ComparatorOfSign(uint8_t op) {
  switch (op) {
    case 7: return kNotEqual;
    case 5: return kGreater;
    case 12: return kGreaterOrEqual;
    case 4: return kLess;
    case 11: return kLessOrEqual;
    default: return kEqual;
  }
}

uint8_t ComparatorOfText(const unsigned char* t) {
  auto is = [t](const char* s) { return t[0] == std::strlen(s) && std::memcmp(t + 1, s, t[0]) == 0; };
  if (is("#")) return kNotEqual;
  if (is(">=")) return kGreaterOrEqual;
  if (is("<=")) return kLessOrEqual;
  if (is(">")) return kGreater;
  if (is("<")) return kLess;
  return kEqual;
}

uint8_t ConjunctionOfSign(uint8_t op) { return op == 8 ? kAnd : op == 9 ? kOr : op == 7 ? kExcept : 0; }

bool IsIndexed(TbHandle d, int16_t field) { return (uint16_t(FieldWord(d, field, kFieldEntryFlags)) & kFieldFlagIndexed) != 0; }

// The records the query reads: the selection's or every record of the table.
std::vector<int32_t> CandidateRecords(int16_t table, bool inSelection) {
  if (!inSelection) return AllRecordNumbers(table);
  std::vector<int32_t> records;
  TableSelectionState* s = StateOf(table);
  for (int32_t p = 0; s && p < s->selectionCount; ++p) records.push_back(SelectionGetRecord(p, table));
  return records;
}

// After a query whose records the engine or the client access already delivered: the selection
// as destination is made current, the count goes to the destination variable.
void FinishDeliveredQuery(int16_t table, int32_t found) {
  const CommandProcessState& state = CommandState();
  if (state.query.destination == kDestinationSelection) {
    FinishSelectionChange(table);
  } else if (state.query.destination == kDestinationVariable && state.hasDestinationVariable) {
    SetReferencedVariableLong(state.destinationVariable, found);
  }
}

// On the server; on a client the client database access answers for the server.
bool Reachable(CommandCall& call) { return DatabaseReachable(call); }

// Hands the records found to the process's query destination; with the selection as destination
// the first becomes current.
void Deliver(CommandCall& call, int16_t table, const std::vector<int32_t>& found) {
  CommandProcessState& state = CommandState();
  const QuerySettings& q = state.query;
  if (RecordsOnClient() && q.destination != kDestinationVariable) {
    const int16_t kind = q.destination == kDestinationSet ? 2 : q.destination == kDestinationNamedSelection ? 1 : 0;
    const std::string name = kind == 0 ? std::string() : NameText(q.name);
    if (RaiseClientError(call, Installed<ClientSearchServices>().selectionFromRecords(table, name, kind, found)))
      return;
    if (kind == 0) FinishSelectionChange(table);
    return;
  }
  switch (q.destination) {
    case kDestinationVariable:
      if (state.hasDestinationVariable) SetReferencedVariableLong(state.destinationVariable, int32_t(found.size()));
      return;
    case kDestinationSet:
      CreateSetFromArray(table, q.name, int32_t(found.size()), found.data());
      return;
    case kDestinationNamedSelection:
      ArrayToSelection(table, q.name, 1, int32_t(found.size()), found.data());
      return;
    default:
      ArrayToSelection(table, nullptr, 0, int32_t(found.size()), found.data());
      FinishSelectionChange(table);
      (void)call;
  }
}

void RunCriteria(CommandCall& call, int16_t table, const std::vector<CriterionLine>& lines, bool inSelection) {
  int16_t error = 0;
  if (RunQueryLines(table, lines, inSelection, &error) < 0 && (error == kNoServer || error > 0))
    RaiseCommandError(error, call);
}

const ValueReference* FieldParameter(const CommandCall& call, int16_t n) {
  if (n < 1 || n > call.paramCount || !call.params[n - 1] || !ParamIsReference(call, int16_t(n - 1))) return nullptr;
  const ValueReference* r = ParamReference(call, int16_t(n - 1));
  return r->kind == kReferenceField && r->field.field != 0 ? r : nullptr;
}

void CmdQueryByCriteria(CommandCall& call) {
  int16_t n = 1;
  int16_t table = 0;
  if (const ValueReference* r = n <= call.paramCount && ParamIsReference(call, 0) ? ParamReference(call, 0) : nullptr;
      r && r->kind == kReferenceField && r->field.field == 0 && r->field.table != 0) {
    table = r->field.table;
    ++n;
  }
  uint8_t conjunction = 0;
  if (IsSignParameter(call, n)) conjunction = ConjunctionOfSign(SignOperator(call, n++));
  const ValueReference* field = FieldParameter(call, n);
  if (!field) {
    RaiseCommandError(kErrorNoCriterionField, call);
    return;
  }
  if (table == 0) table = field->field.table != 0 ? field->field.table : DefaultTableOf(call);
  TbHandle d = DescriptorOf(table);
  if (!d) {
    RaiseCommandError(kErrorNoDefaultTable, call);
    return;
  }
  if (!Reachable(call)) return;
  uint8_t comparator = kEqual;
  if (IsSignParameter(call, int16_t(n + 1))) {
    comparator = ComparatorOfSign(SignOperator(call, int16_t(n + 1)));
  } else {
    unsigned char text[256];
    GetParamText(call, int16_t(n + 1), text);
    comparator = ComparatorOfText(text);
  }
  const LangValue* value = ParamValueAt(call, int16_t(n + 2));
  CriterionLine line;
  line.table = table;
  line.field = field->field.field;
  line.op = comparator;
  line.kind = FieldType(d, line.field);
  line.conjunction = conjunction;
  if (!value || !ToFieldKind(*value, FieldType(d, line.field), line.value)) {
    RaiseCommandError(kErrorWrongKind, call);
    return;
  }
  TableCommandState& ts = CommandState().Table(table);
  if (ts.criteriaStale) {
    ClearCriteria(ts);
    ts.criteriaStale = false;
  }
  if (ts.criteria.size() >= kCriteriaLimit) {
    RaiseCommandError(kErrorTooManyCriteria, call);
    return;
  }
  ts.criteria.push_back(line);
  if (n + 3 <= call.paramCount) return;  // the star: more lines follow
  std::vector<CriterionLine> lines;
  lines.swap(ts.criteria);
  RunCriteria(call, table, lines, call.command == kCmdQueryByCriteriaInSelection);
}

// Whether the test holds for a subrecord of the subtable fields the reference's path leads to, each
// subrecord made current in turn, depth first.
bool SubrecordsHold(int16_t table, ValueReference& at, TbHandle descriptor, bool (*holds)(void*), void* context) {
  const int16_t count = DescriptorFieldCount(descriptor);
  for (int16_t f = 1; f <= count; ++f) {
    if (FieldType(descriptor, f) != kFieldSubtable) continue;
    const ValueReference kept = at;
    if (at.field.field == 0) at.field.field = f;
    else if (at.field.pathLength < 13) at.field.path[at.field.pathLength++] = f;
    else continue;
    SubrecordField sub;
    int16_t subfield = 0;
    bool found = false;
    if (ResolveSubtableField(at, table, &sub, &subfield) && subfield == 0) {
      for (TbHandle s = AllSubrecordsHead(sub); s && !found && PendingRuntimeError() == 0; s = SubrecordLink(s, kLinkAll)) {
        MakeCurrentSubrecord(sub, s);
        found = holds(context) || SubrecordsHold(table, at, sub.subtable, holds, context);
      }
    }
    at = kept;
    if (found) return true;
  }
  return false;
}

// The test holds for the table's current record itself or, while it does not, for one of its
// subrecords: a formula on a subtable field matches the parent when one subrecord satisfies it.
bool EvaluateFormulaOnRecord(int16_t table, bool (*holds)(void*), void* context) {
  if (holds(context)) return true;
  TbHandle descriptor = DescriptorOf(table);
  if (!descriptor || !DescriptorHasSubtables(descriptor) || PendingRuntimeError() != 0) return false;
  ValueReference at;
  at.kind = kReferenceField;
  at.field.table = table;
  at.field.field = 0;
  return SubrecordsHold(table, at, descriptor, holds, context);
}

// The code of a query run for the record the client made current: true when it answers true.
struct CodeQuery {
  CommandCall* call;
  int16_t code;
};

bool CodeHolds(void* context) {
  const CodeQuery& q = *static_cast<CodeQuery*>(context);
  if (PendingRuntimeError() != 0) return false;
  LangValue result;
  RunCodeParameter(*q.call, q.code, false, &result);
  const bool matches = result.tag == kLangBoolean && result.boolean;
  DisposeValue(result);
  return matches;
}

bool CodeMatches(int16_t table, void* context) { return EvaluateFormulaOnRecord(table, CodeHolds, context); }

// On a client the records are made current and tested one by one in the client; the client
// database access delivers what they found as the query settings say.
void QueryByCodeOnClient(CommandCall& call, int16_t table, int16_t code) {
  const CommandProcessState& state = CommandState();
  if (RaiseClientError(call, SendClientQuerySettings())) return;
  const int32_t kept = CurrentRecordOf(table);
  CodeQuery query{&call, code};
  const int32_t found =
      Installed<ClientSearchServices>().queryByFormula(table, call.command != kCmdQuery, CodeMatches, &query);
  if (PendingRuntimeError() != 0) return;
  if (found < 0) {
    RaiseCommandError(kNoServer, call);
    return;
  }
  FinishDeliveredQuery(table, found);
  if (state.query.destination != kDestinationSelection && kept >= 0) LoadCurrentRecord(kept, table);
}

// 292: the table's input form takes search values, which make the query once it is accepted. The
// table is the first parameter's (a star stands for the default table), else the default table.
void CmdQueryByForm(CommandCall& call) {
  int16_t table = IsTableParameter(call, 1) ? ParamReference(call, 0)->field.table : DefaultTableOf(call);
  if (table <= 0) {
    RaiseCommandError(kErrorNoDefaultTable, call);
    return;
  }
  if (!RecordsOnClient()) {
    // The server shows no form.
    RaiseCommandError(kErrorNotAvailable, call);
    return;
  }
  if (!TableReachable(table) || !Reachable(call)) return;
  const auto run = Installed<QueryEditorServices>().runQueryByForm;
  if (!run || run(table) < 0) RaiseCommandError(kErrorNotAvailable, call);
}

// 48, 207 and 70: the criteria are code that each record of the table (48) or of the selection
// (207, 70) makes true or false. On the server every record is made current in turn and the code
// evaluated for it; a value that is no Boolean counts as false. Without criteria 48 and 207 open the
// client's query editor, 70 the formula editor; the server has neither.
void CmdQueryByCode(CommandCall& call) {
  int16_t n = 1;
  int16_t table = 0;
  if (IsTableParameter(call, 1) && ParamReference(call, 0)->field.field == 0) {
    table = ParamReference(call, 0)->field.table;
    n = 2;
  }
  if (table == 0) table = DefaultTableOf(call);
  if (RecordsOnClient()) {
    if (!TableReachable(table) || !Reachable(call)) return;
    if (n + 2 <= call.paramCount) {
      QueryByCodeOnClient(call, table, n);
    } else if (call.command == kCmdQueryByFormula) {
      QueryByFormulaDialog(table);  // the user writes the formula
    } else if (Installed<QueryEditorServices>().runQueryEditor(table, call.command == kCmdQueryInSelection) < 0) {
      RaiseCommandError(kErrorNotAvailable, call);
    }
    return;
  }
  if (table <= 0 || !StateOf(table) || n + 2 > call.paramCount || !ServerReachable(call)) return;
  TableSelectionState* s = StateOf(table);
  const int32_t kept = s->currentRecord;
  const QuerySettings& q = CommandState().query;
  const size_t limit = q.limitFlag && q.limit > 0 ? size_t(q.limit) : SIZE_MAX;
  std::vector<int32_t> found;
  for (int32_t record : CandidateRecords(table, call.command != kCmdQuery)) {
    if (found.size() >= limit || PendingRuntimeError() != 0) break;
    if (!LoadCurrentRecord(record, table)) continue;
    CodeQuery query{&call, n};
    if (CodeMatches(table, &query)) found.push_back(record);
  }
  UnloadCurrentRecord(table);
  if (PendingRuntimeError() != 0) return;
  if (q.destination != kDestinationSelection && kept >= 0) LoadCurrentRecord(kept, table);
  Deliver(call, table, found);
}

// The groups of 64: field; sign; value {; value}. Fields of another table than the first are
// left out; a range sign takes two values. Without a group a client asks the values in the search
// by indexed fields.
void CmdQueryByIndex(CommandCall& call) {
  std::vector<CriterionLine> lines;
  int16_t table = 0;
  if (call.paramCount == 0 && RecordsOnClient()) {  // the user types the values
    table = DefaultTableOf(call);
    if (TableReachable(table) && Reachable(call) && Installed<QueryEditorServices>().searchByIndexedFields(table) < 0)
      RaiseCommandError(kErrorNotAvailable, call);
    return;
  }
  for (int16_t n = 1; n <= call.paramCount;) {
    const ValueReference* field = FieldParameter(call, n);
    if (!field) {
      RaiseCommandError(kErrorNoCriterionField, call);
      return;
    }
    const int16_t t = field->field.table != 0 ? field->field.table : DefaultTableOf(call);
    if (table == 0) table = t;
    TbHandle d = DescriptorOf(t);
    if (!d) {
      RaiseCommandError(kErrorNoDefaultTable, call);
      return;
    }
    const uint8_t op = IsSignParameter(call, int16_t(n + 1)) ? SignOperator(call, int16_t(n + 1)) : 0;
    const int16_t values = op == kOperatorRange ? 2 : 1;
    if (!IsIndexed(d, field->field.field)) {
      RaiseCommandError(kErrorNotIndexed, call);
      return;
    }
    for (int16_t k = 0; k < values; ++k) {
      const LangValue* value = ParamValueAt(call, int16_t(n + 2 + k));
      CriterionLine line;
      line.table = t;
      line.field = field->field.field;
      line.op = values == 2 ? (k == 0 ? kGreaterOrEqual : kLessOrEqual) : kEqual;
      line.conjunction = lines.empty() ? 0 : kAnd;
      const uint8_t type = FieldType(d, line.field);
      line.kind = type;
      const bool fits = value && (type == kFieldAlpha ? value->tag == kLangShortString || value->tag == kLangText ||
                                                            value->tag == kLangFixedString
                                                      : value->tag != kLangShortString && value->tag != kLangText &&
                                                            value->tag != kLangFixedString);
      if (!fits || !ToFieldKind(*value, type, line.value)) {
        RaiseCommandError(kErrorIndexValueKind, call);
        return;
      }
      if (t == table) lines.push_back(line);
    }
    n = int16_t(n + 2 + values);
  }
  if (table == 0 || !Reachable(call)) return;
  UnloadCurrentRecord(table);
  RunCriteria(call, table, lines, false);
}

// The value of a field or variable parameter into the value (the caller disposes of it); false
// for a parameter that holds neither.
bool ReferencedValue(CommandCall& call, int16_t n, LangValue& value) {
  if (n < 1 || n > call.paramCount || !call.params[n - 1] || !ParamIsReference(call, int16_t(n - 1))) return false;
  const ValueReference* r = ParamReference(call, int16_t(n - 1));
  if (r->kind == kReferenceField) return r->field.field != 0 && GetFieldReferenceValue(*r, value) == 0;
  if (r->kind != kReferenceVariable || !FetchVariableParameter(call, n)) return false;
  // The fetched value changes hands: the state's copy is left without its handles.
  CommandProcessState& state = CommandState();
  value = state.fetchedValue;
  state.fetchedValue.tag = kLangUndefined;
  state.fetchedValue.array = LangArrayPayload{0, nullptr, 0};
  return true;
}

// Command 261: one "equal" line per pair of a field and a field or variable, all of them on the
// default table; with fewer than two parameters the query runs with no line.
void CmdQueryByValues(CommandCall& call) {
  const int16_t table = DefaultTableOf(call);
  TbHandle d = DescriptorOf(table);
  if (!d) {
    RaiseCommandError(kErrorNoDefaultTable, call);
    return;
  }
  std::vector<CriterionLine> lines;
  for (int16_t n = 1; call.paramCount >= 2 && n + 1 <= call.paramCount; n = int16_t(n + 2)) {
    const ValueReference* field = FieldParameter(call, n);
    const ValueReference* other = ParamIsReference(call, n) ? ParamReference(call, n) : nullptr;
    const bool inSubtable = (field && field->field.pathLength > 0) ||
                            (other && other->kind == kReferenceField && other->field.pathLength > 0);
    if (!field || !other || inSubtable) {
      RaiseMethodError(kRuntimeErrorNotPlainValue);
      return;
    }
    const int16_t t = field->field.table != 0 ? field->field.table : table;
    TbHandle fieldTable = DescriptorOf(t);
    LangValue value{};
    value.tag = kLangUndefined;
    CriterionLine line;
    line.table = t;
    line.field = field->field.field;
    line.op = kEqual;
    line.conjunction = lines.empty() ? 0 : kAnd;
    line.kind = fieldTable ? FieldType(fieldTable, line.field) : 0;
    const bool added = fieldTable && ReferencedValue(call, int16_t(n + 1), value) && lines.size() < kCriteriaLimit &&
                       ToFieldKind(value, line.kind, line.value);
    DisposeValue(value);
    if (!added) return;
    lines.push_back(line);
  }
  if (!Reachable(call)) return;
  UnloadCurrentRecord(table);
  RunCriteria(call, table, lines, false);
}

void CmdQueryWithArray(CommandCall& call) {
  const ValueReference* field = FieldParameter(call, 1);
  if (!field) {
    RaiseCommandError(kErrorNoCriterionField, call);
    return;
  }
  const int16_t table = field->field.table != 0 ? field->field.table : DefaultTableOf(call);
  TbHandle d = DescriptorOf(table);
  if (!d) {
    RaiseCommandError(kErrorNoDefaultTable, call);
    return;
  }
  if (!IsIndexed(d, field->field.field)) {
    RaiseCommandError(kErrorNotIndexed, call);
    return;
  }
  if (call.paramCount < 2 || !ParamIsReference(call, 1) || ParamReference(call, 1)->kind != kReferenceVariable) {
    RaiseCommandError(kErrorVariableExpected, call);
    return;
  }
  VariableRef ref;
  MakeVariableRef(*ParamReference(call, 1), ref);
  ref.element = -1;
  LangValue array;
  GetReferencedVariable(ref, array);
  const uint8_t type = FieldType(d, field->field.field);
  if (!ArrayFitsField(array.tag, type)) {
    RaiseCommandError(kErrorWrongKind, call);
    return;
  }
  if (!Reachable(call)) return;
  if (RecordsOnClient()) {
    // The server turns the array into lines and delivers as the settings sent before say.
    int16_t error = SendClientQuerySettings();
    const int32_t found = error == 0 ? ClientArrayQuery(table, field->field.field, array, &error) : -1;
    if (found < 0 && (error == kNoServer || error > 0)) RaiseCommandError(error, call);
    CommandProcessState& state = CommandState();
    if (state.query.destination == kDestinationVariable) {
      if (state.hasDestinationVariable) SetReferencedVariableLong(state.destinationVariable, found < 0 ? 0 : found);
    } else if (found >= 0 && state.query.destination == kDestinationSelection) {
      FinishSelectionChange(table);
    }
    if (found < 0) SetOK(false);
    return;
  }
  RunCriteria(call, table, ArrayCriteria(table, field->field.field, type, array), false);
}

void CmdFindKey(CommandCall& call) {
  SetResultLong(call, -1);
  const ValueReference* field = FieldParameter(call, 1);
  if (!field) {
    RaiseCommandError(kErrorNoCriterionField, call);
    return;
  }
  const int16_t table = field->field.table != 0 ? field->field.table : DefaultTableOf(call);
  TbHandle d = DescriptorOf(table);
  if (!d || !IsIndexed(d, field->field.field)) {
    RaiseCommandError(d ? kErrorNotIndexed : kErrorNoDefaultTable, call);
    return;
  }
  if (call.paramCount < 2 || !ParamIsReference(call, 1)) return;
  const ValueReference& target = *ParamReference(call, 1);
  LangValue value;
  if (target.kind == kReferenceField) {
    GetFieldReferenceValue(target, value);
  } else {
    VariableRef ref;
    MakeVariableRef(target, ref);
    LangValue shallow;
    GetReferencedVariable(ref, shallow);
    CopyValue(shallow, value);
    ClearFetchedValue(ref, shallow);
  }
  const uint8_t type = FieldType(d, field->field.field);
  CriterionLine line;
  line.field = field->field.field;
  const bool fits = ToFieldKind(value, type, line.value);
  DisposeValue(value);
  if (!fits) {
    RaiseCommandError(kErrorIndexValueKind, call);
    return;
  }
  if (!Reachable(call)) return;
  const int32_t record = FindKeyRecord(table, line.field, line.value);
  if (record < 0) return;
  if (type == kFieldAlpha) {
    // The key as stored goes back into the parameter (the record form gives alphanumeric values
    // as fixed strings).
    LangValue raw;
    const bool read = ReadStoredField(table, record, line.field, raw);
    const unsigned char* stored = !read                             ? nullptr
                                  : raw.tag == kLangShortString ? raw.string
                                  : raw.tag == kLangFixedString ? raw.fixed.string
                                                                : nullptr;
    if (stored) {
      if (target.kind == kReferenceField) {
        SetFieldReferenceValue(target, raw);
      } else {
        VariableRef ref;
        MakeVariableRef(target, ref);
        SetReferencedVariableText(ref, stored);
      }
    }
    DisposeValue(raw);
  }
  SetResultLong(call, record);
}

using SortKey = SortFieldCriterion;

// Sorts the table's selection on the keys with the engine's sort and makes the first record current.
void SortOnFields(CommandCall& call, int16_t table, const std::vector<SortKey>& keys) {
  if (RecordsOnClient()) {
    std::vector<ClientSortKey> client;
    for (const SortKey& k : keys) client.push_back({k.field, table, k.ascending});
    if (!RaiseClientError(call, ClientSortOnFields(table, client))) FinishSelectionChange(table);
    return;
  }
  if (!StateOf(table) || !DescriptorOf(table)) return;
  std::vector<SortCriterion> criteria;
  for (const SortKey& k : keys) criteria.push_back({uint8_t(k.ascending ? 1 : 0), 1, k.field, table, nullptr});
  SortSelection(table, criteria, false, false, false);
  FinishSelectionChange(table);
}

void CmdOrderBy(CommandCall& call) {
  int16_t n = 1;
  int16_t table = 0;
  if (IsTableParameter(call, 1) && ParamReference(call, 0)->field.field == 0) {
    table = ParamReference(call, 0)->field.table;
    ++n;
  }
  std::vector<SortKey> keys;
  bool pending = false;
  bool started = false;
  // The table's criteria go on from a pending sort command, else start anew.
  auto start = [&] {
    if (started) return;
    started = true;
    TableCommandState& kept = CommandState().Table(table);
    if (kept.sortPending) keys = kept.sortFields;
    kept.sortFields.clear();
    kept.sortPending = false;
  };
  if (table != 0) start();
  for (; n <= call.paramCount; ++n) {
    if (IsStarParameter(call, n)) {
      pending = true;
      continue;
    }
    if (IsSignParameter(call, n)) {
      if (!keys.empty()) keys.back().ascending = SignOperator(call, n) != kOperatorLess;
      continue;
    }
    const ValueReference* field = FieldParameter(call, n);
    if (!field) continue;
    const int16_t t = field->field.table != 0 ? field->field.table : DefaultTableOf(call);
    if (table == 0) table = t;
    if (t != table) continue;
    start();
    if (keys.size() >= kSortFieldLimit) {
      RaiseCommandError(kErrorTooManySortFields, call);
      return;
    }
    keys.push_back({field->field.field, true});
  }
  if (table == 0) table = DefaultTableOf(call);
  if (!DescriptorOf(table)) {
    RaiseCommandError(kErrorNoDefaultTable, call);
    return;
  }
  start();
  if (pending) {
    TableCommandState& kept = CommandState().Table(table);
    kept.sortFields = keys;
    kept.sortPending = true;
    return;
  }
  if (!Reachable(call)) return;
  if (keys.empty()) {
    // Without criteria the sort asks for them in the order-by editor.
    if (SortSelection(table, {}, false, false, false)) FinishSelectionChange(table);
    return;
  }
  SortOnFields(call, table, keys);
}

void CmdOrderByIndex(CommandCall& call) {
  SetOK(false);
  const ValueReference* field = FieldParameter(call, 1);
  if (!field) return;
  const int16_t table = field->field.table != 0 ? field->field.table : DefaultTableOf(call);
  TbHandle d = DescriptorOf(table);
  if (!d || !IsIndexed(d, field->field.field)) return;
  const uint8_t type = FieldType(d, field->field.field);
  if (!IsSearchable(type) || type == kFieldText) return;
  if (!Reachable(call)) return;
  const bool ascending = !(IsSignParameter(call, 2) && SignOperator(call, 2) == kOperatorLess);
  TableSelectionState* s = StateOf(table);
  const int32_t count = RecordsOnClient() ? SelectionSizeOf(table) : s ? s->selectionCount : 0;
  if (count > 1) SortOnFields(call, table, {{field->field.field, ascending}});
  SetOK(true);
}

// -1, 0 or 1 between two values of any kind: numbers by value, texts in the plain order of sorts,
// dates by year, month and day; values of different kinds by their tags.
int CompareValues(const LangValue& a, const LangValue& b) {
  auto isNumber = [](uint8_t t) {
    return t == kLangReal || t == kLangInteger || t == kLangLong || t == kLangTime || t == kLangBoolean;
  };
  auto isText = [](uint8_t t) { return t == kLangShortString || t == kLangText || t == kLangFixedString; };
  if (isNumber(a.tag) && isNumber(b.tag)) {
    const double x = Number(a), y = Number(b);
    return x < y ? -1 : x > y ? 1 : 0;
  }
  if (isText(a.tag) && isText(b.tag)) {
    unsigned char x[256], y[256];
    GetValueText255(a, x);
    GetValueText255(b, y);
    const int16_t r = CompareText255(x, y, false);
    return r == kCompareEqual ? 0 : r == kCompareBefore ? -1 : 1;
  }
  if (a.tag == kLangDate && b.tag == kLangDate) {
    const int32_t x = a.date.year * 10000 + a.date.month * 100 + a.date.day;
    const int32_t y = b.date.year * 10000 + b.date.month * 100 + b.date.day;
    return x < y ? -1 : x > y ? 1 : 0;
  }
  return a.tag < b.tag ? -1 : a.tag > b.tag ? 1 : 0;
}

// 300 and 296: the code after the table is a list of criteria, split at its separators: a lone
// `>` or `<` sets the direction of the criterion before it, anything else (a field or an
// expression) is a criterion evaluated for each record, which is made current in turn.
void CmdOrderByExpression(CommandCall& call) {
  if (!IsTableParameter(call, 1)) {
    RaiseCommandError(kErrorNoDefaultTable, call);
    return;
  }
  const int16_t table = ParamReference(call, 0)->field.table;
  // On a client the keys are evaluated in the client, record by record, and the order sent back.
  const bool onClient = RecordsOnClient();
  TableSelectionState* s = onClient ? nullptr : StateOf(table);
  if (!TableReachable(table) || call.paramCount < 4 || !Reachable(call)) return;
  if (call.command == kCmdOrderByExpressionRefused) {
    SetOK(true);
    FinishSelectionChange(table);
    return;
  }
  TbHandle line = reinterpret_cast<TbHandle>(call.params[1]);
  const int16_t start = int16_t(reinterpret_cast<intptr_t>(call.params[2]));
  if (!line || start < 0) return;
  struct Criterion {
    int16_t position;
    bool ascending;
  };
  std::vector<Criterion> criteria;
  {
    EvalCursor cursor;
    InitCursor(cursor, line, call.callerCall);
    cursor.position = start;
    int32_t depth = 0;
    int16_t pieceStart = start;
    int tokens = 0;
    uint8_t lone = 0;
    for (;;) {
      const uint8_t* t = NextToken(cursor);
      const uint8_t kind = t[0];
      const bool end = kind == kTokenEndOfLine || (depth == 0 && (kind == kTokenSeparator || kind == kTokenClose));
      if (end) {
        if (tokens == 1 && lone != 0) {
          if (!criteria.empty()) criteria.back().ascending = lone == kOperatorGreater;
        } else if (tokens > 0) {
          if (criteria.size() >= kSortFieldLimit) {
            RaiseCommandError(kErrorTooManySortFields, call);
            return;
          }
          criteria.push_back({pieceStart, true});
        }
        if (kind != kTokenSeparator) break;
        pieceStart = cursor.position;
        tokens = 0;
        lone = 0;
        continue;
      }
      if (kind == kTokenOpen || kind == kTokenOpenIndex || kind == kTokenOpenChar) ++depth;
      if (kind == kTokenClose || kind == kTokenCloseIndex || kind == kTokenCloseChar) --depth;
      lone = kind == kTokenOperator && (t[2] == kOperatorLess || t[2] == kOperatorGreater) ? t[2] : 0;
      ++tokens;
    }
  }
  if (criteria.empty()) return;
  struct Row {
    int32_t record;
    std::vector<LangValue> keys;
  };
  std::vector<Row> rows;
  const std::vector<int32_t> selected = onClient ? ClientSelectedRecords(table) : std::vector<int32_t>{};
  const int32_t count = onClient ? int32_t(selected.size()) : s->selectionCount;
  for (int32_t p = 0; p < count && PendingRuntimeError() == 0; ++p) {
    Row row{onClient ? selected[size_t(p)] : SelectionGetRecord(p, table), {}};
    if (LoadCurrentRecord(row.record, table)) {
      for (const Criterion& c : criteria) {
        EvalCursor cursor;
        InitCursor(cursor, line, call.callerCall);
        cursor.position = c.position;
        LangValue key;
        EvaluateExpression(key, cursor);
        row.keys.push_back(key);
      }
    }
    row.keys.resize(criteria.size());
    rows.push_back(std::move(row));
  }
  UnloadCurrentRecord(table);
  if (PendingRuntimeError() == 0) {
    std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
      for (size_t i = 0; i < criteria.size(); ++i) {
        const int order = CompareValues(a.keys[i], b.keys[i]);
        if (order != 0) return criteria[i].ascending ? order < 0 : order > 0;
      }
      return false;
    });
    std::vector<int32_t> records;
    for (const Row& row : rows) records.push_back(row.record);
    if (onClient) {
      if (!RaiseClientError(call, Installed<ClientSearchServices>().selectionFromRecords(table, "", 0, records)))
        FinishSelectionChange(table);
    } else {
      ArrayToSelection(table, nullptr, 0, int32_t(records.size()), records.data());
      FinishSelectionChange(table);
    }
  }
  for (Row& row : rows)
    for (LangValue& v : row.keys) DisposeValue(v);
}

// The values a statistic runs over: count, sum, sum of squares, largest and smallest.
struct Totals {
  int32_t count = 0;
  double sum = 0;
  double squares = 0;
  double largest = kNoLargest;
  double smallest = kNoSmallest;
  void Add(double x) {
    ++count;
    sum += x;
    squares += x * x;
    largest = std::max(largest, x);
    smallest = std::min(smallest, x);
  }
};

// Fewer than two values have no spread: the variance and the deviation answer 0 then, where the
// division by n x (n - 1) would give a value that is not a number.
double Statistic(int16_t command, const Totals& t) {
  const double n = t.count;
  switch (command) {
    case kCmdSum: return t.sum;
    case kCmdMean: return t.count > 0 ? t.sum / n : 0;
    case kCmdMax: return t.largest;
    case kCmdMin: return t.smallest;
    case kCmdSumSquares: return t.squares;
    default: {
      if (t.count < 2) return 0;
      double variance = (n * t.squares - t.sum * t.sum) / (n * (n - 1));
      if (variance < 0) variance = 0;
      return command == kCmdVariance ? variance : std::sqrt(variance);
    }
  }
}

bool IsNumericType(uint8_t type) { return type == kFieldReal || type == kFieldInteger || type == kFieldLong; }

void StoreStatistic(CommandCall& call, double value, bool time) {
  if (time && call.result && call.result->tag == kLangUndefined) {
    call.result->tag = kLangTime;
    call.result->longValue = TruncateRealToLong(value);
    return;
  }
  SetResultReal(call, value);
}

Totals PrintTotals(int16_t field, int16_t table, const unsigned char* variable) {
  const CommandHostServices& host = Installed<CommandHostServices>();
  Totals t;
  int32_t count = 0;
  t.sum = host.getPrintTotal(0, field, table, variable, &count);
  t.squares = host.getPrintTotal(1, field, table, variable, &count);
  t.smallest = host.getPrintTotal(3, field, table, variable, &count);
  t.largest = host.getPrintTotal(4, field, table, variable, &count);
  t.count = count;
  return t;
}

// On a client the server computes the statistic over the selection (requests 103 to 106).
void StatisticOnClient(CommandCall& call, int16_t table, int16_t field, uint8_t type) {
  const int16_t kind = call.command == kCmdSum    ? kColumnSum
                       : call.command == kCmdMean ? kColumnAverage
                       : call.command == kCmdMax  ? kColumnMaximum
                                                  : kColumnMinimum;
  // The current record, when it is the one at the selection's position, counts with the value
  // the client holds.
  const int32_t current = CurrentRecordOf(table);
  const int32_t position = SelectionPositionOf(table);
  int32_t record = -1;
  double value = 0;
  if (current >= 0 && position >= 0 && position < SelectionSizeOf(table) && GetSelectionRecordNumber(position, table) == current) {
    LangValue raw;
    if (ReadCurrentField(table, field, raw)) {
      value = Number(raw);
      record = current;
    }
    DisposeValue(raw);
  }
  double result = 0;
  if (RaiseClientError(call,
                       Installed<ClientSearchServices>().computeColumn(kind, table, field, value, record, &result)))
    return;
  StoreStatistic(call, result, type == kFieldTime);
}

void CmdStatistic(CommandCall& call) {
  if (call.paramCount < 1 || !call.params[0] || !ParamIsReference(call, 0)) {
    RaiseCommandError(kErrorNoField, call);
    return;
  }
  const ValueReference& r = *ParamReference(call, 0);
  if (r.kind == kReferenceVariable) {
    StoreStatistic(call, Statistic(call.command, PrintTotals(0, 0, r.name)), false);
    return;
  }
  if (r.kind != kReferenceField || r.field.field == 0) {
    RaiseCommandError(kErrorNoField, call);
    return;
  }
  const int16_t table = r.field.table != 0 ? r.field.table : DefaultTableOf(call);
  TbHandle d = DescriptorOf(table);
  if (!d) {
    RaiseCommandError(kErrorNoDefaultTable, call);
    return;
  }
  if (!Reachable(call)) return;
  const bool all = call.command <= kCmdMin;
  if (FieldType(d, r.field.field) == kFieldSubtable || r.field.pathLength > 0) {
    if (RecordsOnClient() && !ServerReachable(call)) return;
    SubrecordField sub;
    int16_t subfield = 0;
    if (!ResolveSubtableField(r, table, &sub, &subfield) || subfield == 0) {
      RaiseCommandError(kErrorNotNumericSubfield, call);
      return;
    }
    const uint8_t type = FieldType(sub.subtable, subfield);
    if (!IsNumericType(type) && !(all && (type == kFieldTime || type == kFieldLong8))) {
      RaiseCommandError(kErrorNotNumericSubfield, call);
      return;
    }
    Totals t;
    int32_t steps = 0;
    for (TbHandle s = AllSubrecordsHead(sub); s && steps <= CountSubrecords(sub); s = SubrecordLink(s, kLinkAll), ++steps) {
      LangValue raw;
      if (ReadFieldOf(sub.subtable, s, subfield, raw)) t.Add(Number(raw));
      DisposeValue(raw);
    }
    StoreStatistic(call, Statistic(call.command, t), type == kFieldTime);
    return;
  }
  const uint8_t type = FieldType(d, r.field.field);
  if (!all || Installed<CommandHostServices>().isPrinting()) {
    if (!IsNumericType(type)) {
      RaiseCommandError(kErrorNoRelation, call);
      return;
    }
    StoreStatistic(call, Statistic(call.command, PrintTotals(r.field.field, table, nullptr)), false);
    return;
  }
  if (RecordsOnClient()) {
    StatisticOnClient(call, table, r.field.field, type);
    return;
  }
  // The engine reads the selection; the current record, when it is the one at the selection's
  // position, counts with its value in memory.
  TableSelectionState* s = StateOf(table);
  int32_t skipped = -1;
  double current = 0;
  if (s && s->currentRecord >= 0 && s->recordData && s->position >= 0 && s->position < s->selectionCount &&
      SelectionGetRecord(s->position, table) == s->currentRecord) {
    LangValue raw;
    if (ReadCurrentField(table, r.field.field, raw)) {
      current = Number(raw);
      skipped = s->currentRecord;
    }
    DisposeValue(raw);
  }
  const int16_t kind = call.command == kCmdSum    ? kColumnSum
                       : call.command == kCmdMean ? kColumnAverage
                       : call.command == kCmdMax  ? kColumnMaximum
                                                  : kColumnMinimum;
  StoreStatistic(call, ComputeColumn(kind, table, r.field.field, skipped, current), type == kFieldTime);
}

void CmdSetIndexScanLimit(CommandCall& call) {
  const LangValue* v = ParamValueAt(call, 1);
  const int32_t limit = v ? ValueToLong(*v) : 0;
  CommandState().indexScanLimit = limit;
  if (!RecordsOnClient() || !Reachable(call)) return;
  RaiseClientError(
      call, Installed<ClientRecordServices>().request(kRequestIndexScanLimit, &limit, int32_t(sizeof limit), nullptr));
}

void CmdSetQueryDestination(CommandCall& call) {
  CommandProcessState& state = CommandState();
  QuerySettings& q = state.query;
  const LangValue* first = ParamValueAt(call, 1);
  int16_t destination = first && call.paramCount >= 2 ? int16_t(ValueToLong(*first)) : 0;
  if (destination < kDestinationSelection || destination > kDestinationVariable) destination = kDestinationSelection;
  q.name[0] = 0;
  state.hasDestinationVariable = false;
  if (destination != kDestinationSelection && call.paramCount >= 2) {
    if (ParamIsReference(call, 1) && ParamReference(call, 1)->kind == kReferenceVariable) {
      VariableRef ref;
      MakeVariableRef(*ParamReference(call, 1), ref);
      if (destination == kDestinationVariable) {
        state.destinationVariable = ref;
        state.hasDestinationVariable = true;
      } else {
        LangValue shallow;
        GetReferencedVariable(ref, shallow);
        unsigned char text[256] = {0};
        GetValueText255(shallow, text);
        ClearFetchedValue(ref, shallow);
        if (text[0] > kNameLimit) text[0] = kNameLimit;
        std::memcpy(q.name, text, size_t(text[0]) + 1);
      }
    } else if (destination == kDestinationVariable) {
      destination = kDestinationSelection;
    } else {
      unsigned char text[256];
      GetParamText(call, 2, text);
      if (text[0] > kNameLimit) text[0] = kNameLimit;
      std::memcpy(q.name, text, size_t(text[0]) + 1);
    }
    if (destination != kDestinationVariable && q.name[0] == 0) destination = kDestinationSelection;
  }
  q.destination = destination;
}

void CmdSetQueryLimit(CommandCall& call) {
  QuerySettings& q = CommandState().query;
  q.limitFlag = 1;
  const LangValue* v = ParamValueAt(call, 1);
  q.limit = v ? (v->tag == kLangLong || v->tag == kLangTime ? v->longValue : TruncateRealToLong(Number(*v))) : 0;
}

void CmdReleaseOtherLocks(CommandCall& call) {
  int16_t first = 0, last = -1;
  if (IsStarParameter(call, 1)) {
    first = 1;
    last = TableCountOfStructure();
  } else {
    int16_t n = 1;
    first = last = TakeTableParameter(call, n);
    if (first == 0) return;
  }
  if (RecordsOnClient()) {
    // Request 178 per table, with the current record when it is loaded and not locked elsewhere:
    // every table keeps the lock of its own current record.
    const ClientRecordServices& client = Installed<ClientRecordServices>();
    for (int16_t t = first; t <= last; ++t) {
      const ClientTableState* s = client.tableState(t);
      if (!s) continue;
      const int32_t current = client.currentRecord(t);
      const int32_t keep = current >= 0 && !s->locked ? current : -1;
      uint8_t block[6];
      std::memcpy(block, &keep, 4);
      std::memcpy(block + 4, &t, 2);
      if (RaiseClientError(call, client.request(kRequestReleaseRecord, block, int32_t(sizeof block), nullptr))) return;
    }
    return;
  }
  if (!ServerReachable(call)) return;
  for (int16_t t = first; t <= last; ++t) {
    TableSelectionState* s = StateOf(t);
    if (!s) continue;
    const int32_t keep = s->loaded && !s->readOnly ? s->currentRecord : -1;
    // Nothing runs between the two steps, so the current record's lock cannot pass to another.
    UnlockAllRecordsOfProcess(t, CurrentEngineProcess().number);
    if (keep >= 0) LockRecord(t, keep);
  }
}

}  // namespace

// Runs the lines over the table (or its selection) with the engine's query, which answers what
// indexes can and tests the rest on the records; the process's destination and query limit become
// the engine's query options for this query. On a client the server runs the lines and delivers as
// the settings sent before say.
int32_t RunQueryLines(int16_t table, const std::vector<CriterionLine>& lines, bool inSelection, int16_t* error) {
  CommandProcessState& state = CommandState();
  const QuerySettings& q = state.query;
  *error = 0;
  int32_t found = -1;
  if (RecordsOnClient()) {
    found = ClientQueryLines(table, lines, inSelection, error);
  } else {
    QueryOptions& options = CurrentEngineProcess().queryOptions;
    const QueryOptions before = options;
    options.destination = q.destination == kDestinationVariable ? int16_t(kQueryCountOnly) : q.destination;
    std::memcpy(options.name, q.name, size_t(q.name[0] > kNameLimit ? kNameLimit : q.name[0]) + 1);
    options.limit = q.limitFlag && q.limit > 0 ? q.limit : 0;
    std::vector<CriterionLine> engineLines = lines;
    for (CriterionLine& line : engineLines) line.value = QueryLineValue(line.value);
    found = RunQuery(table, engineLines, inSelection);
    options = before;  // interrupted or refused: the engine's error stays pending, nothing delivered
  }
  if (found < 0) {
    SetOK(false);
    return -1;
  }
  FinishDeliveredQuery(table, found);
  return found;
}

namespace {

struct FormulaQuery {
  TbHandle line;
  int16_t table;
};

bool FormulaHolds(void* context) {
  const FormulaQuery& q = *static_cast<FormulaQuery*>(context);
  if (PendingRuntimeError() != 0) return false;
  LangValue result;
  const bool described = DebuggerPushTableFormula(q.table);
  EvaluateLine(q.line, nullptr, nullptr, kValueMode, &result, q.table, 0, nullptr, 0, nullptr, nullptr);
  if (described) DebuggerPopTraceList();
  const bool matches = result.tag == kLangBoolean && result.boolean;
  DisposeValue(result);
  return matches;
}

bool FormulaMatches(int16_t table, void* context) { return EvaluateFormulaOnRecord(table, FormulaHolds, context); }

}  // namespace

int16_t QueryByFormulaText(int16_t table, const unsigned char* text, bool inSelection) {
  SetOK(false);
  PendingRuntimeError() = 0;  // the user's query, no method's: an old error does not stop it
  TbHandle source = TbNewHandle(text[0]);
  if (!source) return kErrorNotAvailable;
  std::memcpy(*source, text + 1, text[0]);
  // The formula's words name the fields of the queried table.
  LanguageTask* task = CurrentLanguageTask();
  const int16_t keptTable = task->defaultTable;
  task->defaultTable = table;
  TbHandle line = nullptr;
  const TokeniserServices& tokeniser = Installed<TokeniserServices>();
  tokeniser.tokenise(nullptr, &line, source, text[0], 0);
  TbDisposeHandle(source);
  task->defaultTable = keptTable;
  if (!line || !tokeniser.checkFormula(line, table)) {
    if (line) TbDisposeHandle(line);
    ShowRuntimeError(kErrorSyntax, table, nullptr, 0, nullptr, 0);
    return kErrorSyntax;
  }
  const int16_t error = QueryByFormulaLine(table, line, inSelection);
  TbDisposeHandle(line);
  return error;
}

int16_t QueryByFormulaLine(int16_t table, TbHandle line, bool inSelection) {
  FormulaQuery query{line, table};
  int32_t found = -1;
  if (RecordsOnClient() && SendClientQuerySettings() == 0)
    found = Installed<ClientSearchServices>().queryByFormula(table, inSelection, FormulaMatches, &query);
  if (found >= 0) FinishDeliveredQuery(table, found);
  const int16_t error = PendingRuntimeError();
  SetOK(found >= 0 && error == 0);
  return error != 0 ? error : found < 0 ? kNoServer : 0;
}

void RegisterQueryCommands() {
  for (int16_t c : {kCmdSum, kCmdMean, kCmdMax, kCmdMin, kCmdStandardDeviation, kCmdVariance, kCmdSumSquares})
    RegisterCommandRoutine(c, CmdStatistic);
  RegisterCommandRoutine(kCmdQueryByCriteria, CmdQueryByCriteria);
  RegisterCommandRoutine(kCmdQueryByCriteriaInSelection, CmdQueryByCriteria);
  RegisterCommandRoutine(kCmdQueryByIndex, CmdQueryByIndex);
  RegisterCommandRoutine(kCmdQueryByForm, CmdQueryByForm);
  for (int16_t c : {kCmdQuery, kCmdQueryInSelection, kCmdQueryByFormula}) RegisterCommandRoutine(c, CmdQueryByCode);
  RegisterCommandRoutine(kCmdQueryWithArray, CmdQueryWithArray);
  RegisterCommandRoutine(kCmdQueryByValues, CmdQueryByValues);
  RegisterCommandRoutine(kCmdFindKey, CmdFindKey);
  RegisterCommandRoutine(kCmdOrderBy, CmdOrderBy);
  RegisterCommandRoutine(kCmdOrderByIndex, CmdOrderByIndex);
  RegisterCommandRoutine(kCmdOrderByExpression, CmdOrderByExpression);
  RegisterCommandRoutine(kCmdOrderByExpressionRefused, CmdOrderByExpression);
  RegisterCommandRoutine(kCmdSetIndexScanLimit, CmdSetIndexScanLimit);
  RegisterCommandRoutine(kCmdSetQueryDestination, CmdSetQueryDestination);
  RegisterCommandRoutine(kCmdSetQueryLimit, CmdSetQueryLimit);
  RegisterCommandRoutine(kCmdReleaseOtherLocks, CmdReleaseOtherLocks);
}
