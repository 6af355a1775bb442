// CODBCBind: a result column (CODBCColumn) or a statement parameter (CODBCParameter) of a record
// set with its value buffer. A bound one hands its buffer to the driver; one left unbound is read
// by parts after each fetch (a column) or sent whole at execution (a parameter).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "services/importexport/ODBCBuffers.h"
#include "services/importexport/ODBCError.h"

class CODBCRecordSet;

class CODBCBind {
 public:
  CODBCBind(CODBCRecordSet* owner, int16_t number, int16_t cType, int16_t sqlType, int32_t size, int16_t rows);
  virtual ~CODBCBind() = default;
  CODBCBind(const CODBCBind&) = delete;
  CODBCBind& operator=(const CODBCBind&) = delete;

  virtual int16_t TransferData(OdbcHandle) { return 1; }
  virtual int16_t Bind(OdbcHandle, bool) { return 1; }

  int16_t GetNumber() const { return number; }
  int16_t GetRowCount() const { return rowCount; }

  // The buffer's setters and getters by row; texts and binary data may resize the buffer only
  // while it is not handed to the driver.
  int16_t SetLong(int32_t v, int16_t row) { return buffer->SetLong(v, row); }
  int16_t SetFloat(float v, int16_t row) { return buffer->SetFloat(v, row); }
  int16_t SetDouble(double v, int16_t row) { return buffer->SetDouble(v, row); }
  int16_t SetShort(int16_t v, int16_t row) { return buffer->SetShort(v, row); }
  int16_t SetBit(uint8_t v, int16_t row) { return buffer->SetBit(v, row); }
  int16_t SetDate(int16_t y, int16_t m, int16_t d, int16_t row) { return buffer->SetDate(y, m, d, row); }
  int16_t SetTime(int16_t h, int16_t m, int16_t s, int16_t row) { return buffer->SetTime(h, m, s, row); }
  int16_t SetTimestamp(int16_t y, int16_t mo, int16_t d, int16_t h, int16_t mi, int16_t s, uint32_t f, int16_t row) {
    return buffer->SetTimestamp(y, mo, d, h, mi, s, f, row);
  }
  int16_t SetBinary(const void* bytes, int32_t length, int16_t row) { return buffer->SetBinary(bytes, length, !bound, row); }
  int16_t SetText(const char* chars, int32_t length, int16_t row) { return buffer->SetText(chars, length, !bound, row); }
  std::string GetText(int16_t row) const { return buffer->GetText(row); }
  const uint8_t* GetBinary(int64_t* length, int16_t row) const { return buffer->GetBinary(length, row); }
  bool GetBoolean(int16_t row) const { return buffer->GetBoolean(row); }
  int16_t GetShort(int16_t row) const { return buffer->GetShort(row); }
  int32_t GetLong(int16_t row) const { return buffer->GetLong(row); }
  double GetReal(int16_t row) const { return buffer->GetReal(row); }
  float GetFloat(int16_t row) const { return buffer->GetFloat(row); }
  void GetDate(int16_t* y, int16_t* m, int16_t* d, int16_t row) const { buffer->GetDate(y, m, d, row); }
  void GetTime(int16_t* h, int16_t* m, int16_t* s, int16_t row) const { buffer->GetTime(h, m, s, row); }

  CODBCRecordSet* recordSet;
  int16_t number;
  std::unique_ptr<CODBCVariant> buffer;
  int16_t cType;
  int16_t sqlType;
  int32_t columnSize;
  int16_t rowCount;
  bool bound = false;
};

class CODBCColumn : public CODBCBind {
 public:
  using CODBCBind::CODBCBind;
  int16_t Bind(OdbcHandle statement, bool deferred) override;
  // An unbound column's value read whole, its buffer grown as the driver says it needs.
  int16_t TransferData(OdbcHandle statement) override;
};

class CODBCParameter : public CODBCBind {
 public:
  CODBCParameter(CODBCRecordSet* owner, int16_t number, int16_t ioType, int16_t cType, int16_t sqlType, int32_t size,
                 int16_t rows);
  int16_t Bind(OdbcHandle statement, bool deferred) override;
  // A parameter sent at execution: the first row's value in one call.
  int16_t TransferData(OdbcHandle statement) override;

  int16_t decimalDigits = 0;
  int16_t ioType;
  int64_t executionIndicator = 0;
};
