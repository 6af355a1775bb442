// FormDescriptions: the descriptions of a table's forms that the call-back hands to plug-ins: a
// chain of records, one per form of the table's form list that opens in an editing context, in
// list order. A record holds the form's index (from 1), a handle of its zero-terminated name, its
// width and height, a handle of its method's text (lines separated by a line feed) or null, a
// handle of its object entries and the handle of the next record or null. Handles take 8 bytes in
// this program where the 32-bit layout had 4, so a record is 44 bytes. The 312-byte object
// entries, one per object of every page in page order, a group's entry followed by its members':
// kind (the class code), page, the position (from 1) of the enclosing group's entry or 0, the
// number of the object's method, bounds, the object's name, a field's or subform's table and
// field, a variable's name (a subform's detail form), a subform's list form, a variable's object
// type, a handle of the object's text (a data object's format, or its choice list one item per
// line when it has no format; a text's or group box's text) or null, and a handle of its
// method's text or null. Texts other than the name are plain (their size is their length). The
// caller owns every handle.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

enum : int32_t {
  kFormRecordIndex = 0,
  kFormRecordName = 4,
  kFormRecordWidth = 12,
  kFormRecordHeight = 16,
  kFormRecordMethod = 20,
  kFormRecordObjects = 28,
  kFormRecordNext = 36,
  kFormRecordSize = 44,
};

enum : int32_t {
  kObjectEntryKind = 0,
  kObjectEntryPage = 2,
  kObjectEntryGroup = 4,
  kObjectEntryMethodNumber = 6,
  kObjectEntryBounds = 8,  // top, left, bottom, right
  kObjectEntryName = 16,   // length-prefixed, 32 bytes
  kObjectEntryTable = 48,
  kObjectEntryField = 50,
  kObjectEntryVariable = 52,  // length-prefixed, 32 bytes
  kObjectEntryListForm = 84,  // length-prefixed, 32 bytes
  kObjectEntryObjectType = 116,
  kObjectEntryText = 120,
  kObjectEntryMethodText = 128,
  kObjectEntrySize = 312,
};

// The chain of the forms of `table`, null when the table is not 1 to the table count, has no form
// that opens, or memory runs out (what was made is disposed of then).
TbHandle DescribeTableForms(int16_t table);
