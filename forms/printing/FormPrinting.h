// FormPrinting: a table's selection (or its current record) printed through its output form. The
// form's markers cut it into areas: the header [0, H) at the top of every page, the detail [H, D)
// once per record, the break areas [B(k-1), Bk) when the value of a sort criterion changes between
// consecutive records (the innermost level first), break headers [H(c-1), Hc) before a new group,
// a closing break area after the last record, and the footer [BN, F) at the bottom of every page.
// Before each area its objects and the form method get the area's form event (5 header, 23 detail,
// 6 break, 7 footer), so that methods set the variables the area shows (subtotals, page numbers).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "design/formeditor/TableForms.h"

class VFormObject_Control;
class VPainter;

// The areas of a form by its markers, brought into order: H >= 0, D > H, B1 >= D, F >= BN.
struct FormAreas {
  int16_t header = 0;
  int16_t detail = 1;
  int16_t footer = 1;
  std::vector<int16_t> breaks;        // B1 to BN
  std::vector<int16_t> breakHeaders;  // H1 to HM

  int16_t DetailTop() const { return breakHeaders.empty() ? header : breakHeaders.back(); }
  int16_t BreakCount() const { return int16_t(breaks.size()); }
  int16_t BreakTop(int16_t k) const { return k <= 1 ? detail : breaks[size_t(k - 2)]; }
  int16_t BreakBottom(int16_t k) const { return breaks[size_t(k - 1)]; }
  int16_t FooterTop() const { return breaks.empty() ? detail : breaks.back(); }
  int16_t FooterHeight() const { return int16_t(footer - FooterTop()); }
  // The break area a level prints: N - level, level 0 the closing one N; never below 1.
  int16_t AreaOfLevel(int16_t level) const;
};

FormAreas AreasOfForm(const TableFormEntry& form);
FormAreas AreasOfMarkers(const std::array<int16_t, kFormMarkerCount>& markers, int16_t headerCount, int16_t breakCount);

// The height a text field or variable needs to show its whole text at its width, with its font's
// line height; a picture's frame height, cut in slices of 16 pixels.
int16_t MeasureObjectHeight(VFormObject_Control& object, VPainter& painter, int16_t* lineHeight);

// Prints with the table's output form, once the printer is free; the OK variable becomes 0 when
// printing was aborted or could not start, else 1. False when the table has no output form that loads.
// Unless keepPrintSettings, the form's stored print settings (when it has any) set up the page.
bool PrintSelectionWithForm(int16_t table, bool noDialogs, bool keepPrintSettings, bool currentRecordOnly);
// The form's area from top to bottom (form pixels) for the table's current record, printed at the
// page position of the job the current process holds (opened, or a page begun, when needed); the
// height printed, -1 when the form does not load or no page could be begun.
int32_t PrintFormAreaOfRecord(int16_t table, const TableFormEntry& form, int16_t top, int16_t bottom);
// The table's output form for the current process: the one it chose, else the table's default one.
bool ProcessOutputForm(int16_t table, TableFormEntry* form);
// The current process is printing a selection.
bool IsPrintingSelection();
