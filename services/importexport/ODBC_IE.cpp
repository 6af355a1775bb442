/*
 * Moves rows between a table of an ODBC connection and the import and export settings, and stores
 * those settings as bytes. The settings hold the connection, their own or a borrowed one, and own
 * the transfer object, which works on that connection and must be destroyed before it. An import
 * analyses the table into columns, rewinds to open it, then reads row by row into the current
 * block. An export matches field items to columns, prepares one insert and executes it for each
 * record. Failures leave a text in fFault, which the caller shows.
 */
#include "services/importexport/ODBC_IE.h"

#include <algorithm>
#include <cstdlib>
#include <strings.h>

#include "language/commands/DatabaseAccess.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbFileNames.h"
#include "platform/porting/TbTextConversion.h"
#include "services/importexport/IE_Dialog.h"
#include "services/importexport/IE_Field.h"
#include "services/importexport/IE_Settings.h"
#include "services/importexport/ImportExportAlerts.h"
#include "services/importexport/ImportExportState.h"
#include "services/importexport/ODBCCatalog.h"
#include "services/importexport/ODBCCommands.h"
#include "services/importexport/ODBCDatabase.h"
#include "services/importexport/ODBCRecordSet.h"
#include "services/importexport/ODBCTypes.h"
#include "toolbox/graphics/ProgressHooks.h"
#include "toolbox/views/ProgressCalls.h"
#include "language/core/RuntimeErrors.h"

// Just one of fImport and fExport is made, by direction, so methods for the other direction must
// not use the missing one.
CODBC_IE::CODBC_IE(IE_Settings& owner, CODBCDatabase& connection, bool importing, std::string table)
    : IE(owner), fConnection(connection), fImporting(importing) {
  if (fImporting) fImport = std::make_unique<ImportTable>(&fConnection);
  else fExport = std::make_unique<ExportTable>(&fConnection);
  SetTable(table);
}

CODBC_IE::~CODBC_IE() = default;

// The listing is built with the address of fTable, so the old one goes before the name changes.
// Names are cut at 255 bytes, and an empty name leaves no listing.
void CODBC_IE::SetTable(const std::string& name) {
  fColumns.reset();
  fTable = name.substr(0, 255);
  if (!fTable.empty()) fColumns = std::make_unique<ListColumn>(&fConnection, &fTable);
}

const std::vector<std::string>& CODBC_IE::TableList() {
  if (!fTablesListed) {
    // Set before the listing is asked for, so the driver is asked once per transfer object, even
    // when the answer is an empty list.
    fTablesListed = true;
    fConnection.TableNames(&fTableNames);
  }
  return fTableNames;
}

// -1 means that no table is set; WriteHeader treats that as 0 columns.
int16_t CODBC_IE::ColumnCount() { return fColumns ? fColumns->GetColumnCount() : int16_t(-1); }

const ColumnsInfo* CODBC_IE::ColumnInfo(int16_t n) { return fColumns ? fColumns->GetColumnInfo(n) : nullptr; }

std::string CODBC_IE::ColumnName(int16_t n) {
  const ColumnsInfo* info = ColumnInfo(n);
  return info ? info->name : std::string();
}

// A column that is not listed counts as a VARCHAR.
int16_t CODBC_IE::ColumnSQLType(int16_t n) {
  constexpr int16_t kSqlVarchar = 12;
  const ColumnsInfo* info = ColumnInfo(n);
  return info ? info->sqlType : kSqlVarchar;
}

int16_t CODBC_IE::SetColumn(int16_t column, uint8_t kind, int16_t size) {
  if (fImport) fImport->SetColumn(column, kind, size);
  return 0;
}

std::string CODBC_IE::QuotedName(const std::string& name) const {
  return QuoteIdentifier(name, IdentifierQuote(fConnection));
}

// The source's columns become the import's columns, named and of the kind their SQL types give.
int16_t CODBC_IE::AnalyseFile() {
  if (!fImporting) return Rewind();
  ForgetBlock();
  settings.columns.clear();
  currentRecord = 0;
  recordCount = 0;
  // No table yet is no error: the import just has no columns.
  if (fTable.empty()) return 0;
  if (fImport->SetTable(fTable) != 0 || fImport->RecordSet().CountResultColumns() != 0) {
    fFault = "The table \"" + fTable + "\" could not be read: " + fImport->RecordSet().GetError().message;
    CurrentImportExportState().error = true;
    return 1;
  }
  // Entry i describes result column i + 1 and pairs with settings.columns[i]. Rewind and
  // ReadRecord rely on the two lists keeping this order.
  fColumnKinds.clear();
  CODBCRecordSet& statement = fImport->RecordSet();
  for (int16_t n = 1; n <= statement.resultColumns; ++n) {
    std::string name;
    int16_t type = 0;
    if (!statement.DescribeColumn(n, &name, &type)) return 1;
    const uint8_t kind = FieldTypeOfSqlType(type);
    fColumnKinds.push_back(kind);
    settings.AppendImportField(kind, name.substr(0, 255), 0);
  }
  return Rewind();
}

// Starts an import over by running the table's query again. The kinds are given first because Open
// binds by them, so a column given another field is read in the new kind only after a rewind.
int16_t CODBC_IE::Rewind() {
  if (!fImporting) return IE::Rewind();
  currentRecord = 0;
  // A column read into a field is read in the field's kind.
  for (size_t i = 0; i < fColumnKinds.size(); ++i) {
    const IE_Field* column = i < settings.columns.size() ? settings.columns[i].get() : nullptr;
    const uint8_t type = column && column->item && column->item->field ? column->item->FieldType() : fColumnKinds[i];
    // BLOB columns are named by their value kind, the others by their field type.
    SetColumn(int16_t(i + 1), ValueKindOfFieldType(type) == kLangBlob ? uint8_t(kLangBlob) : type, 0);
  }
  if (fImport->SetTable(fTable) != 0 || fImport->Open(int16_t(fColumnKinds.size())) != 0) {
    fFault = "The table \"" + fTable + "\" could not be read: " + fImport->RecordSet().GetError().message;
    CurrentImportExportState().error = true;
    return 1;
  }
  // Until the last row has been read the count is an estimate that grows with every row.
  recordCount = -1;
  return 0;
}

// Returns 0 for a row stored, kEndOfData after the last one and 1 on failure, with the reason in
// fFault.
int16_t CODBC_IE::ReadRecord() {
  if (fTable.empty()) return 0;
  if (fImport->Fetch() != 0) {
    fFault = "A row of \"" + fTable + "\" could not be read: " + fImport->RecordSet().GetError().message;
    CurrentImportExportState().error = true;
    return 1;
  }
  if (fImport->IsDone()) {
    // The rows read so far are now the exact count, replacing the estimate set by Rewind.
    recordCount = currentRecord;
    return kEndOfData;
  }
  // Fields keep their values by place in the block: record 1250 in a block starting at 1000 is
  // element 250.
  const int32_t element = currentRecord - firstOfBlock;
  for (size_t i = 0; i < settings.columns.size() && i < fColumnKinds.size(); ++i) {
    LangValue value;
    if (fImport->GetValue(int16_t(i + 1), &value) != 0) {
      fFault = "A value of \"" + fTable + "\" could not be read: " + fImport->RecordSet().GetError().message;
      CurrentImportExportState().error = true;
      return 1;
    }
    settings.columns[i]->SetFromValue(value, element);
    // The value read belongs to this loop; without the dispose each text or BLOB read would leak
    // its handle.
    DisposeValueContents(value);
  }
  CountRecord(false);
  return 0;
}

// The insert names the columns the export's field items go to: the one an item names (the export
// dialog's column), else the column of the field's name; the values go as parameters.
bool CODBC_IE::WriteHeader() {
  fFieldItems.clear();
  // A new insert for each run, so that parameters of an earlier run are not added to again.
  fExport = std::make_unique<ExportTable>(&fConnection);
  fExport->SetTableName(fTable);
  const int16_t count = std::max<int16_t>(ColumnCount(), 0);
  // Without the listing no item could find its column: say why rather than name a missing one.
  if (count == 0 && !fConnection.SupportsColumns()) {
    fFault = "The driver of the data source cannot list the columns of \"" + fTable + "\"";
    return false;
  }
  for (size_t i = 0; i < settings.items.size(); ++i) {
    const IE_Field& item = *settings.items[i];
    // Items without a field, such as the blank ones AddExportFields leaves to keep places, are not
    // sent.
    if (!item.item || !item.item->field) continue;
    // Item names are Mac Roman and column names native text, so the title is converted before the
    // comparison. Letter case is ignored, and the first matching column wins.
    const std::string title = TbMacRomanToUtf8(item.name.empty() ? item.GetTitle(false, false) : item.name);
    int16_t column = 0;
    for (int16_t n = 1; n <= count && column == 0; ++n)
      if (strcasecmp(ColumnName(n).c_str(), title.c_str()) == 0) column = n;
    if (column == 0) {
      fFault = "\"" + fTable + "\" has no column \"" + title + "\"";
      return false;
    }
    // Recorded in step with AddParam: the k-th entry here is parameter k, the numbering
    // WriteRecord counts on.
    fFieldItems.push_back(i);
    const uint8_t type = item.item->FieldType();
    // Values sent as characters need room for their text form.
    const bool characters = ValueKindToCType(type) == ValueKindToCType(kLangShortString);
    // An alpha field gets its own length, at least 1: a length of 40 gives 40 and 0 gives 1. Other
    // kinds sent as characters get 255, and the rest get 0.
    fExport->AddParam(column, type, type == kFieldAlpha ? std::max<int16_t>(item.item->AlphaLength(), 1) : characters ? 255 : 0);
  }
  // An insert needs at least one column, and Prepare is passed the listing itself, so it must
  // exist.
  if (fFieldItems.empty() || !fColumns) return false;
  if (fExport->Prepare(*fColumns) != 0) {
    // The export table's own text comes first; the statement's error serves when there is none.
    const std::string reason = fExport->errorText.empty() ? fExport->RecordSet().GetError().message : fExport->errorText;
    fFault = "Rows cannot be added to \"" + fTable + "\": " + reason;
    return false;
  }
  return true;
}

// Fills the parameters in the order of fFieldItems and adds one row. The element counts from the
// start of the block, not of the selection.
bool CODBC_IE::WriteRecord(int32_t element) {
  int16_t number = 0;
  for (size_t i : fFieldItems) {
    const LangValue* v = settings.items[i]->ReadElement(element);
    LangValue empty;
    empty.tag = kLangText;
    empty.text.length = 0;
    empty.text.handle = nullptr;
    // A missing or undefined value is sent as an empty text rather than skipped, so parameter
    // numbers stay in step with the columns.
    if (fExport->SetValue(++number, v && v->tag != kLangUndefined ? *v : empty) != 0) {
      fFault = "A value could not be given to \"" + fTable + "\"";
      return false;
    }
  }
  if (fExport->Execute() != 0) {
    fFault = "A row could not be added to \"" + fTable + "\": " + fExport->RecordSet().GetError().message;
    return false;
  }
  return true;
}

// Runs the whole export: loads the first block, prepares the insert, then writes record by record
// until the end, a failure, a cancel or a runtime error. Returns true only when no row was refused
// and the user did not cancel.
bool CODBC_IE::RunExport() {
  ImportExportState& state = CurrentImportExportState();
  state.cancel = false;
  unsigned char title[81] = {0};
  const std::string text = "Export ODBC";
  // The progress title carries its length in the first byte, 11 here.
  title[0] = uint8_t(text.size());
  std::copy(text.begin(), text.end(), title + 1);
  BeginProgressSimple(title, 17);
  const WholeTableSelection whole(settings);
  Rewind();
  previewing = false;
  ChooseTransferMode();
  EnsureBlock(0, BlockSize());
  bool written = WriteHeader();
  // The record count can be negative, so only its size is used.
  const int32_t count = std::abs(recordCount);
  for (int32_t i = 0; written && i < count && !state.cancel && PendingRuntimeError() == 0; ++i) {
    // Loads the next block once i passes the current one; with a block of 100 starting at 200,
    // record 299 is still element 99 and record 300 needs a new block.
    if (i >= firstOfBlock + BlockSize()) EnsureBlock(i, BlockSize());
    written = WriteRecord(i - firstOfBlock);
    UpdateProgress(i + 1, count);
  }
  EndProgress();
  previewing = true;
  for (auto& item : settings.items) item->ResetValues();
  // The values were just dropped, so the block is marked as not loaded; otherwise the next reader
  // would take the empty items for records.
  firstOfBlock = kNoBlock;
  if (!fFault.empty()) ShowImportExportText(fFault + ".");
  // Kept before the flag is cleared, since the result below still depends on it.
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

// A connection that has dropped counts as none. Methods here test this before they use fConnection
// directly.
CODBCDatabase* ODBC_IE_Settings::Connection() const {
  return fConnection && fConnection->connected ? fConnection : nullptr;
}

// Borrows the connection of the ODBC commands, which keep owning it: fOwn is left alone. On false
// nothing has changed.
bool ODBC_IE_Settings::UseCommandsConnection() {
  ODBCCommands* odbc = ExistingODBCCommands();
  if (!odbc || !odbc->connection || !odbc->connection->connected) return false;
  fConnection = odbc->connection.get();
  return true;
}

// The new connection is taken over only once it is open, so a failed attempt leaves the present
// connection and its transfer object in place.
bool ODBC_IE_Settings::ConnectODBC(const std::string& dataSource, std::string* message) {
  auto connection = std::make_unique<CODBCDatabase>();
  if (connection->Connect(dataSource, nullptr, nullptr) != 0) {
    if (message) *message = connection->error.message;
    return false;
  }
  TakeConnection(std::move(connection));
  return true;
}

// The order matters: the transfer object holds a reference to the old connection, which is
// destroyed when fOwn is replaced. Columns and table name belonged to that source, so they go too.
void ODBC_IE_Settings::TakeConnection(std::unique_ptr<CODBCDatabase> connection) {
  engine.reset();
  columns.clear();
  fOwn = std::move(connection);
  fConnection = fOwn.get();
  sourceTable.clear();
}

// Returns 0 when connected and 2 when the login dialog gave no connection. If the commands have no
// open connection, the dialog is used instead.
int16_t ODBC_IE_Settings::ConnectODBC(bool useCommandsConnection) {
  if (useCommandsConnection && UseCommandsConnection()) {
    // The old transfer object may still refer to the connection in fOwn, so it is destroyed first.
    engine.reset();
    fOwn.reset();
    return 0;
  }
  std::unique_ptr<CODBCDatabase> connection = RunODBCLoginDialog(nullptr);
  if (!connection) return 2;
  TakeConnection(std::move(connection));
  return 0;
}

bool ODBC_IE_Settings::UseTransfer(bool importing) {
  if (!Connection()) return false;
  engine.reset();
  format = kFormatOdbc;
  engine = std::make_unique<CODBC_IE>(*this, *fConnection, importing, "");
  // The items still point at the transfer object just destroyed, so they are given the new one.
  for (auto& item : items) item->owner = engine.get();
  ResetColumns();
  return true;
}

namespace {

// Turns the result of connecting into the caller's: 0 ready, 2 no connection from the dialog,
// passed on without a message, and 1 for other failures, after the alert.
int16_t Connected(ODBC_IE_Settings& settings, bool importing, int16_t result) {
  if (result == 0 && settings.UseTransfer(importing)) return 0;
  if (result != 2) ShowImportExportText("Could not access the remote server.");
  return result == 2 ? int16_t(2) : int16_t(1);
}

}  // namespace

int16_t ODBC_IE_Settings::ConnectForImport(bool useCommandsConnection) {
  return Connected(*this, true, ConnectODBC(useCommandsConnection));
}

int16_t ODBC_IE_Settings::ConnectForExport(bool useCommandsConnection) {
  return Connected(*this, false, ConnectODBC(useCommandsConnection));
}

bool ODBC_IE_Settings::UseImportTable(const std::string& name) {
  // A data file is already the source, so no table is opened.
  if (!dataFilePath.empty()) return true;
  if (SetImportTable(name)) return true;
  // SetImportTable leaves a transfer object behind when reading the table failed, and its fault
  // says why. Without one there was no connection or no name.
  if (engine) ShowImportExportText(engine->ReaderFault() + ".");
  else ShowImportExportError(kAlertImportFileNotOpened, kNoFormatFits, name);
  // Reading the table set this flag; the failure has been shown, so it must not count against
  // later work.
  CurrentImportExportState().error = false;
  CloseDataFile();
  return false;
}

// The transfer object is kept even when the analysis fails, because UseImportTable takes the
// reason from it.
bool ODBC_IE_Settings::SetImportTable(const std::string& name) {
  columns.clear();
  engine.reset();
  if (!Connection() || name.empty()) return false;
  format = kFormatOdbc;
  sourceTable = name;
  engine = std::make_unique<CODBC_IE>(*this, *fConnection, true, name);
  return engine->AnalyseFile() == 0;
}

// Without a connection or a name the present transfer object stays. Otherwise it is replaced, and
// the items are pointed at the new one.
bool ODBC_IE_Settings::SetExportTable(const std::string& name) {
  if (!Connection() || name.empty()) return false;
  format = kFormatOdbc;
  engine = std::make_unique<CODBC_IE>(*this, *fConnection, false, name);
  for (auto& item : items) item->owner = engine.get();
  return true;
}

// The order and width of these values are the stored format: Read takes them back in the same
// sequence, so a change here needs the same change there.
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
  // The transfer object's table, once it has one, is the one the run read or wrote.
  std::string name = sourceTable;
  if (const auto* transfer = dynamic_cast<const CODBC_IE*>(engine.get()); transfer && transfer->HasTable())
    transfer->GetTable(&name);
  std::string macName;
  // A name that Mac Roman cannot hold is stored empty.
  if (!TbUtf8ToMacRoman(name, &macName)) macName.clear();
  out.PutString(macName);
  // Settings without a table end here, with no count; Read tests the stored table in the same way.
  if (table != 0) {
    const bool import = engine && engine->IsImport();
    const auto& list = import ? columns : items;
    // The count is stored in 16 signed bits, so at most 32767 entries are written.
    const size_t count = std::min<size_t>(list.size(), 32767);
    out.Put16(int16_t(count));
    for (size_t i = 0; i < count; ++i) {
      const IE_Field& f = *list[i];
      const bool field = f.item && f.item->field != 0;
      out.Put16(field ? f.item->table : int16_t(0));
      out.Put16(field ? f.item->field : int16_t(0));
      // An entry is stored either as a field's numbers or as its text; the kind and width follow
      // the same choice.
      out.PutString(field || !f.item ? std::string() : f.item->text);
      out.Put8(field ? f.item->FieldType() : f.kind);
      out.Put16(field ? f.item->AlphaLength() : f.width);
    }
  }
  *blob = out.Bytes();
}

// Reads into locals and changes the settings only after the checks, so refused bytes leave them as
// they were. The stored table number just tells whether entries follow; the settings keep their
// own.
bool ODBC_IE_Settings::Read(const std::vector<uint8_t>& blob) {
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
  std::vector<std::unique_ptr<IE_ODBCBaseField>> entries;
  // Entries are read while the bytes hold them, whatever the count says.
  if (storedTable != 0 && in.Get16(&count) && count > 0)
    for (int16_t i = 0; i < count && in.Ok(); ++i) {
      IE_Item item;
      uint8_t kind = 0;
      int16_t width = 0;
      in.Get16(&item.table);
      in.Get16(&item.field);
      in.GetString(&item.text);
      in.Get8(&kind);
      in.Get16(&width);
      // An entry cut short is not kept, and the check after the loop then refuses the whole blob.
      if (!in.Ok()) break;
      auto entry = std::make_unique<IE_ODBCBaseField>(item, int32_t(i) + 1);
      entry->kind = kind;
      entry->width = width;
      entries.push_back(std::move(entry));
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
  odbcFields = std::move(entries);
  return true;
}

namespace {

// Stored numbers may name a table or field the structure does not have, so the table's range is
// tested before its descriptor is fetched.
bool IsFieldOf(int16_t table, int16_t field) {
  const TbHandle d = table >= 1 && table <= TableCountOfStructure() ? DescriptorOf(table) : nullptr;
  return d && field >= 1 && field <= DescriptorFieldCount(d);
}

}  // namespace

// Pairs stored entries with the source's columns by position; extras on either side are left
// alone. An entry whose field is gone keeps only its text.
void ODBC_IE_Settings::BindImportColumns() {
  for (size_t i = 0; i < odbcFields.size() && i < columns.size(); ++i) {
    IE_Field& column = *columns[i];
    const IE_ODBCBaseField& e = *odbcFields[i];
    const IE_Item item = IsFieldOf(e.item->table, e.item->field) ? IE_Item{e.item->table, e.item->field, ""}
                                                                  : IE_Item{0, 0, e.item->text};
    column.SetItem(&item, true);
    // Set after SetItem, so that the stored kind and width are the ones that stand.
    column.kind = e.kind;
    column.width = e.width;
  }
}

// Appends an export item for each stored field that still exists. If the second of three is gone,
// keepPlaces gives three items with the second blank; without it there are two.
void ODBC_IE_Settings::AddExportFields(bool keepPlaces) {
  for (const auto& e : odbcFields) {
    std::unique_ptr<IE_Field> item;
    if (IsFieldOf(e->item->table, e->item->field)) {
      item = std::make_unique<IE_CritField>(IE_Item{e->item->table, e->item->field, ""});
    } else if (keepPlaces) {
      item = std::make_unique<IE_Field>(0, "");
      item->item = std::make_unique<IE_Item>(IE_Item{0, 0, ""});
    } else {
      continue;
    }
    item->owner = engine.get();
    items.push_back(std::move(item));
  }
}
