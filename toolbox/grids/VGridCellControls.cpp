// The cells' controls of a grid: each column keeps one control view, made to match its settings when
// first needed, moved over a cell to draw it or to take a press on it. Check boxes store the command's
// new value in the element; drop-downs are in VGridDropDowns.cpp.
#include <algorithm>
#include <string>
#include <vector>

#include "toolbox/graphics/VPicture.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/grids/VCellScrolledView.h"
#include "toolbox/grids/VGridControls.h"
#include "toolbox/grids/VGridView.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/ArrayLayouts.h"
#include "toolbox/values/VBoolean.h"
#include "toolbox/values/VLong.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VCommand.h"

VGridColumn::~VGridColumn() { ReleaseParts(); }

// The control view goes first because EnsureControlView gave it a pointer to this column.
// Afterwards the column has no control, data, required values or cached picture, and the methods
// that test for these still work on it.
void VGridColumn::ReleaseParts() {
  InvalidateControl();
  fData.reset();
  requiredValues.reset();
  ReleaseCaches();
}

// The picture and its version are reset as a pair, so that the version of a released picture does
// not stay behind.
void VGridColumn::ReleaseCaches() {
  fPictureCache.reset();
  fPictureCacheVersion = UINT32_MAX;
}

// Check boxes are asked about before the drop-down. ShowsCheckBoxes is true only with bound data,
// which is why fData can be used here without a test of its own. A Boolean array gives
// kBooleanCheckBox and a long integer array gives kLongCheckBox.
int32_t VGridColumn::GetControlKind() const {
  if (ShowsCheckBoxes()) return fData->GetArrayType() == kLangLongArray ? kLongCheckBox : kBooleanCheckBox;
  return ShowsDropDown() ? kDropDownControl : kNoControl;
}

void VGridColumn::InvalidateControl() {
  VGridControlView* view = controlView;
  // The pointer is cleared before the delete, so code that runs while the view goes away finds no
  // control here rather than a dying one. Deleting null does nothing, and the next
  // EnsureControlView builds a new view.
  controlView = nullptr;
  delete view;
}

// EnsureControlView fills the list only when it builds the view, so a later change of the items
// reaches an existing drop-down through this call. Without a view there is nothing to do.
void VGridColumn::RefreshControlItems() {
  if (!controlView || !controlView->IsDropDown()) return;
  std::vector<std::string> items;
  GetDropDownItems(items);
  controlView->SetItems(items);
}

VGridControlView* VGridView::EnsureControlView(int32_t column) {
  VGridColumn* grid = GetColumn(column);
  if (!grid) return nullptr;
  const int32_t kind = grid->GetControlKind();
  VGridControlView* view = grid->GetControlView();
  // A view is reused only while it still fits the column's settings. If a column goes from Boolean
  // to long check boxes, its view answers false for IsThreeState where true is wanted, so it is
  // deleted and a three-state one is built.
  const bool matches =
      view && (kind == VGridColumn::kDropDownControl
                   ? view->IsDropDown()
                   : view->IsCheckBox() && static_cast<VGridCheckBox*>(view->GetControl())->IsThreeState() ==
                                               (kind == VGridColumn::kLongCheckBox));
  // fControlPane, when set, takes the place of the first cells pane, and the column's single view
  // follows it there. ReturnControlViews brings the views back.
  VCellScrolledView* pane = fControlPane ? fControlPane : GetCellsPane();
  if (!matches) {
    grid->InvalidateControl();
    if (kind == VGridColumn::kNoControl || !pane) return nullptr;
    if (kind == VGridColumn::kDropDownControl) {
      std::vector<std::string> items;
      grid->GetDropDownItems(items);
      view = new VGridDropDownView(pane, items);
    } else {
      view = new VGridCheckBoxView(pane, kind == VGridColumn::kLongCheckBox);
    }
    view->SetColumn(grid);
    // From here the column owns the view and deletes it in InvalidateControl.
    grid->SetControlView(view);
  } else if (pane && view->GetParent() != pane) {
    // The view still fits but sits in another pane, so it is moved and not rebuilt.
    view->AttachToParent(pane);
  }
  // Cheap to copy at each use, so they follow the column without a rebuild.
  view->SetEnabled(grid->TakesEntry());
  view->SetFont(grid->GetFont());
  if (view->IsCheckBox()) {
    VStr<255> title;
    grid->GetFormat().GetCheckBoxTitle(title);
    view->SetControlTitle(title);
  }
  return view;
}

// Puts back the views that EnsureControlView attached to another pane. Without a cells pane they
// stay where they are.
void VGridView::ReturnControlViews() {
  VCellScrolledView* first = GetCellsPane();
  for (const auto& column : fGridColumns)
    if (VGridControlView* view = column->GetControlView(); view && first && view->GetParent() != first)
      view->AttachToParent(first);
}

// One view serves every row of its column, so the row's value and place must be loaded before each
// use. The value goes into the view's command with kRedrawNone, because the cell view decides when
// to paint. The result is null for an invalid row or a column without a control.
VGridControlView* VGridView::ControlViewOverCell(int32_t column, int32_t row) {
  if (!IsValidRow(row)) return nullptr;
  VGridControlView* view = EnsureControlView(column);
  if (!view) return nullptr;
  VGridVarData* data = GetColumn(column)->GetData();
  VCommand* command = view->GetCommand();
  if (view->IsCheckBox()) {
    const std::unique_ptr<VValue> value = data->GetElementValue(row);
    if (data->GetArrayType() == kLangLongArray) {
      command->SetLong(nullptr, value->GetLong(), kRedrawNone);
    } else {
      command->SetValue(nullptr, VBoolean(value->GetBoolean()), false, kRedrawNone);
    }
  } else {
    // The text the cell shows, so that a number shown as a choice opens its list on that choice.
    VStr<255> text;
    GetShownCellText(column, row, text);
    command->SetText(nullptr, text, kRedrawNone);
  }
  view->PlaceOver(GetColumnLeft(column, true), GetRowTop(row, true), GetColumnWidth(column, true),
                  GetRowHeight(row, true));
  return view;
}

// The rectangle is empty when the cell has no check box, which callers detect by a width of 0. As
// a side effect the column's view is moved over this cell and takes its value.
void VGridView::GetCheckBoxRect(int32_t column, int32_t row, VRect& rect) const {
  rect = VRect();
  const VGridColumn* grid = GetColumn(column);
  if (!grid || !grid->ShowsCheckBoxes() || !IsValidRow(row)) return;
  // The view is a cache of the column's settings.
  VGridControlView* view = const_cast<VGridView*>(this)->ControlViewOverCell(column, row);
  if (view && view->GetControl()) view->GetControl()->GetRect(rect);
}

bool VGridView::ToggleCheckBox(int32_t column, int32_t row) {
  VGridColumn* grid = GetColumn(column);
  if (!grid || !grid->ShowsCheckBoxes() || !grid->IsEnterable() || !IsValidRow(row)) return false;
  VGridControlView* view = ControlViewOverCell(column, row);
  if (!view || !view->IsCheckBox()) return false;
  // Drops a message left from earlier use, so that the test after the click sees only what this
  // click sent.
  view->TakeMessage();
  // The click carries no position: ClickControlAt has already compared the real one with the box.
  VClic clic;
  if (!view->Click(clic) || view->TakeMessage() != kGridCheckBoxCommand) return false;
  // A long integer holds three states: off, on and mixed, in turn; any other value starts again.
  auto* data = static_cast<VGridVarData*>(grid->GetData());
  // The view holds the new state in its command, and the element is written from there. Boolean
  // arrays get a VLong as well, so SetElementValue has to accept one for both array types.
  const VLong value(view->GetCommand()->GetLong());
  data->SetElementValue(row, &value);
  data->SetCurrentElement(row);
  InvalidateCell(column, row, kRedrawLater);
  return true;
}

bool VGridView::ClickControl(int32_t column, int32_t row) {
  const VGridColumn* grid = GetColumn(column);
  if (!grid) return false;
  switch (grid->GetControlKind()) {
    case VGridColumn::kBooleanCheckBox:
    case VGridColumn::kLongCheckBox: return ToggleCheckBox(column, row);
    case VGridColumn::kDropDownControl: return ChooseFromDropDown(column, row);
    default: return false;
  }
}

// The result says whether the control used the press, and stored whether a value was written. They
// differ on a drop-down arrow: closing the list without a choice gives true with stored false. A
// check box that did not change gives false, so the caller can treat the press as an ordinary
// click.
bool VGridView::ClickControlAt(int32_t column, int32_t row, const VClic& clic, bool* stored) {
  if (stored) *stored = false;
  if (!IsValidRow(row) || !GetColumn(column)) return false;
  bool took = false;
  if (IsOnDropDownArrow(column, row, clic)) {
    // The arrow takes the press whether or not a choice is made.
    took = ClickControl(column, row);
    if (stored) *stored = took;
    return true;
  }
  VRect box;
  GetCheckBoxRect(column, row, box);
  // The right and bottom edges are outside: a box from 10 to 26 takes the positions 10 to 25.
  if (box.GetWidth() == 0 || clic.GetX() < box.GetLeft() || clic.GetX() >= box.GetRight() ||
      clic.GetY() < box.GetTop() || clic.GetY() >= box.GetBottom())
    return false;
  took = ClickControl(column, row);
  if (stored) *stored = took;
  return took;
}

void VGridView::DrawCheckBox(VPainter& painter, int32_t column, int32_t row, int32_t x, int32_t y, int32_t width,
                             int32_t height) {
  // This loads the row's value, which matters because the view may still hold that of the row
  // drawn before. The place it sets is replaced below.
  VGridControlView* view = ControlViewOverCell(column, row);
  if (!view) return;
  // At the cell's place in the painter.
  view->PlaceOver(x, y, width, height);
  view->Draw(painter);
}

void VGridView::DrawDropDownArrow(VPainter& painter, int32_t column, int32_t, int32_t x, int32_t y, int32_t width,
                                  int32_t height) {
  if (!DrawsDropDownArrow(width, height)) return;
  // No row value is loaded here, unlike for a check box, so the view's command may still hold the
  // text of another row.
  VGridControlView* view = EnsureControlView(column);
  if (!view) return;
  view->PlaceOver(x, y, width, height);
  view->Draw(painter);
}
