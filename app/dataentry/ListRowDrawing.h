// ListRowDrawing: the rows of a list drawn from the detail area of a form (the objects between its
// header and detail markers, repeated once per record): each row the height of that area, its
// fields showing the row's values through their display formats (a Boolean as its check box), its static objects as they are,
// the highlighted row over a tinted background. The records come from a row source, so that a
// list form and a subform's list draw their rows alike.
#pragma once

#include <cstdint>
#include <vector>

#include "forms/runtime/RuntimeObjectRecord.h"
#include "toolbox/values/LangValue.h"

class VPainter;

// The records of the rows.
class ListRowSource {
 public:
  virtual ~ListRowSource() = default;
  virtual int32_t RowCount() const = 0;
  // Once per pass, before the rows from first (count of them) are asked for.
  virtual void BeginRows(int32_t first, int32_t count) = 0;
  // The value of the field in the row (the caller disposes of it); false: the cell is drawn empty.
  // Table 0 is the source's own table.
  virtual bool RowValue(int32_t row, int16_t table, int16_t field, LangValue* value) = 0;
  virtual void EndRows() = 0;
};

// A list form's four markers, in form coordinates.
struct ListMarkers {
  int16_t header = 0, detail = 0, breakArea = 0, footer = 0;
  // Forced into order: the header not above 0, the detail below it, the break and the footer not
  // above the marker before them.
  void OrderMarkers();
  int16_t RowHeight() const { return int16_t(detail - header); }
};

// Where the rows are drawn: the rows' area in window coordinates, the row shown at its top, the
// highlighted row (-1 none) and the form's left edge in the window.
struct ListRowsView {
  ObjectRect area;
  int32_t topRow = 0;
  int32_t highlighted = -1;
  int16_t contentLeft = 0;
};

enum class ListArea : uint8_t { kHeader, kDetail, kBreak, kFooter };
// The area an object of a list form lies in.
ListArea AreaOfObject(const ObjectRect& rect, const ListMarkers& markers);
// The objects of the detail area on page 0 and the page, in chain order.
std::vector<const RuntimeObjectRecord*> DetailObjects(const FormRecord& form, int16_t page, const ListMarkers& markers);
// How many whole rows the area shows.
int32_t VisibleRows(const ObjectRect& area, const ListMarkers& markers);
// Draws the rows the area shows, asking the source for each of them in one pass.
void DrawListRows(VPainter& painter, const FormRecord& form, int16_t page, const ListMarkers& markers,
                  ListRowSource& source, const ListRowsView& view);
