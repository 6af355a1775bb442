// CODBCRecordSet: one statement of a connection: the SQL text prepared and executed, its result
// columns read after each fetch, its parameters bound to buffers of its own, and its attributes. A
// record set whose connection disconnected is detached and never touches its statement again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "services/importexport/ODBCBind.h"
#include "services/importexport/ODBCError.h"
#include "toolbox/values/LangValue.h"

class CODBCDatabase;

// A parameter as the driver describes it.
struct ODBCParameterDescription {
  int16_t number = 0;
  int16_t sqlType = 0;
  int32_t columnSize = 0;
  int16_t decimalDigits = 0;
  int16_t nullable = 0;
};

class CODBCRecordSet {
 public:
  explicit CODBCRecordSet(CODBCDatabase* connection);
  virtual ~CODBCRecordSet();
  CODBCRecordSet(const CODBCRecordSet&) = delete;
  CODBCRecordSet& operator=(const CODBCRecordSet&) = delete;

  int16_t AllocateStatement();
  int16_t Prepare(const std::string& sql);
  // After a successful prepare.
  virtual int16_t OnPrepared() { return 0; }
  // Parameters sent at execution are sent when the driver asks for them.
  virtual int16_t Execute();
  int16_t CountResultColumns();
  // A row: the columns left unbound are then read.
  int16_t Fetch();
  // The next result set, whose rows Fetch then reads.
  int16_t MoreResults();
  int16_t ReadUnboundColumns();
  virtual int16_t Close();
  // The open results closed and the parameters dropped, the statement kept prepared for another run.
  int16_t CloseCursor();
  int16_t ResetParameters();
  int16_t UnbindColumns();
  // Bindings, descriptions, text and error dropped.
  void Reset();

  // The statement's parameters as the driver describes them; null when it cannot.
  int16_t DescribeParameters();
  // The markers of the prepared statement; -1 when the driver cannot say.
  int16_t CountParameters();
  const ODBCParameterDescription* GetParameterDescription(int16_t n);
  // A parameter of the record set's parameter array size in rows (one of the same number goes),
  // bound at once, or, deferred, sent whole at execution.
  int16_t AddParameter(int16_t number, int16_t ioType, int16_t cType, int16_t sqlType, int32_t columnSize,
                       bool deferred);
  // A result column bound at once, or, deferred, read by parts after each fetch.
  int16_t AddColumn(int16_t number, int16_t cType, int32_t columnSize, bool deferred);
  CODBCColumn* FindColumn(int16_t number);
  CODBCParameter* FindParameter(int16_t number);
  // Rows of every parameter added afterwards; 1 and the size left at 1 when the driver will not.
  int16_t SetParamsetSize(int16_t n);
  int16_t GetParamsetSize(int32_t* n);
  // Result column n's name (native text) and SQL data type; false when the driver could not say.
  bool DescribeColumn(int16_t n, std::string* name, int16_t* sqlType);
  bool IsAtEnd() const { return endOfData; }
  // The record set's own error, else its connection's.
  const CODBCError& GetError() const;

  // An input parameter holding the value (texts, numbers, dates, times, Booleans, BLOBs); 1 for a
  // value of no SQL form.
  int16_t AddInputParameter(int16_t number, const LangValue& value);
  // Column n (from 1) of the row just fetched, read whole in the form of the language's kind (a
  // field type or a value tag: texts and strings, reals, integers, longs, dates, times, Booleans,
  // BLOBs); false, with the error recorded, when the driver could not give it. A NULL gives the
  // kind's empty value.
  bool ReadColumn(int16_t n, uint8_t kind, LangValue* value);

  int16_t SetMaxRows(int32_t n);
  int16_t GetMaxRows(int32_t* n);
  int16_t SetMaxLength(int32_t n);
  int16_t GetMaxLength(int32_t* n);
  int16_t SetQueryTimeout(int32_t n);
  int16_t GetQueryTimeout(int32_t* n);
  int16_t SetAsyncEnable(bool on);
  int16_t GetAsyncEnable(bool* on);

  CODBCDatabase* connection;
  OdbcHandle statement = nullptr;
  int16_t resultColumns = 0;
  bool detached = false;
  bool cursorOpen = false;
  bool prepared = false;
  bool endOfData = true;
  CODBCError error;
  int16_t describedParameters = 0, boundParameters = 0, boundColumns = 0;
  std::vector<ODBCParameterDescription> descriptions;
  std::vector<std::unique_ptr<CODBCColumn>> columns;
  std::vector<std::unique_ptr<CODBCParameter>> parameters;
  int16_t parameterArraySize = 1;
  int16_t columnRowCount = 1;
  std::string sqlText;

 private:
  struct Parameter {
    int16_t number;
    std::vector<uint8_t> bytes;
    int64_t indicator;  // the driver's length or null mark, of its 64-bit length type
  };
  int16_t Failed();
  // Repeats a call the driver is still executing, letting the other processes run meanwhile.
  template <typename Call>
  int Repeated(Call call);
  int16_t SetAttribute(int32_t attribute, int32_t value, int32_t* kept);
  int16_t GetAttribute(int32_t attribute, int32_t* value);

  template <typename Binding>
  static Binding* Find(std::vector<std::unique_ptr<Binding>>& list, size_t& last, int16_t number);
  int16_t SendDataAtExecution();

  std::vector<std::unique_ptr<Parameter>> fParameters;
  size_t fLastColumnFound = 0, fLastParameterFound = 0;
  int32_t fMaxRows = -1, fMaxLength = -1, fQueryTimeout = -1;
};
