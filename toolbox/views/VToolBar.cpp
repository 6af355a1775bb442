/*
 * Builds a toolbar from its resource, lays out its items for the side it sits on and moves it
 * between the dock and a window of its own. The constructor decodes the resource and makes the
 * items while the layout is suspended; FinishFromResource then arranges and docks them. After that
 * a change of size goes through SetSize, which takes the measures for the current side and calls
 * ArrangeItems. Float shows a clone in a window and keeps the docked bar as its hidden owner; Idle
 * later carries out the way back. The dock side, the suspension flag and the floating window
 * pointer steer most methods.
 */
#include "toolbox/views/VToolBar.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "toolbox/graphics/LookElements.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/streams/ProgramResourceFile.h"
#include "toolbox/streams/VResourceFile.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VCheckRadioButton.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VCommand.h"
#include "toolbox/views/VColorChooser.h"
#include "toolbox/views/VDockView.h"
#include "toolbox/views/VEditBox.h"
#include "toolbox/views/VIconControl.h"
#include "toolbox/views/VKeyListener.h"
#include "toolbox/views/VLineWidthChooser.h"
#include "toolbox/views/VMenuButton.h"
#include "toolbox/views/VPatternChooser.h"
#include "toolbox/views/VPushButton.h"
#include "toolbox/views/VTextBox.h"
#include "toolbox/views/VTextDropDown.h"
#include "toolbox/views/VToolBarWindow.h"
#include "toolbox/views/VWindow.h"

namespace {

// 'XBAR' layout.
constexpr int32_t kSideAt = 0;
constexpr int32_t kFlagsAt = 1;
constexpr int32_t kXAt = 2;
constexpr int32_t kYAt = 6;
// A length byte and up to 31 characters: 32 bytes, which end where the count begins at 42.
constexpr int32_t kNameAt = 10;
constexpr int32_t kCountAt = 42;
// Four bytes of type code, then two of resource number; for 'XGRP' the number is the group's
// command.
constexpr int32_t kItemSize = 6;
// A menu toolbar's 'XMBA' holds two more names before its count.
constexpr int32_t kMenuCountAt = 106;

// The items follow the two-byte count, so they begin at 44 in an 'XBAR' and at 108 in an 'XMBA'.
int32_t CountOffset(TbTypeCode type) { return type == kMenuToolBarResourceType ? kMenuCountAt : kCountAt; }

constexpr uint8_t kFlagShown = 0x80;
constexpr uint8_t kFlag6 = 0x40;
constexpr uint8_t kFlagMovable = 0x20;
constexpr uint8_t kFlagFullWidth = 0x10;

constexpr int32_t kGripSpan = 10;
constexpr int32_t kSeparatorSpan = 8;
// Items are put out of view by their position, which leaves their own visible state untouched.
constexpr int32_t kOutOfSight = 1000;

bool IsSpace(const VFrame* frame) { return frame->GetFrameKind() == kSpaceKind; }

// The longs lie at offsets such as 2 and 6, which need not be aligned for an int32_t, hence the
// copy.
int32_t ReadLong(const uint8_t* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

}  // namespace

// The size is only a start: arranging a docked bar stretches the separator across the bar's
// thickness.
VSpace::VSpace(VFrame* parent, bool separatorLine) : VFrame(parent, nullptr), fSeparatorLine(separatorLine) {
  SetSize(kSeparatorSpan, kSeparatorSpan, kRedrawNone);
}

void VSpace::Draw(VPainter& painter) {
  if (!fSeparatorLine) return;
  // A groove across the middle, along the longer side.
  const bool across = GetHeight() >= GetWidth();
  const VRect line = across ? VRect(GetWidth() / 2, 0, 0, GetHeight()) : VRect(0, GetHeight() / 2, GetWidth(), 0);
  DrawLookElement(painter, kElementGroove, kElementNormal, nullptr, &line, nullptr);
}

VFrame* VSpace::Clone(VFrame* newParent, int32_t value) {
  auto* copy = new VSpace(newParent, fSeparatorLine);
  copy->CopyGeometry(newParent, *this, value);
  return copy;
}

// FinishFromResource is a separate step because virtual calls made while this class is being
// constructed reach VToolBar's own versions; a derived bar can call it from its own constructor,
// where its overrides count.
VToolBar::VToolBar(VDockView* dock, VPainter* painter, VResourceFile* file, int16_t number)
    : VToolBar(dock, painter, file, number, kToolBarResourceType) {
  FinishFromResource();
}

VToolBar::VToolBar(VDockView* dock, VPainter* painter, VResourceFile* file, int16_t number, TbTypeCode type)
    : VView(dock, nullptr), fOwnerProcess(CurrentProcessNumber()), fResourceNumber(number), fResourceType(type) {
  SetTemplateId(number);
  if (!file) return;
  bool owned = false;
  TbHandle resource = file->GetResource(type, number, &owned);
  if (!resource) return;
  const int32_t countAt = CountOffset(type);
  const int32_t itemsAt = countAt + 2;
  const int32_t size = file->GetResourceSize(resource);
  const auto* data = static_cast<const uint8_t*>(file->LockResourceData(resource));
  // The resource must hold everything up to the first item; a shorter one leaves an empty bar with
  // fRead false, so FinishFromResource does not dock it.
  if (!data || size < itemsAt) {
    if (data) file->UnlockResourceData(resource);
    file->ReleaseResourceHandle(resource);
    return;
  }
  // A side byte above 4 is read as floating.
  const uint8_t side = data[kSideAt] <= kDockBottom ? data[kSideAt] : kDockFloating;
  const uint8_t flags = data[kFlagsAt];
  fDockSide = side;
  fMovable = flags & kFlagMovable;
  fFlag6 = flags & kFlag6;
  // A menu toolbar always spans its side; its bit 4 asks for the overflow button instead.
  fFullWidth = type == kMenuToolBarResourceType || (flags & kFlagFullWidth);
  const int32_t x = ReadLong(data + kXAt);
  const int32_t y = ReadLong(data + kYAt);
  SetPosition(x, y, kRedrawNone);
  uint8_t name[32];
  std::memcpy(name, data + kNameAt, sizeof name);
  // The length byte comes from the resource, so it is capped to what the 32-byte copy can hold.
  name[0] = std::min<uint8_t>(name[0], 31);
  if (name[0] != 0) {
    VStr<255> reference = VStr<255>::VStrFromPString(name);
    VStr<255> title;
    file->GetStringReference(title, reference);
    SetText(title);
  }
  int16_t count;
  std::memcpy(&count, data + countAt, 2);
  // The count is bounded by the items the resource really holds.
  const int32_t held = (size - itemsAt) / kItemSize;
  // A 60-byte 'XBAR' holds (60 - 44) / 6 = 2 whole items, so a count of 5 becomes 2; a negative
  // count becomes 0.
  const int32_t n = std::clamp<int32_t>(count, 0, held);
  // The items are copied because the locked data is given back before AddItems makes the controls,
  // which are handed the same file.
  std::vector<uint8_t> items(data + itemsAt, data + itemsAt + size_t(n) * kItemSize);
  file->UnlockResourceData(resource);
  file->ReleaseResourceHandle(resource);
  fLayoutSuspended = 255;
  AddItems(painter, file, items.data(), n);
  // AddItems ends by lifting the suspension; it is set again so that nothing is arranged before
  // FinishFromResource.
  fLayoutSuspended = 255;
  fRead = true;
  fReadFlags = flags;
  fReadX = x;
  fReadY = y;
}

void VToolBar::FinishFromResource() {
  // Lifted even when nothing was read, so that a bar left empty still arranges items added to it
  // later.
  fLayoutSuspended = 0;
  if (!fRead) return;
  fRead = false;
  ArrangeItems();
  SetVisible(fReadFlags & kFlagShown);
  SetShown(fReadFlags & kFlagShown);
  if (VDockView* dock = GetDock()) dock->DockToolBar(this, fDockSide, fReadX, fReadY, false);
}

VToolBar::VToolBar(VFrame* newParent, VPainter*, const VToolBar& source, int16_t ownerProcess)
    : VView(newParent, nullptr), fOwnerProcess(ownerProcess), fLayoutSuspended(255) {
  // While the marker stands in fGrip, PlaceGrip neither makes nor moves a grip, so the copying of
  // the source's geometry cannot add one of its own.
  fGrip = GripMarker();
  VView::CopyGeometry(newParent, source, 0);
  fLayoutSuspended = source.fLayoutSuspended;
  fDockSide = source.fDockSide;
  SetShown(source.IsShown());
  fUserListed = source.fUserListed;
  fFlag6 = source.fFlag6;
  fFullWidth = source.fFullWidth;
  fPreviousSide = source.fPreviousSide;
  fSavedX = source.fSavedX;
  fSavedY = source.fSavedY;
  fOwnerProcess = source.fOwnerProcess;
  fResourceNumber = source.fResourceNumber;
  fResourceType = source.fResourceType;
  SetTemplateId(source.GetTemplateId());
  fGrip = nullptr;
  // The grip is the first child of its bar, so in the copy it is found by place. Without one,
  // fGrip stays null and ArrangeItems makes a new grip. fMovable is not copied and stays false.
  if (CountChildren() > 0 && source.IsGripMade()) fGrip = GetChild(1);
  fLayoutSuspended = 0;
  ArrangeItems();
}

VToolBar::~VToolBar() {
  // Covers a window still open here, for instance when CloseFloatingWindow found no parent and did
  // nothing.
  delete fFloatingWindow;
  fFloatingWindow = nullptr;
}

VDockView* VToolBar::GetDock() const { return dynamic_cast<VDockView*>(GetParent()); }

void VToolBar::AddItems(VPainter* painter, VResourceFile* file, const uint8_t* items, int32_t count) {
  // Keeps AddChild from arranging the whole bar again for each item made below.
  fLayoutSuspended = 1;
  // The grip has to come before the items: the copying constructor counts on it being child 1.
  PlaceGrip(painter);
  if (!fMovable && IsGripMade()) fGrip->SetVisible(false);
  VPushButton* previous = nullptr;  // the last button of the open group
  int32_t group = 0;                // the open group's number, 0 none
  bool groupPending = false;        // 'XGRP' just read: the next item decides
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t* item = items + size_t(i) * kItemSize;
    const TbTypeCode code = TbTypeCode(ReadLong(item));
    uint16_t number;
    std::memcpy(&number, item + 4, 2);
    const auto id = int16_t(number);
    // Opens a group for the push buttons that directly follow; any other item closes it. With XGRP
    // 500, XBUT, XBUT, XSPC, XBUT, the first two buttons are linked to each other and get command
    // 500, and the last one stays alone. A number of 0 opens no group.
    if (code == TbFourCC("XGRP")) {
      group = number;
      groupPending = true;
      previous = nullptr;
      continue;
    }
    VFrame* made = nullptr;
    switch (code) {
      case TbFourCC("XBUT"): {
        auto* button = new VPushButton(this, painter, file, id, 0);
        button->SetToolbarStyle(true);
        made = button;
        break;
      }
      case TbFourCC("XCCH"): made = new VColorChooser(this, painter, file, id, 0); break;
      case TbFourCC("XCHK"): made = new VCheckBox(this, painter, file, id, 0); break;
      case TbFourCC("XDRP"): made = new VTextDropDown(this, painter, file, id, 0); break;
      case TbFourCC("XEDT"): made = new VEditBox(this, painter, file, id, 0); break;
      case TbFourCC("XICO"): made = new VIconControl(this, painter, file, id, 0); break;
      case TbFourCC("XKLI"): made = new VKeyListener(this, painter, file, id, 0); break;
      case TbFourCC("XLCH"): made = new VLineWidthChooser(this, painter, file, id, 0); break;
      case TbFourCC("XMBU"): made = new VMenuButton(this, painter, file, id, 0); break;
      case TbFourCC("XPCH"): made = new VPatternChooser(this, painter, file, id, 0); break;
      case TbFourCC("XSPC"): made = new VSpace(this, true); break;
      case TbFourCC("XTSP"): made = new VSpace(this, false); break;
      case TbFourCC("XTXT"): made = new VTextBox(this, painter, file, id, 0); break;
      default:
        // Codes not listed above are left to the dock. With no dock, or a null answer, no item is
        // made, yet the entry still closes an open group.
        if (VDockView* dock = GetDock()) made = dock->CreateCustomItem(this, painter, file, code, id);
        break;
    }
    const bool isButton = code == TbFourCC("XBUT") && made;
    if (groupPending) {
      groupPending = false;
      if (!isButton) group = 0;
    } else if (!isButton) {
      group = 0;
    }
    if (group != 0 && isButton) {
      auto* button = static_cast<VPushButton*>(made);
      if (previous) {
        previous->SetNextInGroup(button);
        button->SetPreviousInGroup(previous);
      }
      button->SetGroupCommand(group);
      previous = button;
    } else {
      previous = nullptr;
    }
  }
  fLayoutSuspended = 0;
}

void VToolBar::PlaceGrip(VPainter*) {
  if (!fGrip) {
    // Making the grip adds a child, and AddChild may call ArrangeItems, which comes back here; the
    // marker makes that inner call return instead of creating a second grip.
    fGrip = GripMarker();
    auto* grip = new VDragArea(this);
    fGrip = grip;
  }
  if (!IsGripMade()) return;
  switch (fDockSide) {
    case kDockFloating: fGrip->SetPosition(kOutOfSight, kOutOfSight, kRedrawNone); break;
    case kDockTop:
    case kDockBottom:
      fGrip->SetPosition(2, 2, kRedrawNone);
      // The grip keeps 2 pixels free at both ends, so its length follows the bar's thickness; it
      // must be placed again whenever the bar's size changes.
      fGrip->SetSize(8, std::max(0, GetHeight() - 4), kRedrawNone);
      break;
    case kDockLeft:
    case kDockRight:
      fGrip->SetPosition(2, 2, kRedrawNone);
      fGrip->SetSize(std::max(0, GetWidth() - 4), 8, kRedrawNone);
      break;
    default: break;
  }
}

// The measures go over the items after the grip; leading separators are not counted.
int32_t VToolBar::GetRowWidth() const {
  // Starts with a margin of 2 at both ends. A movable bar with two buttons 24 wide and a separator
  // between them measures 4 + 10 + 24 + 8 + 24 = 70.
  int32_t total = 4;
  bool counted = false;
  for (int32_t i = 1; i <= CountChildren(); ++i) {
    const VFrame* child = GetChild(i);
    if (IsGrip(child)) {
      if (fMovable) total += kGripSpan;
      continue;
    }
    if (IsSpace(child)) {
      if (counted) total += kSeparatorSpan;
      continue;
    }
    counted = true;
    total += child->GetWidth();
  }
  return total;
}

int32_t VToolBar::GetColumnHeight() const {
  int32_t total = 4;
  bool counted = false;
  for (int32_t i = 1; i <= CountChildren(); ++i) {
    const VFrame* child = GetChild(i);
    if (IsLeftOutOfMeasures(child)) continue;
    if (IsGrip(child)) {
      if (fMovable) total += kGripSpan;
      continue;
    }
    if (IsSpace(child)) {
      if (counted) total += kSeparatorSpan;
      continue;
    }
    counted = true;
    total += child->GetHeight();
  }
  return total;
}

int32_t VToolBar::GetColumnWidth() const {
  int32_t widest = 0;
  for (int32_t i = 1; i <= CountChildren(); ++i) {
    const VFrame* child = GetChild(i);
    if (IsGrip(child) || IsSpace(child)) continue;
    widest = std::max(widest, child->GetWidth());
  }
  // Adds the two margins and keeps a minimum: a widest item of 22 gives 26, one of 10 gives 24,
  // and so does a bar with no items.
  return std::max(widest + 4, 24);
}

int32_t VToolBar::GetRowHeight() const {
  int32_t tallest = 0;
  for (int32_t i = 1; i <= CountChildren(); ++i) {
    const VFrame* child = GetChild(i);
    if (IsGrip(child) || IsSpace(child) || IsLeftOutOfMeasures(child)) continue;
    tallest = std::max(tallest, child->GetHeight());
  }
  return std::max(tallest + 4, 16);
}

// Plays through the wrapping without placing anything, though it does resize the separators, so
// ArrangeItems has to follow before drawing. With a width of 60, no grip and three items of 24 by
// 22, the third wraps (50 + 24 + 4 > 60) and the result is 4 + 22 + 2 + 22 = 50.
int32_t VToolBar::GetHeightForWidth(int32_t width) {
  int32_t x = 2, total = 4, rowHeight = 0;
  bool counted = false;
  for (int32_t i = 1; i <= CountChildren(); ++i) {
    VFrame* child = GetChild(i);
    if (IsGrip(child) || IsLeftOutOfMeasures(child)) continue;
    if (IsSpace(child)) {
      child->SetSize(kSeparatorSpan, 22, kRedrawNone);
      if (!counted) continue;
    }
    counted = true;
    // The test on rowHeight lets an item wider than the whole bar take the row it starts, instead
    // of leaving an empty row before it.
    if (x + child->GetWidth() + 4 > width && rowHeight > 0) {
      total += rowHeight + 2;
      rowHeight = 0;
      x = fMovable ? 14 : 2;
    }
    rowHeight = std::max(rowHeight, child->GetHeight());
    x += child->GetWidth();
  }
  return std::max(total + rowHeight, 24);
}

// The same walk turned by a quarter: items run down and a full column adds its width, with no gap
// between columns. A height of 60 and three items of 24 by 22 give 4 + 24 + 24 = 52.
int32_t VToolBar::GetWidthForHeight(int32_t height) {
  int32_t y = 2, total = 4, columnWidth = 0;
  bool counted = false;
  for (int32_t i = 1; i <= CountChildren(); ++i) {
    VFrame* child = GetChild(i);
    if (IsGrip(child)) continue;
    if (IsSpace(child)) {
      child->SetSize(kSeparatorSpan, 22, kRedrawNone);
      if (!counted) continue;
    }
    counted = true;
    if (y + child->GetHeight() + 2 > height && columnWidth > 0) {
      total += columnWidth;
      columnWidth = 0;
      y = fMovable ? 14 : 2;
    }
    columnWidth = std::max(columnWidth, child->GetWidth());
    y += child->GetHeight();
  }
  return std::max(total + columnWidth, 24);
}

void VToolBar::MeasureWrap(int32_t limit, int32_t* width, int32_t* height) {
  int32_t x = 4, widest = 0;
  bool counted = false;
  for (int32_t i = 1; i <= CountChildren(); ++i) {
    const VFrame* child = GetChild(i);
    if (IsGrip(child)) continue;
    if (IsSpace(child) && !counted) continue;
    counted = true;
    if (x + child->GetWidth() > limit) {
      widest = std::max(widest, x);
      x = 4;
    } else {
      x += child->GetWidth();
    }
  }
  // However small the limit, the width never falls below what the widest item needs. This also
  // ends the search in GetFloatingSize, as at some point no smaller limit gives a narrower bar.
  widest = std::max(widest, GetColumnWidth());
  *width = widest;
  *height = GetHeightForWidth(widest);
}

void VToolBar::GetFloatingSize(int32_t* width, int32_t* height) {
  const bool movable = fMovable;
  // The grip takes no room in a floating bar, so the measures must run as if the bar could not be
  // moved; both ways out restore the flag.
  fMovable = false;
  if (IsMenuToolBar()) {
    *width = GetColumnWidth();
    *height = GetHeightForWidth(*width);
    fMovable = movable;
    return;
  }
  int32_t bestWidth = GetRowWidth();
  int32_t bestHeight = GetHeightForWidth(bestWidth);
  double bestRatio = double(bestWidth) / std::max(1, bestHeight);
  int32_t reached = bestWidth;
  // Starts from the single row and lowers the limit by 5 until the bar gets narrower, then goes on
  // from that width, keeping the shape whose width to height ratio is nearest 1.33. A candidate of
  // 140 by 100 (1.4, off by 0.07) beats one of 200 by 100 (2.0, off by 0.67).
  for (;;) {
    int32_t limit = reached, w = reached, h = 0;
    bool narrower = false;
    while (limit >= 0) {
      limit -= 5;
      MeasureWrap(limit, &w, &h);
      if (w < reached) {
        narrower = true;
        break;
      }
    }
    if (!narrower || limit <= 0) break;
    const double ratio = double(w) / std::max(1, h);
    if (std::fabs(ratio - 1.33) < std::fabs(bestRatio - 1.33)) {
      bestRatio = ratio;
      bestWidth = w;
      bestHeight = h;
    }
    reached = w;
  }
  fMovable = movable;
  *width = bestWidth;
  *height = bestHeight;
}

void VToolBar::SetPosition(int32_t x, int32_t y, int16_t mode) {
  if (fFullWidth && (fDockSide == kDockTop || fDockSide == kDockBottom)) {
    // VView's SetSize sets just the width; the bar's own would measure and arrange the items
    // again.
    if (VFrame* dock = GetParent()) VView::SetSize(dock->GetWidth(), GetHeight(), kRedrawNone);
    x = 0;
  }
  VView::SetPosition(x, y, mode);
}

// Docked, the size asked for is ignored and the measures decide, so callers may pass anything.
// Floating, the size is taken as given, except that 0 by 0 asks a plain bar for its best shape.
void VToolBar::SetSize(int32_t width, int32_t height, int16_t mode) {
  VFrame* parent = GetParent();
  if (!parent) return;
  if (IsMenuToolBar()) width = std::max(width, GetColumnWidth());
  switch (fDockSide) {
    case kDockFloating:
      if (width == 0 && height == 0) GetFloatingSize(&width, &height);
      break;
    case kDockTop:
    case kDockBottom:
      width = fFullWidth ? parent->GetWidth() : GetRowWidth();
      height = GetRowHeight();
      break;
    case kDockLeft:
    case kDockRight:
      width = GetColumnWidth();
      height = GetColumnHeight();
      break;
    default: break;
  }
  // An unchanged size arranges nothing, so a change of items that keeps the size needs a call of
  // ArrangeItems.
  if (width == GetWidth() && height == GetHeight()) return;
  VView::SetSize(width, height, kRedrawNone);
  ArrangeItems();
  Invalidate(mode);
}

void VToolBar::ArrangeItems() {
  // Done first because it may create the grip, which must exist to be left out of the items below.
  PlaceGrip(nullptr);
  std::vector<VFrame*> items;
  for (int32_t i = 1; i <= CountChildren(); ++i)
    if (!IsGrip(GetChild(i))) items.push_back(GetChild(i));
  const auto hide = [](VFrame* f) { f->SetPosition(kOutOfSight, kOutOfSight, kRedrawNone); };
  switch (fDockSide) {
    case kDockFloating: {
      // Pass 1: the height of each row; pass 2: the places, with the same breaks.
      std::vector<int32_t> rows(1, 0);
      int32_t x = 2;
      bool start = true;
      for (VFrame* item : items) {
        // A bar docked left or right stretches its separators to its own width; they go back to 8
        // here so that both passes see the same widths.
        if (IsSpace(item)) item->SetSize(kSeparatorSpan, item->GetHeight(), kRedrawNone);
        // This test and the one in the second pass must stay the same, or the row index would run
        // past the heights collected here. In a bar 60 wide, items of 24 start at 2 and 26; the
        // third would end past the edge (50 + 24 + 2 = 76) and opens a row.
        if (!start && x + item->GetWidth() + 2 > GetWidth()) {
          rows.push_back(0);
          x = 2;
          start = true;
        }
        if (IsSpace(item) && start) continue;
        start = false;
        rows.back() = std::max(rows.back(), IsSpace(item) ? 0 : item->GetHeight());
        x += item->GetWidth();
      }
      size_t row = 0;
      x = 2;
      int32_t y = 2;
      start = true;
      for (VFrame* item : items) {
        if (!start && x + item->GetWidth() + 2 > GetWidth()) {
          y += rows[row] + 2;
          ++row;
          x = 2;
          start = true;
        }
        if (IsSpace(item)) {
          // A separator that would begin a row has nothing to separate and goes out of sight.
          if (start) {
            hide(item);
            continue;
          }
          item->SetSize(kSeparatorSpan, rows[row], kRedrawNone);
        }
        start = false;
        // Centres the item in its row: one 16 high in a row of 22 sits 3 lower than the row's top.
        item->SetPosition(x, y + (rows[row] - item->GetHeight()) / 2, kRedrawNone);
        x += item->GetWidth();
      }
      break;
    }
    case kDockTop:
    case kDockBottom: {
      // The height comes from the real items alone, as the separators are stretched to it
      // afterwards. An item 16 high beside one of 22 is placed at (22 - 16) / 2 + 2 = 5.
      int32_t rowHeight = 0;
      for (VFrame* item : items)
        if (!IsSpace(item)) rowHeight = std::max(rowHeight, item->GetHeight());
      int32_t x = 2;
      if (fMovable && IsGripMade()) {
        fGrip->SetPosition(x, (rowHeight - fGrip->GetHeight()) / 2 + 2, kRedrawNone);
        x += kGripSpan;
      }
      bool start = true;
      for (VFrame* item : items) {
        if (IsSpace(item)) {
          if (start) {
            hide(item);
            continue;
          }
          item->SetSize(kSeparatorSpan, rowHeight, kRedrawNone);
        }
        start = false;
        item->SetPosition(x, (rowHeight - item->GetHeight()) / 2 + 2, kRedrawNone);
        x += item->GetWidth();
      }
      break;
    }
    case kDockLeft:
    case kDockRight: {
      int32_t y = 2;
      if (fMovable && IsGripMade()) y += kGripSpan;
      bool start = true;
      for (VFrame* item : items) {
        if (IsSpace(item)) {
          if (start) {
            hide(item);
            continue;
          }
          // The separators take their length from the bar's width, so that is brought up to date
          // first. VView's version is called because the bar's own SetSize would lead back into
          // ArrangeItems.
          VView::SetSize(GetColumnWidth(), GetHeight(), kRedrawNone);
          item->SetSize(std::max(0, GetWidth() - 4), kSeparatorSpan, kRedrawNone);
        }
        start = false;
        item->SetPosition(2, y, kRedrawNone);
        y += item->GetHeight();
      }
      break;
    }
    default: break;
  }
}

void VToolBar::Draw(VPainter& painter) {
  const VRect whole(0, 0, GetWidth(), GetHeight());
  DrawLookElement(painter, kElementFace, kElementNormal, nullptr, &whole, nullptr);
  DrawLookElement(painter, kElementRaisedEdge, kElementNormal, nullptr, &whole, nullptr);
}

bool VToolBar::RightMouseDown(VClic& clic) {
  // A docked bar that cannot be moved, or one not listed for the user, has no context menu; the
  // click still counts as handled.
  if ((fDockSide != kDockFloating && !fMovable) || !fUserListed) return true;
  // GetCommand answers for the menu's commands only while this is set, so it must enclose the
  // whole call.
  fMenuShowing = true;
  ShowTextMenu(ProgramResourceFile(), fDockSide == kDockFloating ? kFloatingToolBarMenu : kDockedToolBarMenu,
               clic.GetX(), clic.GetY(), 0);
  fMenuShowing = false;
  return true;
}

intptr_t VToolBar::SendMessage(VFrame* sender, int32_t code, intptr_t parameter) {
  VDockView* dock = GetDock();
  if (code == kMsgStartDrag) {
    if (fMovable && dock) {
      dock->DragToolBar(this, parameter);
      return 1;
    }
    return 0;
  }
  // A floating bar does not take this message itself; it goes on to the parent.
  if (code == kMsgHideToolBar && fDockSide != kDockFloating) {
    if (GetParent()) {
      SetVisible(false);
      SetShown(false);
      if (dock) dock->Layout();
    }
    // No branch above takes this code, so sending it to itself passes it up to the parent.
    SendMessage(this, kMsgToolBarsChanged, 0);
    return 1;
  }
  return GetParent() ? GetParent()->SendMessage(sender, code, parameter) : 0;
}

void VToolBar::IdleAll(bool mouseDown) {
  if (fLayoutSuspended) return;
  // An invisible bar skips its items but must still run its own Idle, since a pending return from
  // floating is carried out there.
  if (!IsVisible() || IsHidden()) {
    Idle(mouseDown);
    return;
  }
  VView::IdleAll(mouseDown);
}

bool VToolBar::HandleClick(VClic& clic) {
  if (VView::HandleClick(clic)) return true;
  // Reached when VView did not handle the click; the menu opens on the press, not on the release.
  if (clic.IsRight() && !clic.IsUp()) return RightMouseDown(clic);
  return false;
}

VCommand* VToolBar::GetCommand(int32_t number) {
  // The range keeps the index inside the four slots: command 30 uses slot 0 and 33 slot 3. Each
  // command is made when first asked for and then stays with the bar.
  if (!fMenuShowing || number < kToolbarMenuCommand || number > kMsgToolbarsDialog) return VView::GetCommand(number);
  std::unique_ptr<VCommand>& command = fMenuCommands[size_t(number - kToolbarMenuCommand)];
  if (!command) command = std::make_unique<VCommand>(number);
  return command.get();
}

VFrame* VToolBar::Clone(VFrame* newParent, int32_t) { return new VToolBar(newParent, nullptr, *this, fOwnerProcess); }

void VToolBar::AddChild(VFrame* child) {
  VView::AddChild(child);
  if (!fLayoutSuspended) ArrangeItems();
}

void VToolBar::SetDockSide(uint8_t side) {
  // The old side is remembered on every call, even when the side stays the same.
  fPreviousSide = fDockSide;
  fDockSide = side;
}

void VToolBar::SaveState(VResourceFile* file) {
  if (!file) return;
  bool owned = false;
  TbHandle resource = file->GetResource(fResourceType, fResourceNumber, &owned);
  if (!resource) return;
  auto* data = static_cast<uint8_t*>(file->LockResourceData(resource));
  if (data && file->GetResourceSize(resource) >= CountOffset(fResourceType) + 2) {
    // Changes the shown bit alone: flags of 0xA0 become 0x20 for a hidden bar, and the rest stay
    // as read.
    data[kFlagsAt] = uint8_t((data[kFlagsAt] & ~kFlagShown) | (IsShown() ? kFlagShown : 0));
    const bool floating = fDockSide == kDockFloating;
    // A floating bar is saved with the side and place it had in the dock, since its present
    // position belongs to the screen.
    data[kSideAt] = floating ? fPreviousSide : fDockSide;
    const int32_t x = floating ? fSavedX : GetX();
    const int32_t y = floating ? fSavedY : GetY();
    std::memcpy(data + kXAt, &x, 4);
    std::memcpy(data + kYAt, &y, 4);
  }
  if (data) file->UnlockResourceData(resource);
  if (data) file->WriteResourceHandle(resource);
  file->ReleaseResourceHandle(resource);
}

void VToolBar::SetDrawMode(uint8_t mode) {
  // A non-zero mode also stops the arranging of added items and the idling; going back to 0 does
  // not arrange by itself.
  fLayoutSuspended = mode;
  for (int32_t i = 1; i <= CountChildren(); ++i) {
    VFrame* child = GetChild(i);
    if (child->IsControl()) static_cast<VControl*>(child)->SetDrawMode(mode);
  }
}

void VToolBar::SetVisible(bool visible) {
  // While the bar floats, its visibility is that of the window. To change the docked bar itself,
  // call VView's version, as Float and Idle do.
  if (fFloatingWindow) {
    fFloatingWindow->SetVisible(visible);
    return;
  }
  VView::SetVisible(visible);
}

bool VToolBar::IsVisible() const {
  if (fFloatingWindow) return fFloatingWindow->IsVisible();
  return VView::IsVisible();
}

void VToolBar::PrepareToClose() {
  // Comes before the base class's part because it does nothing once the parent is gone.
  CloseFloatingWindow();
  VView::PrepareToClose();
}

void VToolBar::Float(int32_t x, int32_t y) {
  VDockView* dock = GetDock();
  if (fFloatingWindow || !dock) return;
  VFrame* host = dock->GetWindowFrame();
  if (!host || !host->IsWindow()) return;
  // Side and place are kept before either is overwritten; Idle and SaveState rely on them to put
  // the bar back.
  fPreviousSide = fDockSide;
  fSavedX = GetX();
  fSavedY = GetY();
  fDockSide = kDockFloating;
  VView::SetPosition(x, y, kRedrawNone);
  fFloatingWindow = new VToolBarWindow(static_cast<VWindow*>(host)->GetOwnerTask(), this);
  // A menu toolbar floats as a menu toolbar.
  auto* copy = static_cast<VToolBar*>(Clone(fFloatingWindow, 0));
  copy->fMovable = false;
  copy->fDockSide = kDockFloating;
  // No measured width is 0, so the next SetSize in the dock sees a difference and arranges the
  // items again.
  VView::SetSize(0, GetHeight(), kRedrawNone);
  copy->SetSize(0, 0, kRedrawNone);
  int32_t width = 0, height = 0;
  copy->GetFloatingSize(&width, &height);
  if (const VString* title = copy->GetText()) fFloatingWindow->SetText(*title);
  fFloatingWindow->SetPosition(x, y, kRedrawNone);
  fFloatingWindow->SetSize(width, height, kRedrawNone);
  copy->VView::SetPosition(0, 0, kRedrawNone);
  copy->VView::SetSize(width, height, kRedrawNone);
  copy->ArrangeItems();
  copy->VView::SetVisible(true);
  fFloatingWindow->SetVisible(true);
  // With the window now set, the bar's own SetVisible would hide the window instead.
  VView::SetVisible(false);
}

void VToolBar::CloseFloatingWindow() {
  if (!fFloatingWindow || !GetParent()) return;
  VToolBarWindow* window = fFloatingWindow;
  // Cleared before the closing starts, so that visibility calls made meanwhile reach the bar and
  // not the window being closed.
  fFloatingWindow = nullptr;
  window->PrepareToClose();
  delete window;
}

void VToolBar::Idle(bool) {
  const int32_t code = fPendingRedock;
  VDockView* dock = GetDock();
  // A request made while the bar is not floating in a dock stays pending.
  if (code == 0 || fDockSide != kDockFloating || !dock) return;
  // Cleared before the work, so that an idle pass started from inside it does not redock twice.
  fPendingRedock = 0;
  CloseFloatingWindow();
  dock->UndockToolBar(this, false);
  // Only the request to dock shows the bar again; hiding or closing puts it back at its old side
  // without showing it.
  if (code == kMsgDockToolBar) {
    VView::SetVisible(true);
    SetShown(true);
  }
  dock->DockToolBar(this, fPreviousSide, fSavedX, fSavedY, false);
  SendMessage(this, kMsgToolBarsChanged, 0);
}
