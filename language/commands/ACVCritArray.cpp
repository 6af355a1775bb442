#include "language/commands/ACVCritArray.h"

#include "language/commands/DatabaseAccess.h"
#include "language/core/ClientSearchServices.h"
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
  line.stringWidth = int16_t(value->tag == kLangStringArray ? ArrayElementSize(*value) - 1 : 0);
  line.array = value;
  SetAsideEditedRecord(line.table);
  fLines.push_back(line);
}

void ACVCritArray::SetAsideEditedRecord(int16_t table) {
  if (!fSetAside) return;
  // A table set aside already has no current record: a second saver would hold nothing.
  auto saver = std::make_unique<EditedRecordSaver>(table);
  if (saver->HoldsRecord()) fSavers.push_back(std::move(saver));
}

void ACVCritArray::RestoreEditedRecords() {
  for (auto& saver : fSavers) saver->Restore();
  fSavers.clear();
}

bool ACVCritArray::CopyRangeToArrays(int16_t table, int32_t first, int32_t last, bool quiet) {
  std::vector<ArrayColumn> columns;
  for (const CritArrayLine& line : fLines) columns.push_back(ArrayColumn{line.field, line.table, line.array});
  const int16_t error = SelectionRangeToArrays(table, columns, first, last, true);
  fCopyError = error;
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
  CopyRangeToArrays(TransferTable(), first, last, quiet);
  RestoreEditedRecords();
  return 0;
}
