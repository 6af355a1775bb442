/*
 * Draws a mapping column's header and cells, tells which part of the header a point lies in, and
 * turns presses and typed widths into changes of the pane. The pane owns the columns and the
 * selection; a view holds only a pointer to its descriptor, an optional width of its own and the
 * state of its width box. A press goes to the width box first, then to an edge drag, and last to
 * the click, which may lead on to a menu or a column split. Clicks, menus and typed widths can
 * remove the column, so the code after them works through the pane and not through the view.
 */
#include "services/importexport/IE_ItemView.h"

#include <algorithm>
#include <cstdlib>

#include "forms/runtime/FormsRuntimeState.h"
#include "platform/host/HostWaitPoint.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbQuickDraw.h"
#include "services/importexport/IE.h"
#include "services/importexport/IE_Dialog.h"
#include "services/importexport/IE_Field.h"
#include "services/importexport/IE_PaneWidths.h"
#include "services/importexport/IE_Settings.h"
#include "toolbox/graphics/VIcon.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/values/VStrInMem.h"

namespace {

constexpr int16_t kNameLineHeight = 15;
constexpr int16_t kTypeIconBase = 1150;  // plus a field type code
constexpr int16_t kMenuButtonIcon = 806;
constexpr int16_t kSourceNameLine = 17;  // the header's lower line, a data source column's name
// How far a press inside a fixed-width import column moves before it splits the column.
constexpr int16_t kSplitDragDistance = 3;
constexpr int32_t kMostTypedWidth = 32767;
// A plain click held this many ticks opens the column's menu.
constexpr int32_t kHoldForMenuTicks = 20;

// Cut to 255 bytes, the most the string type holds; a zero byte in the text ends it earlier.
VStr<255> Shown(const std::string& text) {
  VStr<255> shown;
  shown.FromCString(text.substr(0, 255).c_str(), kCharSetMac);
  return shown;
}

}  // namespace

IE_ItemView::IE_ItemView(IE_Dialog& pane, IE_Field* descriptor) : fPane(pane), fDescriptor(descriptor) {}

// Looked up at each call, since columns come and go; callers take a negative index as a column
// that the pane no longer has.
int32_t IE_ItemView::Index() const { return fPane.IndexOfItemView(this); }

// The column's name survives the change, so it is copied before the slot is overwritten. The
// assignment destroys the old descriptor, and pointers to it are dead from then on. Returns null,
// with the column unchanged, when the view has left the pane or no descriptor is given.
IE_Field* IE_ItemView::ReplaceDescriptor(std::unique_ptr<IE_Field> descriptor) {
  const int32_t column = Index();
  if (column < 0 || !descriptor) return nullptr;
  std::unique_ptr<IE_Field>& slot = fPane.Columns()[size_t(column)];
  descriptor->name = slot->name;
  slot = std::move(descriptor);
  // The view stays the column's: the pane finds it again by its new descriptor.
  fDescriptor = slot.get();
  return fDescriptor;
}

int32_t IE_ItemView::Width() const {
  // An own width of 0 counts as set and means a closed column; only a negative one falls through
  // to the pane's defaults.
  if (fOwnWidth >= 0) return fOwnWidth;
  if (!fPane.FixedWidthMode()) return kPaneColumnWidth;
  return PixelsOfChars(fPane.CharWidth(), fDescriptor ? fDescriptor->width : kUndescribedColumnChars);
}

void IE_ItemView::SetChars(int32_t chars) {
  if (fDescriptor) fDescriptor->width = int16_t(std::clamp(chars, 0, 32767));
  // Zero characters store 0 and not a negative value, otherwise Width would go back to the default
  // and the column would reappear.
  fOwnWidth = chars > 0 ? PixelsOfChars(fPane.CharWidth(), chars) : 0;
}

int16_t IE_ItemView::HitTestPart(int16_t x, int16_t y) const {
  return PartAt(x, y, int16_t(std::min<int32_t>(Width(), 32767)));
}

// The edges are tested first and win over the parts inside. With a width of 100, x below 4 is the
// left edge, above 96 the right one, 80 to 95 the menu button and 20 to 79 the name, these two
// only in their upper band; what remains is the header. Below a width of 41 there is no room for a
// name part.
int16_t IE_ItemView::PartAt(int16_t x, int16_t y, int16_t width) {
  if (x < 4) return kLeftEdgePart;
  if (x > width - 4) return kRightEdgePart;
  if (x >= width - 20 && x < width - 4 && y >= 4 && y < 20) return kMenuButtonPart;
  if (x >= 20 && x < width - 20 && y >= 4 && y < 4 + kNameLineHeight) return kNamePart;
  return kHeaderPart;
}

int16_t IE_ItemView::TypeIcon() const {
  if (!fDescriptor) return -1;
  const IE_Field& c = *fDescriptor;
  // A bound table field gives its own type, whatever kind the descriptor holds: type 3 gives icon
  // 1153. Without a field the kind decides.
  return int16_t(kTypeIconBase + (c.item && c.item->field != 0 ? c.item->FieldType() : c.kind));
}

std::string IE_ItemView::TipText(int16_t part, int16_t) const {
  if (!fDescriptor || (part != kNamePart && part != kHeaderPart)) return {};
  const IE_Field& c = *fDescriptor;
  return c.item && c.item->field != 0 ? c.item->GetTitle(true, false) : std::string();
}

void IE_ItemView::Draw(VPainter& painter, int32_t left, int32_t top, int32_t shown) {
  const int32_t width = Width();
  if (width == 0) return;
  const int32_t w = std::min<int32_t>(width, shown);
  const int32_t index = Index();
  // The name between the type's place and the menu button, shortened with "..." when too wide.
  const std::string title = FitTextToWidth(fPane.ColumnTitle(index), width - 40, [&painter](const std::string& t) {
    return int32_t(painter.GetTextWidth(Shown(t)));
  });
  painter.DrawTextInBox(Shown(title), 1, 0, left + 20, top + 4, std::max<int32_t>(w - 40, 0), kNameLineHeight, true);
  // The type at the left, the menu button at the right (none in form mode: the form gives the columns).
  const int32_t right = left + shown;
  if (VIcon* type = fPane.PaneIcon(TypeIcon()); type && left + 20 <= right) {
    type->VShape::SetPosition(left + 4, top + 4);
    painter.DrawIcon(*type, 0);
  }
  // The button is left out unless its right side is within the part shown and the column is at
  // least 40 wide, enough for both icons.
  if (left + width - 4 <= right && width >= 40 && !fPane.Settings().formOption) {
    if (VIcon* button = fPane.PaneIcon(kMenuButtonIcon)) {
      button->VShape::SetPosition(left + width - 20, top + 4);
      painter.DrawIcon(*button, 0);
    }
  }
  const int16_t header = fPane.HeaderHeight();
  int32_t nameLeft = left + 2;
  if (HasWidthBox()) {
    const TbRect box = WidthBoxRect();
    const std::string text = fEdited ? fBoxText : std::to_string(fDescriptor ? fDescriptor->width : 0);
    const int32_t bw = box.right - box.left, bh = box.bottom - box.top;
    painter.SetFillRGB(RGB(255, 255, 255));
    painter.PaintRectCoords(left + box.left, top + box.top, bw, bh);
    painter.FrameRectCoords(left + box.left, top + box.top, bw, bh);
    painter.DrawTextInBox(Shown(text), 1, 0, left + box.left + 1, top + box.top + 1, bw - 2, bh - 2, true);
    // Inverting the inside of the box marks that it is being edited.
    if (fEdited) painter.InvertRectCoords(left + box.left + 1, top + box.top + 1, bw - 2, bh - 2);
    painter.SetFillRGB(RGB(230, 230, 230));
    nameLeft = left + box.right + 3;
  }
  painter.DrawTextInBox(Shown(fPane.ColumnName(index)), 1, 0, nameLeft, top + header - kSourceNameLine,
                        std::max<int32_t>(left + w - 2 - nameLeft, 0), 15, true);
}

// False means that the column starts at or past the visible right side, so columns further right
// need no drawing either. A closed column, or one wholly off to the left, draws nothing but
// returns true.
bool IE_ItemView::DrawCell(VPainter& painter, const std::string& text, int32_t left, int32_t rowTop, int32_t rowHeight,
                           int32_t visibleLeft, int32_t visibleRight) {
  if (left >= visibleRight) return false;
  const int32_t width = Width();
  if (left + width <= visibleLeft || width == 0) return true;
  const int32_t w = std::min<int32_t>(width, visibleRight - left);
  painter.DrawTextInBox(Shown(text), 0, 0, left + 3, rowTop, std::max<int32_t>(w - 6, 0), rowHeight, true);
  return true;
}

void IE_ItemView::TrackMouse(int16_t x, int16_t y) {
  // One tip until HideTip clears the flag. An empty tip leaves the flag alone, so moving on to
  // another part can still show one.
  if (fTipShown) return;
  const std::string tip = TipText(HitTestPart(x, y), y);
  if (tip.empty()) return;
  fPane.ShowColumnTip(*this, tip);
  fTipShown = true;
}

void IE_ItemView::HideTip() { fTipShown = false; }

bool IE_ItemView::OverMovableEdge(int16_t x, int16_t y) const {
  const int16_t part = HitTestPart(x, y);
  // The first column's left edge is the pane's own: nothing moves there.
  return part == kRightEdgePart || (part == kLeftEdgePart && Index() > 0);
}

void IE_ItemView::Press(int16_t x, int16_t y, uint16_t modifiers, bool rightButton, TbPoint where) {
  const TbRect box = WidthBoxRect();
  if (HasWidthBox() && x >= box.left && x < box.right && y >= box.top && y < box.bottom) {
    fPane.EditWidthBox(Index());
    return;
  }
  // A press outside this column's box first takes the width being typed, so that what follows
  // works with the new widths.
  fPane.CommitWidthBox();
  IE_Dialog& pane = fPane;
  if (rightButton) {
    pane.RetainContext();
    pane.ShowFormatMenu(Index(), where);
    pane.ReleaseContext();
    pane.UpdateOKButton();
    return;
  }
  const int16_t part = HitTestPart(x, y);
  if (part == kLeftEdgePart || part == kRightEdgePart) {
    fPane.StartEdgeDrag(Index(), part, where);
    return;
  }
  const int32_t column = Index();
  ClickColumn(part, modifiers, where);
  // From here the column is reached through the pane: the click may have changed the columns.
  const IE_Settings& settings = pane.Settings();
  // Only a fixed-width import goes on watching the mouse. From a press at 100, reaching 97 or 103
  // starts the split; a release before that leaves a plain click.
  if (!pane.FixedWidthMode() || part == kMenuButtonPart || !settings.engine || !settings.engine->IsImport()) return;
  TbPoint at = where;
  while (TbStillDown()) {
    HostWaitOneTick();
    YieldIfSliceOver();
    TbGetMouse(&at);
    if (std::abs(at.h - where.h) >= kSplitDragDistance) {
      pane.StartEdgeDrag(column, part, at);
      return;
    }
  }
}

// The column's menu may remove the column, and this view with it.
void IE_ItemView::ClickColumn(int16_t part, uint16_t modifiers, TbPoint where) {
  IE_Dialog& pane = fPane;
  const int32_t column = Index();
  if (column < 0) return;
  pane.SyncSelection();
  pane.RetainContext();
  if (part == kMenuButtonPart) {
    pane.ShowColumnMenu(column, where);
  } else if (part == kNamePart || part == kHeaderPart || part == kSourceNamePart) {
    if (modifiers & (kTbShiftKey | kTbControlKey | kTbCmdKey)) {
      // With Shift held as well, the toggle moves the anchor here before the selection is
      // extended; Shift alone leaves the anchor where it was.
      if (modifiers & (kTbControlKey | kTbCmdKey)) {
        pane.fAnchor = column;
        pane.ToggleColumn(column, !pane.fSelected[size_t(column)], true);
      }
      if (modifiers & kTbShiftKey) pane.ExtendSelection(column);
    } else {
      // A plain click leaves this column as the only one selected, then waits to see whether the
      // button stays down long enough for the menu.
      std::fill(pane.fSelected.begin(), pane.fSelected.end(), false);
      pane.fCurrent = -1;
      pane.fAnchor = column;
      pane.ToggleColumn(column, true, true);
      if (HeldForMenu(where)) pane.ShowColumnMenu(column, where);
    }
  }
  pane.ReleaseContext();
  pane.UpdateOKButton();
}

// In a fixed-width import a press carried sideways splits the column instead (Press).
bool IE_ItemView::HeldForMenu(TbPoint where) const {
  const IE_Settings& settings = fPane.Settings();
  const bool splits = fPane.FixedWidthMode() && settings.engine && settings.engine->IsImport();
  for (int32_t tick = 0; tick < kHoldForMenuTicks; ++tick) {
    if (!TbStillDown()) return false;
    HostWaitOneTick();
    YieldIfSliceOver();
    if (splits) {
      TbPoint at = where;
      TbGetMouse(&at);
      // Giving up here leaves the button down, and the loop in Press, measuring from the same
      // point, then starts the split.
      if (std::abs(at.h - where.h) >= kSplitDragDistance) return false;
    }
  }
  return TbStillDown();
}

void IE_ItemView::RemoveWidthBox() {
  fWidthCommand = 0;
  CancelEdit();
}

TbRect IE_ItemView::WidthBoxRect() const {
  if (!HasWidthBox()) return TbRect{};
  const int32_t chars = fDescriptor ? fDescriptor->width : kUndescribedColumnChars;
  // A closed column gets an empty box, from 2 to 2, which no press can hit.
  const int16_t width = Width() == 0 ? int16_t(0) : WidthBoxWidth(chars);
  const int16_t line = fPane.LineHeight();
  // With a header of 60 and a line of 12 the box runs from 40 to 56, 4 pixels above the header's
  // bottom.
  const int16_t top = int16_t(fPane.HeaderHeight() - line - 8);
  return TbRect{top, 2, int16_t(top + line + 4), int16_t(2 + width)};
}

void IE_ItemView::EditWidthBox() {
  if (!HasWidthBox()) return;
  fEdited = true;
  fBoxText = std::to_string(fDescriptor ? fDescriptor->width : 0);
}

bool IE_ItemView::TypeKey(char key) {
  if (key >= '0' && key <= '9') {
    // A sixth digit is swallowed. Five can still exceed the limit: 99999 can be typed, and is
    // refused when committed.
    if (fBoxText.size() < 5) fBoxText += key;
  } else if (key == 8) {
    if (!fBoxText.empty()) fBoxText.pop_back();
  } else if (key == '\r' || key == 3 || key == '\t') {
    CommitWidthBox();
  } else if (key == 27) {
    CancelEdit();
  } else {
    return false;
  }
  return true;
}

void IE_ItemView::CancelEdit() {
  fEdited = false;
  fBoxText.clear();
}

void IE_ItemView::CommitWidthBox() {
  if (!fEdited) return;
  // The text is copied and the edit closed before the width is handed on: CancelEdit clears
  // fBoxText, and a second commit on the way finds nothing to do.
  const std::string typed = fBoxText;
  CancelEdit();
  char* end = nullptr;
  const long value = std::strtol(typed.c_str(), &end, 10);
  // An empty box is refused, while 0 is passed on as a width.
  if (typed.empty() || *end != '\0' || value > kMostTypedWidth) {
    fPane.RefuseTypedWidth(Index());
    return;
  }
  HandleWidthCommand(int32_t(value));
}

// The width taken may remove the column, and this view with it: the pane is reached by its own name.
void IE_ItemView::HandleWidthCommand(int32_t chars) {
  IE_Dialog& pane = fPane;
  const int32_t column = Index();
  if (column < 0) return;
  // An unchanged width is not sent to the pane, so committing without an edit alters no column;
  // the button and the drawing are still refreshed.
  if (chars != (fDescriptor ? fDescriptor->width : kUndescribedColumnChars) && !pane.TakeTypedWidth(column, chars))
    pane.RefuseTypedWidth(column);
  pane.UpdateOKButton();
  pane.RedrawPane();
}

int16_t IE_ODBCExportItemView::HitTestPart(int16_t x, int16_t y) const {
  const int16_t part = IE_ExportItemView::HitTestPart(x, y);
  // Only the plain header part is divided, so edges, name and menu button keep their areas. With a
  // header of 60 the source name begins at y 43.
  if (part == kHeaderPart && y >= fPane.HeaderHeight() - kSourceNameLine) return kSourceNamePart;
  return part;
}

int16_t IE_ODBCExportItemView::TypeIcon() const {
  // The base class would fall back to the descriptor's kind; here a column without a table field
  // shows no type icon.
  return fDescriptor && fDescriptor->item && fDescriptor->item->field != 0 ? IE_ExportItemView::TypeIcon() : int16_t(-1);
}

std::string IE_ODBCExportItemView::TipText(int16_t part, int16_t y) const {
  if (part == kSourceNamePart) return fPane.SourceColumnTip(Index());
  return IE_ExportItemView::TipText(part, y);
}
