// CODBCBuffer and CODBCVariant: the memory a column or parameter binding hands to the driver: rows
// of fixed-size elements of one C type and one length or null mark per row, with the typed setters
// and getters the bindings fill and read them through. Rows are numbered from 1.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CODBCBuffer {
 public:
  virtual ~CODBCBuffer() = default;
  // Zeroed elements and indicators for every row; 1 when the memory could not be had.
  virtual int16_t Allocate();
  // A single-row buffer's element made n bytes longer: the first added byte, or null (unchanged).
  virtual uint8_t* Grow(int32_t n);
  // The data set to n bytes (the element size kept): a value sent whole at execution.
  int16_t Resize(int32_t n);

  uint8_t* Element(int16_t row);
  const uint8_t* Element(int16_t row) const;
  // The row's length or null mark (-1), in the driver's length type.
  int64_t* Indicator(int16_t row);
  int64_t IndicatorOf(int16_t row) const;
  bool IsNull(int16_t row) const;

  std::vector<uint8_t> data;
  std::vector<int64_t> indicators;
  int32_t elementSize = 0;
  int16_t rowCount = 1;
};

class CODBCVariant : public CODBCBuffer {
 public:
  CODBCVariant(int16_t cType, int32_t size, int16_t rows);
  static int32_t ElementSize(int16_t cType, int32_t size);

  bool IsChar() const;
  bool IsBinary() const;
  bool IsShort() const;
  bool IsTimestamp() const;
  bool IsFloat() const;
  bool IsDouble() const;
  bool IsLong() const;

  // Each answers 1 and changes nothing for another C type or a row beyond the rows.
  int16_t SetLong(int32_t v, int16_t row);
  int16_t SetFloat(float v, int16_t row);
  int16_t SetDouble(double v, int16_t row);
  int16_t SetShort(int16_t v, int16_t row);
  int16_t SetBit(uint8_t v, int16_t row);
  // The empty date is stored as 1753-01-01.
  int16_t SetDate(int16_t year, int16_t month, int16_t day, int16_t row);
  int16_t SetTime(int16_t hour, int16_t minute, int16_t second, int16_t row);
  int16_t SetTimestamp(int16_t year, int16_t month, int16_t day, int16_t hour, int16_t minute, int16_t second,
                       uint32_t fraction, int16_t row);
  int16_t SetBinary(const void* bytes, int32_t length, bool mayResize, int16_t row);
  int16_t SetText(const char* chars, int32_t length, bool mayResize, int16_t row);

  // Outside the rows or on a null element: the empty value.
  std::string GetText(int16_t row) const;
  bool GetTextInto(std::string* out, int16_t row) const;
  // Row 1 of a single-row character or binary buffer, else null and 0.
  const uint8_t* GetBinary(int64_t* length, int16_t row) const;
  bool GetBoolean(int16_t row) const;
  int16_t GetShort(int16_t row) const;
  int32_t GetLong(int16_t row) const;
  double GetReal(int16_t row) const;
  float GetFloat(int16_t row) const;
  void GetDate(int16_t* year, int16_t* month, int16_t* day, int16_t row) const;
  void GetTime(int16_t* hour, int16_t* minute, int16_t* second, int16_t row) const;

  int16_t cType;
};
