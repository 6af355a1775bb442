// ATreeView: the self-drawn tree computes its display order from the items' links each time it
// needs it (an item, then its descendants while expanded, then its next sibling), so expanding and
// collapsing only change flags. The scroll offset is kept in whole lines' pixels; the scroll bar is
// the framework's own, whose questions a small relay view hands to the tree.
#include "toolbox/dialogs/ATreeView.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/porting/TbCursor.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbPatterns.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbShapes.h"
#include "platform/porting/TbTime.h"
#include "platform/porting/TbUserSettings.h"
#include "toolbox/dialogs/AIcon.h"
#include "toolbox/dialogs/AScrollerView.h"
#include "toolbox/dialogs/FrameworkTracking.h"
#include "toolbox/dialogs/InterfaceFont.h"
#include "toolbox/looks/VI_Manager.h"
#include "toolbox/system/ColorWrappers.h"
#include "toolbox/system/UpdateRecords.h"

namespace {

constexpr int16_t kScrollBarWidth = 16;
constexpr int16_t kMinimumLineHeight = 16;
constexpr int16_t kEditExtraHeight = 4;
constexpr int16_t kBoxSide = 16;
// Measured from the left edge of the expand box, not its right edge: with a box 16 wide, 4 pixels
// stay free before the text.
constexpr int16_t kTextAfterBox = 20;
constexpr int16_t kImageWidth = 20;
constexpr int16_t kMacIndent = 16, kWindowsIndent = 20;
constexpr int16_t kDividerLeftRoom = 20, kDividerRightRoom = 6;
constexpr uint32_t kDragDelayTicks = 30;
constexpr uint32_t kTypeAheadTicks = 60;
constexpr size_t kTypeAheadLimit = 15;
constexpr int32_t kSelectionBackEntry = 30, kSelectionTextEntry = 28;
constexpr uint8_t kHome = 1, kEnd = 4, kPageUp = 11, kPageDown = 12, kReturn = 13, kEnter = 3;
constexpr uint8_t kBackspace = 8, kDelete = 127, kLeft = 28, kRight = 29, kUp = 30, kDown = 31;
constexpr uint8_t kFirstPrintable = 32;
constexpr int16_t kTreeBorderPenSize = 10;

}  // namespace

// The scroll bar's owner: it passes the bar's questions to its tree.
class TreeScrollRelay : public AView {
 public:
  // The tree makes and keeps this relay itself in Open, so the pointer is borrowed and must not be
  // deleted here.
  explicit TreeScrollRelay(ATreeView_Mac* tree) : fTree(tree) {}
  // The value goes in as the bar's position and comes back as the position the tree really took,
  // so both stay in step after clamping.
  bool Scroll(int16_t part, int32_t, int32_t* value, bool) override { return fTree->ScrollTo(part, value); }

 private:
  ATreeView_Mac* fTree;
};

// Frees the outline of a drag that never reached EndDrag.
ATreeView::~ATreeView() {
  if (dragOutline) TbDisposeRgn(dragOutline);
}

// An inverted rectangle is reduced to an empty one, so the width and height taken from the bounds
// elsewhere are not negative.
void ATreeView::SetBounds(const TbRect& rect) {
  bounds = rect;
  if (bounds.right < bounds.left) bounds.right = bounds.left;
  if (bounds.bottom < bounds.top) bounds.bottom = bounds.top;
}

void ATreeView::Draw(const TbRect&) {
  TbPenState pen{};
  TbGetPenState(&pen);
  TbEraseRect(&bounds);
  TbPenSize(kTreeBorderPenSize, kTreeBorderPenSize);
  TbPenPat(TbStandardPatterns()[kTbWhitePattern].pat);
  TbFrameRect(&bounds);
  TbSetPenState(&pen);
}

bool ATreeView::Click(TbPoint, uint16_t, bool* dragStarted) {
  if (dragStarted) *dragStarted = false;
  return false;
}

int32_t ATreeView::HitTest(TbPoint, int16_t* part) {
  if (part) *part = kTreePartNone;
  return -1;
}

// The first child is asked for afresh after each deletion, because DeleteItem unlinks the child
// and empties its slot; a sibling link read from it afterwards would be lost. With item -1 the
// first child is the first top-level item, so the whole tree goes, item by item.
void ATreeView::DeleteChildren(int32_t item) {
  for (int32_t child = GetNextItem(item, kTreeFirstChild); child != -1; child = GetNextItem(item, kTreeFirstChild))
    DeleteItem(child);
}

// A nesting counter: true ends a lock and false starts one, so each start needs its own end before
// repainting resumes.
void ATreeView::LockUpdates(bool end) {
  if (end) --updateLock;
  else ++updateLock;
}

// Needs dragItem, which Click sets when it reports a drag. It answers false when the item has no
// line on display, as then there is no region to outline. The region is reused if one is left, and
// the shown flag is cleared so that the first DragTo has no old frame to take away.
bool ATreeView::BeginDrag(TbPoint point) {
  if (dragItem == -1) return false;
  if (!dragOutline) dragOutline = TbNewRgn();
  if (!dragOutline || !GetItemRegion(dragItem, dragOutline)) return false;
  lastDragPoint = point;
  dragOutlineShown = 0;
  return true;
}

void ATreeView::DragTo(TbPoint point) {
  if (!dragOutline) return;
  TbPenState pen{};
  TbGetPenState(&pen);
  TbPenMode(10);
  TbPenPat(kFrameworkGreyPattern);
  TbRect r{};
  // The frame is drawn again at its old place to take it off the screen, so this must come before
  // the region moves. Drawing at the new place first would leave the old frame behind.
  if (dragOutlineShown) {
    TbGetRegionBounds(dragOutline, &r);
    TbFrameRect(&r);
  }
  // The region moves by the difference from the last point, so lastDragPoint must be brought up to
  // date on each call or the outline would drift from the mouse.
  TbOffsetRgn(dragOutline, int16_t(point.h - lastDragPoint.h), int16_t(point.v - lastDragPoint.v));
  TbGetRegionBounds(dragOutline, &r);
  TbFrameRect(&r);
  dragOutlineShown = 1;
  lastDragPoint = point;
  TbSetPenState(&pen);
}

void ATreeView::EndDrag() {
  if (dragOutline) TbDisposeRgn(dragOutline);
  dragOutline = nullptr;
  // With no drag item, BeginDrag refuses until a click starts another drag.
  dragItem = -1;
}

void ATreeView::GetColumnPositions(int16_t* first, int16_t* divider, int16_t* second, int16_t* right) {
  *first = *divider = *second = *right = 0;
}

// The depth counter is above zero while the owner's call-back runs, and counts calls nested in one
// another. Without a call-back the answer is false, which TextOf takes as no text supplied.
bool ATreeView::Notify(int16_t code, ATreeViewNotice* block) {
  if (!notify) return false;
  ++notifyDepth;
  const bool answer = notify(block, this, code, block);
  --notifyDepth;
  return answer;
}

// Makes, fills and opens a tree, which then belongs to the caller. It returns null for a kind
// outside 0 to 3 or when Open fails.
ATreeView* NewTreeWidget(int32_t kind, const TbRect& rect, uint32_t options, TbWindowPtr window,
                          ATreeViewNotify notify, intptr_t ownerData) {
  // Kind 0 keeps the Macintosh look; the others are drawn in the Windows look.
  if (kind < 0 || kind > 3) return nullptr;
  ATreeView* tree = new ATreeView_Mac(kind == 0 ? 0 : 1);
  if (!tree) return nullptr;
  // These fields must be set before Open, which reads the flags for the line height and the bounds
  // for the scroll bar and the divider.
  tree->flags = options;
  tree->notify = notify;
  tree->ownerData = ownerData;
  tree->bounds = rect;
  tree->window = window;
  if (!tree->Open(window)) {
    delete tree;
    return nullptr;
  }
  return tree;
}

ATreeView_Mac::ATreeView_Mac(int16_t look)
    : fFont(InterfaceFontNumber), fSize(InterfaceFontSize), fIndent(look == 0 ? kMacIndent : kWindowsIndent),
      fLook(look) {}

ATreeView_Mac::~ATreeView_Mac() = default;

bool ATreeView_Mac::Open(TbWindowPtr win) {
  window = win;
  // The font is measured in the window's own port, then that port's font, size and face are put
  // back before the caller's port returns.
  TbPort* saved = TbGetPort();
  if (win) TbSetPort(&win->port);
  int16_t font = 0, size = 0;
  uint8_t face = 0;
  if (TbPort* port = TbGetPort()) TbGetPortText(port, &font, &size, &face);
  TbTextFont(fFont);
  TbTextSize(fSize);
  TbFontInfo info{};
  TbGetFontInfo(&info);
  TbTextFont(font);
  TbTextSize(size);
  TbTextFace(face);
  TbSetPort(saved);
  // The height is rounded up to an even number and is at least 16. With ascent 12, descent 3 and
  // leading 2 it is 17, so 18; with editable labels it is 21, so 22.
  int16_t height = int16_t(info.ascent + info.descent + info.leading + ((flags & kTreeEditLabels) ? kEditExtraHeight : 0));
  height = int16_t(height + (height & 1));
  fLineHeight = std::max(height, kMinimumLineHeight);
  fDescent = info.descent;
  // Half the spare room, rounded down, goes below the descent: for a line of 18 with ascent 12 and
  // descent 3 that is 3 / 2 = 1 pixel.
  fAscentSpace = int16_t((fLineHeight - info.ascent - info.descent) / 2);
  fRelay = std::make_unique<TreeScrollRelay>(this);
  fScrollBar = std::make_unique<AScrollerView>();
  const TbRect bar{bounds.top, int16_t(bounds.right - kScrollBarWidth), bounds.bottom, bounds.right};
  fScrollBar->Init(nullptr, bar, true, nullptr, nullptr, -1);
  fRelay->SetVerticalBar(fScrollBar.get());
  const int16_t width = int16_t(bounds.right - bounds.left);
  // The divider is kept as a window coordinate, not as an offset from the tree. The division comes
  // first: a width of 200 gives 66 * 2 = 132 pixels from the left edge.
  fDivider = int16_t(bounds.left + width / 3 * 2);
  // Must follow the line height, which turns pixels into the bar's lines.
  UpdateScrollBar();
  return true;
}

// The area for the lines: inside the frame and left of the scroll bar. A tree 200 wide has lines
// from 2 to 182. A tree too narrow for the bar gets an empty width rather than an inverted one.
TbRect ATreeView_Mac::ContentRect() const {
  TbRect r = bounds;
  TbInsetRect(&r, 2, 2);
  r.right = int16_t(r.right - kScrollBarWidth);
  if (r.right < r.left) r.right = r.left;
  return r;
}

// Items are known by their index in fItems. A parent of -2 marks a free slot and -1 a top-level
// item, so code that walks the vector must skip the -2 slots.
bool ATreeView_Mac::IsUsed(int32_t item) const {
  return item >= 0 && item < int32_t(fItems.size()) && fItems[size_t(item)].parent != -2;
}

// Top-level items have depth 0, their children 1. The item must be in use, as the index is not
// tested.
int32_t ATreeView_Mac::Depth(int32_t item) const {
  int32_t depth = 0;
  for (int32_t p = fItems[size_t(item)].parent; p >= 0; p = fItems[size_t(p)].parent) ++depth;
  return depth;
}

// An item whose children are only promised counts too, so it shows an expand box that lets the
// user ask for them.
bool ATreeView_Mac::HasOrWillHaveChildren(int32_t item) const {
  const Item& it = fItems[size_t(item)];
  return it.firstChild != -1 || (it.flags & kItemChildrenLater);
}

// Gives the link itself, so that callers can change the head of either list in the same way. It
// may point into fItems and is void once the vector grows.
int32_t& ATreeView_Mac::FirstOf(int32_t parent) { return parent < 0 ? fFirstTop : fItems[size_t(parent)].firstChild; }

std::vector<int32_t> ATreeView_Mac::DisplayOrder() const {
  std::vector<int32_t> order;
  std::vector<int32_t> pending;
  if (fFirstTop != -1) pending.push_back(fFirstTop);
  while (!pending.empty()) {
    const int32_t item = pending.back();
    pending.pop_back();
    order.push_back(item);
    const Item& it = fItems[size_t(item)];
    // The sibling is pushed before the child, so the child comes off the stack first and the whole
    // branch precedes the sibling. With A expanded over B, and C after A, the order is A, B, C.
    if (it.next != -1) pending.push_back(it.next);
    if ((it.flags & kItemExpanded) && it.firstChild != -1) pending.push_back(it.firstChild);
  }
  return order;
}

// The line counts from 0 at the top of the whole list, not of the window. An item under a
// collapsed ancestor has none and gives -1.
int32_t ATreeView_Mac::LineOf(int32_t item) const {
  const std::vector<int32_t> order = DisplayOrder();
  const auto found = std::find(order.begin(), order.end(), item);
  return found == order.end() ? -1 : int32_t(found - order.begin());
}

int32_t ATreeView_Mac::WholeLines() const {
  const TbRect c = ContentRect();
  // A line cut off at the bottom is not counted: 100 pixels at 18 a line give 5. The minimum of 1
  // keeps the page keys moving in a very low tree.
  return std::max(1, (c.bottom - c.top) / fLineHeight);
}

// Sets the visible flag through the whole branch. A child hands down visibility only if it is
// expanded itself, so opening a parent does not reveal what lies under a still collapsed child.
void ATreeView_Mac::SetVisibleBelow(int32_t item, bool visible) {
  for (int32_t child = fItems[size_t(item)].firstChild; child != -1; child = fItems[size_t(child)].next) {
    Item& c = fItems[size_t(child)];
    if (visible) c.flags |= kItemVisible;
    else c.flags &= ~kItemVisible;
    SetVisibleBelow(child, visible && (c.flags & kItemExpanded));
  }
}

// The scroll range is brought up to date even while updates are locked; only the repainting waits
// for the last LockUpdates(true).
void ATreeView_Mac::Changed() {
  UpdateScrollBar();
  if (updateLock == 0 && window) InvalidateWindowRect(window, &bounds);
}

void ATreeView_Mac::UpdateScrollBar() {
  if (!fScrollBar) return;
  const int32_t lines = int32_t(DisplayOrder().size());
  const int32_t maximum = std::max(0, lines - WholeLines());
  // The one place where the offset is kept in range, so other code may set it freely and then call
  // Changed. With 12 lines of 18 pixels and room for 5, the maximum is 7 lines and the offset at
  // most 126. Fewer lines or a taller tree pull it back here.
  fScrollOffset = std::clamp(fScrollOffset, 0, maximum * fLineHeight);
  fScrollBar->SetRange(fScrollOffset / fLineHeight, maximum);
}

// An unknown parent makes a top-level item. An unknown 'after', or one with a different parent,
// puts the item first among its siblings. The returned number stays valid until the item is
// deleted.
int32_t ATreeView_Mac::InsertItem(int32_t parent, int32_t after, const ATreeViewItemInfo& info) {
  if (!IsUsed(parent)) parent = -1;
  if (!IsUsed(after) || fItems[size_t(after)].parent != parent) after = -1;
  // The lowest free slot is taken first, so the number of a deleted item can come back as a
  // different item. Owners must drop the numbers they saved when an item goes.
  int32_t slot = -1;
  for (size_t i = 0; i < fItems.size(); ++i)
    if (fItems[i].parent == -2) {
      slot = int32_t(i);
      break;
    }
  if (slot == -1) {
    fItems.emplace_back();
    slot = int32_t(fItems.size()) - 1;
  }
  // The reference is taken only after the vector may have grown, which could have moved the items.
  Item& it = fItems[size_t(slot)];
  it = Item{};
  it.parent = parent;
  if (info.text) it.text.assign(reinterpret_cast<const char*>(info.text), size_t(std::max<int16_t>(0, info.textLength)));
  else it.ownerText = true;
  if (info.secondText && (flags & kTreeTwoColumns))
    it.secondText.assign(reinterpret_cast<const char*>(info.secondText), size_t(std::max<int16_t>(0, info.secondTextLength)));
  if (info.flags & kTreeInfoSelected) it.flags |= kItemSelected;
  if (info.flags & kTreeInfoExpanded) it.flags |= kItemExpanded;
  if (info.flags & kTreeInfoNoSecondValue) it.flags |= kItemNoSecondValue;
  if (info.flags & (kTreeInfoHasChildren | kTreeInfoChildrenLater)) it.flags |= kItemChildrenLater;
  it.userValue = info.userValue;
  it.image = info.image;
  it.selectedImage = info.selectedImage;
  // An item is shown if it is top-level, or if its parent is expanded and is itself top-level or
  // visible. Items added under a collapsed parent cause no repaint.
  const bool shown = parent < 0 || ((fItems[size_t(parent)].flags & kItemExpanded) &&
                                    (fItems[size_t(parent)].parent < 0 || (fItems[size_t(parent)].flags & kItemVisible)));
  if (shown) it.flags |= kItemVisible;
  if (after == -1) {
    it.next = FirstOf(parent);
    FirstOf(parent) = slot;
  } else {
    it.next = fItems[size_t(after)].next;
    fItems[size_t(after)].next = slot;
  }
  if (shown) Changed();
  return slot;
}

// Walks the links rather than the items, so the first child and a later one are removed by the
// same assignment. The item's own links stay as they are for the caller to clear.
void ATreeView_Mac::Unlink(int32_t item) {
  Item& it = fItems[size_t(item)];
  int32_t* link = &FirstOf(it.parent);
  while (*link != -1 && *link != item) link = &fItems[size_t(*link)].next;
  if (*link == item) *link = it.next;
}

void ATreeView_Mac::DeleteItem(int32_t item) {
  // Item -1 empties the tree in one step, without a kTreeDeleting notice for the items.
  if (item == -1) {
    fItems.clear();
    fFirstTop = -1;
    fScrollOffset = 0;
    Changed();
    return;
  }
  if (!IsUsed(item)) return;
  while (fItems[size_t(item)].firstChild != -1) DeleteItem(fItems[size_t(item)].firstChild);
  // The children are gone by now, so the owner hears of descendants before their parent. The item
  // is still linked and filled in, which lets the owner read its user value and free what hangs on
  // it.
  if (flags & kTreeTellDeletions) {
    ATreeViewNotice notice;
    notice.item = item;
    GetItemInfo(item, &notice.info);
    Notify(kTreeDeleting, &notice);
  }
  Unlink(item);
  // The slot is emptied and marked free but stays in the vector, so the numbers of the other items
  // do not shift.
  Item& it = fItems[size_t(item)];
  it = Item{};
  it.parent = -2;
  Changed();
}

bool ATreeView_Mac::GetItemInfo(int32_t item, ATreeViewItemInfo* info) {
  if (!IsUsed(item) || !info) return false;
  const Item& it = fItems[size_t(item)];
  uint32_t f = 0;
  if (it.flags & kItemSelected) f |= kTreeInfoSelected;
  if (it.flags & kItemExpanded) f |= kTreeInfoExpanded;
  if (it.flags & kItemNoSecondValue) f |= kTreeInfoNoSecondValue;
  if (HasOrWillHaveChildren(item)) f |= kTreeInfoHasChildren;
  if (it.flags & kItemChildrenLater) f |= kTreeInfoChildrenLater;
  info->flags = f;
  info->userValue = it.userValue;
  info->image = it.image;
  info->selectedImage = it.selectedImage;
  // The text pointers lead into the item's own strings and are good only until the item changes or
  // fItems moves. For an item whose owner supplies the text, the stored string is empty; TextOf
  // gets the real one.
  info->text = reinterpret_cast<const unsigned char*>(it.text.data());
  info->textLength = int16_t(it.text.size());
  info->secondText = reinterpret_cast<const unsigned char*>(it.secondText.data());
  info->secondTextLength = int16_t(it.secondText.size());
  return true;
}

// A null text or second text leaves the old one in place, but the other values are always
// replaced. Callers who want to change one thing should fill the info with GetItemInfo first.
void ATreeView_Mac::SetItemInfo(int32_t item, const ATreeViewItemInfo& info) {
  if (!IsUsed(item)) return;
  Item& it = fItems[size_t(item)];
  if (info.text) {
    it.text.assign(reinterpret_cast<const char*>(info.text), size_t(std::max<int16_t>(0, info.textLength)));
    it.ownerText = false;
  }
  if (info.secondText)
    it.secondText.assign(reinterpret_cast<const char*>(info.secondText), size_t(std::max<int16_t>(0, info.secondTextLength)));
  // Visible and expanded depend on the tree's structure, so they are kept from the item and the
  // caller's expanded flag is ignored; Expand is the way to change it. Selection and the missing
  // second value come from the caller.
  it.flags = (it.flags & (kItemVisible | kItemExpanded)) | ((info.flags & kTreeInfoSelected) ? uint32_t(kItemSelected) : 0u) |
             ((info.flags & kTreeInfoNoSecondValue) ? uint32_t(kItemNoSecondValue) : 0u);
  if (it.firstChild == -1 && (info.flags & (kTreeInfoHasChildren | kTreeInfoChildrenLater))) it.flags |= kItemChildrenLater;
  it.userValue = info.userValue;
  it.image = info.image;
  it.selectedImage = info.selectedImage;
  // The number of lines is the same as before, so the scroll bar needs no update.
  if (updateLock == 0 && window) InvalidateWindowRect(window, &bounds);
}

void ATreeView_Mac::Expand(int32_t item, int16_t action) {
  if (item == -1) {
    // Only the top-level items are treated; deeper ones keep their own state.
    for (int32_t top = fFirstTop; top != -1; top = fItems[size_t(top)].next) Expand(top, action);
    return;
  }
  if (!IsUsed(item)) return;
  const bool expanded = (fItems[size_t(item)].flags & kItemExpanded) != 0;
  // An action that is neither toggle nor expand collapses.
  const bool expand = action == kTreeToggle ? !expanded : action == kTreeExpand;
  ATreeViewNotice notice;
  notice.item = item;
  if (expand) {
    GetItemInfo(item, &notice.info);
    // The owner may add the children it supplies later now.
    Notify(kTreeWillExpand, &notice);
    // The owner may have put a new user value in the notice, so it is copied back.
    if (IsUsed(item)) fItems[size_t(item)].userValue = notice.info.userValue;
    // The reference is taken after the call-back on purpose: children inserted there can make
    // fItems grow and move.
    Item& it = fItems[size_t(item)];
    it.flags |= kItemExpanded;
    // If the owner added no children, the promise stays and so does the expand box, and a later
    // expansion asks again.
    if (it.firstChild != -1) it.flags &= ~kItemChildrenLater;
    // Children added during the notice were marked hidden, because their parent was not yet
    // flagged as expanded. This pass makes them visible, so it must come after the flag is set.
    SetVisibleBelow(item, it.parent < 0 || (it.flags & kItemVisible));
  } else {
    // Only this item's flag is cleared. Expanded items below keep theirs, so opening the item
    // again shows the branch as it was. The notice follows the change and reports the collapsed
    // state.
    fItems[size_t(item)].flags &= ~kItemExpanded;
    SetVisibleBelow(item, false);
    GetItemInfo(item, &notice.info);
    Notify(kTreeCollapsed, &notice);
  }
  Changed();
}

// Counts items under collapsed parents too, so it can exceed the number of lines.
int32_t ATreeView_Mac::GetCount() {
  int32_t count = 0;
  for (const Item& it : fItems) count += it.parent != -2 ? 1 : 0;
  return count;
}

int32_t ATreeView_Mac::GetNextItem(int32_t item, int16_t relation) {
  if (item == -1 && (relation == kTreeFirstChild || relation == kTreeNextSibling || relation == kTreeLastChild))
    return fFirstTop;
  switch (relation) {
    case kTreeSelected:
      // The first selected item from the top. One hidden in a collapsed branch is not found,
      // although it keeps its flag.
      for (int32_t i : DisplayOrder())
        if (fItems[size_t(i)].flags & kItemSelected) return i;
      return -1;
    case kTreeDragItem: return dragItem;
    case kTreeNextInOrder:
      // This goes by slot number, not by display order, and includes hidden items. Starting from
      // -1 and passing each answer back in visits every item in use.
      for (int32_t i = item + 1; i < int32_t(fItems.size()); ++i)
        if (IsUsed(i)) return i;
      return -1;
    default: break;
  }
  // The relations above are answered before this test because they are also asked with item -1.
  if (!IsUsed(item)) return -1;
  const Item& it = fItems[size_t(item)];
  switch (relation) {
    case kTreeFirstChild: return it.firstChild;
    case kTreeNextSibling: return it.next;
    case kTreeLastChild: {
      int32_t last = it.firstChild;
      while (last != -1 && fItems[size_t(last)].next != -1) last = fItems[size_t(last)].next;
      return last;
    }
    case kTreeNextVisible: {
      const std::vector<int32_t> order = DisplayOrder();
      const auto found = std::find(order.begin(), order.end(), item);
      return found == order.end() || found + 1 == order.end() ? -1 : *(found + 1);
    }
    default: return -1;
  }
}

TbRect ATreeView_Mac::ExpandBoxRect(int32_t item, int32_t line) const {
  const TbRect c = ContentRect();
  const int16_t bottom = int16_t(c.top + (line + 1) * fLineHeight - fScrollOffset);
  int16_t left = int16_t(c.left + 3);
  // In the Windows look the box moves right with the depth; in the other look the boxes stay in
  // one column and TextRect indents only the text.
  if (fLook == 1) left = int16_t(left + Depth(item) * fIndent);
  return TbRect{int16_t(bottom - fLineHeight), left, int16_t(bottom - fLineHeight + kBoxSide), int16_t(left + kBoxSide)};
}

TbRect ATreeView_Mac::TextRect(int32_t item, int32_t line) const {
  const TbRect c = ContentRect();
  const TbRect box = ExpandBoxRect(item, line);
  int16_t left = (flags & kTreeFlat) ? int16_t(c.left + 3) : int16_t(box.left + kTextAfterBox);
  // Depth is added here only for look 0, as the box already carries it in look 1. At depth 2,
  // counted from the content's left edge, look 0 starts the text at 3 + 20 + 32 = 55 and look 1 at
  // 3 + 40 + 20 = 63.
  if (fLook == 0 && !(flags & kTreeFlat)) left = int16_t(left + Depth(item) * fIndent);
  if ((flags & kTreeImages) && fItems[size_t(item)].image != -1) left = int16_t(left + kImageWidth);
  const std::string& text = fItems[size_t(item)].text;
  const int16_t width = text.empty() ? 5 : int16_t(TbTextWidth(text.data(), 0, int16_t(text.size())) + 2);
  // A long text is cut at the content's edge, or at the divider with two columns. Where no room is
  // left, the width becomes zero instead of negative.
  int16_t right = std::min<int16_t>(int16_t(left + width), int16_t(c.right - 2));
  if (flags & kTreeTwoColumns) right = std::min<int16_t>(right, int16_t(fDivider - 1));
  return TbRect{box.top, left, int16_t(box.top + fLineHeight), std::max(left, right)};
}

std::string ATreeView_Mac::TextOf(int32_t item) {
  Item& it = fItems[size_t(item)];
  if (!it.ownerText) return it.text;
  // The owner fills the room given in the lengths.
  unsigned char first[256] = {}, second[256] = {};
  ATreeViewNotice notice;
  notice.item = item;
  GetItemInfo(item, &notice.info);
  // The pointers from GetItemInfo are replaced by local buffers with 255 bytes of room each, which
  // are valid only during the call.
  notice.info.text = first;
  notice.info.textLength = int16_t(sizeof first - 1);
  notice.info.secondText = second;
  notice.info.secondTextLength = int16_t(sizeof second - 1);
  if (!Notify(kTreeNeedsTexts, &notice)) return std::string();
  // The owner's length is forced into 0 to 255, so a wrong answer cannot read past the buffer.
  const size_t length = size_t(std::clamp<int16_t>(notice.info.textLength, 0, int16_t(sizeof first - 1)));
  return std::string(reinterpret_cast<const char*>(first), length);
}

void ATreeView_Mac::DrawExpandBox(const TbRect& box, bool expanded) {
  // A plus or minus box of 9 pixels in the middle of the 16-pixel place.
  const TbRect r{int16_t(box.top + 3), int16_t(box.left + 3), int16_t(box.top + 12), int16_t(box.left + 12)};
  TbForeColor(kClassicBlack);
  TbFrameRect(&r);
  // The bars are centred in the 9-pixel frame: counted from its corner, the minus runs from 2 to 6
  // in row 4, and the plus adds 2 to 6 in column 4.
  TbMoveTo(int16_t(r.left + 2), int16_t(r.top + 4));
  TbLineTo(int16_t(r.right - 3), int16_t(r.top + 4));
  if (expanded) return;
  TbMoveTo(int16_t(r.left + 4), int16_t(r.top + 2));
  TbLineTo(int16_t(r.left + 4), int16_t(r.bottom - 3));
}

// The item's picture (a colour icon by number) in the room left of its text, at its own size in the
// middle of that room; the selected picture while the item is selected. An item whose picture the
// program lacks keeps the room, empty.
void ATreeView_Mac::DrawImage(int32_t item, const TbRect& textRect, const TbRect& content) {
  const Item& it = fItems[size_t(item)];
  if (!(flags & kTreeImages) || it.image == -1) return;
  // A selected item without a picture of its own for that state keeps the ordinary one.
  const int32_t number = (it.flags & kItemSelected) && it.selectedImage != -1 ? it.selectedImage : it.image;
  // The icon number is narrowed to 16 bits below; one out of range would turn into the number of
  // another icon.
  if (number < INT16_MIN || number > INT16_MAX) return;
  const TbRect room{textRect.top, int16_t(textRect.left - kImageWidth), textRect.bottom, textRect.left};
  TbRect shown{};
  if (!TbSectRect(&room, &content, &shown)) return;
  TbClipRect(&shown);
  AIcon(int16_t(number), 0).Draw(room, false, true);
  // DrawLine goes on with the content as its clip, so it has to be put back.
  TbClipRect(&content);
}

void ATreeView_Mac::DrawLine(int32_t item, int32_t line, const TbRect& content) {
  Item& it = fItems[size_t(item)];
  if (HasOrWillHaveChildren(item) && !(flags & kTreeFlat))
    DrawExpandBox(ExpandBoxRect(item, line), (it.flags & kItemExpanded) != 0);
  const std::string text = TextOf(item);
  TbRect textRect = TextRect(item, line);
  DrawImage(item, textRect, content);
  TbRect clipped{};
  if (!TbSectRect(&textRect, &content, &clipped)) return;
  TbRGBColor fore{}, back{};
  TbGetForeColor(&fore);
  TbGetBackColor(&back);
  if ((it.flags & kItemSelected) && !(it.flags & kItemSecondSelected)) {
    SetLookTableBackColor(kSelectionBackEntry, nullptr);
    SetLookTableForeColor(kSelectionTextEntry, nullptr);
    // The erase fills with the background colour just set, which makes the highlight; it must come
    // before the text.
    TbEraseRect(&clipped);
  } else {
    TbForeColor(kClassicBlack);
  }
  TbClipRect(&clipped);
  // The baseline lies above the line's bottom by the descent and the spare room: with descent 3
  // and spare room 1, 4 pixels up.
  TbMoveTo(int16_t(textRect.left + 1), int16_t(textRect.bottom - fAscentSpace - fDescent));
  TbDrawText(text.data(), 0, int16_t(text.size()));
  TbClipRect(&content);
  // The colours return before the second column, so the highlight covers the first text only.
  TbRGBForeColor(&fore);
  TbRGBBackColor(&back);
  if (!(flags & kTreeTwoColumns) || (it.flags & kItemNoSecondValue)) return;
  TbMoveTo(int16_t(fDivider + 3), int16_t(textRect.bottom - fAscentSpace - fDescent));
  TbDrawText(it.secondText.data(), 0, int16_t(it.secondText.size()));
}

void ATreeView_Mac::Draw(const TbRect& area) {
  TbPort* saved = TbGetPort();
  if (window) TbSetPort(&window->port);
  TbRegion* clip = TbNewRgn();
  if (clip) TbGetClip(clip);
  TbPenNormal();
  int16_t font = 0, size = 0;
  uint8_t face = 0;
  if (TbPort* port = TbGetPort()) TbGetPortText(port, &font, &size, &face);
  TbTextFont(fFont);
  TbTextSize(fSize);
  TbTextFace(0);
  const TbRect content = ContentRect();
  TbRect frame = bounds;
  // The bar's strip is left out, so that the erase and the frame do not touch it.
  frame.right = int16_t(frame.right - kScrollBarWidth);
  TbClipRect(&frame);
  TbRGBColor back{};
  TbGetBackColor(&back);
  TbBackColor(kClassicWhite);
  TbEraseRect(&frame);
  TbForeColor(kClassicBlack);
  TbFrameRect(&frame);
  // From here on the lines are clipped to the content, so a partly shown line cannot paint over
  // the frame.
  TbClipRect(&content);
  const std::vector<int32_t> order = DisplayOrder();
  const int32_t first = fScrollOffset / fLineHeight;
  for (int32_t line = first; line < int32_t(order.size()); ++line) {
    const int16_t top = int16_t(content.top + line * fLineHeight - fScrollOffset);
    if (top >= content.bottom) break;
    const TbRect row{top, content.left, int16_t(top + fLineHeight), content.right};
    TbRect meet{};
    // Only lines that meet the area to be updated are drawn, which also spares the owner questions
    // for texts.
    if (!TbSectRect(&row, &area, &meet)) continue;
    DrawLine(order[size_t(line)], line, content);
  }
  if (flags & kTreeTwoColumns) {
    TbForeColor(kClassicBlack);
    TbPenPat(kFrameworkGreyPattern);
    TbMoveTo(fDivider, content.top);
    TbLineTo(fDivider, int16_t(content.bottom - 1));
    TbPenNormal();
  }
  TbRGBBackColor(&back);
  TbTextFont(font);
  TbTextSize(size);
  TbTextFace(face);
  if (clip) {
    TbSetClip(clip);
    TbDisposeRgn(clip);
  }
  // Comes after the old clip is back; the content's clip would cut the bar off.
  DrawScrollBar();
  TbSetPort(saved);
}

void ATreeView_Mac::DrawScrollBar() {
  if (fScrollBar) fScrollBar->DrawContent();
}

void ATreeView_Mac::SetBounds(const TbRect& rect) {
  const int16_t oldWidth = int16_t(bounds.right - bounds.left);
  // The divider's place is kept in thousandths of the width and has to be read before the bounds
  // change. At 132 of 200 pixels the share is 660, so a new width of 300 puts it at 198. An empty
  // old width gives about two thirds.
  const int32_t share = oldWidth > 0 ? (fDivider - bounds.left) * 1000 / oldWidth : 667;
  ATreeView::SetBounds(rect);
  const int16_t width = int16_t(bounds.right - bounds.left);
  fDivider = int16_t(bounds.left + width * share / 1000);
  // Keeps 20 pixels free on the left and 6 on the right. In a very narrow tree the right limit
  // would fall below the left one, which std::clamp does not allow, so the larger of the two is
  // used.
  fDivider = std::clamp<int16_t>(fDivider, int16_t(bounds.left + kDividerLeftRoom),
                                 std::max<int16_t>(int16_t(bounds.left + kDividerLeftRoom), int16_t(bounds.right - kDividerRightRoom)));
  if (fScrollBar) fScrollBar->SetBounds(TbRect{bounds.top, int16_t(bounds.right - kScrollBarWidth), bounds.bottom, bounds.right}, false);
  UpdateScrollBar();
}

void ATreeView_Mac::EnsureVisible(int32_t item, bool) {
  const int32_t line = LineOf(item);
  if (line < 0) return;
  const int32_t top = line * fLineHeight;
  const int32_t height = WholeLines() * fLineHeight;
  if (top < fScrollOffset) fScrollOffset = top;
  else if (top + fLineHeight > fScrollOffset + height) fScrollOffset = top + fLineHeight - height;
  Changed();
}

// A positive count moves towards the top. Changed clamps the result, so a page too far stops at
// the end.
void ATreeView_Mac::ScrollLines(int32_t lines) {
  fScrollOffset -= lines * fLineHeight;
  Changed();
}

bool ATreeView_Mac::ScrollTo(int16_t part, int32_t* value) {
  const int32_t page = WholeLines();
  switch (part) {
    case kScrollLineUp: ScrollLines(1); break;
    case kScrollLineDown: ScrollLines(-1); break;
    case kScrollPageUp: ScrollLines(page); break;
    case kScrollPageDown: ScrollLines(-page); break;
    case kScrollThumb:
      // The bar counts lines, so its position is turned into pixels here and back into lines for
      // the answer.
      fScrollOffset = *value * fLineHeight;
      Changed();
      break;
    default: return false;
  }
  *value = fScrollOffset / fLineHeight;
  return true;
}

// The part is always set, and the item alone does not tell all: the divider gives -1 as well, with
// its own part. The divider is tested before the box and the texts, so it wins where they meet.
int32_t ATreeView_Mac::HitTest(TbPoint point, int16_t* part) {
  int16_t dummy = 0;
  int16_t& p = part ? *part : dummy;
  p = kTreePartNone;
  if (!TbPtInRect(point, &bounds)) return -1;
  const TbRect content = ContentRect();
  if (!TbPtInRect(point, &content)) return -1;
  const std::vector<int32_t> order = DisplayOrder();
  const int32_t line = (point.v - content.top + fScrollOffset) / fLineHeight;
  if (line < 0 || line >= int32_t(order.size())) return -1;
  const int32_t item = order[size_t(line)];
  if ((flags & kTreeTwoColumns) && point.h >= fDivider - 1 && point.h <= fDivider + 1) {
    p = kTreePartDivider;
    return -1;
  }
  const TbRect box = ExpandBoxRect(item, line);
  if (HasOrWillHaveChildren(item) && !(flags & kTreeFlat) && TbPtInRect(point, &box)) {
    p = kTreePartExpandBox;
    return item;
  }
  const TbRect text = TextRect(item, line);
  if (TbPtInRect(point, &text)) {
    p = kTreePartText;
    return item;
  }
  // The whole room right of the divider counts as the second text, not only the width of the
  // words.
  if ((flags & kTreeTwoColumns) && point.h > fDivider && !(fItems[size_t(item)].flags & kItemNoSecondValue)) {
    p = kTreePartSecondText;
    return item;
  }
  return -1;
}

// Clears the selection in hidden items too; -1 leaves nothing selected.
void ATreeView_Mac::SelectOnly(int32_t item) {
  for (size_t i = 0; i < fItems.size(); ++i)
    if (fItems[i].parent != -2) fItems[i].flags &= ~(kItemSelected | kItemSecondSelected);
  if (IsUsed(item)) fItems[size_t(item)].flags |= kItemSelected;
  if (updateLock == 0 && window) InvalidateWindowRect(window, &bounds);
}

// Answers true only for a double-click. A drag is reported through dragStarted with the answer
// false, and dragItem then holds the item for BeginDrag.
bool ATreeView_Mac::Click(TbPoint point, uint16_t modifiers, bool* dragStarted) {
  if (dragStarted) *dragStarted = false;
  const uint32_t now = TbTickCount();
  const TbRect barRect = fScrollBar ? fScrollBar->GetBounds() : TbRect{};
  // The bar lies within the tree's bounds, so it gets its clicks before the items are looked at.
  if (fScrollBar && TbPtInRect(point, &barRect)) {
    fScrollBar->Click(point, modifiers, false);
    return false;
  }
  int16_t part = kTreePartNone;
  const int32_t item = HitTest(point, &part);
  if (part == kTreePartExpandBox) {
    Expand(item, kTreeToggle);
    while (TbButton()) NextTrackedMouse(&point);
    return false;
  }
  if (item == -1) {
    SelectOnly(-1);
    const bool twice = fLastClicked == -2 && now - fLastClickTick < TbGetDoubleClickTime();
    // The value -2 stands for a click that hit no item and cannot be mistaken for an item's
    // number, so two quick clicks on empty room count as a double-click.
    fLastClicked = -2;
    fLastClickTick = now;
    return twice;
  }
  if (!(flags & kTreeSelectByClick)) return false;
  const bool wasSelected = (fItems[size_t(item)].flags & kItemSelected) != 0;
  // The second click counts only if the item is still selected, so an item just deselected with
  // the command key does not open.
  if (item == fLastClicked && wasSelected && now - fLastClickTick < TbGetDoubleClickTime()) {
    fLastClicked = item;
    // Setting the time 100 ticks back keeps a third quick click from counting as another
    // double-click: with a limit of 30 ticks, a click 20 ticks later is seen as 120 ticks apart.
    fLastClickTick = now - 100;
    while (TbButton()) NextTrackedMouse(&point);
    return true;
  }
  if ((flags & kTreeMultipleSelection) && (modifiers & kTbCmdKey)) {
    fItems[size_t(item)].flags ^= kItemSelected;
    if (updateLock == 0 && window) InvalidateWindowRect(window, &bounds);
  } else {
    SelectOnly(item);
  }
  fLastClicked = item;
  fLastClickTick = now;
  if (part != kTreePartText) return false;
  // Moving the mouse, or holding it still past the delay, starts a drag of the item.
  TbPoint mouse = point;
  while (TbButton()) {
    TbPoint at{};
    TbGetMouse(&at);
    // One pixel of movement is enough. The button is still down on return, so the caller can go on
    // with the drag.
    if (at.h != point.h || at.v != point.v || TbTickCount() - now > kDragDelayTicks) {
      dragItem = item;
      if (dragStarted) *dragStarted = true;
      return false;
    }
    NextTrackedMouse(&mouse);
  }
  return false;
}

bool ATreeView_Mac::TypeAhead(uint8_t character) {
  const uint32_t now = TbTickCount();
  // A pause of more than 60 ticks or 15 characters typed begins a new word. The unsigned
  // difference stays right when the tick count wraps around.
  if (now - fTypeAheadTick > kTypeAheadTicks || fTypeAhead.size() >= kTypeAheadLimit) fTypeAhead.clear();
  fTypeAhead.push_back(char(character));
  fTypeAheadTick = now;
  // The item whose text begins with what was typed, else the first that sorts after it.
  auto lower = [](std::string s) {
    for (char& c : s) c = char(std::tolower(uint8_t(c)));
    return s;
  };
  const std::string wanted = lower(fTypeAhead);
  int32_t best = -1;
  std::string bestText;
  for (int32_t i = 0; i < int32_t(fItems.size()); ++i) {
    // Items under a collapsed parent are left out, since EnsureVisible could not bring them into
    // view.
    if (!IsUsed(i) || !(fItems[size_t(i)].parent < 0 || (fItems[size_t(i)].flags & kItemVisible))) continue;
    const std::string text = lower(TextOf(i));
    if (text.compare(0, wanted.size(), wanted) == 0) {
      best = i;
      break;
    }
    if (text < wanted) continue;
    // Keeps the smallest of the texts that sort after the typed one. With Apple, Cat and Dog,
    // typing b passes over Apple and ends at Cat.
    if (best == -1 || text < bestText) {
      best = i;
      bestText = text;
    }
  }
  if (best == -1) return false;
  SelectOnly(best);
  EnsureVisible(best, false);
  return true;
}

// The answer false means that the key was not used here, which leaves it to the caller.
bool ATreeView_Mac::Key(uint8_t character, uint16_t modifiers) {
  const std::vector<int32_t> order = DisplayOrder();
  const int32_t page = WholeLines();
  const int32_t selected = GetNextItem(-1, kTreeSelected);
  switch (character) {
    case kHome:
      // The Home key scrolls only; the selection stays where it is, and so it does for End and the
      // page keys.
      fScrollOffset = 0;
      Changed();
      return true;
    case kEnd:
      if (!order.empty()) EnsureVisible(order.back(), false);
      return true;
    case kPageUp: ScrollLines(page); return true;
    case kPageDown: ScrollLines(-page); return true;
    case kReturn:
    case kEnter: return false;
    case kBackspace:
    case kDelete:
      if (!(flags & kTreeDeleteKeys)) return false;
      // Deleting a parent also frees its children's slots, so each slot is tested again when its
      // turn comes. DeleteItem does not shorten the vector for a single item, so the index stays
      // in range.
      for (int32_t i = int32_t(fItems.size()); i-- > 0;)
        if (IsUsed(i) && (fItems[size_t(i)].flags & kItemSelected)) DeleteItem(i);
      return true;
    case kLeft:
      if (selected != -1 && (modifiers & kTbCmdKey)) Expand(selected, kTreeCollapse);
      return true;
    case kRight:
      if (selected != -1 && (modifiers & kTbCmdKey) && HasOrWillHaveChildren(selected) &&
          !(fItems[size_t(selected)].flags & kItemExpanded))
        Expand(selected, kTreeExpand);
      return true;
    case kUp:
    case kDown: {
      if (order.empty()) return true;
      auto at = std::find(order.begin(), order.end(), selected);
      // With nothing selected on display, both arrow keys choose the first line.
      int32_t next = order.front();
      if (at != order.end()) {
        const int32_t index = int32_t(at - order.begin()) + (character == kUp ? -1 : 1);
        // At either end the index is held, so the selection stays on the first or last line
        // instead of wrapping round.
        next = order[size_t(std::clamp<int32_t>(index, 0, int32_t(order.size()) - 1))];
      }
      SelectOnly(next);
      EnsureVisible(next, false);
      return true;
    }
    default: break;
  }
  if (character < kFirstPrintable) return false;
  return TypeAhead(character);
}

// The same three pixels around the divider as in HitTest, but over the tree's full height, lines
// or not. True means that the cursor has been set.
bool ATreeView_Mac::AdjustCursor(TbPoint point) {
  if (!(flags & kTreeTwoColumns) || point.h < fDivider - 1 || point.h > fDivider + 1 || !TbPtInRect(point, &bounds))
    return false;
  constexpr int16_t kDividerCursor = 500;
  const TbCursor* cursor = TbGetCursor(kDividerCursor);
  TbSetCursor(cursor ? cursor : TbArrowCursor());
  return true;
}

void ATreeView_Mac::LockUpdates(bool end) {
  ATreeView::LockUpdates(end);
  // Only the end of the outermost lock repaints, once for all the changes made under it.
  if (end && updateLock == 0) Changed();
}

// The region is the text's rectangle only, in window coordinates, without the box and the picture.
// The caller owns the region and must supply it.
bool ATreeView_Mac::GetItemRegion(int32_t item, TbRegion* region) {
  const int32_t line = LineOf(item);
  if (line < 0 || !region) return false;
  const TbRect text = TextRect(item, line);
  TbRectRgn(region, &text);
  return true;
}

void ATreeView_Mac::GetColumnPositions(int16_t* first, int16_t* divider, int16_t* second, int16_t* right) {
  const TbRect c = ContentRect();
  *first = int16_t(c.left + 3);
  if (flags & kTreeTwoColumns) {
    *divider = fDivider;
    *second = int16_t(fDivider + 3 + 2);
    *right = int16_t(c.right - 2);
    return;
  }
  *divider = *second = *right = int16_t(c.right - 2);
}
