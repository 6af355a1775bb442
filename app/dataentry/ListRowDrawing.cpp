// ListRowDrawing: rows are drawn only whole, so the objects of a row never pass the rows' area; a
// row past the source's end is left blank. The highlight is a light tint under the objects, so the
// fields keep their own colours.
#include "app/dataentry/ListRowDrawing.h"

#include <algorithm>

#include "forms/runtime/FormDrawing.h"
#include "forms/runtime/TextReferences.h"
#include "toolbox/graphics/VPainter.h"

namespace {

constexpr COLORREF kRowBackground = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kHighlightBackground = RGB(0xB8, 0xD4, 0xF8);

// Offsets are added in 32 bits and narrowed to 16, so a result must fit int16_t.
ObjectRect Shifted(const ObjectRect& r, int32_t dv, int32_t dh) {
  return ObjectRect{int16_t(r.top + dv), int16_t(r.left + dh), int16_t(r.bottom + dv), int16_t(r.right + dh)};
}

void DrawCell(VPainter& painter, const RuntimeObjectRecord& object, ListRowSource& source, int32_t row,
              const ObjectRect& place) {
  if (object.IsHidden()) return;
  if (object.type != kRecordField) {
    DrawStaticObject(painter, object, place);
    return;
  }
  LangValue value;
  // False leaves the cell with the row's background. Static objects returned earlier, so the
  // source is asked only about record fields.
  if (!source.RowValue(row, object.tableIndex, object.fieldNumber, &value)) return;
  // A Boolean shows as the form's field shows it: its check box, in the row's state.
  if (value.tag == kLangBoolean) {
    DrawBooleanFieldState(painter, object, value.boolean ? kBooleanTrue : kBooleanFalse, false, place);
    return;
  }
  // Text is inset by 3 at left and right only: a cell spanning 10 to 60 gets text from 13 to 57.
  const ObjectRect inside{place.top, int16_t(place.left + 3), place.bottom, int16_t(place.right - 3)};
  std::string text;
  FormatForDisplay(value, object.format, &text, nullptr);
  DrawRecordText(painter, object, text, inside, 0);
  DisposeValue(value);
}

}  // namespace

// Works from the top down, each marker compared with the already corrected one before it. Markers
// -5, -10, 0, 0 become 0, 1, 1, 1. The detail ends up past the header, which keeps the row height
// from being zero.
void ListMarkers::OrderMarkers() {
  header = std::max<int16_t>(header, 0);
  if (detail <= header) detail = int16_t(header + 1);
  breakArea = std::max(breakArea, detail);
  footer = std::max(footer, breakArea);
}

// The order of the tests decides the edge cases. With markers 20, 40 and 60, an object from 22 to
// 38 is detail, while one from 30 to 50 crosses the detail marker and falls through to the break
// area, so it isn't repeated per row.
ListArea AreaOfObject(const ObjectRect& rect, const ListMarkers& markers) {
  if (rect.bottom <= markers.header) return ListArea::kHeader;
  if (rect.top >= markers.header && rect.bottom <= markers.detail) return ListArea::kDetail;
  if (rect.top >= markers.breakArea) return ListArea::kFooter;
  return ListArea::kBreak;
}

// The pointers are borrowed from the form, which must outlive the list. Page 0 comes first, so its
// objects are drawn beneath the page's own; a page number outside the form adds nothing.
std::vector<const RuntimeObjectRecord*> DetailObjects(const FormRecord& form, int16_t page, const ListMarkers& markers) {
  std::vector<const RuntimeObjectRecord*> objects;
  std::vector<int16_t> pages{0};
  if (page != 0) pages.push_back(page);
  for (int16_t p : pages) {
    if (p < 0 || size_t(p) >= form.pages.size()) continue;
    for (const auto& record : form.pages[size_t(p)])
      if (AreaOfObject(record->rect, markers) == ListArea::kDetail) objects.push_back(record.get());
  }
  return objects;
}

// Integer division drops the partial row: a height of 100 with rows of 18 gives 5, and the last 10
// stay blank.
int32_t VisibleRows(const ObjectRect& area, const ListMarkers& markers) {
  const int32_t height = area.bottom - area.top, rowHeight = markers.RowHeight();
  return rowHeight > 0 && height > 0 ? height / rowHeight : 0;
}

void DrawListRows(VPainter& painter, const FormRecord& form, int16_t page, const ListMarkers& markers,
                  ListRowSource& source, const ListRowsView& view) {
  const int32_t rowHeight = markers.RowHeight();
  const int32_t visible = VisibleRows(view.area, markers);
  // With 12 records, top row 10 and 5 visible rows, 2 are drawn; a top row past the end gives 0
  // instead of a negative count.
  const int32_t rows = std::clamp(source.RowCount() - view.topRow, 0, visible);
  // The rows' band lies where their cells are drawn: moved right past the palette.
  const int32_t left = view.area.left + view.contentLeft, width = view.area.right - view.area.left;
  // Painted before the early return, so that an empty list still clears what was there.
  painter.SetFillRGB(kRowBackground);
  painter.SetLineRGB(kRowBackground);
  painter.PaintRectCoords(left, view.area.top, width, view.area.bottom - view.area.top);
  if (rows <= 0) return;
  const std::vector<const RuntimeObjectRecord*> objects = DetailObjects(form, page, markers);
  source.BeginRows(view.topRow, rows);
  for (int32_t i = 0; i < rows; ++i) {
    const int32_t row = view.topRow + i;
    const int32_t top = view.area.top + i * rowHeight;
    if (row == view.highlighted) {
      painter.SetFillRGB(kHighlightBackground);
      painter.SetLineRGB(kHighlightBackground);
      painter.PaintRectCoords(left, top, width, rowHeight);
    }
    // An object keeps its distance from the header marker: with the header at 20 and a row top of
    // 136, an object at 25 is drawn at 141.
    for (const RuntimeObjectRecord* object : objects)
      DrawCell(painter, *object, source, row, Shifted(object->rect, top - markers.header, view.contentLeft));
  }
  source.EndRows();
}
