// ODBCCommands: the language's ODBC commands, one object per language process: its connection and
// statement, the variables, arrays and fields the result columns go to, the values its parameters
// take (always bound, never written into the SQL text), its pending options and its last error.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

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
};

// Where a result column goes: a variable (or array) or a field of the current record.
struct BindQ9Var {
  int16_t number = 0;
  bool isField = false;
  int16_t table = 0, field = 0;
  VariableRef variable;
  uint8_t kind = kLangUndefined;  // the field's type, or the variable's tag (an array's tag for arrays)
  bool isArray = false;
  uint8_t elementKind = kLangUndefined;
  int16_t stringCapacity = 0;
  std::vector<LangValue> rows;  // an array's elements loaded so far
  ~BindQ9Var();
};

class ODBCCommands {
 public:
  ~ODBCCommands();

  void Start();
  // Records the first error of a command (OK 0) and reports it; 0 only clears OK.
  void SetODBCError(int16_t code, const CODBCError* error);
  bool IsEndOfResults() const;
  void DiscardBindings();

  std::unique_ptr<CODBCDatabase> connection;
  std::unique_ptr<CODBCRecordSet> statement;
  std::vector<std::unique_ptr<BindQ9Var>> columns;
  std::map<int32_t, int32_t> pendingOptions;
  std::vector<LangValue> boundParameters;  // values of BIND ODBC PARAMETER, in order
  int16_t lastError = 0;
  std::string message;
  std::string sqlState;
  int32_t nativeError = 0;
  int16_t fieldTable = 0;
};

// The running process's object, made on first use.
ODBCCommands& ProcessODBCCommands();
// The running process's object when it has one.
ODBCCommands* ExistingODBCCommands();

void RegisterODBCCommands();
