// ATreeListView: the tree lies in the view's bounds, below the title row when there is one. The
// tree answers a double-click and whether a drag should start; the drag itself runs through the
// window's event handler, so the drop goes to whichever item of the window takes text.
#include "toolbox/dialogs/ATreeListView.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/porting/TbCursor.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbShapes.h"
#include "toolbox/dialogs/AEventHandler.h"
#include "toolbox/dialogs/ATextEditView.h"
#include "toolbox/dialogs/AWindowDesc.h"
#include "toolbox/system/UpdateRecords.h"

// The tree's kind, style and procedure are only kept here; the widget is made in
// InitFromAttributes, once the bounds and window are known. Until then fTree is null, and the
// methods test for that.
ATreeListView::ATreeListView(ATreeViewNotify itemProc, int32_t treeKind, uint32_t treeStyle, bool hasTitles)
    : fItemProc(itemProc), fTreeKind(treeKind), fTreeStyle(treeStyle), fHasTitles(hasTitles ? 1 : 0) {
  fKind = kViewKindTreeList;
  fOwnCursor = 1;
}

ATreeListView::~ATreeListView() = default;

TbRect ATreeListView::TreeArea() const {
  TbRect r = fBounds;
  // The extra 1 leaves a gap under the titles: with the top at 100 and a title height of 16, the
  // row covers 100 to 116 and the tree starts at 117.
  if (fHasTitles) r.top = int16_t(r.top + fTitleHeight + 1);
  return r;
}

bool ATreeListView::InitFromAttributes(const unsigned char*, const ItemAttributes*) {
  TbPort* port = GetPortOfWindow();
  if (port) {
    TbPort* saved = TbGetPort();
    TbSetPort(port);
    TbTextFont(fFont);
    TbTextSize(fSize);
    TbTextFace(fFace);
    TbFontInfo info{};
    TbGetFontInfo(&info);
    // The height must be known before TreeArea is called below. Of the 4 added, 2 lie under the
    // descent: ascent 9, descent 2 and leading 1 give a row of 16, and DrawContent sets the
    // baseline 4 above its bottom.
    fTitleHeight = int16_t(info.ascent + info.descent + info.leading + 4);
    TbSetPort(saved);
  }
  TbWindowPtr window = fWindow ? fWindow->GetWindowRecord() : nullptr;
  // The tree is handed this view's address along with the item procedure, so the view must not
  // move while the tree lives. A null tree makes the method fail.
  fTree.reset(NewTreeWidget(fTreeKind, TreeArea(), fTreeStyle, window, fItemProc, reinterpret_cast<intptr_t>(this)));
  return fTree != nullptr;
}

// The plain view has no titles. An override writes into the two buffers and must keep to the limit
// passed as the last argument.
void ATreeListView::GetColumnTitles(unsigned char* first, unsigned char* second, int16_t) {
  first[0] = 0;
  second[0] = 0;
}

void ATreeListView::DrawContent() {
  if (!fTree) return;
  if (fHasTitles) {
    const TbRect row{fBounds.top, fBounds.left, int16_t(fBounds.top + fTitleHeight), fBounds.right};
    TbRGBColor back{};
    TbGetBackColor(&back);
    SetLookBackgroundColor();
    TbEraseRect(&row);
    TbRGBBackColor(&back);
    unsigned char first[64], second[64];
    // The buffers hold 64 bytes and the limit is 63, which leaves one byte over in each.
    GetColumnTitles(first, second, 63);
    int16_t firstLeft = 0, divider = 0, secondLeft = 0, right = 0;
    // The tree itself gives the column positions, so the titles stand over its columns as they are
    // now.
    fTree->GetColumnPositions(&firstLeft, &divider, &secondLeft, &right);
    TbTextFont(fFont);
    TbTextSize(fSize);
    TbTextFace(fFace);
    TbTextMode(1);
    TbFontInfo info{};
    TbGetFontInfo(&info);
    const int16_t baseline = int16_t(row.bottom - info.descent - 2);
    TbRect firstColumn{row.top, firstLeft, row.bottom, divider};
    // Each title is clipped to its own column, so a long first title stops at the divider instead
    // of running into the second.
    TbClipRect(&firstColumn);
    TbMoveTo(firstLeft, baseline);
    TbDrawString(first);
    if (second[0] != 0) {
      TbRect secondColumn{row.top, secondLeft, row.bottom, right};
      TbClipRect(&secondColumn);
      TbMoveTo(secondLeft, baseline);
      TbDrawString(second);
    }
    // The clip is widened to the whole view again, or the tree would be drawn through the narrow
    // clip of the last title.
    TbClipRect(&fBounds);
  }
  fTree->Draw(TreeArea());
}

void ATreeListView::Click(TbPoint point, uint16_t modifiers, bool mouseUp) {
  if (mouseUp || !fTree) return;
  // A control-click is handled before the test of the tree's area, so it also works on the title
  // row, where a plain press does nothing.
  if (modifiers & kTbControlKey) {
    ContextClick(point);
    return;
  }
  const TbRect area = TreeArea();
  if (!TbPtInRect(point, &area)) return;
  bool drag = false;
  const bool twice = fTree->Click(point, modifiers, &drag);
  // A double-click is settled first and returns, so it cannot start a drag as well.
  if (twice) {
    DoubleClick(point, modifiers);
    return;
  }
  // The tree only suggests a drag. It starts when the view allows it and the window has an event
  // handler, which is given this view as the source.
  if (drag && fMayDrag && fWindow && fWindow->GetEventHandler()) fWindow->GetEventHandler()->StartDrag(point, this);
}

bool ATreeListView::DoubleClick(TbPoint, uint16_t) {
  // The search begins at -1, before the first item, and -1 as the result means that nothing is
  // selected.
  const int32_t item = fTree ? fTree->GetNextItem(-1, kTreeSelected) : -1;
  if (item != -1 && fWindow) fWindow->PostMessage(this, kMsgTreeDoubleClick, item, reinterpret_cast<intptr_t>(fTree.get()));
  return true;
}

bool ATreeListView::DoCommand(int32_t code, intptr_t, intptr_t) {
  if (!fTree) return false;
  // The tree numbers its edit commands itself: 0 cut, 1 copy, 2 paste, 3 clear and 4 select all.
  // Its own answer is passed back, so a command it declines counts as not handled.
  switch (code) {
    case kEditCommandCut: return fTree->EditCommand(0);
    case kEditCommandCopy: return fTree->EditCommand(1);
    case kEditCommandPaste: return fTree->EditCommand(2);
    case kEditCommandSelectAll: return fTree->EditCommand(4);
    case kEditCommandClear: return fTree->EditCommand(3);
    default: return false;
  }
}

void ATreeListView::SetBounds(const TbRect& rect, bool redraw) {
  // The old bounds are compared with what AView::SetBounds leaves in fBounds, not with the
  // rectangle asked for, and the tree is laid out again only when an edge has changed.
  const TbRect before = fBounds;
  AView::SetBounds(rect, redraw);
  if (fTree && (before.top != fBounds.top || before.left != fBounds.left || before.bottom != fBounds.bottom ||
                before.right != fBounds.right))
    fTree->SetBounds(TreeArea());
}

bool ATreeListView::CanDrawContent() {
  return fBounds.bottom - fBounds.top >= kMinimumDrawnSide && fBounds.right - fBounds.left >= kMinimumDrawnSide;
}

void ATreeListView::AdjustCursor(TbPoint point, uint16_t) {
  // The tree has the first say on the cursor; the arrow is set only when it declines or there is
  // no tree.
  if (!fTree || !fTree->AdjustCursor(point)) TbSetCursor(TbArrowCursor());
}

bool ATreeListView::Idle() {
  if (!fTree) return true;
  // A pending refresh waits for idle time, so several requests made in between cost one drawing.
  if (fRefreshPending) {
    fTree->Draw(TreeArea());
    fRefreshPending = 0;
  }
  fTree->Idle();
  return true;
}

bool ATreeListView::KeyDown(uint8_t character, uint16_t modifiers) {
  return fTree && fTree->Key(character, modifiers);
}

// The wheel's lines go up when positive, as the tree's scrolling counts them.
void ATreeListView::Wheel(int32_t amount, uint16_t) {
  if (fTree) fTree->ScrollLines(amount);
}

void ATreeListView::StartDrag(TbPoint point, ADropDataHandler* handler) {
  // The text kind is added before the tree is asked, so the handler lists it even when BeginDrag
  // refuses.
  handler->AddKind(kDragKindText);
  if (!fTree || !fTree->BeginDrag(point)) return;
  // The outline is read only after BeginDrag has succeeded, and the handler gets the region's
  // bounding rectangle.
  TbGetRegionBounds(fTree->dragOutline, &handler->outline);
}

void ATreeListView::DrawDragOutline(TbPoint point, ADropDataHandler* handler, bool show) {
  AView::DrawDragOutline(point, handler, show);
}

void ATreeListView::EndDrag(TbPoint, ADropDataHandler*) {
  if (fTree) fTree->EndDrag();
}

std::string ATreeListView::CurrentItemText() const {
  const int32_t item = fTree ? fTree->GetNextItem(-1, kTreeSelected) : -1;
  ATreeViewItemInfo info;
  if (item == -1 || !fTree->GetItemInfo(item, &info) || !info.text) return std::string();
  // The text is taken by its count and not up to a terminator; a negative count is treated as 0.
  return std::string(reinterpret_cast<const char*>(info.text), size_t(std::max<int16_t>(0, info.textLength)));
}

// On success the caller owns the malloc'd block in data and has to free it. On false there is
// nothing to free.
bool ATreeListView::GetDragData(uint32_t kind, void** data, int32_t* length) {
  if (!fTree) return false;
  if (kind == kDragKindText) {
    // The text is cut to the drag limit and carries no terminator. With nothing selected it is
    // empty: one byte is still allocated, so the pointer is not null, and the length is 0.
    const std::string text = CurrentItemText().substr(0, size_t(kDragTextLimit));
    *data = std::malloc(std::max<size_t>(1, text.size()));
    if (!*data) return false;
    std::memcpy(*data, text.data(), text.size());
    *length = int32_t(text.size());
    return true;
  }
  if (kind == kDragKindFieldId) {
    const int32_t item = fTree->GetNextItem(-1, kTreeSelected);
    ATreeViewItemInfo info;
    // Unlike the text kind, the field id needs a selected item; its userValue is copied as the raw
    // bytes of an int32_t.
    if (item == -1 || !fTree->GetItemInfo(item, &info)) return false;
    *data = std::malloc(sizeof(int32_t));
    if (!*data) return false;
    std::memcpy(*data, &info.userValue, sizeof(int32_t));
    *length = int32_t(sizeof(int32_t));
    return true;
  }
  return false;
}

int32_t ATreeListView::GetSelectedIndex() const { return fTree ? fTree->GetNextItem(-1, kTreeSelected) : -1; }

void ATreeListView::InvalidateTitles() {
  // The title height is zero or less when it has not been measured, and then there is no row to
  // mark.
  if (!fHasTitles || fTitleHeight <= 0 || !fWindow || !fWindow->GetWindowRecord()) return;
  const TbRect row{fBounds.top, fBounds.left, int16_t(fBounds.top + fTitleHeight), fBounds.right};
  InvalidateWindowRect(fWindow->GetWindowRecord(), &row);
}
