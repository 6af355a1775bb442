// RecordForm: the record form that client and server share: a record buffer in memory (what a
// process's current record is) and the packed record that the data file stores and requests carry.
//
// The fixed part of a record is laid out by ComputeRecordLayout (RecordLayout.h) in the table's
// descriptor, and read from there once into the table's RecordLayout: each field its offset (entry
// word 36) in field order, 2 bytes for alphanumeric fields (their length), Booleans and integers,
// 10 for reals (a double and two zero bytes), 6 for dates (day, month, year), 4 for long integers
// and times, 8 for 64-bit integers and subtables, none for texts, pictures and BLOBs; the total in
// head word 22, head byte 8 set for a table with texts, pictures or BLOBs and byte 9 for one with
// subtables.
//
// Packed record, host order: 16-bit version 1 (256 read in the other byte order), 16-bit field
// count, the fixed part of those fields, then for every alphanumeric field its characters and for
// every text, picture and BLOB field a 32-bit length and the bytes, in field order; then for every
// subtable field a 32-bit subrecord count and each subrecord packed the same way. A record packed
// with fewer fields than the table now has reads the others as empty.
//
// Record buffer: a handle of a head (flags, bit 0 a new record; the field count; the record number;
// the next subrecord of the same subtable field; the next of its subselection; two 256-bit change
// maps, bit n for field n and bit 0 of the first for the whole buffer), the fixed part, then one
// handle per field for the values
// that do not fit it (an alphanumeric field's characters, a text, a picture or BLOB, a subtable
// field's first subrecord).
#pragma once

#include <cstdint>
#include <vector>

#include "app/connection/RecordLayout.h"
#include "platform/porting/TbTypes.h"
#include "server/records/RecordFormServices.h"
#include "toolbox/values/LangValue.h"

constexpr int16_t kPackedRecordVersion = 1;

TbHandle NewRecordBuffer(TbHandle descriptor, bool newRecord);
void DisposeRecordBuffer(TbHandle descriptor, TbHandle buffer);  // with its values and subrecords
// The buffer as NewRecordBuffer(descriptor, true) makes it, its memory kept (its values' handles
// emptied); false, the buffer untouched, when it holds subrecords or is not of the descriptor's
// present form.
bool EmptyRecordBuffer(TbHandle descriptor, TbHandle buffer);
TbHandle DuplicateRecordBuffer(TbHandle descriptor, TbHandle buffer);

int32_t PackedRecordLength(TbHandle descriptor, TbHandle buffer);
bool PackRecordBuffer(TbHandle descriptor, TbHandle buffer, uint8_t* out, int32_t length);
// A new buffer from packed bytes (every length bounded by what remains); null when they do not read.
TbHandle UnpackRecordBuffer(TbHandle descriptor, const uint8_t* packed, int32_t length);
// A packed record turned into the other byte order, in place (either way: the version word tells
// which order it is in); false when it does not read.
bool SwapPackedRecord(TbHandle descriptor, uint8_t* packed, int32_t length);

// Field access by number: the value in the field's form (a fixed string for alphanumeric fields, a
// text, picture or BLOB value with a new handle the caller owns).
bool GetBufferField(TbHandle descriptor, TbHandle buffer, int16_t field, LangValue* value);
bool SetBufferField(TbHandle descriptor, TbHandle buffer, int16_t field, const LangValue& value);
// A buffer keeps two maps of its changed fields, both marked by every change: the first is what
// the language's modified test reads, cleared by ClearFieldMarks (keeping the mark of a new
// record) before each event that reports the user's changes; the second lasts as long as the
// buffer, for the save's index keys.
bool BufferFieldChanged(TbHandle buffer, int16_t field);
bool BufferFieldMarked(TbHandle buffer, int16_t field);
void ClearFieldMarks(TbHandle buffer);
bool GetPackedField(TbHandle descriptor, const uint8_t* packed, int32_t length, int16_t field, LangValue* value);
// Where a field lies in a record packed with every field of the descriptor: the least length of
// such a record (its head and whole fixed part) and the field count its head holds; a fixed-size
// field's (a number, date, time or Boolean) offset from the start of the packed bytes, read there
// by ReadFixedField as GetPackedField does; an alphanumeric field's, with no text, picture or BLOB
// field before it: where the characters of the alphanumeric fields start, and the offsets of the
// length words of those before it and of its own (last). False for other fields.
bool PackedFieldPlace(TbHandle descriptor, int16_t field, int32_t* offset, int32_t* leastLength, int16_t* fieldCount,
                      std::vector<int32_t>* lengthWords);
void ReadFixedField(uint8_t type, const uint8_t* at, LangValue* value);
// How ReadFixedField finds a fixed-size field's value in its bytes.
PackedFixedForm FixedFieldForm(uint8_t type);

// A new record written straight into its packed form (RecordImage): the empty record of every field
// of the descriptor, a field written into it as SetBufferField writes one into a buffer (an
// alphanumeric value cut to the field's length; the fields after a variable-length one moved as its
// length changes, the image growing past its first 2048 bytes when it must), and the buffer that
// holds the image, new and with its written fields marked, as a buffer filled field by field is.
bool StartRecordImage(TbHandle descriptor, RecordImage* image);
bool SetRecordImageField(TbHandle descriptor, RecordImage* image, int16_t field, const LangValue& value);
TbHandle NewRecordFromImage(TbHandle descriptor, const RecordImage& image);

TbHandle FirstSubrecordOf(TbHandle descriptor, TbHandle buffer, int16_t field);
TbHandle NextSubrecordOf(TbHandle subrecord);
// A subrecord's links: 0 the next of its field (head word at 8), 1 the next of the subselection
// (at 16); the chain of a field is set from its head, which marks the field changed.
TbHandle SubrecordLinkOf(TbHandle subrecord, int16_t which);
void SetSubrecordLinkOf(TbHandle subrecord, int16_t which, TbHandle next);
bool SetFirstSubrecordOf(TbHandle descriptor, TbHandle buffer, int16_t field, TbHandle head);
TbHandle NewSubrecordBuffer(TbHandle subtableDescriptor);
// Appends a new empty subrecord to a subtable field; null when the field is none or memory lacks.
TbHandle AddSubrecord(TbHandle descriptor, TbHandle buffer, int16_t field);
