// The view splitter's tree of panes: a split moves everything the splitter showed into a first pane and
// clones it as the second, an unsplit folds the kept pane back into the splitter. The messages that a
// pane's frames send (-983, -974) climb to the root and come back down, so that the whole tree answers as
// one scroller.
#include "toolbox/views/VViewSplitter.h"

#include <algorithm>
#include <cstdlib>

#include "toolbox/graphics/LookCodes.h"
#include "toolbox/graphics/LookElements.h"
#include "toolbox/graphics/VLookHandler.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VScrollBar.h"
#include "toolbox/views/VScrolledView.h"

namespace {

constexpr int32_t kCursorAcross = 9010;  // a bar dragged left and right
constexpr int32_t kCursorAlong = 9011;   // a bar dragged up and down
constexpr int16_t kFeedbackPattern = 3;
constexpr int16_t kSolidPattern = 6;
constexpr int16_t kInvertingMode = 2;
// HideFrame uses this for x and y alike, which puts a frame above and to the left of the
// splitter's own area.
constexpr int32_t kHidden = -1000;

// Accepts null. PrepareToClose runs while the frame still has its parent; the frame is then
// detached, so that the parent no longer lists it when it is deleted.
void DeleteFrame(VFrame* frame) {
  if (!frame) return;
  frame->PrepareToClose();
  frame->SetParent(nullptr);
  delete frame;
}

}  // namespace

// Orientation 1 is the area beside the vertical bar, dragged up and down to stack two panes; the
// splitter passes 0 for the area beside the horizontal bar.
VSplitArea::VSplitArea(VFrame* parent, uint8_t orientation) : VFrame(parent, nullptr), fOrientation(orientation) {
  SetCursorId(orientation == 1 ? kCursorAlong : kCursorAcross);
}

void VSplitArea::Draw(VPainter& painter) {
  const VRect whole(0, 0, GetWidth(), GetHeight());
  DrawLookElement(painter, fOrientation == 1 ? kElementSplitterAcross : kElementSplitterAlong, kElementNormal,
                  nullptr, &whole, nullptr);
}

// The parent does the work. The click goes along by address, so it is good just for the length of
// the call, and its point is still in the area's own coordinates, which DragSplitArea shifts into
// the splitter's.
bool VSplitArea::MouseDown(VClic& clic) {
  if (GetParent()) GetParent()->SendMessage(this, kMsgSplitAreaPressed, reinterpret_cast<intptr_t>(&clic));
  return true;
}

VFrame* VSplitArea::Clone(VFrame* newParent, int32_t value) {
  auto* copy = new VSplitArea(newParent, fOrientation);
  copy->CopyGeometry(newParent, *this, value);
  return copy;
}

VSplitBar::VSplitBar(VFrame* parent, bool stacked) : VFrame(parent, nullptr), fStacked(stacked) {
  SetCursorId(stacked ? kCursorAlong : kCursorAcross);
}

// A multi-click asks for an unsplit with parameter 0, which keeps the first pane. Either message
// can end in Unsplit, which deletes this bar, so no member may be touched once SendMessage has
// returned.
bool VSplitBar::MouseDown(VClic& clic) {
  if (!GetParent()) return true;
  if (clic.IsMultiClick())
    GetParent()->SendMessage(this, kMsgUnsplit, 0);
  else
    GetParent()->SendMessage(this, kMsgSplitBarPressed, reinterpret_cast<intptr_t>(&clic));
  return true;
}

void VSplitBar::Draw(VPainter& painter) {
  // The face stops one pixel short along the bar's length; the black line drawn last fills that
  // final column, or the final row when the panes stand side by side.
  const VRect face = fStacked ? VRect(0, 0, GetWidth() - 1, GetHeight()) : VRect(0, 0, GetWidth(), GetHeight() - 1);
  DrawLookElement(painter, kElementFace, kElementNormal, nullptr, &face, nullptr);
  DrawLookElement(painter, kElementRaisedEdge, kElementNormal, nullptr, &face, nullptr);
  painter.SetLineColor(kLookColorBlack);
  painter.SetLineSize(1);
  if (fStacked)
    painter.DrawLineCoords(GetWidth() - 1, 0, GetWidth() - 1, GetHeight());
  else
    painter.DrawLineCoords(0, GetHeight() - 1, GetWidth(), GetHeight() - 1);
}

VFrame* VSplitBar::Clone(VFrame* newParent, int32_t value) {
  auto* copy = new VSplitBar(newParent, fStacked);
  copy->CopyGeometry(newParent, *this, value);
  return copy;
}

// Position, minimum and maximum are in the splitter's coordinates and name the strip's top or left
// edge. The strip spans the whole splitter across the direction of the drag.
VSplitDragger::VSplitDragger(VFrame* splitter, const VClic& start, int32_t position, int32_t minimum,
                             int32_t maximum, bool stacked)
    : VDragger(splitter, start),
      fRect(stacked ? VRect(0, position, splitter->GetWidth(), VViewSplitter::kBarSize)
                    : VRect(position, 0, VViewSplitter::kBarSize, splitter->GetHeight())),
      fStacked(stacked),
      fStart(position),
      fCurrent(position),
      fAccumulated(position),
      fMinimum(minimum),
      fMaximum(maximum) {}

void VSplitDragger::BeginFeedback(VPainter& painter, int32_t*) {
  painter.SetFillColor(kLookColorBlack);
  painter.SetFillPattern(kFeedbackPattern);
  painter.SetDrawMode(kInvertingMode);
}

// Inverting: the same strip drawn twice gives the pixels back.
void VSplitDragger::DrawFeedback(VPainter& painter, bool) { painter.InvertRect(fRect); }

void VSplitDragger::TrackFeedback(VPainter& painter, VFrame*, VFrame*, int32_t dx, int32_t dy, int32_t*) {
  const int32_t delta = fStacked ? dy : dx;
  // The sum follows the mouse without limits, while fCurrent is the clamped place of the strip.
  // With minimum 0 and the strip at 10, a move of -30 sums to -20 and the strip stops at 0; a move
  // of 5 back gives -15 and it stays there. It leaves the edge once the mouse has come back past
  // it, so strip and pointer do not drift apart.
  fAccumulated += delta;
  if ((fCurrent <= fMinimum && delta < 0) || (fCurrent >= fMaximum && delta >= 1)) return;
  const int32_t position = fAccumulated < fMinimum ? fMinimum : std::min(fAccumulated, fMaximum);
  if (position == fCurrent) return;
  // The strip has to be inverted at its old place before fRect moves, or the old pixels would stay
  // inverted. A move that leaves the position as it was has returned above, since a lone redraw
  // would wipe the strip out.
  DrawFeedback(painter, true);
  fCurrent = position;
  if (fStacked)
    fRect.SetPosition(0, position);
  else
    fRect.SetPosition(position, 0);
  DrawFeedback(painter, false);
}

// Sets the fill pattern and draw mode that BeginFeedback had changed, so that later drawing with
// this painter does not invert.
void VSplitDragger::EndFeedback(VPainter& painter, VFrame*, int32_t*) {
  painter.SetFillPattern(kSolidPattern);
  painter.SetDrawMode(0);
}

// Taken from the base dragger's total move and not from fCurrent, so the clamping in TrackFeedback
// does not enter into it. The callers apply their own limits to the result.
int32_t VSplitDragger::GetDistance() const {
  int32_t dx = 0, dy = 0;
  GetMoveSinceStart(&dx, &dy);
  return fStacked ? dy : dx;
}

VViewSplitter::VViewSplitter(VFrame* parent, bool verticalBar, bool horizontalBar, bool verticalSplittable,
                             bool horizontalSplittable)
    : VViewScroller(parent, verticalBar, horizontalBar, false) {
  // Splittability goes through the setters because they also create the split area, and they do
  // that just for a bar that exists. A direct assignment to the flags would leave the areas out.
  SetVerticalSplittable(verticalSplittable, true);
  SetHorizontalSplittable(horizontalSplittable, true);
}

// The layout depends on the place in the window as well as on the size: LayOutUnsplit asks
// ReachesWindowCorner whether a bar has to stop short. A move therefore needs a new layout too.
void VViewSplitter::UpdateGlobalPosition(bool parentScrolled) {
  VView::UpdateGlobalPosition(parentScrolled);
  UpdateScrollBars(kRedrawLater);
}

// The constructor makes the bars and split areas from the flags; CopyGeometry then brings the
// frames, the view and the remaining settings.
VFrame* VViewSplitter::Clone(VFrame* newParent, int32_t value) {
  auto* copy = new VViewSplitter(newParent, GetWantsVerticalBar(), GetWantsHorizontalBar(), fVerticalSplittable,
                                 fHorizontalSplittable);
  copy->CopyGeometry(newParent, *this, value);
  return copy;
}

void VViewSplitter::CopyGeometry(VFrame* parent, const VFrame& source, int32_t value) {
  // VFrame's version is called directly, past the scroller's override, so the view and the
  // scroller's redraw flag are copied further down. Panes and split bar are not cloned, which
  // suits MakePanes, whose source is an unsplit pane.
  VFrame::CopyGeometry(parent, source, value);
  const auto* splitter = dynamic_cast<const VViewSplitter*>(&source);
  if (!splitter) return;
  for (int i = 0; i < kSplitterFrameCount; ++i)
    if (VFrame* frame = splitter->fFrames[i]) {
      // A frame already in the slot is deleted before its replacement is cloned. Where the source
      // has no frame, this splitter keeps what it has.
      DeleteFrame(fFrames[i]);
      fFrames[i] = frame->Clone(this, value);
    }
  // No layout yet: Split gives the clone its place and size afterwards.
  if (VScrolledView* view = splitter->fScrolledView)
    SetScrolledView(static_cast<VScrolledView*>(view->Clone(this, value)), false);
  fRedrawChildrenOnScroll = splitter->fRedrawChildrenOnScroll;
  fMinPaneWidth = splitter->fMinPaneWidth;
  fMinPaneHeight = splitter->fMinPaneHeight;
  fHorizontalSplittable = splitter->fHorizontalSplittable;
  fVerticalSplittable = splitter->fVerticalSplittable;
  std::copy(std::begin(splitter->fCornerModes), std::end(splitter->fCornerModes), std::begin(fCornerModes));
}

// Takes the member by reference, so that the pointer is set on creation and cleared on deletion.
// Nothing happens when the area is already as wanted.
void VViewSplitter::SetSplitArea(VSplitArea*& area, uint8_t orientation, bool wanted) {
  if (wanted && !area) {
    area = new VSplitArea(this, orientation);
  } else if (!wanted && area) {
    DeleteFrame(area);
    area = nullptr;
  }
}

void VViewSplitter::SetHorizontalScrollBar(bool show, bool relayout) {
  // Once split, the bars belong to the panes, so the request goes down both branches until it
  // reaches the leaves, and this splitter's own flags stay as they are.
  if (IsSplit()) {
    fFirstPane->SetHorizontalScrollBar(show, relayout);
    fSecondPane->SetHorizontalScrollBar(show, relayout);
    return;
  }
  if (show && !fHorizontalBar) {
    SetBar(fHorizontalBar, true, true);
    if (fHorizontalSplittable) {
      // The flag may have been set while there was no bar and so no area. SetHorizontalSplittable
      // returns early on an unchanged value, so the flag is cleared first to make the call create
      // the area.
      fHorizontalSplittable = false;
      SetHorizontalSplittable(true, relayout);
    }
  } else if (!show && fHorizontalBar) {
    SetBar(fHorizontalBar, true, false);
    // The area goes with its bar, but fHorizontalSplittable keeps its value, so that showing the
    // bar again brings the area back.
    SetSplitArea(fHorizontalSplitArea, 0, false);
  }
  fWantsHorizontalBar = show;
  if (relayout) UpdateScrollBars(kRedrawLater);
}

void VViewSplitter::SetVerticalScrollBar(bool show, bool relayout) {
  if (IsSplit()) {
    fFirstPane->SetVerticalScrollBar(show, relayout);
    fSecondPane->SetVerticalScrollBar(show, relayout);
    return;
  }
  if (show && !fVerticalBar) {
    SetBar(fVerticalBar, false, true);
    if (fVerticalSplittable) {
      // The same reset as for the horizontal bar: without it the setter would see no change and
      // make no area.
      fVerticalSplittable = false;
      SetVerticalSplittable(true, true);
    }
  } else if (!show && fVerticalBar) {
    SetBar(fVerticalBar, false, false);
    SetSplitArea(fVerticalSplitArea, 1, false);
  }
  fWantsVerticalBar = show;
  if (relayout) UpdateScrollBars(kRedrawLater);
}

void VViewSplitter::SetHorizontalSplittable(bool splittable, bool relayout) {
  if (IsSplit()) {
    fFirstPane->SetHorizontalSplittable(splittable, relayout);
    fSecondPane->SetHorizontalSplittable(splittable, relayout);
    return;
  }
  if (splittable == fHorizontalSplittable) return;
  fHorizontalSplittable = splittable;
  // The flag is kept even without a bar; the area itself needs one, because it shares the bar's
  // strip.
  SetSplitArea(fHorizontalSplitArea, 0, splittable && fHorizontalBar);
  if (relayout) UpdateScrollBars(kRedrawLater);
}

void VViewSplitter::SetVerticalSplittable(bool splittable, bool relayout) {
  if (IsSplit()) {
    fFirstPane->SetVerticalSplittable(splittable, relayout);
    fSecondPane->SetVerticalSplittable(splittable, relayout);
    return;
  }
  if (splittable == fVerticalSplittable) return;
  fVerticalSplittable = splittable;
  SetSplitArea(fVerticalSplitArea, 1, splittable && fVerticalBar);
  if (relayout) UpdateScrollBars(kRedrawLater);
}

VScrolledView* VViewSplitter::GetScrolledView(bool focused) const {
  // The message is sent with this splitter as its own sender, so a pane passes it up to the root
  // and the whole tree is searched. The result is null when the focus lies in none of the views.
  if (focused) {
    VScrolledView* view = nullptr;
    const_cast<VViewSplitter*>(this)->SendMessage(const_cast<VViewSplitter*>(this), kMsgGetFocusedView,
                                                  reinterpret_cast<intptr_t>(&view));
    return view;
  }
  // Without the focus test a split splitter answers for its first leaf, found by following the
  // first panes down.
  if (fScrolledView) return fScrolledView;
  return fFirstPane ? fFirstPane->GetScrolledView(false) : nullptr;
}

void VViewSplitter::SetFrame(SplitterFrame which, VFrame* frame, bool relayout) {
  // A split splitter takes no frame, and the caller still owns the one it passed. Otherwise the
  // splitter takes the frame over and deletes the one it replaces; null just empties the slot.
  if (IsSplit()) return;
  VFrame*& slot = fFrames[int(which)];
  if (slot != frame) {
    DeleteFrame(slot);
    slot = frame;
    if (frame && frame->GetParent() != this) frame->SetParent(this);
  }
  if (relayout) UpdateScrollBars(kRedrawLater);
}

void VViewSplitter::ShowFrame(SplitterFrame which, bool show, bool relayout) {
  VFrame* frame = fFrames[int(which)];
  if (!frame) return;
  // Both flags are set together. The layout goes by the shown flag: FrameWidth and FrameHeight
  // report 0 for a frame that is not shown, and its room goes to the view.
  frame->SetVisible(show);
  frame->SetShown(show);
  if (relayout) UpdateScrollBars(kRedrawLater);
}

// Gives the frame back without deleting it; the result is null for an empty slot. The frame's
// parent is not changed here, so the caller has to see to that. The slot is emptied before the
// layout runs, so the layout no longer places the frame.
VFrame* VViewSplitter::TakeFrame(SplitterFrame which, bool relayout) {
  VFrame* frame = fFrames[int(which)];
  fFrames[int(which)] = nullptr;
  if (relayout) UpdateScrollBars(kRedrawLater);
  return frame;
}

bool VViewSplitter::IsFrameVisible(SplitterFrame which) const {
  const VFrame* frame = fFrames[int(which)];
  return frame && frame->IsVisible();
}

bool VViewSplitter::IsFrameShown(SplitterFrame which) const {
  const VFrame* frame = fFrames[int(which)];
  return frame && frame->IsShown();
}

// CornerSize interprets the mode. The corner index runs from 0 to 3 and is not checked here.
void VViewSplitter::SetCornerMode(int corner, uint8_t mode) {
  if (fCornerModes[corner] == mode) return;
  fCornerModes[corner] = mode;
  UpdateScrollBars(kRedrawLater);
}

// A value of -1 means no minimum. Nothing is laid out here; the sizes count from the next split,
// bar move or layout.
void VViewSplitter::SetMinimumPaneSizes(int32_t width, int32_t height) {
  fMinPaneWidth = width;
  fMinPaneHeight = height;
}

// The margins inside which a dragged split bar closes the split. With both bars visible, left and
// top are 16, right and bottom 32.
void VViewSplitter::GetSplitLimits(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) const {
  *left = *top = *right = *bottom = 16;
  if (IsVerticalBarVisible()) *right += 16;
  if (IsHorizontalBarVisible()) *bottom += 16;
}

// The owner links are set by Split and mended by Unsplit; the root is the splitter that has none.
VViewSplitter* VViewSplitter::FindRootSplitter() {
  VViewSplitter* root = this;
  while (root->fOwner) root = root->fOwner;
  return root;
}

bool VViewSplitter::TouchesRootTop() {
  // Compared in window coordinates, because a pane's own position counts from its direct parent
  // and panes can be nested. A split splitter answers false, so the question is one for leaves.
  return !IsSplit() && GetWindowY() == FindRootSplitter()->GetWindowY();
}

bool VViewSplitter::TouchesRootLeft() {
  return !IsSplit() && GetWindowX() == FindRootSplitter()->GetWindowX();
}

bool VViewSplitter::TouchesRootBottom() {
  VViewSplitter* root = FindRootSplitter();
  return !IsSplit() && GetWindowY() + GetHeight() == root->GetWindowY() + root->GetHeight();
}

bool VViewSplitter::TouchesRootRight() {
  VViewSplitter* root = FindRootSplitter();
  return !IsSplit() && GetWindowX() + GetWidth() == root->GetWindowX() + root->GetWidth();
}

// Appends to the vector without clearing it. First panes come before second ones, so the two
// halves of a split are listed top to bottom or left to right.
void VViewSplitter::CollectLeafPanes(std::vector<VViewSplitter*>& panes) {
  if (!IsSplit()) {
    panes.push_back(this);
    return;
  }
  fFirstPane->CollectLeafPanes(panes);
  fSecondPane->CollectLeafPanes(panes);
}

void VViewSplitter::MoveChildren(VView& source, VView& target) {
  std::vector<VFrame*> children;
  // The children are listed before any of them moves, since SetParent changes the source's list
  // and would upset the count and the indices. Child numbers start at 1. The target is passed over
  // in case it is itself a child of the source.
  for (int32_t i = 1; i <= source.CountChildren(); ++i) children.push_back(source.GetChild(i));
  for (VFrame* child : children)
    if (child != &target) child->SetParent(&target);
}

// What the splitter shows goes to the target, which must already hold the frames as children.
void VViewSplitter::HandOverParts(VViewSplitter& target) {
  for (int i = 0; i < kSplitterFrameCount; ++i) {
    // The target's slots are overwritten without a delete, so they must be empty. They are in both
    // uses: MakePanes passes a fresh pane, and Unsplit a split splitter, which holds no frames of
    // its own.
    target.fFrames[i] = fFrames[i];
    fFrames[i] = nullptr;
  }
  target.fScrolledView = fScrolledView;
  target.fHorizontalBar = fHorizontalBar;
  target.fVerticalBar = fVerticalBar;
  target.fWantsHorizontalBar = fWantsHorizontalBar;
  target.fWantsVerticalBar = fWantsVerticalBar;
  target.fHorizontalSplitArea = fHorizontalSplitArea;
  target.fVerticalSplitArea = fVerticalSplitArea;
  target.fHorizontalSplittable = fHorizontalSplittable;
  target.fVerticalSplittable = fVerticalSplittable;
  target.fMinPaneWidth = fMinPaneWidth;
  target.fMinPaneHeight = fMinPaneHeight;
  target.fRedrawChildrenOnScroll = fRedrawChildrenOnScroll;
  std::copy(std::begin(fCornerModes), std::end(fCornerModes), std::begin(target.fCornerModes));
  // Each part now has one holder. After MakePanes the null view also marks this splitter as a
  // branch, which SendMessage and GetScrolledView rely on; after Unsplit it keeps the emptied pane
  // from pointing at parts it has given away.
  fScrolledView = nullptr;
  fHorizontalBar = fVerticalBar = nullptr;
  fHorizontalSplitArea = fVerticalSplitArea = nullptr;
}

VViewSplitter* VViewSplitter::MakePanes(bool) {
  // The new pane is taken out of the child list while the others move into it, and added again
  // afterwards.
  auto* first = new VViewSplitter(this, false, false, false, false);
  RemoveChild(first);
  MoveChildren(*this, *first);
  AddChild(first);
  HandOverParts(*first);
  fFirstPane = first;
  // The clone has to come after the hand-over: Clone reads the bar flags, frames and view of the
  // first pane, which was built empty.
  fSecondPane = static_cast<VViewSplitter*>(first->Clone(this, 0));
  return fSecondPane;
}

bool VViewSplitter::Split(bool stacked, int32_t position) {
  if (IsSplit() || !fScrolledView || position < 0) return false;
  // Two panes of the minimum size and the bar must fit, or the split is refused before anything
  // has moved. A minimum of -1 skips the test.
  if (stacked && fMinPaneHeight != -1 && fMinPaneHeight > (GetHeight() - kBarSize) / 2) return false;
  if (!stacked && fMinPaneWidth != -1 && fMinPaneWidth > (GetWidth() - kBarSize) / 2) return false;
  // Remembered before the frames change parents, so that the focus can be given back at the end if
  // it was lost on the way.
  VFrame* focus = GetFocusFrame();
  const int32_t minimum = stacked ? fMinPaneHeight : fMinPaneWidth;
  MakePanes(stacked);
  // The owner links must be in place before the panes are sized and scrolled, so that messages
  // raised on the way can climb to the root.
  fFirstPane->fOwner = fSecondPane->fOwner = this;
  fStacked = stacked;
  fSplitBar = new VSplitBar(this, stacked);
  const int32_t W = GetWidth(), H = GetHeight();
  // Leaves both panes at least the minimum. With a height of 300 and a minimum of 100, a position
  // of 20 becomes 100, and one of 280 becomes 200 less the bar's size.
  if (minimum != -1) position = std::min(std::max(position, minimum), (stacked ? H : W) - minimum - kBarSize);
  if (stacked) {
    fSplitBar->SetPosition(0, position, kRedrawNone);
    fSplitBar->SetSize(W, kBarSize, kRedrawNone);
    fFirstPane->SetPosition(0, 0, kRedrawNone);
    fFirstPane->SetSize(W, position, kRedrawNone);
    fSecondPane->SetPosition(0, position + kBarSize, kRedrawNone);
    fSecondPane->SetSize(W, H - position - kBarSize, kRedrawNone);
    // The second pane is scrolled on by the first pane's height, 100 for a split at 100, so that
    // it goes on with the content further down instead of repeating the top.
    fSecondPane->ScrollBy(0, position, kRedrawLater);
  } else {
    fSplitBar->SetPosition(position, 0, kRedrawNone);
    fSplitBar->SetSize(kBarSize, H, kRedrawNone);
    fFirstPane->SetPosition(0, 0, kRedrawNone);
    fFirstPane->SetSize(position, H, kRedrawNone);
    fSecondPane->SetPosition(position + kBarSize, 0, kRedrawNone);
    fSecondPane->SetSize(W - position - kBarSize, H, kRedrawNone);
    fSecondPane->ScrollBy(position, 0, kRedrawLater);
  }
  const bool active = IsInActiveWindow();
  // The panes and their frames are new to the window, so they are told whether it is active.
  fFirstPane->ActivateAll(active);
  fSecondPane->ActivateAll(active);
  if (focus && focus != GetFocusFrame()) focus->TakeFocus();
  Invalidate(kRedrawLater);
  return true;
}

// Folds one pane back and deletes the other with all it holds. The pane that stays may be split
// itself; its own split then becomes this splitter's.
void VViewSplitter::Unsplit(bool keepSecond) {
  if (!IsSplit()) return;
  DeleteFrame(fSplitBar);
  fSplitBar = nullptr;
  VViewSplitter* removed = keepSecond ? fFirstPane : fSecondPane;
  VViewSplitter* kept = keepSecond ? fSecondPane : fFirstPane;
  VViewSplitter* leaf = kept;
  while (leaf->fFirstPane) leaf = leaf->fFirstPane;
  if (VScrolledView* view = leaf->fScrolledView) {
    // The roles of default frame and focus must leave the removed pane before it is deleted, or
    // the window would be left with a frame that is gone.
    if (removed->IsAncestorOf(GetDefaultFrame(), false)) view->MakeDefaultFrame();
    if (removed->IsAncestorOf(GetFocusFrame(), false)) view->TakeFocus();
  }
  DeleteFrame(removed);
  // Read after the removed pane is gone, and before the kept frames change parents, which may
  // disturb the focus.
  VFrame* focus = GetFocusFrame();
  // Moves the kept pane's children up one level: its frames, view and bars or, if it is split, its
  // split bar and two panes.
  MoveChildren(*kept, *this);
  // For a leaf these are null pointers, and this splitter is unsplit again. For a branch it takes
  // over that split, direction included.
  fStacked = kept->fStacked;
  fSplitBar = kept->fSplitBar;
  fFirstPane = kept->fFirstPane;
  fSecondPane = kept->fSecondPane;
  // Cleared so that the pane deleted below no longer points at the bar and panes it has passed on.
  kept->fSplitBar = nullptr;
  kept->fFirstPane = kept->fSecondPane = nullptr;
  // The adopted panes still name the kept pane as their owner. Without this their messages would
  // climb into a deleted frame.
  if (fFirstPane) fFirstPane->fOwner = this;
  if (fSecondPane) fSecondPane->fOwner = this;
  // Must come before the delete: the kept pane has to be empty by then. If it was a branch, its
  // slots are null and mainly the settings pass over.
  kept->HandOverParts(*this);
  DeleteFrame(kept);
  if (focus && focus != GetFocusFrame()) focus->TakeFocus();
  UpdateScrollBars(kRedrawLater);
  Invalidate(kRedrawNow);
}

void VViewSplitter::MoveSplitBar(int32_t delta) {
  if (!IsSplit()) return;
  const int32_t minimum = fStacked ? fMinPaneHeight : fMinPaneWidth;
  const int32_t first = fStacked ? fFirstPane->GetHeight() : fFirstPane->GetWidth();
  const int32_t second = fStacked ? fSecondPane->GetHeight() : fSecondPane->GetWidth();
  if (minimum != -1) {
    // The shift is cut so that the shrinking pane keeps the minimum. With minimum 50, first pane
    // 120 and second 200, a shift of -100 becomes -70 and one of 180 becomes 150.
    if (delta < 0 && first + delta < minimum) delta = minimum - first;
    if (delta > 0 && second - delta < minimum) delta = second - minimum;
  }
  const int32_t size = first + delta;
  const int32_t W = GetWidth(), H = GetHeight();
  // Only one dimension changes, so the bar is moved but not resized, and the second pane takes
  // what is left.
  if (fStacked) {
    fFirstPane->SetSize(W, size, kRedrawNone);
    fSplitBar->SetPosition(0, size, kRedrawNone);
    fSecondPane->SetPosition(0, size + kBarSize, kRedrawNone);
    fSecondPane->SetSize(W, H - size - kBarSize, kRedrawNone);
  } else {
    fFirstPane->SetSize(size, H, kRedrawNone);
    fSplitBar->SetPosition(size, 0, kRedrawNone);
    fSecondPane->SetPosition(size + kBarSize, 0, kRedrawNone);
    fSecondPane->SetSize(W - size - kBarSize, H, kRedrawNone);
  }
  Invalidate(kRedrawNow);
}

// Ends a drag of the bar, either as a move or as an unsplit when the bar was dropped too near an
// edge.
void VViewSplitter::DragSplitBarTo(int32_t delta) {
  if (!IsSplit()) return;
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  GetSplitLimits(&left, &top, &right, &bottom);
  const int32_t at = fStacked ? fSplitBar->GetY() : fSplitBar->GetX();
  // Tests where the bar would land against the edge margins. In stacked panes with the bar at 40
  // and a top margin of 16, a shift of -30 would put it at 10, so the split closes.
  const bool beyond = fStacked
                          ? at + delta < top || GetHeight() - fSplitBar->GetHeight() - at - delta < bottom
                          : at + delta < left || GetWidth() - at - delta < right;
  if (beyond)
    Unsplit(delta < 0);
  else
    MoveSplitBar(delta);
}

bool VViewSplitter::DragSplitBar(VSplitBar* bar, const VClic& clic) {
  if (!IsSplit()) return true;
  // The click is relative to the bar; a shifted copy gives the dragger splitter coordinates and
  // leaves the caller's click as it was.
  VClic inSplitter(clic);
  inSplitter.Offset(bar->GetX(), bar->GetY());
  // The strip may travel right up to both edges, past the margins of DragSplitBarTo, so that the
  // user can drag the bar out and close the split.
  VSplitDragger dragger(this, inSplitter, fStacked ? bar->GetY() : bar->GetX(), 0,
                        (fStacked ? GetHeight() : GetWidth()) - kBarSize, fStacked);
  dragger.Track();
  // This may delete the bar through Unsplit, so the bar must not be used after it.
  DragSplitBarTo(dragger.GetDistance());
  return true;
}

bool VViewSplitter::DragSplitArea(VSplitArea* area, const VClic& clic) {
  // A split splitter has no view of its own, and its panes have their own areas, so there is
  // nothing to drag here.
  if (!fScrolledView) return false;
  const bool stacked = area->GetOrientation() == 1;
  VClic inSplitter(clic);
  inSplitter.Offset(area->GetX(), area->GetY());
  // The strip stops where its far edge meets the end of the view, short of the scroll bar and of a
  // header there.
  const int32_t maximum = stacked ? fScrolledView->GetY() + fScrolledView->GetHeight() - kBarSize
                                  : fScrolledView->GetX() + fScrolledView->GetWidth() - kBarSize;
  VSplitDragger dragger(this, inSplitter, stacked ? area->GetY() : area->GetX(), 0, maximum, stacked);
  dragger.Track();
  const int32_t distance = dragger.GetDistance();
  // A drag no longer than the bar's size counts as a mere click. A long drag backwards passes this
  // test, but Split refuses the negative position.
  if (std::abs(distance) > kBarSize) Split(stacked, distance);
  return true;
}

intptr_t VViewSplitter::SendMessage(VFrame* sender, int32_t code, intptr_t parameter) {
  // Without a parent no message is answered, not even one the splitter sends to itself.
  if (!GetParent()) return 0;
  switch (code) {
    case kMsgUpdateScrollBars:
      // The sender tells the direction. Anything not sent by the owner goes up to the root; the
      // root then sends it down with itself as sender, and each branch does the same, so a pane
      // handles it instead of passing it back up. Sending down with another sender would loop
      // forever.
      if (fOwner && sender != fOwner) return fOwner->SendMessage(sender, code, parameter);
      if (fScrolledView) UpdateScrollBars(kRedrawLater);
      if (IsSplit()) {
        fFirstPane->SendMessage(this, kMsgUpdateScrollBars, 0);
        fSecondPane->SendMessage(this, kMsgUpdateScrollBars, 0);
      }
      return 1;
    case kMsgSplitAreaPressed: {
      // Handled by the splitter that holds the area, without climbing. A sender of another type or
      // a null click is answered with 0.
      auto* area = dynamic_cast<VSplitArea*>(sender);
      return area && parameter ? DragSplitArea(area, *reinterpret_cast<VClic*>(parameter)) : 0;
    }
    case kMsgSplitBarPressed: {
      auto* bar = dynamic_cast<VSplitBar*>(sender);
      return bar && parameter ? DragSplitBar(bar, *reinterpret_cast<VClic*>(parameter)) : 0;
    }
    case kMsgUnsplit:
      // A nonzero parameter keeps the second pane, zero the first.
      Unsplit(parameter != 0);
      return 1;
    case kMsgGetFocusedView: {
      if (fOwner && sender != fOwner) return fOwner->SendMessage(sender, code, parameter);
      auto* place = reinterpret_cast<VScrolledView**>(parameter);
      if (!place) return 0;
      // A leaf answers with its view if the focus is the view itself or something inside it, and
      // otherwise writes null, which lets the search go on.
      if (fScrolledView) {
        VFrame* focus = GetFocusFrame();
        *place = focus && (focus == fScrolledView || fScrolledView->IsAncestorOf(focus, false)) ? fScrolledView
                                                                                                : nullptr;
        return 1;
      }
      if (IsSplit()) {
        fFirstPane->SendMessage(this, code, parameter);
        // The second pane is asked only while the place is still null; otherwise its own null
        // answer would overwrite the view found in the first.
        if (!*place) fSecondPane->SendMessage(this, code, parameter);
      }
      return 1;
    }
    default:
      return VViewScroller::SendMessage(sender, code, parameter);
  }
}

void VViewSplitter::UpdateScrollBars(int16_t mode) {
  if (IsSplit())
    LayOutSplit();
  else
    LayOutUnsplit(mode);
}

// The panes keep their proportions as the splitter changes size.
void VViewSplitter::LayOutSplit() {
  const int32_t W = GetWidth(), H = GetHeight();
  const int32_t first = fStacked ? fFirstPane->GetHeight() : fFirstPane->GetWidth();
  // The old extent is rebuilt from the panes and the bar, since the splitter itself already has
  // its new size.
  const int32_t old = first + (fStacked ? fSecondPane->GetHeight() : fSecondPane->GetWidth()) + kBarSize;
  const int32_t extent = fStacked ? H : W;
  // Grows or shrinks the first pane by its share of the change. With 100 of an old 400 and a new
  // extent of 600 it gets 100 + 200 * 100 / 400 = 150. An unchanged extent gives back the same
  // size, so repeated layouts do not shift the bar. The product is taken in 64 bits against
  // overflow, and an old extent of 0 is not divided by.
  const int32_t size = old > 0 ? int32_t(first + int64_t(extent - old) * first / old) : first;
  fFirstPane->SetPosition(0, 0, kRedrawNone);
  if (fStacked) {
    fFirstPane->SetSize(W, size, kRedrawNone);
    fSplitBar->SetPosition(0, size, kRedrawNone);
    fSplitBar->SetSize(W, kBarSize, kRedrawNone);
    fSecondPane->SetPosition(0, size + kBarSize, kRedrawNone);
    // If the splitter is too small for the first pane and the bar, the second pane gets 0 rather
    // than a negative height.
    fSecondPane->SetSize(W, std::max(H - size - kBarSize, 0), kRedrawNone);
  } else {
    fFirstPane->SetSize(size, H, kRedrawNone);
    fSplitBar->SetPosition(size, 0, kRedrawNone);
    fSplitBar->SetSize(kBarSize, H, kRedrawNone);
    fSecondPane->SetPosition(size + kBarSize, 0, kRedrawNone);
    fSecondPane->SetSize(std::max(W - size - kBarSize, 0), H, kRedrawNone);
  }
}

// Zero for an empty slot or a frame that is not shown, so the layout can subtract the result
// without further checks.
int32_t VViewSplitter::FrameWidth(SplitterFrame which) const {
  const VFrame* frame = fFrames[int(which)];
  return frame && frame->IsShown() ? frame->GetWidth() : 0;
}

int32_t VViewSplitter::FrameHeight(SplitterFrame which) const {
  const VFrame* frame = fFrames[int(which)];
  return frame && frame->IsShown() ? frame->GetHeight() : 0;
}

// Takes the frame out of sight by place and size and leaves its visible and shown flags alone, so
// a later layout can simply place it again.
void VViewSplitter::HideFrame(VFrame* frame) {
  if (!frame) return;
  frame->SetPosition(kHidden, kHidden, kRedrawNone);
  frame->SetSize(0, 0, kRedrawNone);
}

// Corners 0 to 3: top left, top right, bottom left, bottom right.
bool VViewSplitter::CornerSize(int corner, int32_t* width, int32_t* height) const {
  static constexpr SplitterFrame kCorners[4] = {SplitterFrame::kTopLeftCorner, SplitterFrame::kTopRightCorner,
                                                SplitterFrame::kBottomLeftCorner, SplitterFrame::kBottomRightCorner};
  *width = *height = 0;
  const VFrame* frame = fFrames[int(kCorners[corner])];
  if (!frame || !frame->IsShown()) return false;
  // The corner borrows its height from the header above or below the view and its width from the
  // header at its side.
  const bool top = corner < 2, left = corner % 2 == 0;
  const int32_t h = FrameHeight(top ? SplitterFrame::kTopHeader : SplitterFrame::kBottomHeader);
  const int32_t w = FrameWidth(left ? SplitterFrame::kLeftHeader : SplitterFrame::kRightHeader);
  bool shown = false;
  // The mode says which headers the corner needs; in modes 0, 1 and 4 a missing measure is
  // replaced by the other one. With a header height of 20 and no side header, mode 0 gives 20 by
  // 20 and mode 5 nothing; with a side header 30 wide, mode 0 gives 30 by 20 and mode 2 nothing.
  switch (fCornerModes[corner]) {
    case 0:
      shown = h > 0;
      *width = w != 0 ? w : h;
      *height = h;
      break;
    case 1:
      shown = w > 0;
      *width = w;
      *height = h != 0 ? h : w;
      break;
    case 2:
      shown = h > 0 && w == 0;
      *width = *height = h;
      break;
    case 3:
      shown = w > 0 && h == 0;
      *width = *height = w;
      break;
    case 4:
      shown = h > 0 || w > 0;
      *width = w != 0 ? w : h;
      *height = h != 0 ? h : w;
      break;
    case 5:
      shown = h > 0 && w > 0;
      *width = w;
      *height = h;
      break;
    default: break;
  }
  // Some cases set a size even when the corner is not shown. It has to go back to 0, because the
  // layout uses these sizes to decide where the headers begin and end.
  if (!shown) *width = *height = 0;
  return shown;
}

namespace {

// Accepts null, so that empty slots need no test, and turns a negative size from a splitter that
// is too small into 0.
void Place(VFrame* frame, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (!frame) return;
  frame->SetPosition(x, y, kRedrawNone);
  frame->SetSize(std::max(width, 0), std::max(height, 0), kRedrawNone);
}

// Null for an empty slot and for a header that does not scroll; such a header is placed but keeps
// still when the view moves.
VScrolledView* AsScrolled(VFrame* frame) {
  return frame && frame->HasScrollOrigin() ? dynamic_cast<VScrolledView*>(frame) : nullptr;
}

}  // namespace

void VViewSplitter::LayOutUnsplit(int16_t mode) {
  if (!fScrolledView) return;
  const int32_t W = GetWidth(), H = GetHeight();
  const int32_t topH = FrameHeight(SplitterFrame::kTopHeader), leftW = FrameWidth(SplitterFrame::kLeftHeader);
  const int32_t rightW = FrameWidth(SplitterFrame::kRightHeader), bottomH = FrameHeight(SplitterFrame::kBottomHeader);
  const int32_t hb = fHorizontalBar ? fHorizontalBar->GetHeight() : 0;
  const int32_t vb = fVerticalBar ? fVerticalBar->GetWidth() : 0;
  fCornerGap = ReachesWindowCorner();
  int32_t inset = 0;
  // The thicknesses differ above all when just one bar is there. That bar would run into the
  // window's corner, so it is cut short by the look's bar thickness; with two equal bars the
  // corner between them is free already.
  if (fCornerGap && hb != vb) {
    const VLookHandler* look = GetLookHandler();
    inset = look ? look->GetMetric(HasSmallBars() ? kMetricSmallBarThickness : kMetricBarThickness) : 0;
  }
  // The view gets what bars and headers leave. A width of 400 with a bar of 16 and a left header
  // of 30 leaves 354.
  const int32_t viewH = std::max(H - hb - bottomH - topH, 0), viewW = std::max(W - vb - rightW - leftW, 0);
  fScrolledView->SetPosition(leftW, topH, kRedrawNone);
  fScrolledView->SetSize(viewW, viewH, kRedrawNone);
  if (fScrolledView->GetWidthFollowsView()) {
    // Content that follows the view fills it exactly, so there is nothing to scroll and the origin
    // goes back to 0. Otherwise just a negative origin is corrected.
    fScrolledView->SetContentWidth(viewW, false, 0);
    fScrolledView->SetOriginX(0, false, 0);
  } else {
    int32_t ox = 0, oy = 0;
    fScrolledView->GetScrollOrigin(&ox, &oy);
    if (ox < 0) fScrolledView->SetOriginX(0, true, 0);
  }
  if (fScrolledView->GetHeightFollowsView()) {
    fScrolledView->SetContentHeight(viewH, false, 0);
    fScrolledView->SetOriginY(0, false, 0);
  } else {
    int32_t ox = 0, oy = 0;
    fScrolledView->GetScrollOrigin(&ox, &oy);
    if (oy < 0) fScrolledView->SetOriginY(0, true, 0);
  }
  VFrame* verticalBox = fFrames[int(SplitterFrame::kVerticalBarBox)];
  VFrame* horizontalBox = fFrames[int(SplitterFrame::kHorizontalBarBox)];
  VFrame* cornerBox = fFrames[int(SplitterFrame::kBarCornerBox)];
  const int32_t barBoxW = FrameWidth(SplitterFrame::kHorizontalBarBox);
  const int32_t barBoxH = FrameHeight(SplitterFrame::kVerticalBarBox);
  // The box sits at the top of the vertical bar's strip, takes the bar's width and keeps its own
  // height; split area and bar follow below it.
  if (fVerticalBar) Place(verticalBox, W - vb, 0, vb, barBoxH);
  else HideFrame(verticalBox);
  if (fHorizontalBar) Place(horizontalBox, 0, H - hb, barBoxW, hb);
  else HideFrame(horizontalBox);
  if (fVerticalBar && fHorizontalBar) Place(cornerBox, W - vb, H - hb, vb, hb);
  else HideFrame(cornerBox);
  if (fVerticalBar) {
    int32_t areaH = 0;
    if (fVerticalSplitArea) {
      // The area is hidden when the minimum is half the height or more, since two such panes and a
      // bar could not fit and Split would refuse.
      if (fMinPaneHeight == -1 || fMinPaneHeight < H / 2) {
        Place(fVerticalSplitArea, W - vb, barBoxH, vb, kBarSize);
        areaH = kBarSize;
      } else {
        HideFrame(fVerticalSplitArea);
      }
    }
    // The bar takes the rest of its strip, plus one pixel when there is a horizontal bar, so that
    // their edges overlap. With a height of 300, a horizontal bar of 16 and nothing else in the
    // strip, the length is 285 and the last row falls on the first row of the other bar.
    PlaceBar(fVerticalBar, W - vb, areaH + barBoxH, vb, (fHorizontalBar ? 1 : 0) + H - areaH - barBoxH - hb - inset,
             *fScrolledView, false);
  }
  if (fHorizontalBar) {
    int32_t areaW = 0;
    if (fHorizontalSplitArea) {
      if (fMinPaneWidth == -1 || fMinPaneWidth < W / 2) {
        Place(fHorizontalSplitArea, barBoxW, H - hb, kBarSize, hb);
        areaW = kBarSize;
      } else {
        HideFrame(fHorizontalSplitArea);
      }
    }
    PlaceBar(fHorizontalBar, areaW + barBoxW, H - hb, (fVerticalBar ? 1 : 0) + W - areaW - barBoxW - vb - inset, hb,
             *fScrolledView, true);
  }
  int32_t cw[4] = {}, ch[4] = {};
  static constexpr SplitterFrame kCorners[4] = {SplitterFrame::kTopLeftCorner, SplitterFrame::kTopRightCorner,
                                                SplitterFrame::kBottomLeftCorner, SplitterFrame::kBottomRightCorner};
  for (int corner = 0; corner < 4; ++corner) {
    VFrame* frame = fFrames[int(kCorners[corner])];
    if (!CornerSize(corner, &cw[corner], &ch[corner])) {
      HideFrame(frame);
      continue;
    }
    // Right corners end at the vertical bar and bottom corners at the horizontal one, not at the
    // splitter's edge.
    const int32_t x = corner % 2 == 0 ? 0 : W - vb - cw[corner];
    const int32_t y = corner < 2 ? 0 : H - hb - ch[corner];
    Place(frame, x, y, cw[corner], ch[corner]);
  }
  int32_t ox = 0, oy = 0;
  // Read only now, after the corrections above, so that the headers take the origin the view
  // really has.
  fScrolledView->GetScrollOrigin(&ox, &oy);
  auto across = [&](SplitterFrame which, int left, int right, int32_t y) {
    VFrame* header = fFrames[int(which)];
    if (!header) return;
    // A header starts after the side header or, without one, after the corner, which some modes
    // show even then. With a width of 400, a corner of 20, a bar of 16 and nothing at the right
    // end, it starts at 20 and is 364 wide.
    const int32_t x = leftW != 0 ? leftW : cw[left];
    const int32_t end = rightW != 0 ? rightW : cw[right];
    Place(header, x, y, W - x - vb - end, header->GetHeight());
    if (VScrolledView* scrolled = AsScrolled(header)) {
      // The header gets the view's content width and horizontal origin, so its columns stand above
      // or below those of the view.
      scrolled->SetContentWidth(fScrolledView->GetContentWidth(), false, 0);
      scrolled->SetOriginX(ox, false, 0);
    }
  };
  auto down = [&](SplitterFrame which, int top, int bottom, int32_t x) {
    VFrame* header = fFrames[int(which)];
    if (!header) return;
    // The counterpart for the side headers: the height comes from the layout, the width is the
    // header's own, and content height and vertical origin follow the view.
    const int32_t y = topH != 0 ? topH : ch[top];
    const int32_t end = bottomH != 0 ? bottomH : ch[bottom];
    Place(header, x, y, header->GetWidth(), H - y - hb - end);
    if (VScrolledView* scrolled = AsScrolled(header)) {
      scrolled->SetContentHeight(fScrolledView->GetContentHeight(), false, 0);
      scrolled->SetOriginY(oy, false, 0);
    }
  };
  across(SplitterFrame::kTopHeader, 0, 1, 0);
  down(SplitterFrame::kLeftHeader, 0, 2, 0);
  across(SplitterFrame::kBottomHeader, 2, 3, topH + viewH);
  down(SplitterFrame::kRightHeader, 1, 3, leftW + viewW);
  if (GetVisibleFlag() && !IsHidden()) Invalidate(mode);
}

// The headers first: a view that keeps its headers in step itself then finds them in place already.
void VViewSplitter::MoveContent(int32_t dx, int32_t dy) {
  // Top and bottom headers follow sideways moves and the side headers vertical ones, so each stays
  // lined up with the view along the axis they share.
  if (dx != 0)
    for (SplitterFrame which : {SplitterFrame::kTopHeader, SplitterFrame::kBottomHeader})
      if (VScrolledView* header = AsScrolled(fFrames[int(which)])) header->ShiftOrigin(dx, 0);
  if (dy != 0)
    for (SplitterFrame which : {SplitterFrame::kLeftHeader, SplitterFrame::kRightHeader})
      if (VScrolledView* header = AsScrolled(fFrames[int(which)])) header->ShiftOrigin(0, dy);
  if (fScrolledView) fScrolledView->ShiftOrigin(dx, dy);
}

void VViewSplitter::ScrollViewWithPainter(VPainter& painter, int32_t dx, int32_t dy) {
  if (dx == 0 && dy == 0) return;
  // Remembered because drawing the view may leave another look in the painter; each header that
  // scrolls is given this one first.
  const int16_t look = painter.GetLook();
  VViewScroller::ScrollViewWithPainter(painter, dx, dy);
  auto follow = [&](SplitterFrame which, bool horizontal) {
    VScrolledView* header = AsScrolled(fFrames[int(which)]);
    if (!header) return;
    const int32_t hx = horizontal ? dx : 0, hy = horizontal ? 0 : dy;
    if (!header->IsVisible()) {
      // An invisible header still has to move its origin, or it would be out of step when it is
      // shown again; there is nothing to draw.
      header->ShiftOrigin(hx, hy);
      return;
    }
    if (hx == 0 && hy == 0) {
      // The scroll did not run along this header's axis, so its picture still holds and a pending
      // repaint mark is dropped.
      header->SetRepaintMark(false);
      return;
    }
    int32_t ox = 0, oy = 0;
    header->GetScrollOrigin(&ox, &oy);
    painter.SetLook(look);
    // The painter's origin is set for the header after the scroll. With the header at 30, its
    // origin at 100 and a move of 10, it is 30 - 100 - 10 = -80. The pop below must match it,
    // since the painter goes on to the next header.
    painter.PushOrigin(header->GetX() - ox - hx, header->GetY() - oy - hy);
    header->ScrollWithPainter(painter, hx, hy);
    painter.PopOrigin();
  };
  follow(SplitterFrame::kTopHeader, true);
  follow(SplitterFrame::kBottomHeader, true);
  follow(SplitterFrame::kLeftHeader, false);
  follow(SplitterFrame::kRightHeader, false);
}
