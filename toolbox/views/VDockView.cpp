/*
 * Arranges toolbars and a status bar along the edges of a view and gives its content frame the
 * space left over. Toolbars enter the side lists through DockToolBar and leave them through
 * UndockToolBar or RemoveChild; Layout turns the lists into positions and the four side extents,
 * which PlaceContent, Draw and DragToolBar then read. A layout can be put off: fLayoutPending
 * makes the next IdleAll run it, and fLayoutDeferred makes SetVisible run it once the dock shows.
 * A drag ends in an undock followed by a dock, in that order, because undocking looks the bar up
 * under its present side.
 */
#include "toolbox/views/VDockView.h"

#include <algorithm>
#include <cstring>

#include "toolbox/graphics/LookElements.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/streams/VResourceFile.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/VArrayBoolean.h"
#include "toolbox/values/VArrayString.h"
#include "toolbox/values/EngineBlock.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/views/ToolbarsDialogServices.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VStatusBar.h"
#include "toolbox/views/VMenuToolBar.h"
#include "toolbox/views/VToolBar.h"
#include "toolbox/views/VToolbarDragger.h"
#include "toolbox/views/VWindow.h"

namespace {

constexpr int32_t kToolbarsDialogMessage = 33;
constexpr int32_t kContentFrameMargin = 2;  // the frame drawn around the content when bars are docked
constexpr int32_t kGrowBoxMargin = 17;
constexpr int32_t kKeepVisible = 30;  // of a toolbar pushed against the far edge
constexpr int32_t kJoinOverlap = 16;  // less overlap than this puts a toolbar beside the other
constexpr int32_t kAtListEnd = -10000;
constexpr int32_t kFloatingCaption = 14;
constexpr int16_t kEngineToolbarState = -178;

// Asks the engine through its callback; without a callback, or when the call reports an error, the
// answer is no toolbar.
bool EngineToolbarShown() {
  EngineCallBackProc entry = VEngine::GetCallBack();
  if (!entry) return false;
  EngineBlock block;
  entry(kEngineToolbarState, &block);
  return block.error == 0 && block.first != 0;
}

// The frames' rectangles overlap or touch.
bool Touches(const VFrame& a, const VFrame& b) {
  // The comparisons include the edges: a bar at x 0 of width 100 touches one at x 100 but not one
  // at x 101. That is why the layout leaves one unit between bars set side by side.
  return a.GetX() <= b.GetX() + b.GetWidth() && b.GetX() <= a.GetX() + a.GetWidth() &&
         a.GetY() <= b.GetY() + b.GetHeight() && b.GetY() <= a.GetY() + a.GetHeight();
}

}  // namespace

VDockView::VDockView(VFrame* parent, const VShape* shape) : VView(parent, shape) {}

void VDockView::SetSize(int32_t width, int32_t height, int16_t mode) {
  // The base resizes without redrawing, so that the one Invalidate below, after the bars and the
  // content have moved, uses the caller's mode.
  VView::SetSize(width, height, kRedrawNone);
  Layout();
  Invalidate(mode);
}

void VDockView::SetVisible(bool visible) {
  const bool changed = visible != GetVisibleFlag();
  VView::SetVisible(visible);
  // Runs after the base has made the view visible, since Layout would otherwise defer itself
  // again.
  if (changed && visible && fLayoutDeferred) Layout();
}

intptr_t VDockView::SendMessage(VFrame* sender, int32_t code, intptr_t parameter) {
  if (code == kToolbarsDialogMessage) {
    RunToolbarsDialog();
    return 1;
  }
  return VView::SendMessage(sender, code, parameter);
}

// Collects the user-listed bars of all five sides, floating ones last, in three lists that run in
// step: the bar, its name and whether it shows. A bar without a title is named by its template
// number.
void VDockView::RunToolbarsDialog() {
  std::vector<VToolBar*> listed;
  VArrayBoolean shown;
  VArrayString names;
  for (uint8_t side : {uint8_t(2), uint8_t(1), uint8_t(3), uint8_t(4), uint8_t(0)})
    for (VToolBar* t : fSides[side]) {
      if (!t->IsUserListed()) continue;
      listed.push_back(t);
      VStr<255> name;
      if (const VString* title = t->GetText(); title && title->GetLength() > 0)
        name = *title;
      else
        name.FromLong(t->GetTemplateId());
      names.AppendString(name, false);
      shown.AppendBoolean(t->IsShown(), false);
    }
  // When the dialog answers false, no bar is touched and no message is sent.
  if (!Installed<ToolbarsDialogServices>().run(&shown, &names)) return;
  for (size_t i = 0; i < listed.size(); ++i) {
    // The boolean array counts from 1 and the vector from 0, so bar i takes its answer from i + 1.
    const bool on = shown.GetBoolean(int32_t(i + 1));
    listed[i]->SetVisible(on);
    listed[i]->SetShown(on);
  }
  Layout();
  SendMessage(this, kMsgToolBarsChanged, 0);
}

void VDockView::IdleAll(bool mouseDown) {
  VView::IdleAll(mouseDown);
  if (fLayoutPending) Layout();
}

// Places the bars side by side or in rows, in a fixed order: status bar, top, bottom, left, right.
// Each step needs the extents of those before it: the bottom bars stand on the status bar, and the
// left and right bars are kept between the finished top and bottom areas. Hidden bars take no
// space but stay in their lists. Positions are set without redrawing; one Invalidate at the end
// covers everything.
void VDockView::Layout() {
  if (!IsVisible()) {
    fLayoutDeferred = 1;
    return;
  }
  fLayoutDeferred = 0;
  const int32_t W = GetWidth();
  const int32_t H = GetHeight();
  const VFrame* window = GetWindowFrame();
  int32_t grow = window && window->IsWindow() && static_cast<const VWindow*>(window)->HasGrowBox() ? kGrowBoxMargin : 0;
  fStatusBarHeight = fTopHeight = fBottomHeight = fLeftWidth = fRightWidth = 0;
  auto& children = GetChildList();
  if (fStatusBar && fStatusBar->IsVisible()) {
    const int32_t h = fStatusBar->GetHeight();
    fStatusBarHeight = h;
    fStatusBar->SetPosition(0, H - h, kRedrawNone);
    fStatusBar->SetSize(W, h, kRedrawNone);
    // A visible status bar fills the bottom edge, so the toolbars need not keep clear of the grow
    // box any more.
    grow = 0;
  }
  // The bars are taken out of the child list here and in the loops below, hidden ones too, and
  // added again at the end. This fixes their order among the children whatever order they were
  // docked in.
  if (fStatusBar) children.DeleteItem(fStatusBar, true);
  const auto clampX = [W](VToolBar* t) {
    // Keeps part of the bar reachable: in a dock 400 wide x is at most 370, and in one of 30 or
    // less it is 0.
    if (t->GetX() > W - kKeepVisible) t->SetPosition(W > kKeepVisible ? W - kKeepVisible : 0, t->GetY(), kRedrawNone);
    if (t->GetX() < 0) t->SetPosition(0, t->GetY(), kRedrawNone);
  };
  // Top.
  {
    int32_t row = 0;
    std::vector<VToolBar*> placed;
    for (VToolBar* t : fSides[2]) {
      children.DeleteItem(t, true);
      if (!t->IsVisible()) continue;
      // A bar starts in the row of the lowest bar placed so far, not at the top, so a later bar in
      // the list does not climb back above an earlier one.
      t->SetPosition(t->GetX(), row, kRedrawNone);
      clampX(t);
      for (VToolBar* p : placed) {
        if (!Touches(*p, *t)) continue;
        // Decides between beside and below. With p at x 0 and 100 wide, a bar at x 90 overlaps by
        // 10, less than 16, and moves right to x 101; a bar at x 50 overlaps by 50 and goes under
        // p. Each move is made before the next placed bar is tested, so the tests see the new
        // position.
        if (p->GetX() + p->GetWidth() - t->GetX() < kJoinOverlap)
          t->SetPosition(p->GetX() + p->GetWidth() + 1, t->GetY(), kRedrawNone);
        else
          t->SetPosition(t->GetX(), p->GetY() + p->GetHeight(), kRedrawNone);
      }
      placed.push_back(t);
      fTopHeight = std::max(fTopHeight, t->GetY() + t->GetHeight());
      row = std::max(row, t->GetY());
    }
  }
  // Bottom, above the status bar.
  {
    // Both values are distances measured up from the dock's bottom edge and begin at the top of
    // the status bar: fBottomHeight grows to the highest bar's top, d to the lower edge of the
    // highest row in use.
    fBottomHeight = fStatusBarHeight;
    int32_t d = fStatusBarHeight;
    std::vector<VToolBar*> placed;
    for (VToolBar* t : fSides[4]) {
      children.DeleteItem(t, true);
      if (!t->IsVisible()) continue;
      t->SetPosition(t->GetX(), H - t->GetHeight() - d, kRedrawNone);
      // The grow box lies in the bottom right corner, so while it counts a bar must end before it;
      // otherwise it is enough that a part of the bar stays visible at the right.
      if (grow != 0 && t->GetX() + t->GetWidth() > W - grow)
        t->SetPosition(W - grow - t->GetWidth(), t->GetY(), kRedrawNone);
      else if (t->GetX() > W - kKeepVisible)
        t->SetPosition(W > kKeepVisible ? W - kKeepVisible : 0, t->GetY(), kRedrawNone);
      if (t->GetX() < 0) t->SetPosition(0, t->GetY(), kRedrawNone);
      for (VToolBar* p : placed) {
        if (!Touches(*p, *t)) continue;
        if (p->GetX() + p->GetWidth() - t->GetX() < kJoinOverlap)
          t->SetPosition(p->GetX() + p->GetWidth() + 1, t->GetY(), kRedrawNone);
        else
          t->SetPosition(t->GetX(), p->GetY() - t->GetHeight(), kRedrawNone);
      }
      placed.push_back(t);
      fBottomHeight = std::max(fBottomHeight, H - t->GetY());
      d = std::max(d, H - (t->GetY() + t->GetHeight()));
    }
  }
  // Needs the final top and bottom heights, so it is used for the left and right bars alone. With
  // H 300 and a bottom area of 40 the limit is 230. The top test comes last and wins when the dock
  // is too low for both.
  const auto clampY = [this, H](VToolBar* t) {
    const int32_t limit = H - fBottomHeight - kKeepVisible;
    if (t->GetY() > limit) t->SetPosition(t->GetX(), limit, kRedrawNone);
    if (t->GetY() < fTopHeight) t->SetPosition(t->GetX(), fTopHeight, kRedrawNone);
  };
  // Left.
  {
    // The same scheme as for the top with the axes exchanged: c is the column of the innermost bar
    // so far, and a small overlap moves a bar down instead of right.
    int32_t c = 0;
    std::vector<VToolBar*> placed;
    for (VToolBar* t : fSides[1]) {
      children.DeleteItem(t, true);
      if (!t->IsVisible()) continue;
      t->SetPosition(c, t->GetY(), kRedrawNone);
      clampY(t);
      for (VToolBar* p : placed) {
        if (!Touches(*p, *t)) continue;
        if (p->GetY() + p->GetHeight() - t->GetY() < kJoinOverlap)
          t->SetPosition(t->GetX(), p->GetY() + p->GetHeight() + 1, kRedrawNone);
        else
          t->SetPosition(p->GetX() + p->GetWidth(), t->GetY(), kRedrawNone);
      }
      placed.push_back(t);
      fLeftWidth = std::max(fLeftWidth, t->GetX() + t->GetWidth());
      c = std::max(c, t->GetX());
    }
  }
  // Right.
  {
    int32_t d = 0;
    std::vector<VToolBar*> placed;
    for (VToolBar* t : fSides[3]) {
      children.DeleteItem(t, true);
      if (!t->IsVisible()) continue;
      t->SetPosition(W - t->GetWidth() - d, t->GetY(), kRedrawNone);
      // The grow box matters to the right side just when nothing lies along the bottom; any bottom
      // area already holds these bars up through clampY.
      if (grow != 0 && fBottomHeight == 0 && t->GetY() + t->GetHeight() > H - grow)
        t->SetPosition(t->GetX(), H - grow - t->GetHeight(), kRedrawNone);
      clampY(t);
      for (VToolBar* p : placed) {
        if (!Touches(*p, *t)) continue;
        if (p->GetY() + p->GetHeight() - t->GetY() < kJoinOverlap)
          t->SetPosition(t->GetX(), p->GetY() + p->GetHeight() + 1, kRedrawNone);
        else
          t->SetPosition(p->GetX() - t->GetWidth(), t->GetY(), kRedrawNone);
      }
      placed.push_back(t);
      fRightWidth = std::max(fRightWidth, W - t->GetX());
      d = std::max(d, W - (t->GetX() + t->GetWidth()));
    }
  }
  // Top and bottom bars follow the left and right ones, and the status bar comes last; children
  // that are not bars, such as the content, keep their place before them.
  for (uint8_t side : {uint8_t(1), uint8_t(3), uint8_t(2), uint8_t(4)})
    for (VToolBar* t : fSides[side]) children.Add(t);
  if (fStatusBar) children.Add(fStatusBar);
  // This layout also settles one asked for earlier, so IdleAll does not repeat it.
  fLayoutPending = 0;
  PlaceContent();
  Invalidate(kRedrawLater);
}

VFrame* VDockView::CreateCustomItem(VToolBar*, VPainter*, VResourceFile*, TbTypeCode, int16_t) { return nullptr; }

int32_t VDockView::CountBars() const {
  int32_t n = fStatusBar ? 1 : 0;
  for (const auto& list : fSides) n += int32_t(list.size());
  return n;
}

// Reads a record of 16-bit numbers: the menu toolbar, the status bar, a count and then that many
// toolbars. Zero for either of the first two means there is none. Without a file or a resource the
// dock keeps just the template number, and a record under 6 bytes makes no bars.
void VDockView::LoadDockResource(VPainter* painter, VResourceFile* file, int16_t number) {
  SetTemplateId(number);
  if (!file) return;
  bool owned = false;
  TbHandle resource = file->GetResource(kDockResourceType, number, &owned);
  if (!resource) return;
  const int32_t size = file->GetResourceSize(resource);
  const auto* data = static_cast<const uint8_t*>(file->LockResourceData(resource));
  std::vector<int16_t> numbers;
  int16_t statusNumber = 0;
  int16_t menuNumber = 0;
  if (data && size >= 6) {
    std::memcpy(&menuNumber, data, 2);
    std::memcpy(&statusNumber, data + 2, 2);
    int16_t count;
    std::memcpy(&count, data + 4, 2);
    // The count is bounded by the numbers the resource holds.
    const int32_t n = std::clamp<int32_t>(count, 0, (size - 6) / 2);
    numbers.resize(size_t(n));
    if (n > 0) std::memcpy(numbers.data(), data + 6, size_t(n) * 2);
  }
  // The numbers are copied out by now, so the resource is given back before the bars are built
  // from the same file.
  if (data) file->UnlockResourceData(resource);
  file->ReleaseResourceHandle(resource);
  if (menuNumber != 0) fMenuToolBar = new VMenuToolBar(this, painter, file, menuNumber);
  if (statusNumber != 0) new VStatusBar(this, painter, file, statusNumber);
  for (int16_t n : numbers) new VToolBar(this, painter, file, n);
  Layout();
}

// Puts the bar in the list of a side: 0 floating, 1 left, 2 top, 3 right, 4 bottom. It is removed
// from the target side's list alone, so a bar coming from another side must go through
// UndockToolBar first, while its dock side still names the old list. Both coordinates at
// kAtListEnd append the bar instead of sorting it in.
void VDockView::DockToolBar(VToolBar* toolbar, uint8_t side, int32_t x, int32_t y, bool relayoutNow) {
  if (!toolbar || side > 4) return;
  if (side != 0) {
    toolbar->SetDockSide(side);
    toolbar->SetSize(0, 0, kRedrawNone);
  }
  auto& list = fSides[side];
  list.erase(std::remove(list.begin(), list.end(), toolbar), list.end());
  if (side == 0) {
    toolbar->Float(x, y);
    // A bar for which no floating window came about is left out of the list.
    if (toolbar->GetFloatingWindow()) list.push_back(toolbar);
  } else if (x == kAtListEnd && y == kAtListEnd) {
    toolbar->SetPosition(0, 0, kRedrawNone);
    list.push_back(toolbar);
  } else {
    toolbar->SetPosition(x, y, kRedrawNone);
    // The key grows with the distance from the side's own edge, so lists run from the edge
    // inwards. On the right, a bar ending at 400 has key -400 and precedes one ending at 370 with
    // key -370. Bars with equal keys keep their order, the new one after them.
    const auto key = [side](const VToolBar* t) {
      switch (side) {
        case 1: return t->GetX();
        case 2: return t->GetY();
        case 3: return -(t->GetX() + t->GetWidth());
        default: return -(t->GetY() + t->GetHeight());
      }
    };
    const int32_t own = key(toolbar);
    auto at = std::find_if(list.begin(), list.end(), [&](const VToolBar* t) { return key(t) > own; });
    list.insert(at, toolbar);
  }
  if (relayoutNow)
    Layout();
  else
    fLayoutPending = 1;
}

// Takes the bar off its side's list and nothing more: the bar keeps its dock side and is not
// deleted.
void VDockView::UndockToolBar(VToolBar* toolbar, bool relayoutNow) {
  if (!toolbar) return;
  toolbar->Invalidate(kRedrawLater);
  const uint8_t side = toolbar->GetDockSide();
  if (side > 4) return;
  auto& list = fSides[side];
  list.erase(std::remove(list.begin(), list.end(), toolbar), list.end());
  if (relayoutNow)
    Layout();
  else
    fLayoutPending = 1;
}

// Follows the mouse with outlines until release, then turns the zone reached into a side and the
// drop point into a position. The press is the address of a VClic, and 0 does nothing.
void VDockView::DragToolBar(VToolBar* toolbar, intptr_t press) {
  if (!toolbar || press == 0) return;
  const auto& clic = *reinterpret_cast<const VClic*>(press);
  VPoint at(clic.GetX(), clic.GetY());
  toolbar->LocalToFramePoint(this, at);
  VClic start(clic);
  start.Set(at.GetX(), at.GetY());
  const int32_t W = GetWidth(), H = GetHeight();
  const int32_t L = fLeftWidth, T = fTopHeight, R = fRightWidth, B = fBottomHeight;
  int32_t fw = 0, fh = 0;
  toolbar->GetFloatingSize(&fw, &fh);
  const int32_t rw = toolbar->GetRowWidth(), ch = toolbar->GetColumnHeight();
  const int32_t cw = toolbar->GetColumnWidth(), rh = toolbar->GetRowHeight();
  VToolbarDragger drag(this, start, toolbar);
  drag.SetFloatingOutline(VRect(0, 0, fw, fh + kFloatingCaption));
  drag.SetHorizontalOutline(VRect(0, 0, std::min(rw, W - R - L), rh));
  drag.SetVerticalOutline(VRect(0, 0, cw, std::min(ch, H - B - T)));
  // Zones go in by side number, left, top, right, bottom, because the zone reached is used as the
  // dock side below. Each covers the side's present area and one more bar's thickness inside it:
  // with L 30 and cw 28 the left zone is 58 wide.
  drag.AddZone(VRect(0, T, cw + L, H - B - T));
  drag.AddZone(VRect(0, 0, W, T + rh));
  drag.AddZone(VRect(W - R - cw, T, cw + R, H - B - T));
  drag.AddZone(VRect(0, H - B - rh, W, B + rh));
  IdleAll(true);
  drag.SetCurrentZone(toolbar->GetDockSide());
  drag.Track();
  const uint8_t zone = drag.GetCurrentZone();
  VPoint grab;
  drag.GetStartPoint(grab, 0);
  // The offset of the grabbed point within the bar; taking it off the drop point gives the place
  // of the bar's corner rather than of the mouse.
  const int32_t gx = grab.GetX() - toolbar->GetX(), gy = grab.GetY() - toolbar->GetY();
  int32_t x = 0, y = 0;
  if (zone != 0) {
    VPoint drop;
    drag.GetDropPosition(drop, kDragOnScreen);
    int32_t sx = 0, sy = 0;
    GetScreenPosition(&sx, &sy);
    // The drop point is on the screen while a docked bar's position is the dock's own, so the
    // dock's screen position is taken off as well.
    x = drop.GetX() - sx - gx;
    y = drop.GetY() - sy - gy;
    // Dropped where it was: the lists and the layout stay as they are.
    if (zone == toolbar->GetDockSide() && x == toolbar->GetX() && y == toolbar->GetY()) return;
  } else {
    // Floating windows lie on the screen: the place is kept inside its usable part.
    VPoint drop;
    drag.GetDropPosition(drop, kDragOnScreen);
    x = drop.GetX() - gx;
    y = drop.GetY() - gy + kFloatingCaption;
    VRect area;
    VSystem::GetUsableScreenArea(dynamic_cast<const VWindow*>(GetWindowFrame()), area);
    const int32_t aw = area.GetWidth(), ah = area.GetHeight();
    // Below the application's tool bar when the engine shows one.
    const bool engineToolbar = EngineToolbarShown();
    if (x < 0) x = 5;
    if (y < 0) y = engineToolbar ? 74 : 28;
    if (x > aw) x = aw - fw;
    if (y > ah) y = ah - fh + (engineToolbar ? 2 * kFloatingCaption : kFloatingCaption);
  }
  // Undocking lays out at once just when the side changes; a move along the same side gets its
  // single layout from DockToolBar.
  UndockToolBar(toolbar, zone != toolbar->GetDockSide());
  DockToolBar(toolbar, zone, x - 2, y - 2, true);
}

// Docked bars are matched by resource number and floating ones by template number; docked bars are
// tried first, and null means there is no match.
VToolBar* VDockView::FindToolBar(int16_t number) const {
  for (uint8_t side : {uint8_t(2), uint8_t(4), uint8_t(1), uint8_t(3)})
    for (VToolBar* t : fSides[side])
      if (t->GetResourceNumber() == number) return t;
  for (VToolBar* t : fSides[0])
    if (t->GetTemplateId() == number) return t;
  return nullptr;
}

bool VDockView::IsToolBarMovable(int16_t number) const {
  const VToolBar* t = FindToolBar(number);
  return t && t->IsMovable();
}

void VDockView::SetStatusBar(VStatusBar* bar) {
  if (bar == fStatusBar) return;
  if (VStatusBar* old = fStatusBar) {
    // Emptied before the old bar closes, so that code running meanwhile finds no status bar
    // instead of one being deleted.
    fStatusBar = nullptr;
    old->PrepareToClose();
    delete old;
  }
  fStatusBar = bar;
  Layout();
}

// The side lists and the three fields only refer to children, so they must drop the frame before
// the base lets it go, or the next layout would use a dead pointer. No layout is run here.
void VDockView::RemoveChild(VFrame* child) {
  for (auto& list : fSides) list.erase(std::remove(list.begin(), list.end(), child), list.end());
  if (child == fStatusBar) fStatusBar = nullptr;
  if (child == fMenuToolBar) fMenuToolBar = nullptr;
  if (child == fContent) fContent = nullptr;
  VView::RemoveChild(child);
}

void VDockView::SetDrawMode(uint8_t mode) {
  fDrawMode = mode;
  for (int32_t i = 1; i <= CountChildren(); ++i) {
    VFrame* child = GetChild(i);
    // The content is passed over: the mode concerns the dock and its bars.
    if (child == fContent) continue;
    if (child == fStatusBar)
      fStatusBar->SetDrawMode(mode);
    else if (auto* t = dynamic_cast<VToolBar*>(child))
      t->SetDrawMode(mode);
  }
}

// What the four areas leave: a dock 600 wide with 30 at the left and 40 at the right gives x 30
// and width 530.
void VDockView::ContentRect(int32_t* x, int32_t* y, int32_t* width, int32_t* height) const {
  *x = fLeftWidth;
  *y = fTopHeight;
  *width = GetWidth() - fRightWidth - fLeftWidth;
  *height = GetHeight() - fBottomHeight - fTopHeight;
}

void VDockView::PlaceContent() {
  if (!fContent) return;
  // CountBars includes hidden and floating bars, so a dock whose bars take no space still goes the
  // long way below, which then gives the whole area.
  if (CountBars() == 0) {
    fContent->SetPosition(0, 0, kRedrawNone);
    fContent->SetSize(GetWidth(), GetHeight(), kRedrawNone);
    return;
  }
  // Must come before the move, while the frame still has its old place. The margin takes in the
  // border drawn around the content, which would otherwise remain on the screen.
  InvalidateRect(fContent->GetX() - kContentFrameMargin, fContent->GetY() - kContentFrameMargin,
                 fContent->GetWidth() + 2 * kContentFrameMargin, fContent->GetHeight() + 2 * kContentFrameMargin,
                 kRedrawLater);
  int32_t x, y, width, height;
  ContentRect(&x, &y, &width, &height);
  fContent->SetPosition(x, y, kRedrawNone);
  fContent->SetSize(width, height, kRedrawNone);
  InvalidateRect(x - kContentFrameMargin, y - kContentFrameMargin, width + 2 * kContentFrameMargin,
                 height + 2 * kContentFrameMargin, kRedrawLater);
}

void VDockView::SetContent(VFrame* frame) {
  // Without this test, setting the present content again would delete the frame being set.
  if (frame == fContent) return;
  if (VFrame* old = fContent) {
    fContent = nullptr;
    old->PrepareToClose();
    RemoveChild(old);
    delete old;
  }
  fContent = frame;
  // A frame that is already a child keeps its place; null just leaves the dock without content.
  if (frame && frame->GetParent() != this) frame->SetParent(this);
  PlaceContent();
}

void VDockView::ExchangeContent(VFrame* frame) {
  if (frame == fContent) return;
  fContent = frame;
  if (frame && frame->GetParent() != this) frame->SetParent(this);
  PlaceContent();
}

void VDockView::Draw(VPainter& painter) {
  if (fDrawMode != 0) return;
  const VRect whole(0, 0, GetWidth(), GetHeight());
  DrawLookElement(painter, kElementFace, kElementNormal, nullptr, &whole, nullptr);
  DrawLookElement(painter, kElementSunkenEdge, kElementNormal, nullptr, &whole, nullptr);
  if (CountBars() != 0) {
    int32_t x, y, width, height;
    ContentRect(&x, &y, &width, &height);
    const VRect around(x, y, width, height);
    DrawLookElement(painter, kElementTextField, kElementNormal, nullptr, &around, nullptr);
  }
  // The heights differ when bottom toolbars stand above the status bar. With 20 and 48 a line is
  // drawn 20 above the bottom edge; with 20 and 20 there is nothing to separate.
  if (fStatusBarHeight != fBottomHeight) {
    const VRect line(-2, GetHeight() - fStatusBarHeight, GetWidth() + 4, 0);
    DrawLookElement(painter, kElementSeparator, kElementNormal, nullptr, &line, nullptr);
  }
}
