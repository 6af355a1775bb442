/*
 * Lists a data source's tables and columns through the driver's catalog calls, and moves whole
 * tables by building SELECT and INSERT texts that run on a CODBCRecordSet. ListTables and
 * ListColumn replace Execute alone; their rows come through the Fetch they inherit, as a query's
 * do. An import goes SetColumn, SetTable, Open, then Fetch and GetValue until IsDone; a failure
 * stays in fError and blocks the later steps until SetTable is called again. An export goes
 * SetTableName, AddParam for the columns, Prepare with the target's ListColumn, then SetValue and
 * Execute for a row.
 */
#include "services/importexport/ODBCCatalog.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>

#include "services/importexport/ODBCDatabase.h"
#include "services/importexport/ODBCTypes.h"

std::string QuoteIdentifier(const std::string& name, char quote) {
  // ODBC drivers report a blank as their quote character when they have none, so a blank counts as
  // no quote here.
  if (quote == 0 || quote == ' ') quote = '"';
  std::string quoted(1, quote);
  for (char c : name) {
    // With the double quote, a"b becomes "a""b", so a quote inside the name cannot end the
    // identifier early.
    if (c == quote) quoted += quote;
    quoted += c;
  }
  return quoted + quote;
}

namespace {

// After a catalog call: its rows are read as a statement's.
int16_t Listed(CODBCRecordSet& set, SQLRETURN r) {
  if (OdbcSucceeded(r)) {
    // The catalog function opens a cursor on the statement directly, without the record set's own
    // Execute, so the open cursor is recorded by hand.
    set.cursorOpen = true;
  } else {
    set.error.kind = 1;
    set.error.GatherDiagnostics(set.statement, SQL_HANDLE_STMT);
  }
  // The columns are counted after a failed call too, but the answer is then 1 whatever the count
  // gives.
  const int16_t answer = set.CountResultColumns();
  if (set.resultColumns > 0) set.endOfData = false;
  return OdbcSucceeded(r) ? answer : 1;
}

}  // namespace

int16_t ListTables::Execute() {
  if (AllocateStatement() != 0) return 1;
  // Position 3 of the SQLTables result is TABLE_NAME. The type filter below leaves out views and
  // system tables.
  if (AddColumn(3, SQL_C_CHAR, 256, false) != 0) return 1;
  SQLCHAR type[] = "TABLE";
  return Listed(*this, SQLTables(statement, nullptr, SQL_NTS, nullptr, SQL_NTS, nullptr, SQL_NTS, type, SQL_NTS));
}

// The first row is fetched at once, so the walk is Start, then CurrentName and Next for as long as
// CloseAtEnd answers false.
int16_t TableCursor::Start() {
  const int16_t r = fTables.Execute();
  return r == 0 ? fTables.Fetch() : r;
}

bool TableCursor::CloseAtEnd() {
  if (!fTables.IsAtEnd()) return false;
  fTables.Close();
  return true;
}

std::string TableCursor::CurrentName() {
  const CODBCColumn* c = fTables.FindColumn(3);
  return c ? c->GetText(1) : std::string();
}

ListColumn::ListColumn(CODBCDatabase* connection, const std::string* table)
    : CODBCRecordSet(connection), fTable(table ? *table : std::string()) {}

int16_t ListColumn::Execute() {
  if (AllocateStatement() != 0) return 1;
  // The numbers are positions in the SQLColumns result: name, type name, size, decimal digits,
  // SQL_DATA_TYPE and IS_NULLABLE. Each C type here must agree with the getter CollectColumns uses
  // for that position.
  const struct {
    int16_t number, cType;
    int32_t size;
  } wanted[] = {{4, SQL_C_CHAR, 256}, {6, SQL_C_CHAR, 256}, {7, SQL_C_SLONG, 0},
                {9, SQL_C_SSHORT, 0}, {14, SQL_C_SSHORT, 0}, {18, SQL_C_CHAR, 256}};
  for (const auto& w : wanted)
    if (AddColumn(w.number, w.cType, w.size, false) != 0) return 1;
  // SQLColumns takes a pointer to non-const characters, so the name is passed from a local copy.
  std::string table = fTable;
  return Listed(*this, SQLColumns(statement, nullptr, 0, nullptr, 0, reinterpret_cast<SQLCHAR*>(table.data()),
                                  SQL_NTS, nullptr, 0));
}

int16_t ListColumn::CollectColumns() {
  fColumns.clear();
  if (Execute() == 0) {
    auto text = [this](int16_t n) {
      const CODBCColumn* c = FindColumn(n);
      return c ? c->GetText(1) : std::string();
    };
    auto number = [this](int16_t n) {
      const CODBCColumn* c = FindColumn(n);
      return !c ? 0 : c->cType == SQL_C_SLONG ? c->GetLong(1) : c->GetShort(1);
    };
    // Fetch also answers 0 when it runs past the last row, so the end has to be asked for
    // separately.
    while (Fetch() == 0 && !IsAtEnd()) {
      auto info = std::make_unique<ColumnsInfo>();
      // The ordinal is the place in this listing: the first column finds the list empty and gets
      // 1.
      info->ordinal = int16_t(fColumns.size() + 1);
      info->name = text(4);
      info->sqlType = int16_t(number(14));
      info->typeName = text(6);
      info->columnSize = number(7);
      info->decimalDigits = number(9);
      info->nullable = text(18);
      fColumns.push_back(std::move(info));
    }
  }
  const int16_t r = Close();
  if (r == 0) fCollected = true;
  return r;
}

int16_t ListColumn::GetColumnCount() {
  if (!fCollected) CollectColumns();
  return int16_t(fColumns.size());
}

// The listing is read at the first question and kept. The pointer holds until the next
// CollectColumns, which frees the entries.
const ColumnsInfo* ListColumn::GetColumnInfo(int16_t n) {
  if (!fCollected) CollectColumns();
  return n >= 1 && size_t(n) <= fColumns.size() ? fColumns[size_t(n - 1)].get() : nullptr;
}

ImportTable::ImportTable(CODBCDatabase* connection)
    : fConnection(connection), fRecordSet(std::make_unique<CODBCRecordSet>(connection)),
      fQuote(connection ? IdentifierQuote(*connection) : '"') {}

void ImportTable::SetColumn(int16_t column, uint8_t kind, int16_t size) { fColumns[column] = {kind, size}; }

uint8_t ImportTable::GetColumnKind(int16_t column) const {
  const auto found = fColumns.find(column);
  return found == fColumns.end() ? uint8_t(kLangUndefined) : found->second.first;
}

int16_t ImportTable::GetColumnSize(int16_t column) const {
  const auto found = fColumns.find(column);
  return found == fColumns.end() ? int16_t(0) : found->second.second;
}

int16_t ImportTable::SetTable(const std::string& name) {
  fError = 0;
  fQuotedName.clear();
  fSql.clear();
  if (!fRecordSet) return fError = 1;
  fRecordSet->Close();
  fQuotedName = QuoteIdentifier(name, fQuote);
  fSql = "SELECT * FROM " + fQuotedName;
  // Preparing here makes the driver's refusal of the statement known before any column is bound.
  fError = fRecordSet->Prepare(fSql) != 0 ? 1 : 0;
  return fError;
}

int16_t ImportTable::Open(int16_t columnCount) {
  if (fError) return fError;
  if (fSql.empty() || !fRecordSet) return fError = 1;
  fRecordSet->Close();
  // The text kept by SetTable is prepared again, so a table can be reopened without naming it
  // again, provided no error is recorded.
  if (fRecordSet->Prepare(fSql) != 0) return fError = 1;
  return BindColumns(columnCount);
}

int16_t ImportTable::BindColumns(int16_t columnCount) {
  if (fError) return fError;
  if (!fRecordSet || !fRecordSet->prepared) return fError = 1;
  for (int16_t n = 1; n <= columnCount; ++n) {
    const uint8_t kind = GetColumnKind(n);
    int32_t size = GetColumnSize(n);
    // A column never set, or set with size 0, gets a default: 32760 for text, 255 for the rest.
    if (size == 0) size = kind == kLangText ? 32760 : 255;
    // Every column is read after the fetch, whatever its length.
    if (fRecordSet->AddColumn(n, ValueKindToCType(kind), size, true) != 0) return fError = 1;
  }
  fError = fRecordSet->Execute() != 0 ? 1 : 0;
  return fError;
}

int16_t ImportTable::Fetch() {
  if (fError) return fError;
  if (!fRecordSet) return fError = 1;
  fError = fRecordSet->Fetch() != 0 ? 1 : 0;
  return fError;
}

// An error counts as done, so a loop that tests IsDone alone still ends after a failed fetch.
bool ImportTable::IsDone() const { return fError != 0 || !fRecordSet || fRecordSet->IsAtEnd(); }

int16_t ImportTable::GetValue(int16_t column, LangValue* out) {
  if (fError) return fError;
  if (!fRecordSet) return fError = 1;
  if (!out) return fError = 0;
  uint8_t kind = GetColumnKind(column);
  // A BLOB or a picture is read as its bytes: a text of them would change them.
  if (kind == kLangShortString || kind == kLangUndefined) kind = kLangFixedString;
  *out = LangValue();
  // The tag is set before the conversion, which fills the value in the form it finds there.
  out->tag = kind;
  if (kind == kLangFixedString) out->fixed.capacity = 255;
  if (kind == kLangText) out->text.length = 0, out->text.handle = nullptr;
  if (kind == kLangBlob || kind == kLangPicture || kind == kLangCompound) out->sized.size = 0, out->sized.handle = nullptr;
  CODBCColumn* c = fRecordSet->FindColumn(column);
  if (!c) return fError = 1;
  fError = ColumnToLangValue(*c, *out) != 0 ? 1 : 0;
  return fError;
}

ExportTable::ExportTable(CODBCDatabase* connection)
    : fRecordSet(std::make_unique<CODBCRecordSet>(connection)), fConnection(connection),
      fQuote(connection ? IdentifierQuote(*connection) : '"') {}

int16_t ExportTable::SetTableName(const std::string& name) {
  tableName = QuoteIdentifier(name, fQuote);
  // A statement already prepared still names the former table, so it is closed; Prepare must run
  // again before the next row.
  if (fRecordSet->prepared) fRecordSet->Close();
  return 0;
}

int16_t ExportTable::AddParam(int16_t column, uint8_t kind, int32_t size) {
  columns.push_back({column, kind, kind == kLangText ? 32000 : size});
  return 0;
}

// For table T with columns a and b the text is INSERT INTO "T" ("a", "b") VALUES (?, ?), with the
// markers in the order of AddParam.
int16_t ExportTable::Prepare(ListColumn& list) {
  sqlText = "INSERT INTO " + tableName + " (";
  bool failed = columns.empty();
  for (size_t i = 0; i < columns.size(); ++i) {
    const ColumnsInfo* info = list.GetColumnInfo(columns[i].column);
    if (!info) {
      // The loop runs on after an unknown column, but the flag makes the method answer 1 before
      // the incomplete text reaches the driver.
      failed = true;
      continue;
    }
    const bool last = i + 1 == columns.size();
    sqlText += QuoteIdentifier(info->name, fQuote);
    sqlText += last ? ") VALUES (" : ", ";
  }
  for (size_t i = 0; i < columns.size(); ++i) sqlText += i + 1 == columns.size() ? "?)" : "?, ";
  if (failed) return 1;
  fRecordSet->Close();
  if (fRecordSet->Prepare(sqlText) != 0) return 1;
  const bool describes = fConnection && fConnection->SupportsDescribeParam();
  for (size_t i = 0; i < columns.size(); ++i) {
    const int16_t n = int16_t(i + 1);
    const exportParam& c = columns[i];
    const int16_t cType = ValueKindToCType(c.kind);
    const ODBCParameterDescription* d = describes ? fRecordSet->GetParameterDescription(n) : nullptr;
    int16_t sqlType;
    int32_t size;
    // A driver that describes every marker as characters is not given bytes as text.
    if (d && !(cType == SQL_C_BINARY && IsCharacterSqlType(d->sqlType))) {
      sqlType = d->sqlType;
      size = c.size != 0 ? c.size : d->columnSize;
    } else {
      sqlType = ValueKindToSqlType(c.kind);
      // Whatever its name says, IsUnknownSqlType supplies a size here, used when AddParam gave 0.
      size = c.size != 0 ? c.size : IsUnknownSqlType(sqlType);
    }
    // Pictures and BLOBs go whole at execution, whatever their length.
    const bool whole = c.kind == kLangBlob || c.kind == kLangPicture || c.kind == kLangCompound;
    if (fRecordSet->AddParameter(n, SQL_PARAM_INPUT, cType, sqlType, size, whole) != 0) {
      errorText = "An error occured while binding column number : " + std::to_string(n);
      return 1;
    }
  }
  return 0;
}

int16_t ExportTable::SetValue(int16_t parameter, const LangValue& value) {
  CODBCParameter* p = fRecordSet ? fRecordSet->FindParameter(parameter) : nullptr;
  if (!p) return 1;
  return LangValueToParameter(*p, value, 1);
}

int16_t ExportTable::Execute() {
  if (!fRecordSet) return 1;
  // The prepared INSERT runs again for each row, and ODBC refuses to execute a statement whose
  // cursor is still open.
  fRecordSet->CloseCursor();
  return fRecordSet->Execute();
}
