// RecordFormServices: the record form that client and server share (the client database access
// owns it): how a process's record buffer is packed into the form the data file stores and
// unpacked again, its field values and change marks, its subrecords, and the following of
// relations after a load. The client side installs its codec over these defaults when the server
// starts; the defaults are those of a server without it: a record buffer is a handle that holds
// the packed record itself, whose fields the engine does not read.
#pragma once

#include <cstdint>
#include <vector>

#include "toolbox/values/LangValue.h"
#include "platform/porting/TbTypes.h"
#include "toolbox/values/ServiceHook.h"

// Where a field lies in the packed records of the table's present form: a record whose first bytes
// are `head` (its version and field count) and which holds at least `leastLength` bytes has a field
// of a fixed size (a number, date, time or Boolean) at `offset`, read by `read`. An alphanumeric
// field with no text, picture or BLOB field before it has its characters after those of the
// alphanumeric fields before it, from `offset` on; `lengthWords` are where the lengths of those
// fields and its own (the last) lie.
// `form` says how the bytes of a fixed-size field hold its value, so that a test of many records
// compares them where they lie; with kUnknown each value is made by `read`.
enum class PackedFixedForm : uint8_t {
  kUnknown,
  kWhole16,    // a 16-bit signed number in host order
  kWhole32,    // a 32-bit signed number in host order (longs, times)
  kWhole64,    // a 64-bit signed number in host order
  kReal64,     // a double in host order, first in the field
  kDate,       // day, month, year: 16-bit signed words in host order
  kBoolean16,  // a 16-bit word, true when not 0
};

struct PackedFieldSpot {
  uint8_t head[4] = {};
  int32_t leastLength = 0;
  int32_t offset = 0;
  void (*read)(uint8_t type, const uint8_t* at, LangValue* value) = nullptr;
  PackedFixedForm form = PackedFixedForm::kUnknown;
  std::vector<int32_t> lengthWords;
};

// A new record's stored contents written field by field before any buffer holds them: the packed
// record of the table's every field in `bytes` (room for 2048 bytes at first, more as a field
// needs), `used` of them filled; the fields written, in order.
struct RecordImage {
  std::vector<uint8_t> bytes;
  int32_t used = 0;
  std::vector<int16_t> written;
};

struct RecordFormServices {
  int32_t (*packedLength)(int16_t table, TbHandle record);
  bool (*packRecord)(int16_t table, TbHandle record, uint8_t* out, int32_t length);
  // A new record buffer from packed contents; null when they cannot be read or memory lacks.
  TbHandle (*unpackRecord)(int16_t table, const uint8_t* packed, int32_t length);
  TbHandle (*newEmptyRecord)(int16_t table);
  // The buffer made that of a new empty record again, in place, so that a run of new records does
  // not make and free one each; false when it cannot be (a new one is made then).
  bool (*emptyRecordAgain)(int16_t table, TbHandle record);
  TbHandle (*duplicateRecord)(int16_t table, TbHandle record);
  void (*disposeRecord)(int16_t table, TbHandle record);
  // Field access by descriptor (the table's or a subtable's); false when the buffer has none.
  bool (*fieldValue)(TbHandle descriptor, TbHandle record, int16_t field, LangValue* value);
  // Stores a value (converted to the field's type) and marks the field changed; false when the
  // buffer has no such field or the value cannot become one.
  bool (*setFieldValue)(TbHandle descriptor, TbHandle record, int16_t field, const LangValue& value);
  // A field of the table read from a record's packed contents, without unpacking it; false when it
  // cannot be read there (the record is then unpacked).
  bool (*packedFieldValue)(int16_t table, const uint8_t* packed, int32_t length, int16_t field, LangValue* value);
  // Whether a field changed since the record was loaded: the marks a save's index keys follow.
  bool (*fieldChanged)(TbHandle descriptor, TbHandle record, int16_t field);
  TbHandle (*firstSubrecord)(TbHandle descriptor, TbHandle record, int16_t field);
  TbHandle (*nextSubrecord)(TbHandle subrecord);
  // A subrecord holds two links, kept where the form keeps them: the next subrecord of the field
  // (0, the one nextSubrecord reads) and the next of the subselection (1). The head of a subtable
  // field's chain is set, a new empty subrecord made for the subtable's descriptor, and one
  // released with what it holds.
  TbHandle (*subrecordLink)(TbHandle subrecord, int16_t which);
  void (*setSubrecordLink)(TbHandle subrecord, int16_t which, TbHandle next);
  bool (*setFirstSubrecord)(TbHandle descriptor, TbHandle record, int16_t field, TbHandle subrecord);
  TbHandle (*newSubrecord)(TbHandle subtableDescriptor);
  void (*disposeSubrecord)(TbHandle subtableDescriptor, TbHandle subrecord);
  // A record of an older version in big-endian order into host order, by the table's field types.
  bool (*convertOlderRecord)(int16_t table, uint8_t* data, int32_t length);
  void (*followRelations)(int16_t table, bool many, bool one, const uint8_t* tableMask);
  // The spot of a field, so that many records are read without looking the field up in each; false
  // for fields it cannot place or when the form cannot tell (each record is then read whole).
  bool (*packedFieldSpot)(int16_t table, int16_t field, PackedFieldSpot* spot);
  // The marks the language's modified test reads: set with the save's marks, but cleared by data
  // entry before each event that reports what the user changed (clearFieldMarks keeps the mark of
  // a new record), so that they say what changed since.
  bool (*fieldMarked)(TbHandle descriptor, TbHandle record, int16_t field);
  void (*clearFieldMarks)(TbHandle descriptor, TbHandle record);
  // A new record written as its stored contents: the image made empty, a field written into it
  // (converted as setFieldValue converts; the fields after a variable-length one move with its
  // length) and the new record's buffer holding it, its written fields marked. False (null) when
  // the form cannot write images or the value cannot become the field's.
  bool (*startRecordImage)(int16_t table, RecordImage* image);
  bool (*setImageField)(int16_t table, RecordImage* image, int16_t field, const LangValue& value);
  TbHandle (*newRecordFromImage)(int16_t table, const RecordImage& image);
};
template <>
const RecordFormServices ServiceHook<RecordFormServices>::kStandard;
