#include "language/commands/SelectionArrayCommands.h"

#include <cstring>

#include "language/commands/ClientSearchAccess.h"
#include "language/commands/CommandSupport.h"
#include "language/commands/DatabaseAccess.h"
#include "language/core/CommandDispatch.h"
#include "language/core/NumberResults.h"
#include "language/core/TableDescriptors.h"
#include "language/core/VariableReferences.h"
#include "toolbox/values/ArrayLayouts.h"
#include "toolbox/dialogs/ErrorReports.h"

namespace {

constexpr int32_t kWholeSelectionEnd = 2000000000;

// The lines' fields checked, then positions first to last of the transfer table's selection copied
// into the lines' arrays.
int16_t FetchLines(ACVCritArray& lines, int32_t first, int32_t last, CritArrayReport* report) {
  for (int32_t n = 0; n < lines.CountLines(); ++n) {
    const CritArrayLine& line = lines.Line(n);
    TbHandle descriptor = GetTableDescriptor(line.table);
    if (line.subtablePath > 0 || !line.array || (descriptor && FieldType(descriptor, line.field) == kFieldSubtable))
      return kSelectionArraysBadField;
  }
  const int16_t error = lines.SelectionToArrays(first, last, false);
  if (report && lines.Report().message != 0) *report = lines.Report();
  return error;
}

// The server program loads the records itself: a record the method is editing is set aside.
void PrepareLines(ACVCritArray& lines) { lines.SetSetAside(!RecordsOnClient()); }

int16_t FetchPairs(int32_t first, int32_t last, const std::vector<FieldArrayPair>& pairs,
                   CritArrayReport* report) {
  if (pairs.empty()) return 0;
  ACVCritArray lines(pairs.front().table);
  PrepareLines(lines);
  for (const FieldArrayPair& pair : pairs) {
    if (pair.insideSubtable || !pair.array) return kSelectionArraysBadField;
    lines.AddValueLineByNumber(pair.array, pair.table, pair.field);
  }
  return FetchLines(lines, first, last, report);
}

// The range of a command's positions (from 1) as the selection's positions from 0.
void PositionsFromOne(int32_t firstPosition, int32_t lastPosition, int32_t* first, int32_t* last) {
  *first = firstPosition - 1;
  *last = lastPosition - 1;
  if (*last < *first) *last = *first - 1;
}

}  // namespace

int16_t CmdSelectionToArrays(const std::vector<FieldArrayPair>& pairs, CritArrayReport* report) {
  return FetchPairs(0, kWholeSelectionEnd, pairs, report);
}

int16_t CmdSelectionRangeToArrays(int32_t firstPosition, int32_t lastPosition,
                                  const std::vector<FieldArrayPair>& pairs, CritArrayReport* report) {
  int32_t first = 0, last = 0;
  PositionsFromOne(firstPosition, lastPosition, &first, &last);
  return FetchPairs(first, last, pairs, report);
}

namespace {

constexpr int16_t kCmdSelectionToArrays = 260;
constexpr int16_t kCmdSelectionRangeToArrays = 368;
constexpr int16_t kErrorNotArray = 76;

// The (field; array variable) pairs from parameter `from` on, each a variable line. False with the
// runtime error raised for a parameter that is no field, no variable or no array.
bool ReadPairs(CommandCall& call, int16_t from, ACVCritArray& lines) {
  for (int16_t n = from; n + 1 <= call.paramCount; n = int16_t(n + 2)) {
    const ValueReference* field = call.params[n - 1] && ParamIsReference(call, int16_t(n - 1))
                                      ? ParamReference(call, int16_t(n - 1))
                                      : nullptr;
    if (!field || field->kind != kReferenceField || field->field.field == 0) {
      RaiseCommandError(kSelectionArraysBadField, call);
      return false;
    }
    const ValueReference* variable = call.params[n] && ParamIsReference(call, n) ? ParamReference(call, n) : nullptr;
    if (!variable || variable->kind != kReferenceVariable) {
      RaiseCommandError(kErrorVariableExpected, call);
      return false;
    }
    lines.AddVariableLineFromToken(*variable, *field);
  }
  if (lines.CountLines() == 0) {
    RaiseCommandError(kErrorVariableExpected, call);
    return false;
  }
  if (!lines.ReadVariables()) {
    RaiseCommandError(kErrorNotArray, call);
    return false;
  }
  return true;
}

// 260 and 368 as the dispatcher runs them: the range (368), the pairs, the fetch, and each array
// stored back into its variable.
void RunSelectionToArrays(CommandCall& call) {
  const bool range = call.command == kCmdSelectionRangeToArrays;
  const int16_t from = range ? 3 : 1;
  ACVCritArray lines(DefaultTableOf(call));
  PrepareLines(lines);
  if (!ReadPairs(call, from, lines) || (!RecordsOnClient() && !ServerReachable(call))) return;
  int32_t first = 0, last = kWholeSelectionEnd;
  if (range) {
    const LangValue* firstValue = ParamValueAt(call, 1);
    const LangValue* lastValue = ParamValueAt(call, 2);
    PositionsFromOne(firstValue ? ValueToLong(*firstValue) : 0, lastValue ? ValueToLong(*lastValue) : 0, &first, &last);
  }
  CritArrayReport report;
  const int16_t error = FetchLines(lines, first, last, &report);
  if (error != 0) {
    RaiseCommandError(error, call);
    return;
  }
  lines.WriteVariables();
  if (report.message != 0) ReportError(report.message, int16_t(report.code));
}

}  // namespace

void RegisterSelectionArrayCommands() {
  RegisterCommandRoutine(kCmdSelectionToArrays, RunSelectionToArrays);
  RegisterCommandRoutine(kCmdSelectionRangeToArrays, RunSelectionToArrays);
}
