// ODBCCommands: the language's ODBC commands, one object per language process: its connection and
// statement, the variables, arrays and fields the result columns go to, the values its parameters
// take (always bound, never written into the SQL text), its pending options and its last error.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "language/core/CommandCall.h"
#include "language/core/VariableRef.h"
#include "services/importexport/ODBCDatabase.h"
#include "services/importexport/ODBCRecordSet.h"
#include "toolbox/values/LangValue.h"

enum : int16_t {
  kOdbcDriverError = 9900,
  kOdbcNoMemory = 9901,
  kOdbcNotConnected = 9902,
  kOdbcOptionWhileResults = 9903,
  kOdbcUnknownOption = 9904,
  kOdbcBadTarget = 9905,
  kOdbcResultsPending = 9906,
  kOdbcNoResults = 9907,
  kOdbcArraySizes = 9908,
  kOdbcTwoTables = 9910,
  kOdbcVariableAfterFields = 9911,
  kOdbcBadMarker = 9912,
  kOdbcNoParameterRows = 9913,
};

class CODBCBind;

// One binding of a result column or a statement parameter to a variable, an array or a field.
class BindQ9Var {
 public:
  virtual ~BindQ9Var() = default;
  virtual int32_t BufferSize() { return 0; }
  virtual int32_t RowCount() { return 1; }
  virtual uint8_t ValueType() { return 255; }
  // The fetched column or the parameter's returned value into the target; -1 where none goes.
  virtual int16_t StoreFetched(CODBCBind&) { return -1; }
  // The target's values into the parameter's rows (row 0: all of them, else that one as row 1).
  virtual int16_t PutParameterRows(CODBCBind&, int32_t) { return -1; }
  virtual int16_t Direction() { return direction; }
  // What an array column gathered during the load goes into the array.
  virtual void FinishLoad() {}

  int16_t number = 0;
  int16_t direction = 1;  // 1 input, 2 input and output, 4 output
};

class BindQ9Field : public BindQ9Var {
 public:
  BindQ9Field(int16_t table, int16_t field);
  int32_t BufferSize() override;
  uint8_t ValueType() override { return uint8_t(fieldType & 0xff); }
  int16_t StoreFetched(CODBCBind& column) override;

  int32_t fieldType;
  int16_t field, table;
};

class BindQ9Variable : public BindQ9Var {
 public:
  explicit BindQ9Variable(const VariableRef& ref);
  ~BindQ9Variable() override;
  int32_t BufferSize() override;
  int32_t RowCount() override;
  uint8_t ValueType() override;
  int16_t StoreFetched(CODBCBind& column) override;
  void FinishLoad() override;
  // The array emptied before rows are loaded into it.
  void EmptyArray();

  VariableRef variable;
  std::vector<LangValue> rows;  // an array's elements loaded and not yet written

 protected:
  LangValue Current();
  int16_t stringCapacity = 0;
};

class BindQ9FieldParam : public BindQ9Field {
 public:
  using BindQ9Field::BindQ9Field;
  int32_t RowCount() override;
  int16_t PutParameterRows(CODBCBind& parameter, int32_t row) override;
};

class BindQ9Param : public BindQ9Variable {
 public:
  using BindQ9Variable::BindQ9Variable;
  int16_t PutParameterRows(CODBCBind& parameter, int32_t row) override;
};

// A "<<name>>" of a statement: a field, or a variable by name and scope.
struct ODBCParameterMarker {
  int16_t kind = 1;  // 0 field, 1 variable
  int16_t table = 0, field = 0;
  VariableRef variable;
  std::unique_ptr<ODBCParameterMarker> next;
};

// The statement of one execution with its markers made "?" outside its quoted literals.
struct ODBCStatementParser {
  // False (nothing chained for the failing one) when a marker names no field.
  bool Parse(const std::string& statement);

  int16_t markerCount = 0;
  int16_t markersConsumed = 0;
  ODBCParameterMarker* current = nullptr;
  std::unique_ptr<ODBCParameterMarker> first;
  std::string rebuilt;
  std::string given;
};

class ODBCCommands {
 public:
  ~ODBCCommands();

  void Start();
  // Records the first error of a command (OK 0) and reports it; 0 only clears OK.
  void SetODBCError(int16_t code, const CODBCError* error);
  bool IsEndOfResults() const;
  void DiscardBindings();
  void DiscardParameters();

  int16_t BindColumnTarget(int16_t column, const ValueReference* target, bool largeObjects);
  int16_t BindMarkers(ODBCStatementParser& parser);
  int16_t BindParameterTarget(const ValueReference* target, int16_t direction);
  int16_t BindAllParameters();
  int16_t ExecuteWithParameters();
  int16_t LoadNextRow();

  std::unique_ptr<CODBCDatabase> connection;
  std::unique_ptr<CODBCRecordSet> statement;
  std::vector<std::unique_ptr<BindQ9Var>> columns;
  std::vector<std::unique_ptr<BindQ9Var>> parameters;
  std::map<int32_t, int32_t> pendingOptions;
  // An execution used the parameters: the next binding starts a new list.
  bool parametersConsumed = false;
  int16_t parameterCount = 0;
  int32_t rowsPerExecution = 0;
  int32_t rowsLeft = 0;  // rows still to send one by one (the driver takes no rows of parameters)
  int16_t fieldColumns = 0;
  int16_t lastError = 0;
  std::string message;  // Macintosh characters
  std::string sqlState;
  int32_t nativeError = 0;
  int16_t fieldTable = 0;
};

// The running process's object, made on first use.
ODBCCommands& ProcessODBCCommands();
// The running process's object when it has one.
ODBCCommands* ExistingODBCCommands();

void RegisterODBCCommands();
