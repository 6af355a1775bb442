#include "services/importexport/ODBC_IE.h"

#include <algorithm>
#include <cstdlib>

#include "language/core/TableDescriptors.h"
#include "platform/porting/TbFileNames.h"
#include "services/importexport/IE_Field.h"
#include "services/importexport/IE_Settings.h"
#include "services/importexport/ImportExportAlerts.h"
#include "services/importexport/ImportExportState.h"
#include "services/importexport/ODBCDatabase.h"
#include "services/importexport/ODBCRecordSet.h"
#include "services/importexport/ODBCTypes.h"
#include "toolbox/graphics/ProgressHooks.h"
#include "toolbox/views/ProgressCalls.h"
#include "language/core/RuntimeErrors.h"

CODBC_IE::CODBC_IE(IE_Settings& owner, CODBCDatabase& connection, bool importing, std::string table)
    : IE(owner), fConnection(connection), fImporting(importing), fTable(std::move(table)) {
  fStatement = std::make_unique<CODBCRecordSet>(&fConnection);
}

CODBC_IE::~CODBC_IE() = default;

std::string CODBC_IE::QuotedName(const std::string& name) const {
  const char quote = IdentifierQuote(fConnection);
  std::string quoted(1, quote);
  for (char c : name) {
    if (c == quote) quoted += quote;
    quoted += c;
  }
  return quoted + quote;
}

// The source's columns become the import's columns, named and of the kind their SQL types give.
int16_t CODBC_IE::AnalyseFile() {
  if (!fImporting) return Rewind();
  ForgetBlock();
  settings.columns.clear();
  currentRecord = 0;
  recordCount = 0;
  if (fTable.empty()) return 0;
  if (Rewind() != 0) return 1;
  fColumnKinds.clear();
  for (int16_t n = 1; n <= fStatement->resultColumns; ++n) {
    std::string name;
    int16_t type = 0;
    if (!fStatement->DescribeColumn(n, &name, &type)) return 1;
    const uint8_t kind = FieldTypeOfSqlType(type);
    fColumnKinds.push_back(kind);
    settings.AppendImportField(kind, name.substr(0, 255), 0);
  }
  return 0;
}

int16_t CODBC_IE::Rewind() {
  if (!fImporting) return IE::Rewind();
  currentRecord = 0;
  fStatement->Close();
  if (fStatement->Prepare("SELECT * FROM " + QuotedName(fTable)) != 0 || fStatement->Execute() != 0) {
    fFault = "The table \"" + fTable + "\" could not be read: " + fStatement->GetError().message;
    CurrentImportExportState().error = true;
    return 1;
  }
  // Until the last row has been read the count is an estimate that grows with every row.
  recordCount = -1;
  return 0;
}

int16_t CODBC_IE::ReadRecord() {
  if (fTable.empty()) return 0;
  if (fStatement->Fetch() != 0) {
    fFault = "A row of \"" + fTable + "\" could not be read: " + fStatement->GetError().message;
    CurrentImportExportState().error = true;
    return 1;
  }
  if (fStatement->IsAtEnd()) {
    recordCount = currentRecord;
    return kEndOfData;
  }
  const int32_t element = currentRecord - firstOfBlock;
  for (size_t i = 0; i < settings.columns.size() && i < fColumnKinds.size(); ++i) {
    IE_Field& column = *settings.columns[i];
    const uint8_t type = column.item && column.item->field ? column.item->FieldType() : fColumnKinds[i];
    LangValue value;
    if (!fStatement->ReadColumn(int16_t(i + 1), ValueKindOfFieldType(type), &value)) {
      fFault = "A value of \"" + fTable + "\" could not be read: " + fStatement->GetError().message;
      CurrentImportExportState().error = true;
      return 1;
    }
    column.SetFromValue(value, element);
    DisposeValueContents(value);
  }
  CountRecord(false);
  return 0;
}

// The insert names the columns by the export's field items; the values go as parameters.
bool CODBC_IE::WriteHeader() {
  fFieldItems.clear();
  std::string columns, markers;
  for (size_t i = 0; i < settings.items.size(); ++i) {
    const IE_Field& item = *settings.items[i];
    if (!item.item || !item.item->field) continue;
    fFieldItems.push_back(i);
    if (!columns.empty()) columns += ", ", markers += ", ";
    columns += QuotedName(TbMacRomanToUtf8(item.GetTitle(false, false)));
    markers += "?";
  }
  if (fFieldItems.empty()) return false;
  fStatement->Close();
  if (fStatement->Prepare("INSERT INTO " + QuotedName(fTable) + " (" + columns + ") VALUES (" + markers + ")") != 0) {
    fFault = "Rows cannot be added to \"" + fTable + "\": " + fStatement->GetError().message;
    return false;
  }
  return true;
}

bool CODBC_IE::WriteRecord(int32_t element) {
  fStatement->ResetParameters();
  int16_t number = 0;
  for (size_t i : fFieldItems) {
    const LangValue* v = settings.items[i]->Element(element);
    LangValue empty;
    empty.tag = kLangText;
    empty.text.length = 0;
    empty.text.handle = nullptr;
    if (fStatement->AddInputParameter(++number, v && v->tag != kLangUndefined ? *v : empty) != 0 ||
        (i == fFieldItems.back() && fStatement->Execute() != 0)) {
      fFault = "A row could not be added to \"" + fTable + "\": " + fStatement->GetError().message;
      return false;
    }
  }
  fStatement->CloseCursor();
  return true;
}

bool CODBC_IE::RunExport() {
  ImportExportState& state = CurrentImportExportState();
  state.cancel = false;
  unsigned char title[81] = {0};
  const std::string text = "Export ODBC";
  title[0] = uint8_t(text.size());
  std::copy(text.begin(), text.end(), title + 1);
  BeginProgressSimple(title, 17);
  const WholeTableSelection whole(settings);
  Rewind();
  previewing = false;
  ChooseTransferMode();
  EnsureBlock(0, BlockSize());
  bool written = WriteHeader();
  const int32_t count = std::abs(recordCount);
  for (int32_t i = 0; written && i < count && !state.cancel && PendingRuntimeError() == 0; ++i) {
    if (i >= firstOfBlock + BlockSize()) EnsureBlock(i, BlockSize());
    written = WriteRecord(i - firstOfBlock);
    UpdateProgress(i + 1, count);
  }
  EndProgress();
  previewing = true;
  for (auto& item : settings.items) item->ResetValues();
  firstOfBlock = kNoBlock;
  if (!fFault.empty()) ShowImportExportText(fFault + ".");
  const bool cancelled = state.cancel;
  state.cancel = false;
  // A refused row fails the export: a user must not take a partial table for a whole one.
  return !cancelled && written;
}
