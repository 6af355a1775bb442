// StructureDrops: the structure window as a design window that takes drops. While a field of the
// explorer's field list is dragged over it, the field row under the mouse is outlined with a 2-pixel
// pen; a field dropped onto a field row makes a relation between the two fields (with Shift the row's
// field is the source, else the dropped one), commits it, and opens Relation Properties on it. An
// unsuitable drop only beeps.
#pragma once

#include <cstdint>

#include "toolbox/views/DesignWindowDrops.h"

struct TableBox;

// The window's record for the views' drag and drop, null for any other window.
DesignWindowDropRecord* StructureDropRecordOf(HWND window);
// The window's procedure: messages 11 (the element under the record's point) and 12 (the feedback).
int32_t StructureWindowProc(DesignWindowDropRecord* record, int16_t message);
// The drop the views delivered into the record, handled once the drag is over: true when there was one.
bool HandleStructureDrop();

// A field dropped on a field row: the relation from the dropped field to the row's (with Shift the other
// way), committed under the source table's lock; false, and nothing changed, when the two cannot be
// related (a text, picture, subtable or BLOB field, fields of different types, a row of a subtable as
// the related field, a protected table, a field onto itself).
bool RelateDroppedField(TableBox& dropped, int16_t field, TableBox& row, int16_t rowField, bool shift);

// The element of a field row: the box's place among the window's boxes and the field; 0 for none.
int32_t StructureDropElement(int16_t boxIndex, int16_t field);
