#include "services/importexport/IE.h"
#include "services/importexport/ODBCTypes.h"
#include "services/importexport/PascalTexts.h"
#include "services/importexport/VariableNames.h"
#include "services/importexport/ODBCCommands.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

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
  if (code < kOdbcFirstListed || code > kOdbcLastListed) return std::string();
  unsigned char item[256];
  GetIndexedString(item, kOdbcMessageList, int16_t(code - kOdbcDriverCode - 1));
  return std::string(reinterpret_cast<const char*>(item + 1), item[0]);
}

std::string NativeOfParam(const CommandCall& call, int16_t n) {
  unsigned char text[256] = {0};
  if (n > call.paramCount || !GetOptionalParamText(call, n, text)) return {};
  return TbMacRomanToUtf8(std::string(reinterpret_cast<const char*>(text + 1), text[0]));
}


// The element kinds a column reads into, from the variable's or the array's tag.
uint8_t ElementKindOf(uint8_t tag) {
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
  if (type != kFieldAlpha || value.tag != kLangText) return value;
  LangValue fixed;
  ValueForField(kFieldAlpha, declared, &value, &fixed);
  DisposeValueContents(value);
  return fixed;
}

// A marker's text: "[Table]Field", "$local", "<>interprocess" or a process variable's name; false when
// a field reference names no field.
struct Marker {
  bool isField = false;
  int16_t table = 0, field = 0;
  uint8_t scope = kScopeProcess;
  std::string name;
};

bool ResolveMarker(const std::string& text, Marker* m) {
  if (!text.empty() && text[0] == '[') {
    const size_t close = text.find(']');
    if (close == std::string::npos) return false;
    const std::string table = text.substr(1, close - 1), field = text.substr(close + 1);
    for (int16_t t = 1; t <= TableCountOfStructure(); ++t) {
      unsigned char name[256] = {0};
      StructureTableName(t, name);
      if (std::string(reinterpret_cast<char*>(name + 1), name[0]) != table) continue;
      const TbHandle d = DescriptorOf(t);
      for (int16_t f = 1; d && f <= DescriptorFieldCount(d); ++f) {
        unsigned char fieldName[40] = {0};
        DescriptorFieldName(d, f, fieldName);
        if (std::string(reinterpret_cast<char*>(fieldName + 1), fieldName[0]) == field) {
          m->isField = true;
          m->table = t;
          m->field = f;
          return true;
        }
      }
    }
    return false;
  }
  m->scope = ScopeOfVariableName(text);
  m->name = text;
  m->name = m->name.substr(0, 31);
  return true;
}

// "<<name>>" outside the statement's quoted literals becomes a "?" bound to the name's value.
bool ParseMarkers(const std::string& sql, std::string* rebuilt, std::vector<Marker>* markers) {
  if (sql.find("<<", 1) == std::string::npos) {
    *rebuilt = sql;
    return true;
  }
  rebuilt->clear();
  bool literal = false;
  for (size_t i = 0; i < sql.size();) {
    if (sql[i] == '\'') {
      literal = !literal;
      rebuilt->push_back(sql[i++]);
      continue;
    }
    const size_t close = sql.find(">>", i + 2);
    if (!literal && sql.compare(i, 2, "<<") == 0 && close != std::string::npos &&
        sql.find('\'', i) > close) {
      Marker m;
      if (!ResolveMarker(sql.substr(i + 2, close - i - 2), &m)) return false;
      markers->push_back(m);
      rebuilt->push_back('?');
      i = close + 2;
      continue;
    }
    rebuilt->push_back(sql[i++]);
  }
  return true;
}

LangValue MarkerValue(const Marker& m) {
  LangValue v;
  if (m.isField) {
    if (!ReadCurrentField(m.table, m.field, v)) v = LangValue();
    return v;
  }
  unsigned char name[32];
  ToPascal(m.name, name);
  LangValue shallow;
  GetNamedVariable(m.scope, name, shallow, 0);
  return shallow;  // the variable keeps what it holds: the parameter copies the bytes it needs
}

bool Connected(const ODBCCommands& o) { return o.connection && o.statement && o.connection->connected; }

int16_t ApplyOption(ODBCCommands& o, int32_t option, int32_t value) {
  const int32_t magnitude = std::abs(value);
  switch (option) {
    case 1: {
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
  if (!o.connection) o.connection = std::make_unique<CODBCDatabase>();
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
  if (o.connection->GetAsyncMode() != 0) o.pendingOptions[1] = 1;
  o.statement = std::make_unique<CODBCRecordSet>(o.connection.get());
  for (const auto& [option, value] : o.pendingOptions)
    if (ApplyOption(o, option, value) != 0) {
      o.SetODBCError(kOdbcDriverError, OptionError(o, option));
      break;
    }
  o.pendingOptions.clear();
}

void CmdCloseConnection(CommandCall&) {
  ODBCCommands& o = ProcessODBCCommands();
  o.Start();
  if (!Connected(o)) o.SetODBCError(kOdbcNotConnected, nullptr);
  if (o.statement && o.statement->Close() != 0) o.SetODBCError(kOdbcDriverError, &o.statement->GetError());
  o.DiscardBindings();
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
  if (!o.connection) o.connection = std::make_unique<CODBCDatabase>();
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
  SetVariableParamLong(call, 2, value);
}

// The result columns' targets, from parameter 2 on.
bool BindColumns(ODBCCommands& o, CommandCall& call) {
  for (int16_t n = 2; n <= call.paramCount; ++n) {
    const int16_t slot = int16_t(n - 1);
    if (!call.params[slot] || !ParamIsReference(call, slot)) {
      o.SetODBCError(kOdbcBadTarget, nullptr);
      return false;
    }
    const ValueReference& r = *ParamReference(call, slot);
    auto b = std::make_unique<BindQ9Var>();
    b->number = int16_t(n - 1);
    if (r.kind == kReferenceField && r.field.field > 0) {
      if (o.fieldTable != 0 && o.fieldTable != r.field.table) {
        o.SetODBCError(kOdbcTwoTables, nullptr);
        return false;
      }
      o.fieldTable = r.field.table;
      b->isField = true;
      b->table = r.field.table;
      b->field = r.field.field;
      b->kind = FieldType(DescriptorOf(b->table), b->field);
      b->elementKind = ValueKindOfFieldType(b->kind);
    } else if (r.kind == kReferenceVariable) {
      if (o.fieldTable != 0) {
        o.SetODBCError(kOdbcVariableAfterFields, nullptr);
        return false;
      }
      MakeVariableRef(r, b->variable);
      LangValue current;
      GetReferencedVariable(b->variable, current);
      b->kind = current.tag;
      b->isArray = IsLangArrayType(current.tag);
      if (current.tag == kLangStringArray && current.array.handle && TbGetHandleSize(current.array.handle) >= 2)
        std::memcpy(&b->stringCapacity, *current.array.handle, 2);
      ClearFetchedValue(b->variable, current);
      b->elementKind = ElementKindOf(b->kind);
      if (b->isArray) {
        LangValue empty;
        if (DeclareArray(empty, b->kind, 0, true, b->stringCapacity, true)) SetReferencedVariable(b->variable, empty);
      }
    } else {
      o.SetODBCError(kOdbcBadTarget, nullptr);
      return false;
    }
    o.columns.push_back(std::move(b));
  }
  return true;
}

void CmdExecute(CommandCall& call) {
  ODBCCommands& o = ProcessODBCCommands();
  o.Start();
  if (!Connected(o)) return o.SetODBCError(kOdbcNotConnected, nullptr);
  if (o.statement->cursorOpen) return o.SetODBCError(kOdbcResultsPending, nullptr);
  TbHandle text = GetParamTextHandle(call, 1);
  const std::string mac = text ? std::string(*text, size_t(TbGetHandleSize(text))) : std::string();
  if (text) TbDisposeHandle(text);
  std::string sql;
  std::vector<Marker> markers;
  if (!ParseMarkers(TbMacRomanToUtf8(mac), &sql, &markers)) return o.SetODBCError(kOdbcBadMarker, nullptr);
  o.DiscardBindings();
  o.statement->Close();
  o.connection->SetAutoCommitOn();
  if (o.statement->Prepare(sql) != 0) return o.SetODBCError(kOdbcDriverError, &o.statement->GetError());
  if (!BindColumns(o, call)) return;
  int16_t number = 0;
  for (const Marker& m : markers) {
    LangValue v = MarkerValue(m);
    const int16_t failed = o.statement->AddInputParameter(++number, v);
    if (m.isField) DisposeValueContents(v);
    if (failed) return o.SetODBCError(kOdbcDriverError, &o.statement->GetError());
  }
  for (const LangValue& v : o.boundParameters)
    if (o.statement->AddInputParameter(++number, v) != 0) return o.SetODBCError(kOdbcDriverError, &o.statement->GetError());
  if (o.statement->Execute() != 0) o.SetODBCError(kOdbcDriverError, &o.statement->GetError());
}

// One row into every target: variables take the value, arrays gather it, fields take it in the
// current record.
bool LoadNextRow(ODBCCommands& o) {
  if (o.statement->Fetch() != 0) {
    o.SetODBCError(kOdbcDriverError, &o.statement->GetError());
    return false;
  }
  if (o.statement->IsAtEnd()) return true;
  for (auto& b : o.columns) {
    LangValue value;
    if (!o.statement->ReadColumn(b->number, b->elementKind, &value)) {
      o.SetODBCError(kOdbcDriverError, &o.statement->GetError());
      return false;
    }
    if (b->isArray) {
      b->rows.push_back(value);
    } else if (b->isField) {
      LangValue stored = FieldForm(b->kind, value, FieldWord(DescriptorOf(b->table), b->field, kFieldEntryAlphaLength));
      WriteCurrentField(b->table, b->field, stored);
      DisposeValueContents(stored);
    } else {
      SetReferencedVariableConverting(b->variable, value, true);
      DisposeValueContents(value);
    }
  }
  return true;
}

void WriteArrays(ODBCCommands& o) {
  for (auto& b : o.columns) {
    if (!b->isArray) continue;
    LangValue array;
    if (!DeclareArray(array, b->kind, int32_t(b->rows.size()), true, b->stringCapacity, true)) continue;
    for (size_t i = 0; i < b->rows.size(); ++i) {
      SetElementContext(b->variable.scope, int32_t(i + 1), -1);
      SetArrayElement(array, b->rows[i]);
    }
    SetElementContext(b->variable.scope, -1, -1);
    SetReferencedVariable(b->variable, array);
  }
}

void CmdLoadRecords(CommandCall& call) {
  ODBCCommands& o = ProcessODBCCommands();
  o.Start();
  int32_t count = 1;
  GetOptionalParamLong(call, 1, &count);
  if (!Connected(o)) return o.SetODBCError(kOdbcNotConnected, nullptr);
  if (!o.statement->cursorOpen) return o.SetODBCError(kOdbcNoResults, nullptr);
  while (!o.IsEndOfResults() && count != 0) {
    if (!LoadNextRow(o)) break;
    if (count > 0) --count;
  }
  WriteArrays(o);
}

void CmdEndOfResults(CommandCall& call) {
  ODBCCommands& o = ProcessODBCCommands();
  o.Start();
  if (!Connected(o)) {
    o.SetODBCError(kOdbcNotConnected, nullptr);
    SetResultBoolean(call, true);
    return;
  }
  SetResultBoolean(call, o.statement->IsAtEnd());
}

void CmdBindParameter(CommandCall& call) {
  ODBCCommands& o = ProcessODBCCommands();
  o.Start();
  if (!Connected(o)) return o.SetODBCError(kOdbcNotConnected, nullptr);
  const ValueReference* r = call.paramCount >= 1 && ParamIsReference(call, 0) ? ParamReference(call, 0) : nullptr;
  if (!r || (r->kind != kReferenceVariable && r->kind != kReferenceField)) return o.SetODBCError(kOdbcBadTarget, nullptr);
  LangValue v;
  if (r->kind == kReferenceField) {
    if (!ReadCurrentField(r->field.table, r->field.field, v)) v = LangValue();
  } else {
    VariableRef ref;
    MakeVariableRef(*r, ref);
    LangValue shallow;
    GetReferencedVariable(ref, shallow);
    // The parameter keeps its own copy: the variable may change before the statement runs.
    if (shallow.tag == kLangText) {
      v.tag = kLangText;
      v.text.length = shallow.text.length;
      v.text.handle = nullptr;
      if (shallow.text.handle && shallow.text.length > 0) {
        v.text.handle = TbNewHandle(shallow.text.length);
        if (v.text.handle) std::memcpy(*v.text.handle, *shallow.text.handle, size_t(shallow.text.length));
      }
    } else if (shallow.tag != kLangBlob && shallow.tag != kLangPicture && !IsLangArrayType(shallow.tag)) {
      v = shallow;
    }
    ClearFetchedValue(ref, shallow);
  }
  o.boundParameters.push_back(v);
}

void CmdCancelLoad(CommandCall&) {
  ODBCCommands& o = ProcessODBCCommands();
  o.Start();
  if (!Connected(o)) return o.SetODBCError(kOdbcNotConnected, nullptr);
  o.DiscardBindings();
  o.pendingOptions.clear();
  if (o.statement->Close() != 0) o.SetODBCError(kOdbcDriverError, &o.statement->GetError());
}

void CmdLastError(CommandCall& call) {
  ODBCCommands* o = ExistingODBCCommands();
  if (!o) return;
  unsigned char text[256];
  SetVariableParamLong(call, 1, o->lastError);
  ToPascal(TbUtf8ToMacRomanApproximately(o->message), text);
  SetVariableParamText(call, 2, text);
  ToPascal(o->sqlState, text);
  SetVariableParamText(call, 3, text);
  SetVariableParamLong(call, 4, o->nativeError);
}

}  // namespace

BindQ9Var::~BindQ9Var() {
  for (LangValue& v : rows) DisposeValueContents(v);
}

ODBCCommands::~ODBCCommands() {
  DiscardBindings();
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
  columns.clear();
  for (LangValue& v : boundParameters) DisposeValueContents(v);
  boundParameters.clear();
  fieldTable = 0;
}

bool ODBCCommands::IsEndOfResults() const { return !Connected(*this) || statement->IsAtEnd(); }

void ODBCCommands::SetODBCError(int16_t code, const CODBCError* error) {
  if (lastError != 0) return;
  SetOK(false);
  if (code == 0) return;
  if (code == kOdbcDriverError && error && error->kind == 2) code = kOdbcNoMemory;
  if (code == kOdbcDriverError && error && error->kind == 1) {
    message = error->message;
    sqlState = error->sqlState;
    nativeError = error->nativeError;
  } else {
    message = MessageOf(code);
  }
  lastError = code;
  // The report is the error dialog (or the process's error method), in Macintosh characters.
  std::string text = TbUtf8ToMacRomanApproximately(message);
  ReportODBCError(code, &text, TbUtf8ToMacRomanApproximately(sqlState), nativeError);
  SetErrorVariable(code);
}

ODBCCommands& ProcessODBCCommands() {
  auto& entry = CurrentImportExportState().odbc[CurrentProcessNumber()];
  // A process that took the number of one that ended starts afresh.
  if (!entry.second || entry.first != gCurrentTaskUser) entry = {gCurrentTaskUser, std::make_shared<ODBCCommands>()};
  return *entry.second;
}

ODBCCommands* ExistingODBCCommands() {
  auto& odbc = CurrentImportExportState().odbc;
  const auto found = odbc.find(CurrentProcessNumber());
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
