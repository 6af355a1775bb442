/*
 * Holds the values exchanged with an ODBC driver as raw bytes, one element per row, beside an
 * indicator per row that tells its length or that it is null. Allocate must supply the memory
 * before values are stored. The setters accept just the C type the buffer was made for, while
 * several getters also convert from text or bits. Rows count from 1, and a row outside the range
 * reads as null. Setters answer 0 for success and 1 for refusal.
 */
#include "services/importexport/ODBCBuffers.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

// Rows lie end to end: a text size of 10 with 3 rows takes 33 bytes and 3 indicators. All start at
// zero, so a new row is not null.
int16_t CODBCBuffer::Allocate() {
  try {
    data.assign(size_t(std::max(elementSize, 0)) * size_t(std::max<int16_t>(rowCount, 0)), 0);
    indicators.assign(size_t(std::max<int16_t>(rowCount, 0)), 0);
  } catch (const std::bad_alloc&) {
    data.clear();
    indicators.clear();
    return 1;
  }
  return rowCount > 0 ? 0 : 1;
}

// Works for a single row only, as there is no following element to overwrite. Growing 11 bytes by
// 16 gives 27 and returns the address of offset 11. The resize may move the memory, so pointers
// taken earlier must be fetched again.
uint8_t* CODBCBuffer::Grow(int32_t n) {
  if (rowCount != 1 || n <= 0) return nullptr;
  try {
    data.resize(size_t(elementSize) + size_t(n), 0);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  elementSize += n;
  return data.data() + (elementSize - n);
}

// An empty buffer gets n bytes for each row, but one that holds data is set to n bytes in all.
// elementSize stays as it was.
int16_t CODBCBuffer::Resize(int32_t n) {
  if (n < 0) return 1;
  try {
    data.resize(data.empty() ? size_t(n) * size_t(std::max<int16_t>(rowCount, 1)) : size_t(n), 0);
  } catch (const std::bad_alloc&) {
    return 1;
  }
  return 0;
}

uint8_t* CODBCBuffer::Element(int16_t row) {
  if (row < 1 || row > rowCount) return nullptr;
  const size_t at = size_t(row - 1) * size_t(elementSize);
  // Row 1 is reachable even when Resize left fewer bytes than an element: with elementSize 11 and
  // 3 bytes of data it still gives the start. Callers must then go by the size of data.
  return at + size_t(elementSize) <= data.size() || (row == 1 && !data.empty()) ? data.data() + at : nullptr;
}

const uint8_t* CODBCBuffer::Element(int16_t row) const { return const_cast<CODBCBuffer*>(this)->Element(row); }

int64_t* CODBCBuffer::Indicator(int16_t row) {
  return row >= 1 && size_t(row) <= indicators.size() ? &indicators[size_t(row - 1)] : nullptr;
}

int64_t CODBCBuffer::IndicatorOf(int16_t row) const {
  return row >= 1 && size_t(row) <= indicators.size() ? indicators[size_t(row - 1)] : SQL_NULL_DATA;
}

// A row without memory also counts as null, which lets the getters test this once before they
// read.
bool CODBCBuffer::IsNull(int16_t row) const { return IndicatorOf(row) == SQL_NULL_DATA || !Element(row); }

CODBCVariant::CODBCVariant(int16_t type, int32_t size, int16_t rows) : cType(type) {
  elementSize = ElementSize(type, size);
  rowCount = rows;
}

// Text has one byte more for the terminator. The fixed sizes are those of the ODBC structures: a
// date or time is three 16-bit fields, 6 bytes, and a timestamp six of them and a 32-bit fraction,
// 16 bytes. An unlisted type gives 0, which Store then refuses.
int32_t CODBCVariant::ElementSize(int16_t cType, int32_t size) {
  switch (cType) {
    case SQL_C_CHAR: return size + 1;
    case SQL_C_BINARY: return size;
    case SQL_C_SHORT: case SQL_C_SSHORT: return 2;
    case SQL_C_FLOAT: case SQL_C_SLONG: return 4;
    case SQL_C_DOUBLE: return 8;
    case SQL_C_DATE: case SQL_C_TIME: case SQL_C_TYPE_DATE: case SQL_C_TYPE_TIME: return 6;
    case SQL_C_TIMESTAMP: case SQL_C_TYPE_TIMESTAMP: return 16;
    case SQL_C_BIT: return 1;
    default: return 0;
  }
}

bool CODBCVariant::IsChar() const { return cType == SQL_C_CHAR; }
bool CODBCVariant::IsBinary() const { return cType == SQL_C_BINARY; }
bool CODBCVariant::IsShort() const { return cType == SQL_C_SSHORT; }
bool CODBCVariant::IsTimestamp() const { return cType == SQL_C_TIMESTAMP; }
bool CODBCVariant::IsFloat() const { return cType == SQL_C_FLOAT; }
bool CODBCVariant::IsDouble() const { return cType == SQL_C_DOUBLE; }
bool CODBCVariant::IsLong() const { return cType == SQL_C_SLONG; }

namespace {

// Copies bytes instead of assigning through a cast pointer, because an element may lie at an
// address not aligned for T. The row's indicator is left alone.
template <typename T>
int16_t Store(CODBCBuffer& b, const T& v, int16_t row) {
  uint8_t* at = b.Element(row);
  if (!at || b.elementSize < int32_t(sizeof(T))) return 1;
  std::memcpy(at, &v, sizeof(T));
  return 0;
}

// A null row, or an element too small for T, gives a zeroed value.
template <typename T>
T Load(const CODBCBuffer& b, int16_t row) {
  T v{};
  if (b.IsNull(row) || b.elementSize < int32_t(sizeof(T))) return v;
  std::memcpy(&v, b.Element(row), sizeof(T));
  return v;
}

}  // namespace

int16_t CODBCVariant::SetLong(int32_t v, int16_t row) { return cType == SQL_C_SLONG ? Store(*this, v, row) : 1; }
int16_t CODBCVariant::SetFloat(float v, int16_t row) { return cType == SQL_C_FLOAT ? Store(*this, v, row) : 1; }
int16_t CODBCVariant::SetDouble(double v, int16_t row) { return cType == SQL_C_DOUBLE ? Store(*this, v, row) : 1; }
int16_t CODBCVariant::SetShort(int16_t v, int16_t row) {
  return cType == SQL_C_SSHORT || cType == SQL_C_SHORT ? Store(*this, v, row) : 1;
}
int16_t CODBCVariant::SetBit(uint8_t v, int16_t row) { return cType == SQL_C_BIT ? Store(*this, v, row) : 1; }

int16_t CODBCVariant::SetDate(int16_t year, int16_t month, int16_t day, int16_t row) {
  if (cType != SQL_C_TYPE_DATE) return 1;
  // A date without a day or month is stored as 1 January 1753; a year of 0 alone does not cause
  // this.
  if (day == 0 || month == 0) year = 1753, month = 1, day = 1;
  const SQL_DATE_STRUCT d{year, SQLUSMALLINT(month), SQLUSMALLINT(day)};
  return Store(*this, d, row);
}

int16_t CODBCVariant::SetTime(int16_t hour, int16_t minute, int16_t second, int16_t row) {
  if (cType != SQL_C_TYPE_TIME) return 1;
  const SQL_TIME_STRUCT t{SQLUSMALLINT(hour), SQLUSMALLINT(minute), SQLUSMALLINT(second)};
  return Store(*this, t, row);
}

int16_t CODBCVariant::SetTimestamp(int16_t year, int16_t month, int16_t day, int16_t hour, int16_t minute,
                                   int16_t second, uint32_t fraction, int16_t row) {
  if (cType != SQL_C_TIMESTAMP && cType != SQL_C_TYPE_TIMESTAMP) return 1;
  const SQL_TIMESTAMP_STRUCT t{year, SQLUSMALLINT(month), SQLUSMALLINT(day), SQLUSMALLINT(hour),
                               SQLUSMALLINT(minute), SQLUSMALLINT(second), fraction};
  return Store(*this, t, row);
}

// mayResize must be false while the driver holds the buffer's address, since resizing can move the
// memory. The value is then cut to the element: 25 bytes into 10 store 10, and the indicator says
// 10.
int16_t CODBCVariant::SetBinary(const void* bytes, int32_t length, bool mayResize, int16_t row) {
  if (cType != SQL_C_BINARY || row < 1 || row > rowCount) return 1;
  length = std::max(length, 0);
  if (mayResize && (Resize(length) != 0)) return 1;
  uint8_t* at = Element(row);
  // Resizing to 0 leaves no memory, which is accepted for an empty value.
  if (!at && length > 0) return 1;
  const int32_t room = mayResize ? int32_t(data.size()) - int32_t(at - data.data()) : elementSize;
  const int32_t n = std::min(length, std::max(room, 0));
  if (n > 0 && bytes) std::memcpy(at, bytes, size_t(n));
  *Indicator(row) = n;
  return 0;
}

int16_t CODBCVariant::SetText(const char* chars, int32_t length, bool mayResize, int16_t row) {
  if (cType != SQL_C_CHAR || !chars || row < 1 || row > rowCount) return 1;
  length = std::max(length, 0);
  // At least one byte is kept, so that an empty text still has an element to hold its terminator.
  if (mayResize && Resize(std::max(length, 1)) != 0) return 1;
  uint8_t* at = Element(row);
  if (!at) return 1;
  const int32_t room = mayResize ? int32_t(data.size()) - int32_t(at - data.data()) : elementSize;
  const int32_t n = std::min(length, std::max(room, 0));
  if (n == 0) at[0] = 0;
  else std::memcpy(at, chars, size_t(n));
  *Indicator(row) = n;
  return 0;
}

std::string CODBCVariant::GetText(int16_t row) const {
  if (IsNull(row)) return {};
  if (cType == SQL_C_BIT) return Load<uint8_t>(*this, row) ? "1" : "0";
  std::string text;
  GetTextInto(&text, row);
  return text;
}

// False means the buffer is not of text type; a null gives true with an empty string.
bool CODBCVariant::GetTextInto(std::string* out, int16_t row) const {
  out->clear();
  if (cType != SQL_C_CHAR) return false;
  if (IsNull(row)) return true;
  const uint8_t* at = Element(row);
  // A single row may have been resized without elementSize following, so its room is the real size
  // of the data.
  const size_t room = row == 1 && rowCount == 1 ? data.size() : size_t(elementSize);
  // A value the driver cut to the buffer says its whole length: only what the buffer holds is there.
  size_t n = size_t(std::max<int64_t>(IndicatorOf(row), 0));
  // With 11 bytes of room and an indicator of 25, 10 characters are taken, leaving out the
  // terminator's byte.
  if (n == size_t(SQL_NO_TOTAL) || n >= room) n = room > 0 ? room - 1 : 0;
  // The text also ends at the first zero byte, whatever length the indicator gives.
  const void* zero = std::memchr(at, 0, n);
  if (zero) n = size_t(static_cast<const uint8_t*>(zero) - at);
  out->assign(reinterpret_cast<const char*>(at), n);
  return true;
}

// For one-row buffers only. The pointer leads into the buffer itself and holds until the data is
// resized or freed; the length never exceeds the bytes held.
const uint8_t* CODBCVariant::GetBinary(int64_t* length, int16_t row) const {
  *length = 0;
  if (row != 1 || rowCount != 1 || (cType != SQL_C_BINARY && cType != SQL_C_CHAR) || IsNull(row)) return nullptr;
  *length = std::min<int64_t>(std::max<int64_t>(IndicatorOf(row), 0), int64_t(data.size()));
  return data.data();
}

bool CODBCVariant::GetBoolean(int16_t row) const {
  if (IsNull(row)) return false;
  if (cType == SQL_C_BIT) return Load<uint8_t>(*this, row) != 0;
  if (cType != SQL_C_CHAR) return false;
  const std::string text = GetText(row);
  // Only the first character counts, and case matters: True and 1 are true, true in lower case is
  // not.
  return !text.empty() && (text[0] == 'T' || text[0] == '1');
}

// The numeric getters read their own C type, text and bits, and give 0 for the rest, so a long
// column asked for a short gives 0. Text is read as far as it is a number: 12abc gives 12, abc
// gives 0.
int16_t CODBCVariant::GetShort(int16_t row) const {
  if (IsNull(row)) return 0;
  switch (cType) {
    case SQL_C_CHAR: return int16_t(std::strtol(GetText(row).c_str(), nullptr, 10));
    case SQL_C_SHORT: case SQL_C_SSHORT: return Load<int16_t>(*this, row);
    case SQL_C_BIT: return Load<uint8_t>(*this, row) ? 1 : 0;
    default: return 0;
  }
}

int32_t CODBCVariant::GetLong(int16_t row) const {
  if (IsNull(row)) return 0;
  switch (cType) {
    case SQL_C_CHAR: return int32_t(std::strtol(GetText(row).c_str(), nullptr, 10));
    case SQL_C_SLONG: return Load<int32_t>(*this, row);
    case SQL_C_BIT: return Load<uint8_t>(*this, row) ? 1 : 0;
    default: return 0;
  }
}

double CODBCVariant::GetReal(int16_t row) const {
  if (IsNull(row)) return 0;
  switch (cType) {
    // strtod takes the decimal separator from the current C locale.
    case SQL_C_CHAR: return std::strtod(GetText(row).c_str(), nullptr);
    case SQL_C_DOUBLE: return Load<double>(*this, row);
    case SQL_C_BIT: return Load<uint8_t>(*this, row) ? 1.0 : 0.0;
    default: return 0;
  }
}

float CODBCVariant::GetFloat(int16_t row) const {
  if (IsNull(row)) return 0;
  switch (cType) {
    case SQL_C_CHAR: return std::strtof(GetText(row).c_str(), nullptr);
    case SQL_C_FLOAT: return Load<float>(*this, row);
    case SQL_C_BIT: return Load<uint8_t>(*this, row) ? 1.0f : 0.0f;
    default: return 0;
  }
}

// Null and types without a date leave 0/0/0. Both the older and the newer ODBC type codes are
// accepted, and a timestamp gives its date part.
void CODBCVariant::GetDate(int16_t* year, int16_t* month, int16_t* day, int16_t row) const {
  *year = *month = *day = 0;
  if (IsNull(row)) return;
  if (cType == SQL_C_DATE || cType == SQL_C_TYPE_DATE) {
    const SQL_DATE_STRUCT d = Load<SQL_DATE_STRUCT>(*this, row);
    *year = d.year, *month = int16_t(d.month), *day = int16_t(d.day);
  } else if (cType == SQL_C_TIMESTAMP || cType == SQL_C_TYPE_TIMESTAMP) {
    const SQL_TIMESTAMP_STRUCT t = Load<SQL_TIMESTAMP_STRUCT>(*this, row);
    *year = t.year, *month = int16_t(t.month), *day = int16_t(t.day);
  }
}

// The counterpart for times: a timestamp gives its time of day without the fraction, and midnight
// cannot be told from null by the result.
void CODBCVariant::GetTime(int16_t* hour, int16_t* minute, int16_t* second, int16_t row) const {
  *hour = *minute = *second = 0;
  if (IsNull(row)) return;
  if (cType == SQL_C_TIMESTAMP || cType == SQL_C_TYPE_TIMESTAMP) {
    const SQL_TIMESTAMP_STRUCT t = Load<SQL_TIMESTAMP_STRUCT>(*this, row);
    *hour = int16_t(t.hour), *minute = int16_t(t.minute), *second = int16_t(t.second);
  } else if (cType == SQL_C_TYPE_TIME || cType == SQL_C_TIME) {
    const SQL_TIME_STRUCT t = Load<SQL_TIME_STRUCT>(*this, row);
    *hour = int16_t(t.hour), *minute = int16_t(t.minute), *second = int16_t(t.second);
  }
}
