#include "services/importexport/ODBC_IE.h"

#include <algorithm>
#include <cstdlib>

#include "language/core/TableDescriptors.h"
#include "platform/porting/TbFileNames.h"
#include "platform/porting/TbTextConversion.h"
#include "services/importexport/IE_Field.h"
#include "services/importexport/IE_Settings.h"
#include "services/importexport/ImportExportAlerts.h"
#include "services/importexport/ImportExportState.h"
#include "services/importexport/ODBCCommands.h"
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

ODBC_IE_Settings::ODBC_IE_Settings(int16_t table) : IE_Settings(table, false) { format = kFormatOdbc; }

ODBC_IE_Settings::~ODBC_IE_Settings() {
  // The transfer object works on the connection: it goes first.
  engine.reset();
}

CODBCDatabase* ODBC_IE_Settings::Connection() const {
  return fConnection && fConnection->connected ? fConnection : nullptr;
}

bool ODBC_IE_Settings::UseCommandsConnection() {
  ODBCCommands* odbc = ExistingODBCCommands();
  if (!odbc || !odbc->connection || !odbc->connection->connected) return false;
  fConnection = odbc->connection.get();
  return true;
}

bool ODBC_IE_Settings::ConnectODBC(const std::string& dataSource, std::string* message) {
  auto connection = std::make_unique<CODBCDatabase>();
  if (connection->Connect(dataSource, nullptr, nullptr) != 0) {
    if (message) *message = connection->error.message;
    return false;
  }
  engine.reset();
  columns.clear();
  fOwn = std::move(connection);
  fConnection = fOwn.get();
  sourceTable.clear();
  return true;
}

bool ODBC_IE_Settings::SetImportTable(const std::string& name) {
  columns.clear();
  engine.reset();
  if (!Connection() || name.empty()) return false;
  format = kFormatOdbc;
  sourceTable = name;
  engine = std::make_unique<CODBC_IE>(*this, *fConnection, true, name);
  return engine->AnalyseFile() == 0;
}

bool ODBC_IE_Settings::SetExportTable(const std::string& name) {
  if (!Connection() || name.empty()) return false;
  format = kFormatOdbc;
  engine = std::make_unique<CODBC_IE>(*this, *fConnection, false, name);
  for (auto& item : items) item->owner = engine.get();
  return true;
}

void ODBC_IE_Settings::Write(std::vector<uint8_t>* blob) const {
  SettingsBytes out;
  out.Put32(kSettingsProgramVersion);
  out.Put16(kSettingsVersion);
  out.Put8(2);
  out.Put16(table);
  out.Put8(kFormatOdbc);
  out.Put16(keptForm);
  out.Put16(form);
  out.Put8(formOption);
  out.Put8(reserved2);
  out.Put8(allRecords);
  out.Put8(createTable);
  out.Put16(importMode);
  std::string macName;
  if (!TbUtf8ToMacRoman(sourceTable, &macName)) macName.clear();
  out.PutString(macName);
  if (table != 0) {
    const bool import = engine && engine->IsImport();
    const auto& list = import ? columns : items;
    const size_t count = std::min<size_t>(list.size(), 32767);
    out.Put16(int16_t(count));
    for (size_t i = 0; i < count; ++i) {
      const IE_Field& f = *list[i];
      const bool field = f.item && f.item->field != 0;
      out.Put16(field ? f.item->table : int16_t(0));
      out.Put16(field ? f.item->field : int16_t(0));
      out.PutString(field || !f.item ? std::string() : f.item->text);
      out.Put8(field ? f.item->FieldType() : f.kind);
      out.Put16(field ? f.item->AlphaLength() : f.width);
    }
  }
  *blob = out.Bytes();
}

bool ODBC_IE_Settings::Read(const std::vector<uint8_t>& blob, std::vector<ListEntry>* list) {
  SettingsBytes in(blob);
  int16_t storedTable = 0, kept = 0, storedForm = 0, mode = 0, count = 0;
  uint8_t storedFormat = 0, useForm = 0, option = 0, all = 0, create = 0;
  if (ReadSettingsHead(in) == 0) {
    ShowImportExportError(kAlertUnknownSettingsVersion, 0, "");
    return false;
  }
  std::string name;
  in.Get16(&storedTable);
  in.Get8(&storedFormat);
  in.Get16(&kept);
  in.Get16(&storedForm);
  in.Get8(&useForm);
  in.Get8(&option);
  in.Get8(&all);
  in.Get8(&create);
  in.Get16(&mode);
  in.GetString(&name);
  std::vector<ListEntry> entries;
  // Entries are read while the bytes hold them, whatever the count says.
  if (storedTable != 0 && in.Get16(&count) && count > 0)
    for (int16_t i = 0; i < count && in.Ok(); ++i) {
      ListEntry e;
      in.Get16(&e.table);
      in.Get16(&e.field);
      in.GetString(&e.text);
      in.Get8(&e.kind);
      in.Get16(&e.width);
      if (in.Ok()) entries.push_back(std::move(e));
    }
  if (!in.Ok() || storedFormat != kFormatOdbc || mode < kImportAdd || mode > kImportUpdate) {
    ShowImportExportError(kAlertUnknownSettingsVersion, 0, "");
    return false;
  }
  keptForm = kept;
  form = storedForm;
  formOption = useForm;
  reserved2 = option;
  allRecords = all;
  createTable = create;
  importMode = mode;
  sourceTable = TbMacRomanToUtf8(name);
  *list = std::move(entries);
  return true;
}
