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

int16_t FetchPairs(int32_t first, int32_t last, const std::vector<FieldArrayPair>& pairs,
                   CritArrayReport* report) {
  if (pairs.empty()) return 0;
  for (const FieldArrayPair& pair : pairs) {
    TbHandle descriptor = GetTableDescriptor(pair.table);
    if (pair.insideSubtable || !pair.array || (descriptor && FieldType(descriptor, pair.field) == kFieldSubtable))
      return kSelectionArraysBadField;
  }
  ACVCritArray lines(pairs.front().table);
  // The server program loads the records itself: a record the method is editing is set aside.
  lines.SetSetAside(!RecordsOnClient());
  for (const FieldArrayPair& pair : pairs) lines.AddVariableLine(pair.array, pair.table, pair.field);
  const int16_t error = lines.SelectionToArrays(first, last, false);
  if (report && lines.Report().message != 0) *report = lines.Report();
  return error;
}

}  // namespace

int16_t CmdSelectionToArrays(const std::vector<FieldArrayPair>& pairs, CritArrayReport* report) {
  return FetchPairs(0, kWholeSelectionEnd, pairs, report);
}

int16_t CmdSelectionRangeToArrays(int32_t firstPosition, int32_t lastPosition,
                                  const std::vector<FieldArrayPair>& pairs, CritArrayReport* report) {
  const int32_t first = firstPosition - 1;
  int32_t last = lastPosition - 1;
  if (last < first) last = first - 1;
  return FetchPairs(first, last, pairs, report);
}

namespace {

constexpr int16_t kCmdSelectionToArrays = 260;
constexpr int16_t kCmdSelectionRangeToArrays = 368;
constexpr int16_t kErrorNotArray = 76;

bool SameVariable(const VariableRef& a, const VariableRef& b) {
  return a.scope == b.scope && a.callLevel == b.callLevel && a.name[0] == b.name[0] &&
         std::memcmp(a.name + 1, b.name + 1, a.name[0]) == 0;
}

// The (field; array variable) pairs from parameter `from` on: the field reference as a pair, the
// array fetched from its variable into `arrays` (which the caller sized). False with the runtime
// error raised for a parameter that is no field, no variable or no array.
bool ReadPairs(CommandCall& call, int16_t from, std::vector<FieldArrayPair>& pairs, std::vector<VariableRef>& refs,
               std::vector<LangValue>& arrays) {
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
    VariableRef ref;
    MakeVariableRef(*variable, ref);
    ref.element = -1;
    // A variable named twice is one array: both pairs fill the one copy, stored back once.
    size_t at = 0;
    while (at < refs.size() && !SameVariable(refs[at], ref)) ++at;
    if (at == refs.size()) {
      LangValue array;
      GetReferencedVariable(ref, array);
      if (!IsLangArrayType(array.tag)) {
        RaiseCommandError(kErrorNotArray, call);
        return false;
      }
      refs.push_back(ref);
      arrays.push_back(array);
    }
    FieldArrayPair pair;
    pair.table = field->field.table != 0 ? field->field.table : DefaultTableOf(call);
    pair.field = field->field.field;
    pair.insideSubtable = field->field.pathLength > 0;
    pair.array = &arrays[at];
    pairs.push_back(pair);
  }
  if (pairs.empty()) {
    RaiseCommandError(kErrorVariableExpected, call);
    return false;
  }
  return true;
}

// 260 and 368 as the dispatcher runs them: the range (368), the pairs, the fetch, and each array
// stored back into its variable.
void RunSelectionToArrays(CommandCall& call) {
  const bool range = call.command == kCmdSelectionRangeToArrays;
  const int16_t from = range ? 3 : 1;
  const int32_t pairCount = call.paramCount >= from ? (call.paramCount - from + 1) / 2 : 0;
  std::vector<FieldArrayPair> pairs;
  std::vector<VariableRef> refs;
  std::vector<LangValue> arrays;
  arrays.reserve(size_t(pairCount));  // the pairs point into it
  if (!ReadPairs(call, from, pairs, refs, arrays) || (!RecordsOnClient() && !ServerReachable(call))) return;
  CritArrayReport report;
  int16_t error = 0;
  if (range) {
    const LangValue* first = ParamValueAt(call, 1);
    const LangValue* last = ParamValueAt(call, 2);
    error = CmdSelectionRangeToArrays(first ? ValueToLong(*first) : 0, last ? ValueToLong(*last) : 0, pairs, &report);
  } else {
    error = CmdSelectionToArrays(pairs, &report);
  }
  if (error != 0) {
    RaiseCommandError(error, call);
    return;
  }
  for (size_t i = 0; i < refs.size(); ++i) SetReferencedVariable(refs[i], arrays[i]);
  if (report.message != 0) ReportError(report.message, int16_t(report.code));
}

}  // namespace

void RegisterSelectionArrayCommands() {
  RegisterCommandRoutine(kCmdSelectionToArrays, RunSelectionToArrays);
  RegisterCommandRoutine(kCmdSelectionRangeToArrays, RunSelectionToArrays);
}
