// The rows of a list drawn into a bitmap: a Boolean field of a row shows the check box its form's
// field shows, in the row's state, not the number it holds; the highlighted row's band spans the
// whole row where its cells lie, past the palette at its left.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/dataentry/ListRowDrawing.h"
#include "forms/runtime/FormDrawing.h"
#include "platform/host/HostDrawing.h"
#include "toolbox/graphics/VOffscreenPainter.h"

namespace {

constexpr int16_t kWidth = 120, kRowHeight = 20;
const ListMarkers kMarkers{0, kRowHeight, kRowHeight, kRowHeight};
const ObjectRect kBox{2, 4, 18, 100};

// Rows whose field 1 is a Boolean, true on even rows.
class BooleanRows : public ListRowSource {
 public:
  int32_t RowCount() const override { return 4; }
  void BeginRows(int32_t, int32_t) override {}
  bool RowValue(int32_t row, int16_t, int16_t field, LangValue* value) override {
    if (field != 1) return false;
    value->tag = kLangBoolean;
    value->boolean = row % 2 == 0 ? 1 : 0;
    return true;
  }
  void EndRows() override {}
};

std::unique_ptr<FormRecord> ListForm() {
  auto form = std::make_unique<FormRecord>();
  form->pageCount = 1;
  form->pages.resize(2);
  auto field = std::make_unique<RuntimeObjectRecord>();
  field->type = kRecordField;
  field->fieldNumber = 1;
  field->name = "paid";
  field->format = "Paid";
  field->rect = kBox;
  form->pages[1].push_back(std::move(field));
  form->LinkChains();
  return form;
}

std::vector<COLORREF> Pixels(VOffscreenPainter& painter, const ObjectRect& r) {
  std::vector<COLORREF> out;
  for (int32_t v = r.top; v < r.bottom; ++v)
    for (int32_t h = r.left; h < r.right; ++h) out.push_back(GetPixel(painter.GetDC(), h, v));
  return out;
}

ObjectRect Row(int32_t row) {
  return ObjectRect{int16_t(kBox.top + row * kRowHeight), kBox.left, int16_t(kBox.bottom + row * kRowHeight), kBox.right};
}

TEST(ListRowDrawing, ABooleanFieldShowsItsCheckBoxInEachRowsState) {
  auto form = ListForm();
  VOffscreenPainter rows(kWidth, 4 * kRowHeight, 32);
  BooleanRows source;
  const ListRowsView view{ObjectRect{0, 0, int16_t(4 * kRowHeight), kWidth}, 0, -1, 0};
  DrawListRows(rows, *form, 1, kMarkers, source, view);

  // The field drawn alone, as the form shows it, in each state.
  const RuntimeObjectRecord& field = *form->pages[1][0];
  std::vector<COLORREF> shown[2];
  for (int on = 0; on < 2; ++on) {
    VOffscreenPainter alone(kWidth, kRowHeight, 32);
    alone.SetFillRGB(RGB(255, 255, 255));
    alone.SetLineRGB(RGB(255, 255, 255));
    alone.PaintRectCoords(0, 0, kWidth, kRowHeight);
    DrawBooleanFieldState(alone, field, on ? kBooleanTrue : kBooleanFalse, false, kBox);
    shown[on] = Pixels(alone, kBox);
  }
  ASSERT_NE(shown[0], shown[1]) << "the two states look different";
  for (int32_t row = 0; row < 4; ++row)
    EXPECT_EQ(Pixels(rows, Row(row)), shown[row % 2 == 0 ? 1 : 0]) << "row " << row;
}

TEST(ListRowDrawing, TheHighlightSpansTheRowWhereItsCellsAreDrawn) {
  auto form = ListForm();
  constexpr int16_t kPalette = 30;
  VOffscreenPainter rows(kWidth + kPalette + 10, 4 * kRowHeight, 32);
  rows.SetFillRGB(RGB(255, 0, 255));
  rows.SetLineRGB(RGB(255, 0, 255));
  rows.PaintRectCoords(0, 0, kWidth + kPalette + 10, 4 * kRowHeight);
  BooleanRows source;
  const int32_t highlighted = 2;
  const ListRowsView view{ObjectRect{0, 0, int16_t(4 * kRowHeight), kWidth}, 0, highlighted, kPalette};
  DrawListRows(rows, *form, 1, kMarkers, source, view);
  const int32_t v = highlighted * kRowHeight + 1;  // above the row's check box
  const COLORREF band = GetPixel(rows.GetDC(), kPalette + 1, v);
  EXPECT_NE(band, GetPixel(rows.GetDC(), kPalette + 1, v - kRowHeight)) << "the row is highlighted";
  EXPECT_EQ(GetPixel(rows.GetDC(), kPalette + kWidth - 1, v), band) << "the band reaches the row's last column";
  EXPECT_EQ(GetPixel(rows.GetDC(), kPalette - 1, v), RGB(255, 0, 255)) << "the palette's place is left to it";
  EXPECT_EQ(GetPixel(rows.GetDC(), kPalette + kWidth, v), RGB(255, 0, 255)) << "nothing past the row";
}

}  // namespace
