// TableLayout: tables described in the structure's records, as the structure editor leaves them: a
// table's name in 'WNQ9' 0, its fields as 66-byte entries of its 'FIQ9' description (name, type,
// the 30 of a non-alphanumeric length, no index, no choice list, the relation's table and field),
// the offset of each field's value in the fixed part of a record and the fixed part's size; and a
// record of such a table in its packed form.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/DateRec.h"

struct FieldDefinition {
  const char* name;
  uint8_t type;
  int16_t relatedTable;  // 0: no relation
  int16_t relatedField;
};

// The table's name and its fields in place of those it had; the description is marked changed.
int16_t DefineTable(int16_t table, const char* name, TbHandle descriptor, const std::vector<FieldDefinition>& fields);
// The bytes a field's value takes in the fixed part (texts, pictures and BLOBs come after it).
int32_t FixedFieldSize(uint8_t type);

// A record in the packed form: a 16-bit version (1) and field count, the fixed part, then for each
// text, picture and BLOB field in order its 32-bit length and its bytes. Reals in the fixed part
// take 10 bytes, a double and 2 zero bytes (as the record form reads them), dates day, month and
// year as 16-bit words, Booleans 16-bit words.
class PackedRecord {
 public:
  explicit PackedRecord(TbHandle descriptor);
  void SetLong(int16_t field, int32_t value);
  void SetBoolean(int16_t field, bool value);
  void SetReal(int16_t field, double value);
  void SetDate(int16_t field, const DateRec& value);
  void SetText(int16_t field, const char* text);
  std::vector<uint8_t> Bytes() const;

 private:
  void Put(int16_t field, const void* bytes, int32_t length);

  TbHandle fDescriptor;
  std::vector<uint8_t> fFixed;
  std::vector<std::vector<uint8_t>> fVariable;  // by field, empty for fixed fields
};
