/*
 * Draws and operates one check box or drop-down arrow that is moved from cell to cell. A control
 * view owns a command and a control; the control finds the command through the view and keeps its
 * value there. PlaceOver has to come before drawing, hit testing or shrinking, because the
 * control's rectangle is worked out from the view's position each time. A click on a check box
 * changes the command's value and then leaves a message in the view, which TakeMessage hands out
 * once. A click on an arrow opens a list that reads its items from the same command.
 */
#include "toolbox/grids/VGridControls.h"

#include <algorithm>

#include "platform/host/HostDeviceContext.h"
#include "toolbox/graphics/LookElements.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VPoint.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/grids/GridColorRef.h"
#include "toolbox/grids/VGridView.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/PStrings.h"
#include "toolbox/values/VArrayString.h"
#include "toolbox/values/VBoolean.h"
#include "toolbox/values/VLong.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VCommand.h"
#include "toolbox/views/VDropWindow.h"
#include "toolbox/views/VViewScroller.h"

namespace {

// Pixels kept free on each side of the cell, so the room for a control is the cell's size less 4.
constexpr int32_t kInset = 2;
constexpr int16_t kDottedPattern = 3;
constexpr int16_t kGreyPattern = 10;
constexpr int32_t kEnabledArrowColor = 10;
constexpr int32_t kDisabledArrowColor = 21;
// Taken off the available height in GetPopupHeight, and only when that height is known.
constexpr int32_t kListRoomBelow = 3;
constexpr int32_t kTitleInsetX = 3;
constexpr int32_t kTitleInsetY = 2;
// Colours as 0x00BBGGRR.
constexpr COLORREF kEnabledInk = 0x000000;
constexpr COLORREF kEnabledFace = 0xFFFFFF;
constexpr COLORREF kMixedMark = 0x606060;
constexpr COLORREF kDisabledInk = 0xA0A0A0;
constexpr COLORREF kDisabledFace = 0xF0F0F0;
constexpr COLORREF kDisabledMixedMark = 0xC0C0C0;

// Without a system object the side is 12, as on systems other than XP.
int16_t CheckBoxSide() { return gVSystem && gVSystem->GetOSKind() == kOSWindowsXP ? 13 : 12; }

// With 20 pixels of room and a size of 7, the centre lies at start + 6 and the end at start + 13.
// A size larger than the room gives a place before start for the end alignment.
int32_t Place(int32_t start, int32_t room, int32_t size, int32_t alignment) {
  if (alignment == VGridControl::kCentre) return start + (room - size) / 2;
  if (alignment == VGridControl::kEnd) return start + room - size;
  return start;
}

// The starting 0 or false matters: GetState and Click treat a command without a value as off and
// not clickable.
std::unique_ptr<VCommand> CheckBoxCommand(bool holdsLong) {
  auto command = std::make_unique<VCommand>(kGridCheckBoxCommand);
  if (holdsLong) {
    command->SetLong(nullptr, 0, kRedrawNone);
  } else {
    command->SetValue(nullptr, VBoolean(false), false, kRedrawNone);
  }
  return command;
}

VArrayString* MakeItemArray(const std::vector<std::string>& items) {
  auto* array = new VArrayString(0);
  for (const std::string& item : items) {
    // A Pascal string of up to 255 characters and its length byte fill this buffer exactly.
    unsigned char bytes[256];
    ToPString(item, bytes);
    VStr<255> text;
    text.FromPString(bytes, kCharSetMac);
    array->AppendString(text, false);
  }
  return array;
}

}  // namespace

std::unique_ptr<VCommand> MakeGridDropDownCommand(const std::vector<std::string>& items) {
  auto command = std::make_unique<VCommand>(kGridDropDownCommand);
  command->SetValueArray(MakeItemArray(items), false);
  return command;
}

// The command is looked up once and not owned. The host must therefore hold its command before it
// makes the control, and must keep it as long as the control lives.
VGridControl::VGridControl(VFrame* host, int32_t commandNumber)
    : fHost(host), fCommand(host ? host->GetCommand(commandNumber) : nullptr) {}

bool VGridControl::IsEnabled() const { return fCommand && fCommand->IsEnabled(); }

// The result is in the coordinates of the host's parent. For a host at 100, 50 of 60 by 20 and a
// box of 12 aligned start and end, the left is 102 and the top is 52 + 16 - 12 = 56.
void VGridControl::GetRect(VRect& rect) const {
  int32_t x = 0, y = 0;
  fHost->GetPosition(&x, &y);
  const int32_t width = fHost->GetWidth() - 2 * kInset, height = fHost->GetHeight() - 2 * kInset;
  rect = VRect(Place(x + kInset, width, controlWidth, horizontalAlignment),
               Place(y + kInset, height, controlHeight, verticalAlignment), controlWidth, controlHeight);
}

bool VGridControl::HitTest(const VPoint& point) const {
  VRect rect;
  GetRect(rect);
  return rect.ContainsPoint(point);
}

// The result of Click is not passed on: true says that the point lay in the control.
bool VGridControl::HandleClickAt(const VPoint& point) {
  if (!HitTest(point)) return false;
  VClic clic(point.GetX(), point.GetY(), VSystem::GetTicks(), false, false, false, false, false, 1, 0);
  Click(clic);
  return true;
}

void VGridControl::Draw(VPainter& painter) {
  VRect rect;
  GetRect(rect);
  painter.SetLinePattern(kGreyPattern);
  painter.FrameRectCoords(rect.GetLeft(), rect.GetTop(), rect.GetWidth(), rect.GetHeight());
  // The pattern is put back so that later drawing with this painter gets plain lines.
  painter.SetLinePattern(0);
}

VGridCheckBox::VGridCheckBox(VFrame* host, bool threeState)
    : VGridControl(host, kGridCheckBoxCommand), fThreeState(threeState) {
  // The side is asked for once, at construction; the box sits at the lower left of the cell.
  const int16_t side = CheckBoxSide();
  SetControlSize(side, side);
  SetAlignment(kStart, kEnd);
}

// The result indexes the tables in Draw, so it has to stay within 0 to 2. A long of 5 reads as off
// with three states and as on with two.
int32_t VGridCheckBox::GetState() const {
  if (!fCommand || !fCommand->GetValue()) return 0;
  const int32_t value = fCommand->GetLong();
  if (fThreeState) return value == 1 || value == 2 ? value : 0;
  return value != 0 ? 1 : 0;
}

bool VGridCheckBox::Click(VClic&) {
  if (!fCommand || !fCommand->GetValue()) return false;
  if (fThreeState) {
    const int32_t value = fCommand->GetLong();
    // The cycle is 0, 1, 2, 0; any other number, which is shown as off, becomes 0 at the first
    // click.
    fCommand->SetLong(fHost, value == 0 ? 1 : value == 1 ? 2 : 0, kRedrawLater);
  } else {
    fCommand->SetValue(fHost, VBoolean(fCommand->GetLong() == 0), false, kRedrawLater);
  }
  // Sent after the value is set, so whoever takes the message finds the new value in the command.
  fHost->SendMessage(fHost, kGridCheckBoxCommand, reinterpret_cast<intptr_t>(this));
  return true;
}

namespace {

// The box in the look's states: off, on and mixed, each enabled or greyed. Drawn here rather than by the
// look's check-box element, which lays out a whole labelled control around its box.
void DrawGridCheckBoxBox(VPainter& painter, int32_t state, int32_t left, int32_t top, int32_t side) {
  const bool disabled = state == kElementDisabled || state == kElementDisabledChecked || state == kElementDisabledMixed;
  const COLORREF ink = disabled ? kDisabledInk : kEnabledInk;
  painter.SetLineRGB(ink);
  painter.SetFillRGB(disabled ? kDisabledFace : kEnabledFace);
  painter.PaintRectCoords(left, top, side, side);
  // For a side of 12 the inner square is 8 wide and starts 2 in. The mixed mark is then 6 by 6,
  // with 3 pixels free on each side.
  const int32_t l = left + 2, t = top + 2, inner = side - 4;
  if (state == kElementMixed || state == kElementDisabledMixed) {
    painter.SetFillRGB(disabled ? kDisabledMixedMark : kMixedMark);
    painter.FillRectCoords(l + 1, t + 1, inner - 2, inner - 2);
    return;
  }
  // Off needs no mark beyond the box itself.
  if (state != kElementOn && state != kElementDisabledChecked) return;
  painter.SetLineSize(2);
  // Two strokes make the tick. With an inner size of 8 it runs from (0, 4) down to (2, 7) and up
  // to (7, 0), counted from l and t.
  painter.DrawLineCoords(l, t + inner / 2, l + inner / 3, t + inner - 1);
  painter.DrawLineCoords(l + inner / 3, t + inner - 1, l + inner - 1, t);
  painter.SetLineSize(1);
}

}  // namespace

// The command gives both parts of the look: its enabled state chooses the table, its value the
// entry.
void VGridCheckBox::Draw(VPainter& painter) {
  static constexpr int32_t kEnabled[] = {kElementNormal, kElementOn, kElementMixed};
  static constexpr int32_t kDisabled[] = {kElementDisabled, kElementDisabledChecked, kElementDisabledMixed};
  const int32_t state = (IsEnabled() ? kEnabled : kDisabled)[GetState()];
  VRect box;
  GetRect(box);
  if (fTitle.GetLength() == 0) {
    DrawGridCheckBoxBox(painter, state, box.GetLeft(), box.GetTop(), box.GetWidth());
    return;
  }
  // The title right of the box in the column's font, their middles on one line.
  int32_t x = 0, y = 0;
  fHost->GetPosition(&x, &y);
  // The font has to be set before the line height and the title's width are measured.
  painter.SetFontByNumber(fFont.GetFontNumber());
  painter.SetFontSize(fFont.GetSize(), false);
  painter.SetStyle(fFont.GetStyle());
  const int32_t lineHeight = painter.GetLineHeight();
  const int32_t titleLeft = box.GetRight() + kTitleInsetX;
  // Room from the title's left to 3 pixels before the cell's right edge. In a cell 60 wide with a
  // box of 12 the title starts at 17 and has 40 pixels.
  const int32_t titleWidth = x + fHost->GetWidth() - kTitleInsetX - titleLeft;
  int32_t titleTop = y + fHost->GetHeight() - kTitleInsetY - lineHeight;
  int32_t boxTop = box.GetTop();
  const int32_t titleMiddle = titleTop + lineHeight / 2, boxMiddle = boxTop + box.GetHeight() / 2;
  // The part whose middle is lower moves up, so neither goes further down. In a cell 20 high with
  // a box of 12, a line of 14 has its middle at 11 and the box at 12: the box goes up by 1. With a
  // line of 10 the title's middle is 13 and the title goes up instead.
  if (titleMiddle > boxMiddle) {
    titleTop -= titleMiddle - boxMiddle;
  } else {
    boxTop -= boxMiddle - titleMiddle;
  }
  DrawGridCheckBoxBox(painter, state, box.GetLeft(), boxTop, box.GetWidth());
  // A cell too narrow for the title still shows its box.
  if (titleWidth <= 0) return;
  // A negative colour number in the font is drawn as 0.
  const int32_t color = fFont.GetColor() < 0 ? 0 : fFont.GetColor();
  painter.SetTextRGB(ToColorRef(color));
  if (fPressed) {
    painter.SetLinePattern(kDottedPattern);
    // The dotted frame follows the text and not the whole room, but a long title is cut at the
    // room's width.
    const int32_t measured = std::min(titleWidth, int32_t(painter.GetTextWidth(fTitle)));
    painter.FrameRectCoords(titleLeft - 2, titleTop - 1, measured + 4, lineHeight + 2);
    painter.SetLinePattern(0);
  }
  painter.DrawTextInBox(fTitle, 0, 0, titleLeft, titleTop, titleWidth, lineHeight, true);
}

// The list is created as a child of the host, and this control keeps a plain pointer to it. The
// arrow's square of 7 sits at the lower right of the cell.
VGridDropDown::VGridDropDown(VFrame* host)
    : VGridControl(host, kGridDropDownCommand), fList(new VGridDropDownList(host)) {
  SetControlSize(7, 7);
  SetAlignment(kEnd, kEnd);
}

// The list is the host's child and goes with it.
VGridDropDown::~VGridDropDown() = default;

bool VGridDropDown::Click(VClic& clic) {
  if (!fHost) return false;
  // The list covers the host from its upper left, so its place follows the cell the host was last
  // moved over. Both sizes are kept at 1 or more for very small cells.
  fList->SetPosition(0, 0, kRedrawNone);
  fList->SetSize(std::max(fHost->GetWidth() - 5, 1), std::max(fHost->GetHeight(), 1), kRedrawNone);
  // The list opens under the host and runs until a choice, Esc or a press outside.
  fList->OpenList(clic);
  return true;
}

void VGridDropDown::Draw(VPainter& painter) {
  VRect rect;
  GetRect(rect);
  const int32_t left = rect.GetLeft() + 1, top = rect.GetTop() + 1;
  if (fPressed) {
    painter.SetLinePattern(kDottedPattern);
    // The frame has the control's size but starts one pixel above its rectangle.
    painter.FrameRectCoords(left - 1, top - 2, rect.GetWidth(), rect.GetHeight());
    painter.SetLinePattern(0);
  }
  painter.SetLineRGB(painter.GetLookColor(IsEnabled() ? kEnabledArrowColor : kDisabledArrowColor));
  // Five pixels, then three, then one; lines end short of their last point.
  for (int32_t n = 0; n < 3; ++n) painter.DrawLineCoords(left + n, top + 1 + n, left + 5 - n, top + 1 + n);
}

// The arrow has no focus of its own; it passes focus on to the list.
void VGridDropDown::Activate() { fList->TakeFocus(); }

void VGridDropDown::Deactivate() { fList->LoseFocus(nullptr); }

// The command is stored here, before a derived constructor makes its control, since that control
// asks for it at once through GetCommand.
VGridControlView::VGridControlView(VFrame* parent, std::unique_ptr<VCommand> command)
    : VView(parent, nullptr), fCommand(std::move(command)) {
  // Drawn by the grid into each cell, never as a child of the pane.
  VFrame::SetVisible(false);
}

VGridControlView::~VGridControlView() {
  // The column is told first, while the control that knows it still exists, so that it drops its
  // pointer to this view.
  if (fControl && fControl->GetColumn()) fControl->GetColumn()->ForgetControlView(this);
  // The children (a drop-down's list) leave the command's controls while it is there.
  VView::PrepareToClose();
  // The control holds a plain pointer to the command and so goes first. A drop-down's destructor
  // does not touch its list, which may already be gone by now.
  fControl.reset();
  fCommand.reset();
}

// Other numbers give null; the request is not passed on to the parent.
VCommand* VGridControlView::GetCommand(int32_t number) {
  if (fCommand && number == fCommand->GetNumber()) return fCommand.get();
  return nullptr;
}

intptr_t VGridControlView::SendMessage(VFrame* sender, int32_t code, intptr_t parameter) {
  if (code == kGridCheckBoxCommand || code == kGridDropDownCommand) {
    // One message is kept: a second before TakeMessage replaces the first. Returning here keeps
    // both codes from the base view's handling.
    fMessage = code;
    return 1;
  }
  return VView::SendMessage(sender, code, parameter);
}

// Reading clears the message, so one click is reported once; 0 means that nothing was sent.
int32_t VGridControlView::TakeMessage() {
  const int32_t message = fMessage;
  fMessage = 0;
  return message;
}

// The rest of the cell does not count as the view, so a point beside the control is a miss.
bool VGridControlView::ContainsPoint(const VPoint& point) const { return fControl && fControl->HitTest(point); }

void VGridControlView::Draw(VPainter& painter) {
  if (fControl) fControl->Draw(painter);
}

// Tests the point against the control's rectangle, which Click below does not do. A disabled
// control takes neither.
bool VGridControlView::HandleClickAt(const VPoint& point) {
  if (!fControl || !IsEnabled()) return false;
  return fControl->HandleClickAt(point);
}

bool VGridControlView::Click(VClic& clic) {
  if (!fControl || !IsEnabled()) return false;
  return fControl->Click(clic);
}

// The state is kept in the command alone, so the view and its control cannot disagree.
void VGridControlView::SetEnabled(bool on) {
  if (fCommand) fCommand->SetEnabled(on, kRedrawNone);
}

bool VGridControlView::IsEnabled() const { return fCommand && fCommand->IsEnabled(); }

void VGridControlView::SetPressed(bool on) {
  if (fControl) fControl->SetPressed(on);
}

void VGridControlView::SetFont(const VGridFont& font) {
  if (fControl) fControl->SetFont(font);
}

// The column is not owned, yet the destructor calls it. A column that goes before the view has to
// be replaced by null here first.
void VGridControlView::SetColumn(VGridColumn* column) {
  if (fControl) fControl->SetColumn(column);
}

void VGridControlView::SetControlTitle(const VString& title) {
  if (fControl) fControl->SetTitle(title);
}

// Replaces the array inside the existing command, so the pointer the control holds stays valid.
// The view must have a command.
void VGridControlView::SetItems(const std::vector<std::string>& items) {
  fCommand->SetValueArray(MakeItemArray(items), false);
}

void VGridControlView::PlaceOver(int32_t x, int32_t y, int32_t width, int32_t height) {
  SetPosition(x, y, kRedrawNone);
  SetSize(std::max(width, 1), std::max(height, 1), kRedrawNone);
}

// The rectangle must be in the parent's coordinates, with the view already over the same cell. For
// a cell from 0 to 60, a box of 12 at the start leaves 14 to 60, and an arrow of 7 at the end
// leaves 0 to 51. A centred control leaves the rectangle as it is.
void VGridControlView::ShrinkForControl(VRect& rect) const {
  if (!fControl) return;
  int32_t horizontal = 0, vertical = 0;
  fControl->GetAlignment(&horizontal, &vertical);
  VRect control;
  fControl->GetRect(control);
  if (horizontal == VGridControl::kStart) {
    const int32_t right = rect.GetRight();
    // The right edge stays where it was; a control reaching past it leaves a width of 0, not a
    // negative one.
    rect = VRect(control.GetRight(), rect.GetTop(), std::max(right - control.GetRight(), 0), rect.GetHeight());
  } else if (horizontal == VGridControl::kEnd) {
    rect = VRect(rect.GetLeft(), rect.GetTop(), std::max(control.GetLeft() - rect.GetLeft(), 0), rect.GetHeight());
  }
}

// The same for top and bottom: in a cell 20 high, an arrow of 7 at the end begins at 11, so the
// rectangle keeps the upper 11 pixels.
void VGridControlView::ShrinkForControlVertically(VRect& rect) const {
  if (!fControl) return;
  int32_t horizontal = 0, vertical = 0;
  fControl->GetAlignment(&horizontal, &vertical);
  VRect control;
  fControl->GetRect(control);
  if (vertical == VGridControl::kStart) {
    const int32_t bottom = rect.GetBottom();
    rect = VRect(rect.GetLeft(), control.GetBottom(), rect.GetWidth(), std::max(bottom - control.GetBottom(), 0));
  } else if (vertical == VGridControl::kEnd) {
    rect = VRect(rect.GetLeft(), rect.GetTop(), rect.GetWidth(), std::max(control.GetTop() - rect.GetTop(), 0));
  }
}

// One flag sets both the kind of value in the command and the number of states, so Click writes
// back the kind of value the command began with.
VGridCheckBoxView::VGridCheckBoxView(VFrame* parent, bool holdsLong)
    : VGridControlView(parent, CheckBoxCommand(holdsLong)) {
  SetControl(std::make_unique<VGridCheckBox>(this, holdsLong));
}

// The command with its items exists before the arrow and its list are made, as both depend on it.
VGridDropDownView::VGridDropDownView(VFrame* parent, const std::vector<std::string>& items)
    : VGridControlView(parent, MakeGridDropDownCommand(items)) {
  SetControl(std::make_unique<VGridDropDown>(this));
}

// The rows are the base list's: its height, measured once on the screen, is 4 plus 10 points.
VGridDropDownList::VGridDropDownList(VFrame* host) : VTextDropDown(host), itemHeight(GetItemHeight()) {
  // The items are reached through this command whenever they are needed, so a later SetItems shows
  // without telling the list.
  BindCommand(kGridDropDownCommand);
  SetEnabled(true);
}

int32_t VGridDropDownList::GetListHeight(int32_t space) {
  // The rows lie inside the open list's frame.
  SetPopupBounds(popupBounds[0], popupBounds[1], popupBounds[2], space > 0 ? std::max(0, space - 2 * kDropFrame) : -1);
  // Uses the height just stored in the bounds, which is why they are set first.
  const int32_t rows = GetPopupHeight();
  // No rows gives 0 and not the height of an empty frame.
  return rows > 0 ? rows + 2 * kDropFrame : 0;
}

// With rows of 17 pixels, ten items ask for 7 * 17 = 119; if 100 are available, the result is 100
// - 3 = 97. An available height of 0 is a real limit and gives 0, while -1 sets none.
int32_t VGridDropDownList::GetPopupHeight() const {
  VCommand* command = GetCommand();
  VArrayValue* items = command ? command->GetValueArray() : nullptr;
  if (!items || items->GetCount() == 0) return 0;
  int32_t height = std::min<int32_t>(items->GetCount(), kMostRows) * itemHeight;
  if (popupBounds[3] >= 0) height = std::min(height, popupBounds[3] - kListRoomBelow);
  return std::max(height, 0);
}

bool VGridDropDownList::HasItems() const {
  VCommand* command = GetCommand();
  VArrayValue* items = command ? command->GetValueArray() : nullptr;
  return items && items->GetCount() >= 1;
}

// The window is stored first because BuildPopup does nothing without it. The rectangle is in the
// window's own coordinates, inside its frame.
void VGridDropDownList::FillDropWindow(VDropWindow* window) {
  fWindow = window;
  BuildPopup(VRect(kDropFrame, kDropFrame, window->GetWidth() - 2 * kDropFrame, window->GetHeight() - 2 * kDropFrame));
}

// The popup is taken down while the window is still known.
void VGridDropDownList::EmptyDropWindow() {
  DeletePopup();
  fWindow = nullptr;
}

void VGridDropDownList::BuildPopup(const VRect& rect) {
  // A second call while the popup stands changes nothing.
  if (!fWindow || popupList) return;
  // The base is named explicitly: a plain call would come back to this class's FillDropWindow. The
  // scroller and list are fetched afterwards, once the base has filled the window.
  VTextDropDown::FillDropWindow(fWindow);
  scroller = GetListScroller();
  popupList = GetListView();
  if (!scroller) return;
  scroller->SetPosition(rect.GetLeft(), rect.GetTop(), kRedrawNone);
  scroller->SetSize(rect.GetWidth(), rect.GetHeight(), kRedrawNone);
}

// Can be called again without harm. Clearing both pointers after the base has emptied the window
// lets BuildPopup work for the next opening.
void VGridDropDownList::DeletePopup() {
  if (!scroller && !popupList) return;
  VTextDropDown::EmptyDropWindow();
  scroller = nullptr;
  popupList = nullptr;
}

// Only the fourth value takes part in the height; GetListHeight passes the first three back
// unchanged.
void VGridDropDownList::SetPopupBounds(int32_t left, int32_t top, int32_t right, int32_t available) {
  popupBounds[0] = left;
  popupBounds[1] = top;
  popupBounds[2] = right;
  popupBounds[3] = available;
}

int32_t VGridDropDownList::PointsToPixels(int32_t points) {
  // Used when no device context can be made or it reports no resolution.
  int32_t dpi = 96;
  if (HDC screen = CreateCompatibleDC(nullptr)) {
    const int read = GetDeviceCaps(screen, LOGPIXELSX);
    if (read > 0) dpi = read;
    // A context from CreateCompatibleDC is owned by its maker and has to be deleted.
    DeleteDC(screen);
  }
  // Multiplying first keeps the precision: 10 points at 96 dots per inch are 960 / 72 = 13,
  // whereas 10 / 72 would already be 0.
  return points * dpi / 72;
}
