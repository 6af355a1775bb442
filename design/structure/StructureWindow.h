// StructureWindow: the design view of the tables: each table a box of its fields under a title band,
// each relation a line from its source field to its related field. This file holds the window's boxes
// and their geometry, the drawing, the scrolling and the new table; the mouse, keys and menus are
// StructureInteraction.h's, the lines RelationLines.h's.
#pragma once

#include <cstdint>

#include "design/structure/StructureState.h"
#include "platform/porting/TbEvents.h"

constexpr TbTypeCode kStructureWindowKind = TbFourCC("STRU");
constexpr int16_t kScrollBarWidth = 15;
constexpr int16_t kScrollStep = 16;
constexpr int16_t kMostScroll = 5000;

StructureView& TheStructureView();

// Opens the window (or brings it to the front), its boxes read from the loaded descriptors.
bool OpenStructureWindow(const TbRect& bounds, const unsigned char* title);
void CloseStructureWindow();
// The boxes made again from the descriptors (after a reload or a new table), the drawing order kept.
void RebuildTableBoxes();

// Geometry, in the window's coordinates (the descriptor's box moved by the scroll origin).
TbRect BoxRect(const TableBox& box);
void ComputeBoxSize(TableBox& box, bool recursive);
TbRect FieldRowRect(const TableBox& box, int16_t field);  // a row scrolled out: the title band
TableBox* TableAt(TbPoint point);  // front to back, a subtable before its table
TableBox* BoxOfTable(int16_t table);
// The field row under a point of a box: 0 for the title or past the fields.
int16_t FieldAt(const TableBox& box, TbPoint point);
TbRect StructureExtent();  // the union of the boxes + 30, in structure coordinates
TbRect ContentRect();      // the window less the scroll bars' strips

void DrawStructure();
void DrawTableBox(const TableBox& box);
void DrawFieldRow(const TableBox& box, int16_t field);
void InvalidateStructure();

void SelectTable(TableBox* box);
void SelectField(TableBox* box, int16_t field);
void SelectRelation(TableBox* box, int16_t field);
void ClearSelection();
// The scroll origin moved by the amounts, kept within 0 and the extent + 5000.
void ScrollStructureBy(int16_t dh, int16_t dv);
void ScrollToTable(const TableBox& box);

// A new table at the point (structure coordinates) or, without one, 30 right and 25 down of the last;
// its number, or 0 when none could be made.
int16_t NewTable(const TbPoint* at, const unsigned char* name);
// An import's new table is the structure editor's when the import runs in the design process while
// the structure window is open: made with its fields (66-byte descriptions) at the window's next
// place, then shown and selected there. Its number, or 0 with the refusal in *error.
bool StructureEditorMakesImportTables();
int16_t NewTableWithFields(const uint8_t* descriptions, int16_t count, const unsigned char* name, int16_t* error);
