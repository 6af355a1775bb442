#include "services/quickreport/CQR_BuilderView.h"

#include <algorithm>
#include <cstdlib>

#include "language/core/DisplayFormats.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbResources.h"
#include "services/quickreport/CQR_BuilderListView.h"
#include "services/quickreport/CQR_BuilderPlugin.h"
#include "services/quickreport/CQR_BuilderXView.h"
#include "services/quickreport/CQR_Document.h"
#include "services/quickreport/CQR_VFrameTextEdit.h"
#include "services/quickreport/QRTextMeasuring.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VPoint.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/VIntlManagerRoot.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/values/VText.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VCommand.h"
#include "toolbox/views/VMenuItemSub.h"
#include "toolbox/views/VMenuItemSubKinds.h"
#include "toolbox/views/VMenuItemText.h"
#include "toolbox/views/VTextMenu.h"
#include "toolbox/views/VViewScroller.h"

namespace {

constexpr int16_t kWholeText = 0;

}  // namespace

CQR_BuilderView::CQR_BuilderView(VFrame* owner, CQR_BuilderPlugin* area) : VScrolledView(owner, nullptr), fArea(area) {
  if (!owner) return;
  const VRect place(1, 1, std::max(GetWidth() - 2, 1), std::max(GetHeight() - 2, 1));
  // The toolbox's entry takes keys only when enabled.
  // A script read right to left is edited so.
  const uint32_t options = kQRCellEditOptions | kTextEditEnabled | (IsRightToLeftLocale(0) ? kTextEditRightToLeft : 0);
  fEditor = new CQR_VFrameTextEdit(this, options, &place);
  fEditor->SetVisible(false);
}

// The entry is a child, which the view frees; it is let go first so that nothing reaches it meanwhile.
CQR_BuilderView::~CQR_BuilderView() { fEditor = nullptr; }

CQR_Document& CQR_BuilderView::Report() const { return fArea->Report(); }

int32_t CQR_BuilderView::GetDropIndex() {
  const int32_t pending = fPendingDrop;
  fPendingDrop = 0;
  return pending != 0 ? pending : fDropTarget;
}

bool CQR_BuilderView::IsEditingCell() const { return fEditor && fEditor->GetOption(kQRCellEditActive) != 0; }

bool CQR_BuilderView::StartCellEdit(int32_t column, int32_t row) {
  CQR_BuilderListView* view = fArea->ListView();
  if (view && view != this) return view->StartCellEdit(column, row);
  if (!view || !fEditor) return false;
  EndCellEdit();
  int32_t x = 0, y = 0, w = 0, h = 0;
  if (!view->CanEditInPlace(column, row) || !view->CellRect(column, row, &x, &y, &w, &h)) return false;
  ShowEditorAt(x + 1, y + 1, w - 1, h - 1, kRedrawNone);
  fEditor->SetText(QRCellText(view->CellText(column, row)), kTextReplaceAll);
  fEditor->SelectAll();
  CQR_FontInfo font;
  view->CellFont(column, row, &font);
  fEditingCross = false;
  ApplyCellFont(font);
  fEditor->SetOption(kQRCellEditActive, 1);
  view->SetEditedCell(column, row);
  fEditor->SetVisible(true);
  // The keys come to the area only while its form gives it the focus.
  fArea->TakeFormFocus();
  fEditor->RequestFocus();
  Invalidate(kRedrawLater);
  return true;
}

void CQR_BuilderView::ApplyCellFont(const CQR_FontInfo& font) {
  fEditor->SetFontNumber(font.fontNumber, kWholeText);
  fEditor->SetFontSize(int32_t(QRPointsToScreenPixels(font.size) + 0.5), kWholeText);
  fEditor->SetBold((font.style & 1) != 0, kWholeText);
  fEditor->SetItalic((font.style & 2) != 0, kWholeText);
  fEditor->SetUnderline((font.style & 4) != 0, kWholeText);
}

void CQR_BuilderView::ShowEditorAt(int32_t x, int32_t y, int32_t w, int32_t h, int16_t redraw) {
  if (!fEditor) return;
  int32_t ox = 0, oy = 0;
  GetScrollOrigin(&ox, &oy);
  const int32_t width = GetWidth(), height = GetHeight();
  // Far enough to show the rectangle's right (bottom) end, never so far that its left (top) end goes.
  auto into = [](int32_t at, int32_t extent, int32_t origin, int32_t shown) {
    if (at < origin) return at - origin;
    if (at + extent > origin + shown) return std::min(at + extent - (origin + shown), at - origin);
    return 0;
  };
  const int32_t dx = into(x, w, ox, width), dy = into(y, h, oy, height);
  if (auto* scroller = dynamic_cast<VViewScroller*>(GetParent()); scroller && (dx != 0 || dy != 0)) {
    // This scroll brings the edit into sight: it does not end it.
    fPlacingEditor = true;
    scroller->ScrollBy(dx, 0, kRedrawLater);
    scroller->ScrollBy(0, dy, kRedrawLater);
    fPlacingEditor = false;
    GetScrollOrigin(&ox, &oy);
  }
  if (width > 0 && height > 0) {
    const int32_t right = std::min(x + w, ox + width), bottom = std::min(y + h, oy + height);
    x = std::max(x, ox), y = std::max(y, oy);
    w = right - x, h = bottom - y;
  }
  fEditor->SetPosition(x, y, kRedrawNone);
  fEditor->SetSize(std::max(w, 4), std::max(h, 4), redraw);
}

bool CQR_BuilderView::StartCrossCellEdit(int32_t index) {
  CQR_BuilderXView* view = fArea->XView();
  if (view && view != this) return view->StartCrossCellEdit(index);
  if (!view || !fEditor) return false;
  EndCellEdit();
  if (!view->CanEditInPlace(index)) return false;
  view->SelectCellIndex(index);
  int32_t x = 0, y = 0, w = 0, h = 0;
  view->CellRect(index, &x, &y, &w, &h);
  // The entry covers the cell and its lines.
  ShowEditorAt(x - 1, y - 2, w + 2, h + 4, kRedrawNone);
  fEditor->SetText(QRCellText(view->CellText(index)), kTextReplaceAll);
  fEditor->SelectAll();
  CQR_FontInfo font;
  view->CellFont(index, &font);
  ApplyCellFont(font);
  fEditor->SetOption(kQRCellEditActive, 1);
  fEditingCross = true;
  view->SetEditedCell(index);
  fEditor->SetVisible(true);
  fArea->TakeFormFocus();
  fEditor->RequestFocus();
  Invalidate(kRedrawLater);
  return true;
}

bool CQR_BuilderView::CommitCellEdit() {
  if (fEditingCross) {
    CQR_BuilderXView* view = fArea->XView();
    if (!view || !IsEditingCell()) return false;
    const int32_t index = view->EditedCell();
    VText typed;
    fEditor->GetText(typed, 0, -1);
    const std::string text = QRCellString(typed);
    if (text == view->CellText(index) || !view->SetCellText(index, text)) return true;
    fArea->ReportChanged();
    int32_t x = 0, y = 0, w = 0, h = 0;
    view->CellRect(index, &x, &y, &w, &h);
    if (fEditor->GetWidth() != std::max(w + 2, 4) || fEditor->GetHeight() != std::max(h + 4, 4))
      ShowEditorAt(x - 1, y - 2, w + 2, h + 4, kRedrawLater);
    Invalidate(kRedrawLater);
    return true;
  }
  CQR_BuilderListView* view = fArea->ListView();
  if (!view || !IsEditingCell()) return false;
  const int32_t column = view->EditedColumn(), row = view->EditedRow();
  VText typed;
  fEditor->GetText(typed, 0, -1);
  const std::string text = QRCellString(typed);
  if (text == view->CellText(column, row)) return true;
  // A display format that does not parse keeps the one before, as the button's entry does.
  if (!view->SetCellText(column, row, text)) return true;
  fArea->ReportChanged();
  int32_t x = 0, y = 0, w = 0, h = 0;
  if (view->CellRect(column, row, &x, &y, &w, &h) &&
      (fEditor->GetWidth() != std::max(w - 1, 4) || fEditor->GetHeight() != std::max(h - 1, 4))) {
    ShowEditorAt(x + 1, y + 1, w - 1, h - 1, kRedrawLater);
  }
  Invalidate(kRedrawLater);
  return true;
}

bool CQR_BuilderView::EndCellEdit() {
  if (!IsEditingCell()) return false;
  CommitCellEdit();
  fEditor->SetOption(kQRCellEditActive, 0);
  fEditor->SetVisible(false);
  if (CQR_BuilderListView* view = fArea->ListView()) view->SetEditedCell(-1, -1);
  if (CQR_BuilderXView* view = fArea->XView()) view->SetEditedCell(-1);
  fEditingCross = false;
  Invalidate(kRedrawLater);
  fArea->SurfaceChanged();
  return true;
}

namespace {

// The commands a surface offers its area's command method before it runs them.
bool IsAreaCommand(int32_t code) {
  return code == 1004 || (code >= 2000 && code <= 2008) || (code >= 2500 && code <= 2504) || code == 3002 ||
         code == 3003 || code == 3006;
}

}  // namespace

// A change of the entry's text is written into the cell at the next idle pass: the changes between
// two passes make one commit.
intptr_t CQR_BuilderView::SendMessage(VFrame* sender, int32_t code, intptr_t parameter) {
  if (code == kQRCellEditChanged) {
    fPendingCommand = kQRCommitCellEdit;
    return 1;
  }
  if (code == kQRCommitCellEdit) {
    CommitCellEdit();
    return 1;
  }
  // The entry's own editing codes come back to it (and may change the text); the rest go up.
  if (sender == fEditor && fEditor && CQR_VFrameTextEdit::IsEditingCode(code)) {
    const intptr_t answer = fEditor->BaseMessage(sender, code, parameter);
    fPendingCommand = kQRCommitCellEdit;
    return answer;
  }
  // The area's commands and a context menu's choice: the area runs them as it runs a toolbar's,
  // its command method first.
  if (IsAreaCommand(code) || (sender == this && code > 0 && code <= kQRLastFormatEntry))
    return fArea->HandleCommand(this, code, parameter) ? 1 : 0;
  return VScrolledView::SendMessage(sender, code, parameter);
}

void CQR_BuilderView::Idle(bool) {
  const int32_t command = fPendingCommand;
  fPendingCommand = 0;
  if (command != 0) SendMessage(this, command, 0);
}

void CQR_BuilderView::ShiftOrigin(int32_t dx, int32_t dy) {
  VScrolledView::ShiftOrigin(dx, dy);
  if (!fPlacingEditor && (dx != 0 || dy != 0) && IsEditingCell()) EndCellEdit();
}

void CQR_BuilderView::UpdateContentSize() {
  int32_t width = 0, height = 0;
  GetExtent(&width, &height);
  if (width != GetContentWidth() || height != GetContentHeight()) VScrolledView::SetContentSize(width, height, true, 0);
}

void CQR_BuilderView::Draw(VPainter& painter) {
  int32_t width = 0, height = 0;
  GetExtent(&width, &height);
  int32_t ox = 0, oy = 0;
  GetScrollOrigin(&ox, &oy);
  DrawSurface(painter, std::max(width, ox + GetWidth()), std::max(height, oy + GetHeight()));
}

void CQR_BuilderView::TrackResize(CQR_ColResizeDragger& resize, int32_t dx, int32_t dy) {
  TbPoint at{};
  while (TbStillDown()) {
    YieldIfSliceOver();
    TbGetMouse(&at);
    if (resize.MoveTo(at.h - dx, at.v - dy)) Invalidate(kRedrawNow);
  }
  TbGetMouse(&at);
  resize.MoveTo(at.h - dx, at.v - dy);
  fArea->ReportChanged();
  fArea->SurfaceChanged();
}

namespace {

// The frame of the window that takes the drag at a point of the surface, and the point in it.
VFrame* DropTargetAt(VFrame& surface, VDragDropDragger& dragger, int32_t x, int32_t y, VPoint* local) {
  VFrame* window = surface.GetWindowFrame();
  if (!window) return nullptr;
  int32_t sx = 0, sy = 0, wx = 0, wy = 0, tx = 0, ty = 0, ox = 0, oy = 0;
  surface.GetScreenPosition(&sx, &sy);
  // The point is the content's: the scroll origin is taken off.
  surface.GetScrollOrigin(&ox, &oy);
  sx -= ox, sy -= oy;
  window->GetScreenPosition(&wx, &wy);
  VFrame* target = window->FindDropTarget(&dragger, VPoint(sx + x - wx, sy + y - wy));
  if (target) {
    target->GetScreenPosition(&tx, &ty);
    *local = VPoint(sx + x - tx, sy + y - ty);
  }
  return target;
}

}  // namespace

// The drag is followed here rather than by the dragger's own loop: the editor runs in a language
// process, which lets the others run while the button is held.
void CQR_BuilderView::DragField(const VClic& press, int16_t field, int32_t dx, int32_t dy) {
  CQR_BuilderListView* view = fArea->ListView();
  view->PressedField() = field;
  VDragDropDragger dragger(this, press, kDragKindQuickReport);
  VDragDropProperties offered;
  offered.SetKinds(kDragKindQuickReport);
  offered.AddType(true, false, kQRDragFlavour);
  dragger.SetProperties(offered);
  const int16_t carried[2] = {fArea->Report().MainTable(), field};
  dragger.GetDragScrap().PutData(kQRFieldDragType, carried, int32_t(sizeof carried));
  VFrame* target = nullptr;
  VPoint local;
  TbPoint at{}, last{int16_t(-32768), int16_t(-32768)};
  auto follow = [&] {
    VPoint now;
    VFrame* found = DropTargetAt(*this, dragger, at.h - dx, at.v - dy, &now);
    if (target && target != found) target->ShowDropFeedback(&dragger, local.GetX(), local.GetY(), nullptr, 1);
    if (found) found->ShowDropFeedback(&dragger, now.GetX(), now.GetY(), nullptr, found == target ? 2 : 0);
    target = found;
    local = now;
  };
  while (TbStillDown()) {
    YieldIfSliceOver();
    TbGetMouse(&at);
    if (at.h == last.h && at.v == last.v) continue;
    last = at;
    follow();
  }
  TbGetMouse(&at);
  follow();
  view->PressedField() = 0;
  if (target) {
    target->ShowDropFeedback(&dragger, local.GetX(), local.GetY(), nullptr, 1);
    target->Drop(&dragger, local.GetX(), local.GetY());
  }
  Invalidate(kRedrawLater);
  fArea->SurfaceChanged();
}

bool CQR_BuilderView::CrossMouseDown(VClic& clic) {
  CQR_BuilderXView* view = fArea->XView();
  const int32_t x = clic.GetX(), y = clic.GetY();
  const int32_t dx = clic.GetWhereX() - x, dy = clic.GetWhereY() - y;
  int32_t index = -1;
  const int32_t flags = view->HitTest(x - view->GridLeft(), y - view->GridTop(), &index);
  if (flags == kQRHitInside && view->IsSelected(index) && index >= 1 && index <= 6 && index != 5) {
    if (IsEditingCell() && view->EditedCell() == index) return true;
    if (view->CanEditInPlace(index)) StartCrossCellEdit(index);
    return true;
  }
  EndCellEdit();
  if (CQR_ColResizeDragger resize(view, x, y); resize.Start()) {
    TrackResize(resize, dx, dy);
    return true;
  }
  if (const int16_t field = fArea->ListView()->FieldAt(x, y)) {
    DragField(clic, field, dx, dy);
    return true;
  }
  if (view->Click(x, y)) fArea->ReportChanged();
  fArea->SurfaceChanged();
  return true;
}

// A right press selects the cell under it (keeping a selection that holds it) and offers the cell's
// commands; the edit under way ends first.
bool CQR_BuilderView::RightMouseDown(VClic& clic) {
  const int32_t x = clic.GetX(), y = clic.GetY();
  // A context click in the entry keeps the edit and offers nothing over it.
  if (IsEditingCell() && x >= fEditor->GetX() && x < fEditor->GetX() + fEditor->GetWidth() && y >= fEditor->GetY() &&
      y < fEditor->GetY() + fEditor->GetHeight())
    return true;
  EndCellEdit();
  if (!IsListView()) {
    CQR_BuilderXView* view = fArea->XView();
    const int32_t index = view->CellAt(x, y);
    if (index > 0 && !view->IsSelected(index)) view->SelectCellIndex(index);
    else if (index == 0) view->SelectCellIndex(0);
    else if (index < 0) view->SelectCellIndex(-1);
  } else if (CQR_BuilderListView* view = fArea->ListView()) {
    int32_t column = -1, row = -1;
    const int32_t flags = view->Grid().HitTest(x - CQR_BuilderListView::kGridLeft, y - view->GridTop(), &column, &row);
    if (flags != 0 && column >= 0 && row >= 0 && !view->Selection().Contains(column, row)) view->Click(x, y);
  }
  fArea->ReportChanged();
  fArea->SurfaceChanged();
  ShowContextMenu(x, y);
  return true;
}

int32_t CQR_BuilderView::GetCursorIdAt(const VPoint& point) {
  CQR_BuilderListView* view = fArea->ListView();
  if (!view || !IsListView()) return 0;
  int32_t column = -1, row = -1;
  const int32_t flags = view->Grid().HitTest(point.GetX() - CQR_BuilderListView::kGridLeft,
                                             point.GetY() - view->GridTop(), &column, &row);
  if (flags & (kQRHitLeftBorder | kQRHitRightBorder)) return kQRColumnResizeCursor;
  if (flags == kQRHitInside && column > 0 && row > 0 && view->Selection().IsOneCell(column, row))
    return kQRTextCursor;
  return 0;
}

std::vector<int32_t> CQR_BuilderView::ContextMenuCommands(int32_t x, int32_t y) {
  std::vector<int32_t> items;
  if (!fArea->ContextMenusOffered()) return items;
  const std::vector<int32_t> operations = {506, 507, 509, 508, 510, 513};
  const std::vector<int32_t> styles = {500, 501, 502, 511, 0, 503, 504, 505, 512};
  if (!IsListView()) {
    CQR_BuilderXView* view = fArea->XView();
    const int32_t index = view->CellAt(x, y);
    if (index <= 0) return items;
    items = {2605, 0};
    if (index == 4 || index == 5 || index == 7 || index == 8) {
      items.insert(items.end(), operations.begin(), operations.end());
      items.push_back(0);
    }
    items.insert(items.end(), styles.begin(), styles.end());
    items.insert(items.end(), {0, 2609});
  } else {
    CQR_BuilderListView* view = fArea->ListView();
    int32_t column = -1, row = -1;
    const int32_t flags = view->Grid().HitTest(x - CQR_BuilderListView::kGridLeft, y - view->GridTop(), &column, &row);
    if (flags & (kQRHitLeftBorder | kQRHitRightBorder)) return items;
    const std::vector<int32_t> format = {kQRFontSubmenu, kQRSizeSubmenu, kQRStyleSubmenu, kQRAlignmentSubmenu,
                                         kQRColourSubmenu, 2609};
    const bool columns = fArea->Report().ColumnCount() > 0;
    const int32_t rows = view->Grid().RowCount();
    if (column < 0 || row < 0) {
      items = {2608};
    } else if (column == 0 && row == 0) {
      items = {2608};
      if (columns) items.push_back(0), items.insert(items.end(), format.begin(), format.end());
    } else if (column == 0) {
      items = {2608};
      if (columns) {
        items.push_back(2607);
        if (row >= 3 && row < rows - 1) items.push_back(2610);
        items.push_back(0);
        items.insert(items.end(), format.begin(), format.end());
      }
    } else {
      if (row == 0) items = {2600, 2603, 2601, 2602, 0, 2604, 2605, 0};
      else items = {506, 507, 509, 508, 510, 513, 0};
      items.insert(items.end(), format.begin(), format.end());
      items.push_back(kQRFormatSubmenu);
    }
  }
  return items;
}

void CQR_BuilderView::ShowContextMenu(int32_t x, int32_t y) {
  const std::vector<int32_t> items = ContextMenuCommands(x, y);
  if (items.empty()) return;
  fArea->RefreshCommands();
  // The menu's own command, which its items follow, is always open.
  if (VCommand* own = GetCommand(kQRContextMenuCommand)) own->SetEnabled(true, kRedrawNone);
  VPainter* painter = GetPainter();
  {
    VTextMenu menu(static_cast<VFrame*>(this), painter, kQRContextMenuCommand, nullptr, 0);
    menu.SetLookKind(painter ? painter->GetLook() : GetEffectiveLookKind());
    for (int32_t command : items) {
      if (command == 0) new VMenuItemLine(&menu);
      else if (command < 0) AddFormatSubmenu(menu, painter, command, x, y);
      else if (GetCommand(command)) new VMenuItemName(&menu, command, false);
    }
    int32_t left = 0, top = 0;
    GetScreenPosition(&left, &top);
    // Just off the pointer, so that the release of the click that opened it chooses nothing.
    menu.PopUp(left + x + 2, top + y + 2, false);
  }
  if (painter) ReleasePainter();
  // The display-format entries lived for this menu only.
  fArea->RemoveFormatEntries();
}

namespace {

// A submenu item over a text menu the caller fills.
class QRTextSubmenuItem : public VMenuItemSub {
 public:
  QRTextSubmenuItem(VMenu* menu, int32_t command, const VString& text, VMenu* submenu)
      : VMenuItemSub(menu, command, text, nullptr) {
    SetSubmenu(submenu);
  }
  VMenu* GetSubmenu(VPainter*) override { return Submenu(); }
};

std::string ListItem(int16_t list, int16_t item) {
  unsigned char text[256] = {0};
  TbGetIndString(text, list, item);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

// The items of a string list up to its first empty one.
std::vector<std::string> ListItems(int16_t list, int32_t most = 100) {
  std::vector<std::string> items;
  for (int16_t i = 1; i <= most; ++i) {
    std::string text = ListItem(list, i);
    if (text.empty()) break;
    items.push_back(std::move(text));
  }
  return items;
}

VStr<255> MenuText(const std::string& text) {
  VStr<255> t;
  t.FromCString(text.c_str(), kCharSetMac);
  return t;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> QRDisplayFormatEntries(int16_t fieldType) {
  std::vector<std::pair<std::string, std::string>> entries;
  auto styles = [&] {
    for (const std::string& name : NamedFormatNames()) entries.emplace_back(name, "|" + name);
  };
  auto formats = [&](int16_t list) {
    for (const std::string& f : ListItems(list)) entries.emplace_back(f, f);
  };
  // The styles by number: the format is the one character of that code.
  auto numbered = [&](int16_t list, int32_t most) {
    const std::vector<std::string> names = ListItems(list, most);
    for (size_t i = 0; i < names.size(); ++i) entries.emplace_back(names[i], std::string(1, char(i + 1)));
  };
  switch (fieldType) {
    case 1: case 8: case 9: case 14: case 15: case 16: case 25: case 26: case 27: case 28: case 29:
      styles(), formats(74);
      break;
    case 0: case 2: case 18: case 21: case 24: styles(), formats(156); break;
    case 3: case 10: case 19: numbered(75, 6); break;
    case 4: case 17: numbered(73, 100); break;
    case 11: numbered(148, 100); break;
    default: break;
  }
  return entries;
}

void CQR_BuilderView::AddFormatSubmenu(VTextMenu& menu, VPainter* painter, int32_t kind, int32_t x, int32_t y) {
  VStr<255> title;
  if (kind == kQRFormatSubmenu) {
    CQR_BuilderListView* view = fArea->ListView();
    int32_t column = -1, row = -1;
    view->Grid().HitTest(x - CQR_BuilderListView::kGridLeft, y - view->GridTop(), &column, &row);
    const int16_t type = fArea->Report().DataTypeOfColumn(column - 1);
    const auto entries = QRDisplayFormatEntries(type);
    if (entries.empty()) return;
    // A menu's items are open only while its own command is.
    auto* sub = new VTextMenu(&menu, painter, kQRDisplayFormatCommand, nullptr, 0);
    for (const auto& [name, format] : entries)
      if (const int32_t command = fArea->AddFormatEntry(name, format))
        new VMenuItemText(sub, command, MenuText(name), nullptr, false);
    new QRTextSubmenuItem(&menu, kQRDisplayFormatCommand, MenuText(ListItem(kQRFormatTitleList, 1)), sub);
    return;
  }
  if (kind == kQRFontSubmenu) {
    new VMenuItemSubFont(&menu, kQRFontCommand, MenuText(ListItem(kQRMenuTitlesList, 2)), nullptr, 1);
    return;
  }
  if (kind == kQRColourSubmenu) {
    new VMenuItemSubColor(&menu, kQRTextColourCommand, MenuText(ListItem(kQRMenuTitlesList, 6)), nullptr);
    return;
  }
  // The sizes, the styles and the alignments: one command per entry.
  auto* sub = new VTextMenu(&menu, painter, -kind, nullptr, 0);
  int16_t titleItem = 3;
  if (kind == kQRSizeSubmenu) {
    for (const std::string& size : ListItems(kQRSizesList)) {
      const int32_t n = std::atoi(size.c_str());
      if (n > 0 && n < 100) new VMenuItemText(sub, kQRFirstSizeCommand + n, MenuText(size), nullptr, true);
    }
  } else {
    const bool styles = kind == kQRStyleSubmenu;
    titleItem = styles ? 4 : 5;
    const std::vector<int32_t> commands = styles ? std::vector<int32_t>{511, 500, 501, 502}
                                                 : std::vector<int32_t>{512, 503, 504, 505};
    const std::vector<std::string> names = ListItems(styles ? kQRStylesList : kQRAlignmentsList);
    for (size_t i = 0; i < commands.size() && i < names.size(); ++i)
      new VMenuItemText(sub, commands[i], MenuText(names[i]), nullptr, true);
  }
  new QRTextSubmenuItem(&menu, -kind, MenuText(ListItem(kQRMenuTitlesList, titleItem)), sub);
}

// The mouse is followed until the release: the drop mark over the grid, then the field dropped.
bool CQR_BuilderView::MouseDown(VClic& clic) {
  CQR_BuilderListView* view = fArea->ListView();
  if (!view || clic.IsRight()) return false;
  // A press gives the area the keys, so that the editor's shortcuts reach it.
  fArea->TakeFormFocus();
  if (!IsListView()) return CrossMouseDown(clic);
  const int32_t x = clic.GetX(), y = clic.GetY();
  // The mouse is read in the port's coordinates; the press tells how far they are from ours.
  const int32_t dx = clic.GetWhereX() - x, dy = clic.GetWhereY() - y;
  // A press on the one cell already selected types over it; any other press ends the edit first.
  {
    int32_t column = -1, row = -1;
    const int32_t flags = view->Grid().HitTest(x - CQR_BuilderListView::kGridLeft, y - view->GridTop(), &column, &row);
    // A double click on a column's reference edits its formula.
    if (flags == kQRHitInside && column > 0 && row == 0 && clic.IsMultiClick()) {
      EndCellEdit();
      view->Click(x, y);
      fArea->HandleCommand(this, 2603, 0);
      return true;
    }
    if (flags == kQRHitInside && column > 0 && row > 0 && view->Selection().IsOneCell(column, row)) {
      if (IsEditingCell() && view->EditedColumn() == column && view->EditedRow() == row) return true;
      if (view->CanEditInPlace(column, row)) StartCellEdit(column, row);
      return true;
    }
    EndCellEdit();
  }
  if (CQR_ColResizeDragger resize(view, x, y); resize.Start()) {
    TrackResize(resize, dx, dy);
    return true;
  }
  const int16_t field = view->FieldAt(x, y);
  if (field == 0) {
    if (view->Click(x, y)) fArea->ReportChanged();
    fArea->SurfaceChanged();
    return true;
  }
  DragField(clic, field, dx, dy);
  return true;
}
