/*
 * Collects array lines, each tying a table's field to an array, and fills those arrays from a
 * range of selected records. Lines added with a value are ready at once; lines added with a
 * variable must go through ReadVariables before SelectionToArrays, and WriteVariables afterwards
 * stores the filled arrays back. While fSetAside is on, adding a line also sets aside the table's
 * edited record, which stays in fSavers until it is restored.
 */
#include "language/commands/ACVCritArray.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "language/commands/DatabaseAccess.h"
#include "language/core/ClientSearchServices.h"
#include "language/core/CommandCall.h"
#include "language/core/VariableReferences.h"
#include "toolbox/values/ArrayLayouts.h"
#include "server/engine/SelectionArrays.h"

namespace {

constexpr int16_t kFetchMessage = 87;

}  // namespace

ACVCritArray::~ACVCritArray() {
  RestoreEditedRecords();
  fExtras.clear();
  fLines.clear();
}

void ACVCritArray::AddValueLineByNumber(LangValue* value, int16_t table, int16_t field) {
  CritArrayLine line{};
  line.table = table != 0 ? table : fOwnerTable;
  line.field = field;
  line.arrayKind = value->tag;
  // The width is one less than the element size, so 21-byte elements give 20; other array kinds
  // get 0.
  line.stringWidth = int16_t(value->tag == kLangStringArray ? ArrayElementSize(*value) - 1 : 0);
  line.array = value;
  line.loaded = 1;
  SetAsideEditedRecord(line.table);
  fLines.push_back(line);
}

void ACVCritArray::AddVariableLine(const VariableRef& variable, const ValueReference& field) {
  CritArrayLine line{};
  line.table = field.field.table != 0 ? field.field.table : fOwnerTable;
  line.field = field.field.field;
  // Clamped to fit a byte: a path length of -1 becomes 0, and 300 becomes 255.
  line.subtablePath = uint8_t(std::clamp<int16_t>(field.field.pathLength, 0, UINT8_MAX));
  line.arrayKind = kLangUndefined;
  line.variable = variable;
  SetAsideEditedRecord(line.table);
  fLines.push_back(line);
}

void ACVCritArray::AddVariableLineFromToken(const ValueReference& variable, const ValueReference& field) {
  VariableRef ref;
  MakeVariableRef(variable, ref);
  ref.element = -1;
  AddVariableLine(ref, field);
}

namespace {

bool SameVariable(const VariableRef& a, const VariableRef& b) {
  return a.scope == b.scope && a.callLevel == b.callLevel && a.name[0] == b.name[0] &&
         std::memcmp(a.name + 1, b.name + 1, a.name[0]) == 0;
}

}  // namespace

// Returns false at the first variable that holds no array; lines before it stay loaded, and a
// later call skips them.
bool ACVCritArray::ReadVariables() {
  for (size_t n = 0; n < fLines.size(); ++n) {
    CritArrayLine& line = fLines[n];
    if (line.variable.name[0] == 0 || line.loaded) continue;
    size_t first = 0;
    while (first < n && !(fLines[first].loaded && SameVariable(fLines[first].variable, line.variable))) ++first;
    if (first < n) {
      // Lines naming the same variable share one array, so it is fetched once and WriteVariables
      // can store it once.
      line.array = fLines[first].array;
    } else {
      LangValue array;
      GetReferencedVariable(line.variable, array);
      if (!IsLangArrayType(array.tag)) return false;
      fVariableValues.push_back(array);
      // The line keeps a pointer into fVariableValues, so elements there must not move while lines
      // use them.
      line.array = &fVariableValues.back();
    }
    line.arrayKind = line.array->tag;
    line.stringWidth = int16_t(line.arrayKind == kLangStringArray ? ArrayElementSize(*line.array) - 1 : 0);
    line.loaded = 1;
  }
  return true;
}

void ACVCritArray::WriteVariables() {
  for (size_t n = 0; n < fLines.size(); ++n) {
    const CritArrayLine& line = fLines[n];
    if (line.variable.name[0] == 0 || !line.loaded) continue;
    bool earlier = false;
    for (size_t m = 0; m < n && !earlier; ++m) earlier = fLines[m].loaded && SameVariable(fLines[m].variable, line.variable);
    if (!earlier) SetReferencedVariable(line.variable, *line.array);
  }
}

void ACVCritArray::SetAsideEditedRecord(int16_t table) {
  if (!fSetAside) return;
  // A table set aside already has no current record: a second saver would hold nothing.
  auto saver = std::make_unique<EditedRecordSaver>(table);
  if (saver->HoldsRecord()) fSavers.push_back(std::move(saver));
}

// Clearing the savers makes a second call harmless, as when the destructor runs after
// SelectionToArrays.
void ACVCritArray::RestoreEditedRecords() {
  for (auto& saver : fSavers) saver->Restore();
  fSavers.clear();
}

bool ACVCritArray::CopyRangeToArrays(int16_t table, int32_t first, int32_t last, bool quiet) {
  std::vector<ArrayColumn> columns;
  for (const CritArrayLine& line : fLines) columns.push_back(ArrayColumn{line.field, line.table, line.array});
  const int16_t error = SelectionRangeToArrays(table, columns, first, last, true);
  fCopyError = error;
  // A quiet call leaves fReport untouched, but fCopyError records the result either way.
  if (error != 0 && !quiet) fReport = CritArrayReport{kFetchMessage, error};
  return error == 0;
}

int16_t ACVCritArray::SelectionToArrays(int32_t first, int32_t last, bool quiet) {
  if (fLines.empty()) return 0;
  if (RecordsOnClient()) {
    std::vector<ClientArrayField> fields;
    for (const CritArrayLine& line : fLines)
      fields.push_back({line.field, line.table, int16_t(line.arrayKind), line.stringWidth, line.array});
    return Installed<ClientSearchServices>().fieldsToArrays(TransferTable(), first, last, fields);
  }
  // A failed local copy still returns 0 here; the error is found in fCopyError.
  CopyRangeToArrays(TransferTable(), first, last, quiet);
  RestoreEditedRecords();
  return 0;
}
