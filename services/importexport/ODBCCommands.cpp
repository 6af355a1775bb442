/*
 * Carries out the language's ODBC commands, with one ODBCCommands object per process holding the
 * connection, the statement and the bindings. Executing turns the <<...>> markers of the text into
 * question marks, binds the column targets and parameters, fills the parameter buffers and runs
 * the statement. Loading then fetches row by row, each binding converting its column into a
 * variable or a field of a new record; array elements are gathered and written together by
 * FinishLoad. Nearly every command begins with Start, which clears the last error, and
 * SetODBCError then keeps the first error reported. The command that reports the last error skips
 * Start for that reason.
 */
#include "services/importexport/IE.h"
#include "services/importexport/ODBCTypes.h"
#include "services/importexport/PascalTexts.h"
#include "services/importexport/VariableNames.h"
#include "services/importexport/ODBCCommands.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "language/commands/ArrayElementCommands.h"
#include "language/commands/CommandSupport.h"
#include "platform/porting/TbMemory.h"
#include "language/commands/DatabaseAccess.h"
#include "language/core/ArrayElements.h"
#include "language/core/ArrayValues.h"
#include "language/core/CommandDispatch.h"
#include "language/core/LanguageTask.h"
#include "language/core/NamedVariables.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "language/core/VariableReferences.h"
#include "platform/porting/TbFileNames.h"
#include "platform/porting/TbTextConversion.h"
#include "services/importexport/ImportExportState.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/ProcessTable.h"

namespace {

enum : int16_t {
  kCmdOpenConnection = 817,
  kCmdSetOption = 818,
  kCmdGetOption = 819,
  kCmdExecute = 820,
  kCmdEndOfResults = 821,
  kCmdLoadRecords = 822,
  kCmdBindParameter = 823,
  kCmdCancelLoad = 824,
  kCmdLastError = 825,
  kCmdCloseConnection = 872,
};

// The messages of the commands' own codes: those of 9902 to 9911 are the report's list.
std::string MessageOf(int16_t code) {
  if (code == kOdbcNoMemory) return "The ODBC layer ran out of memory.";
  if (code == kOdbcBadMarker) return "A parameter of the statement names no variable or field.";
  if (code == kOdbcNoParameterRows) return "The parameters of the statement hold no rows to send.";
  if (code < kOdbcFirstListed || code > kOdbcLastListed) return std::string();
  unsigned char item[256];
  // Items are counted from the driver code: kOdbcDriverCode + 2 gives item 1. Codes outside the
  // list have already answered an empty message.
  GetIndexedString(item, kOdbcMessageList, int16_t(code - kOdbcDriverCode - 1));
  return std::string(reinterpret_cast<const char*>(item + 1), item[0]);
}

// A parameter that is missing or left out gives an empty string. The text is a Pascal string in
// Mac Roman, its length in byte 0, and goes to the driver as UTF-8.
std::string NativeOfParam(const CommandCall& call, int16_t n) {
  unsigned char text[256] = {0};
  if (n > call.paramCount || !GetOptionalParamText(call, n, text)) return {};
  return TbMacRomanToUtf8(std::string(reinterpret_cast<const char*>(text + 1), text[0]));
}


// The element kinds a column reads into, from the variable's or the array's tag.
uint8_t ElementKindOf(uint8_t tag) {
  // Text and string arrays, and single alphanumeric values, are all read as text. A tag that needs
  // no change falls through to the default and answers itself.
  switch (tag) {
    case kLangRealArray: return kLangReal;
    case kLangIntegerArray: return kLangInteger;
    case kLangLongArray: return kLangLong;
    case kLangDateArray: return kLangDate;
    case kLangTextArray: case kLangStringArray: return kLangText;
    case kLangBooleanArray: return kLangBoolean;
    case kLangTimeArray: return kLangTime;
    case kLangLong8Array: return kLangLong8;
    case kLangBlobArray: return kLangBlob;
    case kLangShortString: case kLangFixedString: case kLangUndefined: return kLangText;
    default: return tag;
  }
}

// A value in the form the field keeps (an alphanumeric field takes a fixed string).
LangValue FieldForm(uint8_t type, LangValue value, int16_t declared) {
  // This takes over the value: when a fixed string is made, the text's contents are disposed of
  // here; otherwise the value itself comes back. The caller disposes of the result alone.
  if (type != kFieldAlpha || value.tag != kLangText) return value;
  LangValue fixed;
  ValueForField(kFieldAlpha, declared, &value, &fixed);
  DisposeValueContents(value);
  return fixed;
}

// The kind a field's value is read in.
uint8_t FieldValueKind(int32_t type) {
  // Only the low byte of the type is compared. A type not listed answers undefined, which
  // StoreFetched refuses.
  switch (uint8_t(type)) {
    case kFieldReal: return kLangReal;
    case kFieldPicture: case kLangPicture: return kLangPicture;
    case kFieldDate: return kLangDate;
    case kFieldBoolean: return kLangBoolean;
    case kFieldInteger: return kLangInteger;
    case kFieldLong: return kLangLong;
    case kFieldTime: return kLangTime;
    case kFieldBlob: return kLangBlob;
    case kFieldAlpha: case kFieldText: case kLangFixedString: return kLangText;
    default: return kLangUndefined;
  }
}

// These kinds are read after the fetch as columns and sent at execution as parameters, and they
// rule out sending several parameter rows in one execution.
bool IsLargeObject(uint8_t type) { return type == kLangCompound || type == kLangPicture || type == kLangBlob; }

// The tag tells the conversion which form to produce, and the null handle shows that there is
// nothing to reuse or free yet.
LangValue EmptyValueOf(uint8_t kind) {
  LangValue v;
  v.tag = kind;
  if (kind == kLangText) v.text.length = 0, v.text.handle = nullptr;
  if (kind == kLangPicture || kind == kLangBlob || kind == kLangCompound) v.sized.size = 0, v.sized.handle = nullptr;
  return v;
}

// The table and field of "[Table]Field", 0 and 0 when either names none.
void ResolveFieldMarker(const std::string& text, int16_t* table, int16_t* field) {
  *table = *field = 0;
  // In "[Table]Field" the bracket closes at 6, so the table is the 5 characters from 1 and the
  // field is everything from 7. The caller has already checked the opening bracket.
  const size_t close = text.find(']');
  if (close == std::string::npos) return;
  const std::string tableName = text.substr(1, close - 1), fieldName = text.substr(close + 1);
  for (int16_t t = 1; t <= TableCountOfStructure(); ++t) {
    unsigned char name[256] = {0};
    StructureTableName(t, name);
    if (std::string(reinterpret_cast<char*>(name + 1), name[0]) != tableName) continue;
    const TbHandle d = DescriptorOf(t);
    for (int16_t f = 1; d && f <= DescriptorFieldCount(d); ++f) {
      unsigned char n[40] = {0};
      DescriptorFieldName(d, f, n);
      if (std::string(reinterpret_cast<char*>(n + 1), n[0]) == fieldName) {
        *table = t;
        *field = f;
        return;
      }
    }
    // The first table of that name settles the search: if it lacks the field, both answers stay 0.
    return;
  }
}

// Commands check this before they use the statement, which exists only after a successful opening.
bool Connected(const ODBCCommands& o) { return o.connection && o.statement && o.connection->connected; }

int16_t ApplyOption(ODBCCommands& o, int32_t option, int32_t value) {
  // Row, length and time limits lose their sign, so -30 is applied as 30.
  const int32_t magnitude = std::abs(value);
  switch (option) {
    case 1: {
      // These are ODBC's levels of asynchronous support: 2 is per statement, 1 per connection, and
      // 0 none, where the option is accepted without effect.
      const int16_t mode = o.connection->GetAsyncMode();
      if (mode == 2 && o.statement) return o.statement->SetAsyncEnable(value != 0);
      if (mode == 1) return o.connection->SetAsyncEnable(value != 0);
      return 0;
    }
    case 2: return o.statement ? o.statement->SetMaxRows(magnitude) : 0;
    case 3: return o.statement ? o.statement->SetMaxLength(magnitude) : 0;
    case 4: return o.statement ? o.statement->SetQueryTimeout(magnitude) : 0;
    case 5: return o.connection->SetConnectionTimeout(magnitude);
    default: return 0;
  }
}

const CODBCError* OptionError(const ODBCCommands& o, int32_t option) {
  return option == 5 || !o.statement ? &o.connection->error : &o.statement->GetError();
}

void CmdOpenConnection(CommandCall& call) {
  ODBCCommands& o = ProcessODBCCommands();
  o.Start();
  o.DiscardBindings();
  o.DiscardParameters();
  if (!o.connection) o.connection = std::make_unique<CODBCDatabase>();
  // The statement belongs to the connection, so it is released before the connection is closed.
  o.statement.reset();
  const bool disconnected = o.connection->Disconnect() == 0;
  const std::string source = NativeOfParam(call, 1);
  if (!disconnected || source.empty()) {
    // The data-source dialog of the driver manager has no counterpart here: as if cancelled.
    o.SetODBCError(0, nullptr);
    return;
  }
  const std::string user = NativeOfParam(call, 2), password = NativeOfParam(call, 3);
  if (o.connection->Connect(source, &user, &password) != 0) {
    o.SetODBCError(kOdbcDriverError, &o.connection->error);
    return;
  }
  // Where the driver can run asynchronously, this is turned on through the same path as the
  // options set before the connection existed.
  if (o.connection->GetAsyncMode() != 0) o.pendingOptions[1] = 1;
  o.statement = std::make_unique<CODBCRecordSet>(o.connection.get());
  for (const auto& [option, value] : o.pendingOptions)
    if (ApplyOption(o, option, value) != 0) {
      o.SetODBCError(kOdbcDriverError, OptionError(o, option));
      break;
    }
  // The pending options are dropped even when one was refused, so none of them carries over to a
  // later connection.
  o.pendingOptions.clear();
}

void CmdCloseConnection(CommandCall&) {
  ODBCCommands& o = ProcessODBCCommands();
  o.Start();
  // The cleaning up goes on without a connection, so leftover bindings are still released. Later
  // failures do not replace this error, as SetODBCError keeps the first.
  if (!Connected(o)) o.SetODBCError(kOdbcNotConnected, nullptr);
  if (o.statement && o.statement->Close() != 0) o.SetODBCError(kOdbcDriverError, &o.statement->GetError());
  o.DiscardBindings();
  o.DiscardParameters();
  o.statement.reset();
  if (!o.connection) return;
  if (o.connection->Disconnect() != 0) o.SetODBCError(kOdbcDriverError, &o.connection->error);
}

void CmdSetOption(CommandCall& call) {
  ODBCCommands& o = ProcessODBCCommands();
  o.Start();
  const int32_t option = GetParamLong(call, 1), value = GetParamLong(call, 2);
  if (o.statement && o.statement->cursorOpen) o.SetODBCError(kOdbcOptionWhileResults, nullptr);
  else if (option < 1 || option > 5) o.SetODBCError(kOdbcUnknownOption, nullptr);
  if (option < 1 || option > 5) return;
  // The connection object may exist before it is connected, which lets option 5 be applied to it
  // at once.
  if (!o.connection) o.connection = std::make_unique<CODBCDatabase>();
  // Options 1 to 4 wait for a statement: they are kept here and applied by CmdOpenConnection once
  // it has made one.
  if (option <= 4 && !o.statement) {
    o.pendingOptions[option] = value;
    return;
  }
  if (ApplyOption(o, option, value) != 0) o.SetODBCError(kOdbcDriverError, OptionError(o, option));
}

void CmdGetOption(CommandCall& call) {
  ODBCCommands& o = ProcessODBCCommands();
  o.Start();
  const int32_t option = GetParamLong(call, 1);
  int32_t value = 0;
  int16_t failed = 0;
  if (!o.connection || !o.statement) {
    o.SetODBCError(kOdbcNotConnected, nullptr);
  } else {
    bool on = false;
    switch (option) {
      case 1: {
        const int16_t mode = o.connection->GetAsyncMode();
        failed = mode == 2 ? o.statement->GetAsyncEnable(&on) : mode == 1 ? o.connection->GetAsyncEnable(&on) : 0;
        value = on ? 1 : 0;
        break;
      }
      case 2: failed = o.statement->GetMaxRows(&value); break;
      case 3: failed = o.statement->GetMaxLength(&value); break;
      case 4: failed = o.statement->GetQueryTimeout(&value); break;
      case 5: failed = o.connection->GetConnectionTimeout(&value); break;
      default: break;
    }
    if (failed) {
      value = 0;
      o.SetODBCError(kOdbcDriverError, OptionError(o, option));
    }
  }
  // The variable is set on every path: to 0 when not connected, after a failure or for an unknown
  // option.
  SetVariableParamLong(call, 2, value);
}

void CmdExecute(CommandCall& call) {
  ODBCCommands& o = ProcessODBCCommands();
  o.Start();
  if (!Connected(o)) return o.SetODBCError(kOdbcNotConnected, nullptr);
  if (o.statement->cursorOpen) return o.SetODBCError(kOdbcResultsPending, nullptr);
  TbHandle text = GetParamTextHandle(call, 1);
  const std::string mac = text ? std::string(*text, size_t(TbGetHandleSize(text))) : std::string();
  if (text) TbDisposeHandle(text);
  ODBCStatementParser parser;
  // Parsing comes before anything is discarded, so a marker that names no field leaves the former
  // statement and its columns in place.
  if (!parser.Parse(mac)) return o.SetODBCError(kOdbcBadMarker, nullptr);
  o.DiscardBindings();
  o.statement->Close();
  o.connection->SetAutoCommitOn();
  // The parser works on Mac Roman text, to match the names of the structure and of variables; only
  // the finished statement is converted for the driver.
  if (o.statement->Prepare(TbMacRomanToUtf8(parser.rebuilt)) != 0)
    return o.SetODBCError(kOdbcDriverError, &o.statement->GetError());
  // The targets' kinds decide whether every column is read after the fetch, in column order.
  std::vector<const ValueReference*> targets;
  // ODBC drivers may refuse to read a column after the fetch when bound columns follow it. With a
  // text then a BLOB, the text stays bound; with a BLOB then a text, every column is read after
  // the fetch. A target that is not a variable has the same effect.
  bool largeObjects = false, blobSeen = false;
  for (int16_t n = 2; n <= call.paramCount; ++n) {
    const int16_t slot = int16_t(n - 1);
    const ValueReference* r = call.params[slot] && ParamIsReference(call, slot) ? ParamReference(call, slot) : nullptr;
    targets.push_back(r);
    if (!r || r->kind != kReferenceVariable) {
      largeObjects = true;
      continue;
    }
    VariableRef ref;
    MakeVariableRef(*r, ref);
    LangValue current;
    GetReferencedVariable(ref, current);
    // The tag is copied first because the fetched value is given back on the next line.
    const uint8_t tag = current.tag;
    ClearFetchedValue(ref, current);
    if (blobSeen && tag != kLangBlob) largeObjects = true;
    if (tag == kLangBlob) blobSeen = true;
  }
  for (size_t i = 0; i < targets.size(); ++i)
    if (o.BindColumnTarget(int16_t(i + 1), targets[i], largeObjects) != 0) return;
  // The markers join the parameters the program bound beforehand, so both must be in the list
  // before BindAllParameters sorts and checks it.
  if (o.BindMarkers(parser) != 0) return;
  if (o.parameters.empty()) o.rowsPerExecution = o.rowsLeft = 0;
  else if (o.BindAllParameters() != 0) {
    // A list refused by an execution is not offered to the next one.
    o.parametersConsumed = true;
    return;
  }
  o.ExecuteWithParameters();
}

void CmdLoadRecords(CommandCall& call) {
  ODBCCommands& o = ProcessODBCCommands();
  o.Start();
  int32_t count = 1;
  GetOptionalParamLong(call, 1, &count);
  if (!Connected(o)) return o.SetODBCError(kOdbcNotConnected, nullptr);
  if (!o.statement->cursorOpen) return o.SetODBCError(kOdbcNoResults, nullptr);
  // Only a positive count is lowered, so a negative one loads up to the end of the results. A
  // count of 0 loads nothing.
  while (count != 0 && !o.IsEndOfResults()) {
    if (o.LoadNextRow() != 0) break;
    if (count > 0) --count;
  }
  // This runs after a failed row too, so the rows gathered before the failure still reach their
  // arrays.
  for (auto& b : o.columns) b->FinishLoad();
}

void CmdEndOfResults(CommandCall& call) {
  ODBCCommands& o = ProcessODBCCommands();
  o.Start();
  if (!Connected(o)) {
    o.SetODBCError(kOdbcNotConnected, nullptr);
    // True is answered without a connection so that a loop waiting for the end of the results
    // stops.
    SetResultBoolean(call, true);
    return;
  }
  SetResultBoolean(call, o.statement->IsAtEnd());
}

void CmdBindParameter(CommandCall& call) {
  ODBCCommands& o = ProcessODBCCommands();
  o.Start();
  // A missing or non-reference parameter goes on as null, and BindParameterTarget turns it into an
  // error.
  const ValueReference* r = call.paramCount >= 1 && ParamIsReference(call, 0) ? ParamReference(call, 0) : nullptr;
  int32_t direction = 1;
  GetOptionalParamLong(call, 2, &direction);
  o.BindParameterTarget(r, int16_t(direction));
}

void CmdCancelLoad(CommandCall&) {
  ODBCCommands& o = ProcessODBCCommands();
  o.Start();
  if (!Connected(o)) return o.SetODBCError(kOdbcNotConnected, nullptr);
  o.DiscardBindings();
  o.pendingOptions.clear();
  o.rowsLeft = 0;
  if (o.statement->Close() != 0) o.SetODBCError(kOdbcDriverError, &o.statement->GetError());
}

void CmdLastError(CommandCall& call) {
  // The lookup creates nothing: a process that has used no ODBC command keeps its four variables
  // unchanged.
  ODBCCommands* o = ExistingODBCCommands();
  if (!o) return;
  unsigned char text[256];
  SetVariableParamLong(call, 1, o->lastError);
  ToPascal(o->message, text);
  SetVariableParamText(call, 2, text);
  ToPascal(o->sqlState, text);
  SetVariableParamText(call, 3, text);
  SetVariableParamLong(call, 4, o->nativeError);
}

}  // namespace

// ---- The bindings of columns and parameters to the process's variables and fields.

BindQ9Field::BindQ9Field(int16_t t, int16_t f) : fieldType(FieldType(DescriptorOf(t), f)), field(f), table(t) {}

int32_t BindQ9Field::BufferSize() {
  switch (uint8_t(fieldType)) {
    case kFieldAlpha: case kFieldText: case kLangFixedString: return 32760;
    case kFieldPicture: case kFieldBlob: return 32700;
    default: return 255;
  }
}

int16_t BindQ9Field::StoreFetched(CODBCBind& column) {
  const uint8_t kind = FieldValueKind(fieldType);
  if (kind == kLangUndefined) return 1;
  LangValue value = EmptyValueOf(kind);
  if (ColumnToLangValue(column, value) != 0) return 1;
  // FieldForm takes over the fetched value, so only the stored form is disposed of below. The
  // write goes to the current record, which LoadNextRow creates before the columns are stored and
  // saves after them.
  LangValue stored = FieldForm(uint8_t(fieldType), value, FieldWord(DescriptorOf(table), field, kFieldEntryAlphaLength));
  const bool written = WriteCurrentField(table, field, stored);
  DisposeValueContents(stored);
  return written ? 0 : 1;
}

BindQ9Variable::BindQ9Variable(const VariableRef& ref) : variable(ref) {
  LangValue current = Current();
  // A string array keeps its declared string length in the first two bytes of its handle, so the
  // handle is checked for that size before the copy.
  if (current.tag == kLangStringArray && current.array.handle && TbGetHandleSize(current.array.handle) >= 2)
    std::memcpy(&stringCapacity, *current.array.handle, 2);
  else if (current.tag == kLangFixedString)
    stringCapacity = current.fixed.capacity;
  ClearFetchedValue(variable, current);
}

BindQ9Variable::~BindQ9Variable() {
  // The elements gathered for an array belong to this binding until it is destroyed; FinishLoad
  // leaves them in the list.
  for (LangValue& v : rows) DisposeValueContents(v);
}

// Each call fetches the variable afresh. The caller must give the value back with
// ClearFetchedValue or hand it to a routine that stores it.
LangValue BindQ9Variable::Current() {
  LangValue v;
  GetReferencedVariable(variable, v);
  return v;
}

int32_t BindQ9Variable::BufferSize() {
  LangValue v = Current();
  int32_t size = 255;
  switch (v.tag) {
    case kLangText: case kLangTextArray: size = 32760; break;
    case kLangCompound: case kLangPicture: case kLangBlob: size = 32700; break;
    // The declared length sets the size, but never below 1, so a length of 0 still gives a usable
    // buffer.
    case kLangStringArray: case kLangFixedString: size = std::max<int16_t>(stringCapacity, 1); break;
    default: break;  // an alphanumeric value takes its 255 characters whatever it holds now
  }
  ClearFetchedValue(variable, v);
  return size;
}

// A single value counts as one row, an array as its number of elements, so an empty array gives 0.
// BindAllParameters compares these counts.
int32_t BindQ9Variable::RowCount() {
  LangValue v = Current();
  const int32_t n = IsLangArrayType(v.tag) ? v.array.count : 1;
  ClearFetchedValue(variable, v);
  return n;
}

uint8_t BindQ9Variable::ValueType() {
  LangValue v = Current();
  const uint8_t tag = v.tag;
  ClearFetchedValue(variable, v);
  return tag;
}

// Arrays are emptied when bound, before the statement runs, so elements from an earlier statement
// do not remain if no row is loaded.
void BindQ9Variable::EmptyArray() {
  LangValue array = Current();
  if (!IsLangArrayType(array.tag)) return ClearFetchedValue(variable, array);
  DeleteParamArrayElements(array, INT32_MAX, false, variable, 1);
}

int16_t BindQ9Variable::StoreFetched(CODBCBind& column) {
  const uint8_t tag = ValueType();
  if (IsLangArrayType(tag)) {
    LangValue element = EmptyValueOf(ElementKindOf(tag));
    if (ColumnToLangValue(column, element) != 0) return 1;
    // Elements are only gathered here. The array itself is rebuilt once per load command, not
    // resized for each row.
    rows.push_back(element);
    return 0;
  }
  LangValue value = EmptyValueOf(tag);
  if (tag == kLangFixedString) value.fixed.capacity = std::max<int16_t>(stringCapacity, 1);
  if (ColumnToLangValue(column, value) != 0) return 1;
  const bool stored = SetReferencedVariableConverting(variable, value, true);
  DisposeValueContents(value);
  return stored ? 0 : 1;
}

void BindQ9Variable::FinishLoad() {
  LangValue array = Current();
  if (!IsLangArrayType(array.tag)) return ClearFetchedValue(variable, array);
  // The elements become the rows fetched since the statement ran; element 0 and the array's
  // declaration stay as they were.
  const int32_t count = int32_t(rows.size());
  // The array is emptied and refilled from the whole gathered list. Loading 2 rows and then 3
  // first gives 2 elements, then removes them and inserts 5.
  if (array.array.count > 0 && InsertOrDeleteArrayElements(array, array.array.count, false, 1) != 0) return;
  // If the insertion fails, the array is stored back as it now is, already emptied, because its
  // earlier elements were deleted above.
  if (count > 0 && InsertOrDeleteArrayElements(array, count, true, 1) != 0) return SetReferencedVariable(variable, array);
  for (size_t i = 0; i < rows.size(); ++i) {
    SetElementContext(variable.scope, int32_t(i + 1), -1);
    SetArrayElement(array, rows[i]);
  }
  SetElementContext(variable.scope, -1, -1);
  SetReferencedVariable(variable, array);
}

// A field parameter has one row for each record of the table's current selection.
int32_t BindQ9FieldParam::RowCount() { return SelectionSizeOf(table); }

int16_t BindQ9FieldParam::PutParameterRows(CODBCBind& parameter, int32_t row) {
  auto put = [&](int32_t position, int16_t into) -> int16_t {
    // Selection positions are numbered from 0 for this call, while parameter rows start at 1.
    const int32_t record = GetSelectionRecordNumber(position - 1, table);
    if (record < 0 || !LoadTableRecord(record, table, true)) return 1;
    LangValue v;
    if (!ReadCurrentField(table, field, v)) return 1;
    const int16_t r = LangValueToParameter(parameter, v, into);
    DisposeValueContents(v);
    return r;
  };
  // A row above 0 is sent on its own and goes into buffer row 1: row 5 of the selection lands
  // there. Row 0 means that the buffer's rows are all filled for one execution.
  if (row > 0) return put(row, 1);
  int16_t answer = 0;
  const int32_t count = SelectionSizeOf(table);
  for (int32_t i = 1; i <= count && i <= parameter.GetRowCount(); ++i) answer = put(i, int16_t(i));
  return answer;
}

int16_t BindQ9Param::PutParameterRows(CODBCBind& parameter, int32_t row) {
  LangValue v = Current();
  int16_t answer = 0;
  auto element = [&](int32_t n, int16_t into) -> int16_t {
    LangValue e;
    GetArrayElement(v, n, -1, false, e);
    return LangValueToParameter(parameter, e, into);
  };
  // The buffer's row count bounds the fill. A single value fills just row 1; an array fills row
  // after row and stops at the first element that cannot be converted.
  const int32_t c = parameter.GetRowCount();
  const bool array = IsLangArrayType(v.tag);
  if (row > 0) answer = array ? element(row, 1) : LangValueToParameter(parameter, v, 1);
  else if (c < 1) answer = 0;
  else if (!array) answer = LangValueToParameter(parameter, v, 1);
  else
    for (int32_t i = 1; i <= c && answer == 0; ++i) answer = element(i, int16_t(i));
  ClearFetchedValue(variable, v);
  return answer;
}

bool ODBCStatementParser::Parse(const std::string& statement) {
  given = statement;
  rebuilt.clear();
  first.reset();
  current = nullptr;
  markerCount = 0;
  if (statement.find("<<", 1) == std::string::npos) {
    rebuilt = statement;
    return true;
  }
  // The text is cut at its quotes; markers are looked for only between literals.
  std::vector<std::string> pieces;
  // a='x' AND b=<<v>> is cut into a=, a quote, x, a quote and the rest. Each quote is a piece of
  // its own, so the loop below can tell literals from statement text.
  for (size_t i = 0; i < statement.size();) {
    if (statement[i] == '\'') {
      pieces.emplace_back(1, '\'');
      ++i;
      continue;
    }
    const size_t quote = statement.find('\'', i);
    const size_t end = quote == std::string::npos ? statement.size() : quote;
    pieces.push_back(statement.substr(i, end - i));
    i = end;
  }
  std::unique_ptr<ODBCParameterMarker>* tail = &first;
  bool literal = false;
  for (std::string& piece : pieces) {
    if (piece == "'") {
      // A doubled quote inside a literal switches this twice, so the text after it is still taken
      // as literal.
      literal = !literal;
      continue;
    }
    if (literal) continue;
    for (;;) {
      const size_t open = piece.find("<<");
      const size_t close = open == std::string::npos ? open : piece.find(">>", open + 2);
      // An opening << without its >> ends the search, and the characters stay in the statement as
      // they are.
      if (close == std::string::npos) break;
      const std::string text = piece.substr(open + 2, close - open - 2);
      auto m = std::make_unique<ODBCParameterMarker>();
      if (!text.empty() && text[0] == '[') {
        m->kind = 0;
        ResolveFieldMarker(text, &m->table, &m->field);
        // A field marker is checked here, against the structure. A variable marker is not:
        // BindMarkers refuses it later if the variable holds no value.
        if (m->table == 0 || m->field == 0) return false;
      } else {
        m->kind = 1;
        m->variable.scope = ScopeOfVariableName(text);
        // Variable names are cut to 31 characters.
        ToPascal(text.substr(0, 31), m->variable.name);
      }
      *tail = std::move(m);
      // Appending at the tail keeps the markers in statement order, which BindMarkers relies on to
      // number them like the question marks.
      tail = &(*tail)->next;
      ++markerCount;
      // The marker shrinks to one question mark, so " AND b=<<v>>" becomes " AND b=?", and the
      // search starts again on the shortened piece.
      piece = piece.substr(0, open) + "?" + piece.substr(close + 2);
    }
  }
  for (const std::string& piece : pieces) rebuilt += piece;
  current = first.get();
  return true;
}

int16_t ODBCCommands::BindColumnTarget(int16_t column, const ValueReference* target, bool largeObjects) {
  std::unique_ptr<BindQ9Var> b;
  if (target && target->kind == kReferenceVariable) {
    // Variables must come before fields: once a field is bound, a variable is refused.
    if (fieldColumns > 0) return SetODBCError(kOdbcVariableAfterFields, nullptr), 1;
    VariableRef ref;
    MakeVariableRef(*target, ref);
    auto v = std::make_unique<BindQ9Variable>(ref);
    v->EmptyArray();
    b = std::move(v);
  } else if (target && target->kind == kReferenceField && target->field.field > 0) {
    // LoadNextRow makes and saves one record per row, so the field targets must all belong to the
    // same table.
    if (fieldColumns > 0 && fieldTable != target->field.table) return SetODBCError(kOdbcTwoTables, nullptr), 1;
    if (TableReachable(target->field.table) == false) return SetODBCError(kOdbcBadTarget, nullptr), 1;
    fieldTable = target->field.table;
    ++fieldColumns;
    b = std::make_unique<BindQ9Field>(target->field.table, target->field.field);
  } else {
    return SetODBCError(kOdbcBadTarget, nullptr), 1;
  }
  b->number = column;
  const uint8_t type = b->ValueType();
  if (statement->AddColumn(column, ValueKindToCType(type), b->BufferSize(), largeObjects || IsLargeObject(type)) != 0) {
    SetODBCError(kOdbcDriverError, &statement->GetError());
    return 1;
  }
  // The binding joins the list only after the statement has accepted the column, so LoadNextRow
  // does not store through a refused one.
  columns.push_back(std::move(b));
  return 0;
}

namespace {

// A parameter's target is checked before it is bound: one holding no value cannot be sent.
bool HasValue(BindQ9Var& b) { return b.ValueType() != kLangUndefined; }

}  // namespace

int16_t ODBCCommands::BindMarkers(ODBCStatementParser& parser) {
  for (ODBCParameterMarker* m = parser.first.get(); m; m = m->next.get()) {
    // A list already used by an execution is discarded at the first marker. Discarding clears the
    // flag too, so the following markers add to the new list.
    if (parametersConsumed) DiscardParameters();
    if (!Connected(*this)) return SetODBCError(kOdbcNotConnected, nullptr), 1;
    // Numbering goes on from the parameters bound by command: after two of those, the first marker
    // becomes parameter 3.
    ++parameterCount;
    std::unique_ptr<BindQ9Var> b;
    if (m->kind == 0) b = std::make_unique<BindQ9FieldParam>(m->table, m->field);
    else b = std::make_unique<BindQ9Param>(m->variable);
    if (!HasValue(*b)) return SetODBCError(kOdbcBadTarget, nullptr), 1;
    b->number = parameterCount;
    b->direction = 1;
    parameters.push_back(std::move(b));
    ++parser.markersConsumed;
  }
  return 0;
}

int16_t ODBCCommands::BindParameterTarget(const ValueReference* target, int16_t direction) {
  if (parametersConsumed) DiscardParameters();
  if (!Connected(*this)) return SetODBCError(kOdbcNotConnected, nullptr), 1;
  // The number is taken before the target is checked, so a refused target still uses up its place
  // and the next one keeps its own position.
  ++parameterCount;
  std::unique_ptr<BindQ9Var> b;
  if (target && target->kind == kReferenceVariable) {
    VariableRef ref;
    MakeVariableRef(*target, ref);
    b = std::make_unique<BindQ9Param>(ref);
  } else if (target && target->kind == kReferenceField && target->field.field > 0 && TableReachable(target->field.table)) {
    b = std::make_unique<BindQ9FieldParam>(target->field.table, target->field.field);
  } else {
    return SetODBCError(kOdbcBadTarget, nullptr), 1;
  }
  b->number = parameterCount;
  // These are ODBC's values: 1 for input, 2 for input and output, 4 for output. Anything else is
  // taken as input.
  b->direction = direction == 2 || direction == 4 ? direction : 1;
  const int16_t number = b->number;
  parameters.erase(std::remove_if(parameters.begin(), parameters.end(), [&](const auto& p) { return p->number == number; }),
                   parameters.end());
  parameters.push_back(std::move(b));
  return 0;
}

int16_t ODBCCommands::BindAllParameters() {
  if (!connection || !statement) return 1;
  // Sorting puts the lowest number in front, and that parameter's row count is the one the others
  // must match. The list must not be empty; CmdExecute checks that before calling.
  std::sort(parameters.begin(), parameters.end(), [](const auto& a, const auto& b) { return a->number < b->number; });
  rowsPerExecution = std::abs(parameters.front()->RowCount());
  // 0 means that one execution sends the rows together. It is set to the row count when they must
  // go one by one: for large objects, when the driver refuses the set size, or above 32767 rows,
  // since the size is passed as 16 bits.
  rowsLeft = 0;
  bool largeObject = false;
  for (auto& p : parameters) largeObject = largeObject || IsLargeObject(p->ValueType());
  // A value sent at execution is sent from the first row only: such a statement goes row by row.
  if (rowsPerExecution > 1 && (largeObject || rowsPerExecution > 0x7fff || statement->SetParamsetSize(int16_t(rowsPerExecution)) != 0))
    rowsLeft = rowsPerExecution;
  // An array of 3 elements beside a single value is refused, as the single value counts as one row
  // and is not repeated.
  for (auto& p : parameters)
    if (p->RowCount() != rowsPerExecution) return SetODBCError(kOdbcArraySizes, nullptr), 1;
  bool inputsOnly = true;
  for (auto& p : parameters) inputsOnly = inputsOnly && p->Direction() == 1;
  // With no rows, a statement with inputs alone has nothing to send. One that also returns values
  // goes on to run.
  if (rowsPerExecution == 0 && inputsOnly) {
    parametersConsumed = true;
    return SetODBCError(kOdbcNoParameterRows, nullptr), 1;
  }
  const bool describes = connection->SupportsDescribeParam();
  // Bindings kept from an execution before are offered only to the markers this statement has.
  const int16_t markers = statement->CountParameters();
  for (auto& p : parameters) {
    // A negative count is not taken as a limit, and all parameters are then offered.
    if (markers >= 0 && p->number > markers) continue;
    const uint8_t type = p->ValueType();
    int16_t sqlType;
    int32_t size;
    if (describes) {
      const ODBCParameterDescription* d = statement->GetParameterDescription(p->number);
      if (!d) return SetODBCError(kOdbcDriverError, &statement->GetError()), 1;
      sqlType = d->sqlType;
      size = d->columnSize;
      // A described size of 0 for characters gives no usable length, so the target's own buffer
      // size is used.
      if (size == 0 && IsCharacterSqlType(sqlType)) size = p->BufferSize();
      // A driver that describes every marker as characters is not given bytes as text.
      if (IsLargeObject(type) && IsCharacterSqlType(sqlType)) sqlType = ValueKindToSqlType(type), size = p->BufferSize();
    } else {
      sqlType = ValueKindToSqlType(type);
      size = p->BufferSize();
      if (size == 0) size = IsUnknownSqlType(sqlType);
    }
    if (statement->AddParameter(p->number, p->Direction(), ValueKindToCType(type), sqlType, size, IsLargeObject(type)) != 0)
      return SetODBCError(kOdbcDriverError, &statement->GetError()), 1;
  }
  return 0;
}

int16_t ODBCCommands::ExecuteWithParameters() {
  for (;;) {
    // With 3 rows sent one by one, rowsLeft goes 3, 2, 1 and row goes 1, 2, 3. Row 0 tells the
    // bindings to fill every buffer row.
    const int32_t row = rowsLeft > 0 ? rowsPerExecution - rowsLeft + 1 : 0;
    for (auto& p : parameters) {
      // A pure output parameter has nothing to send; its variable or field is written after the
      // execution.
      if (p->Direction() == 4) continue;
      CODBCParameter* bound = statement->FindParameter(p->number);
      // Parameters beyond the statement's markers were not bound by BindAllParameters, so there is
      // no buffer to fill.
      if (!bound) continue;
      if (p->PutParameterRows(*bound, row) != 0) {
        parametersConsumed = true;
        return SetODBCError(kOdbcDriverError, &statement->GetError()), 1;
      }
    }
    // The previous row's execution may have left a cursor open, and ODBC does not execute a
    // statement again until it is closed.
    statement->CloseCursor();
    if (statement->Execute() != 0) {
      parametersConsumed = true;
      return SetODBCError(kOdbcDriverError, &statement->GetError()), 1;
    }
    // Outside auto-commit each execution is committed separately, so rows sent one by one stay in
    // the database if a later row fails.
    if (!connection->autoCommitOn && connection->Commit() != 0) {
      parametersConsumed = true;
      return SetODBCError(kOdbcDriverError, &connection->error), 1;
    }
    for (auto& p : parameters) {
      if (p->Direction() == 1) continue;
      if (CODBCParameter* bound = statement->FindParameter(p->number)) p->StoreFetched(*bound);
    }
    // The list is kept, so a statement without markers can run again with it. The flag makes the
    // next parameter bound start a new list.
    parametersConsumed = true;
    if (rowsLeft <= 0) return 0;
    --rowsLeft;
    // A statement that returns rows pauses after each execution so that its results can be read;
    // LoadNextRow starts the next one when they run out.
    if (rowsLeft == 0 || statement->resultColumns > 0) return 0;
  }
}

int16_t ODBCCommands::LoadNextRow() {
  if (!Connected(*this)) return SetODBCError(kOdbcNotConnected, nullptr), 1;
  if (!statement->cursorOpen) return SetODBCError(kOdbcNoResults, nullptr), 1;
  // Asking for a row when the end was already reached is an error. Running into the end during the
  // fetch below is not, and answers 0.
  if (IsEndOfResults() || lastError != 0) {
    SetODBCError(kOdbcDriverError, &statement->GetError());
    return 1;
  }
  if (statement->Fetch() != 0) return SetODBCError(kOdbcDriverError, &statement->GetError()), 1;
  if (statement->IsAtEnd()) {
    if (rowsLeft > 0) {
      // The next row of parameters gives the next results.
      statement->CloseCursor();
      ExecuteWithParameters();
      return 0;
    }
    // Several parameter rows sent in one execution may each give a result set, so the next set is
    // tried before the end is accepted. One row or none leaves nothing more to try.
    if (rowsPerExecution <= 1) return 0;
    if (statement->MoreResults() != 0) return SetODBCError(kOdbcDriverError, &statement->GetError()), 1;
    if (statement->IsAtEnd()) return 0;
    return LoadNextRow();
  }
  // The record is made only once a row has been fetched, so reaching the end adds no empty record.
  if (fieldColumns > 0) MakeNewRecord(fieldTable);
  for (auto& b : columns) {
    CODBCColumn* column = statement->FindColumn(b->number);
    if (!column || b->StoreFetched(*column) != 0) {
      SetODBCError(kOdbcDriverError, &statement->GetError());
      break;
    }
  }
  if (fieldColumns > 0) {
    const int16_t saved = SaveRecord(fieldTable);
    // What SaveRecord answers is itself the error code, so it is passed on instead of the driver
    // error.
    if (saved != 0) return SetODBCError(saved, nullptr), 1;
  }
  return 0;
}

ODBCCommands::~ODBCCommands() {
  DiscardBindings();
  DiscardParameters();
  // The statement goes before the connection it was made on.
  statement.reset();
  connection.reset();
}

void ODBCCommands::Start() {
  SetOK(true);
  lastError = 0;
  message.clear();
  sqlState.clear();
  nativeError = 0;
}

void ODBCCommands::DiscardBindings() {
  // This destroys the bindings together with the elements they gathered, so array rows not yet
  // written by FinishLoad are lost.
  columns.clear();
  fieldTable = 0;
  fieldColumns = 0;
}

void ODBCCommands::DiscardParameters() {
  parameters.clear();
  // Numbering starts at 1 again, and the cleared flag lets the following parameters gather in one
  // list.
  parameterCount = 0;
  rowsPerExecution = 0;
  rowsLeft = 0;
  parametersConsumed = false;
}

bool ODBCCommands::IsEndOfResults() const { return !Connected(*this) || statement->IsAtEnd(); }

void ODBCCommands::SetODBCError(int16_t code, const CODBCError* error) {
  // The first error is the one reported: later failures, often consequences of it, change nothing
  // until Start clears the code.
  if (lastError != 0) return;
  SetOK(false);
  if (code == 0) return;
  // An error of kind 2 is a lack of memory and not a driver message, so it is reported under its
  // own code.
  if (code == kOdbcDriverError && error && error->kind == 2) code = kOdbcNoMemory;
  // The message is kept in Macintosh characters, as the report and GET LAST ODBC ERROR give it.
  message.clear();
  // Kind 1 carries the driver's diagnostics. Other errors take their text from MessageOf, and the
  // state and native code stay as Start cleared them.
  if (code == kOdbcDriverError && error && error->kind == 1) {
    error->GetMessageText(&message);
    // An SQLSTATE has five characters, and the sixth byte holds the terminator.
    char state[6] = {0};
    error->GetSqlState(state, sizeof state);
    sqlState.assign(state, strnlen(state, sizeof state - 1));
    nativeError = error->nativeError;
  } else {
    message = MessageOf(code);
  }
  lastError = code;
  // The code is recorded before the report, so an error raised meanwhile in this process does not
  // replace it.
  ReportODBCError(code, &message, sqlState, nativeError);
  SetErrorVariable(code);
}

ODBCCommands& ProcessODBCCommands() {
  // The entry is found by process number but also holds the task that owns it, as the number alone
  // does not tell a new process from an ended one.
  auto& entry = CurrentImportExportState().odbc[CurrentProcessNumber()];
  // A process that took the number of one that ended starts afresh.
  if (!entry.second || entry.first != gCurrentTaskUser) entry = {gCurrentTaskUser, std::make_shared<ODBCCommands>()};
  return *entry.second;
}

ODBCCommands* ExistingODBCCommands() {
  auto& odbc = CurrentImportExportState().odbc;
  const auto found = odbc.find(CurrentProcessNumber());
  // An entry left by an earlier process with the same number does not count, so its last error is
  // not shown to the new one.
  return found != odbc.end() && found->second.first == gCurrentTaskUser ? found->second.second.get() : nullptr;
}

void RegisterODBCCommands() {
  RegisterCommandRoutine(kCmdOpenConnection, CmdOpenConnection);
  RegisterCommandRoutine(kCmdCloseConnection, CmdCloseConnection);
  RegisterCommandRoutine(kCmdSetOption, CmdSetOption);
  RegisterCommandRoutine(kCmdGetOption, CmdGetOption);
  RegisterCommandRoutine(kCmdExecute, CmdExecute);
  RegisterCommandRoutine(kCmdEndOfResults, CmdEndOfResults);
  RegisterCommandRoutine(kCmdLoadRecords, CmdLoadRecords);
  RegisterCommandRoutine(kCmdBindParameter, CmdBindParameter);
  RegisterCommandRoutine(kCmdCancelLoad, CmdCancelLoad);
  RegisterCommandRoutine(kCmdLastError, CmdLastError);
}
