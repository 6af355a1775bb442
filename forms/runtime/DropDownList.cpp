#include "forms/runtime/DropDownList.h"

#include <algorithm>
#include <cstring>

#include "forms/runtime/FormArrays.h"
#include "forms/runtime/FormDrawing.h"
#include "forms/runtime/FormLooks.h"
#include "forms/runtime/FormsRuntimeState.h"
#include "forms/runtime/TextScrollBars.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject.h"
#include "forms/runtime/VFormWindow.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostDeviceContext.h"
#include "platform/host/HostWaitPoint.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbNativeMenus.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbScreenDevices.h"
#include "platform/porting/TbTime.h"
#include "toolbox/graphics/LookElements.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/LookCodes.h"
#include "toolbox/system/NameComparison.h"
#include "toolbox/system/ProcessWindows.h"
#include "toolbox/system/WindowTable.h"
#include "toolbox/values/PStrings.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/views/TaskWindowEvents.h"
#include "toolbox/views/VWindow.h"

namespace {

constexpr uint8_t kKeyEnter = 3, kKeyReturn = 13, kKeyEscape = 27;
constexpr uint8_t kKeyLeft = 28, kKeyRight = 29, kKeyUp = 30, kKeyDown = 31;
constexpr uint8_t kKeyBackspace = 8, kKeyDelete = 127;
constexpr int32_t kListHeightLimit = 120;
constexpr int16_t kRowTextInset = 3;  // the text of a row from the list's left edge
constexpr uint32_t kTypeAheadTicks = 45;
// The list window: a plain box of its own in front of every window, told by its reference.
constexpr int16_t kListWindowProc = 34;
constexpr int32_t kListWindowRefCon = -1111;
const unsigned char kListWindowTitle[] = "\x08" "Combo Q9";
// A native pop-up shows at most this many elements; an empty one keeps its row.
constexpr int32_t kMostNativeItems = 255;
const char* const kEmptyItemText = " ";
// The loop waits this long for input before it looks where the mouse went.
constexpr uint32_t kLoopSleepTicks = 3;
// Held on an arrow or above or below the list, the list scrolls a row at most every 8 ticks near
// the bar and every 4 ticks farther from it.
constexpr uint32_t kNearScrollTicks = 8, kFarScrollTicks = 4;
constexpr int16_t kNearBarPixels = 20;


// The items measured in the object's font with the window's port.
struct ItemMeasure {
  const DropDownList* list;
  const RuntimeObjectRecord* record;
  int32_t widest = 0;
};

void MeasureItems(void* data) {
  auto* measure = static_cast<ItemMeasure*>(data);
  int16_t font = 0, size = 0;
  uint8_t face = 0;
  TbGetPortText(TbGetPort(), &font, &size, &face);
  if (measure->record->font > 0) TbTextFont(measure->record->font);
  TbTextSize(measure->record->size > 0 ? measure->record->size : kDefaultFontSize);
  TbTextFace(measure->record->style);
  const int32_t count = measure->list->ItemCount();
  for (int32_t n = 1; n <= count; ++n) {
    const std::string text = measure->list->GetArrayItemText(n);
    if (text == "-") continue;
    const int16_t length = int16_t(std::min<size_t>(text.size(), 255));
    measure->widest = std::max<int32_t>(measure->widest, TbTextWidth(text.data(), 0, length));
  }
  TbTextFont(font);
  TbTextSize(size);
  TbTextFace(face);
}

// Where the form window's view shows its (0, 0) on the screen; false without a window.
bool FormScreenOrigin(const VFormObject& owner, int32_t* x, int32_t* y) {
  const VFormWindow* window = owner.GetContext()->FindWindow();
  if (!window || !window->GetView()) return false;
  window->GetView()->GetScreenPosition(x, y);
  return true;
}

int16_t MainScreenBottom() {
  TbGDHandle main = TbGetMainDevice();
  return main && *main ? (*main)->gdRect.bottom : 32767;
}

}  // namespace
int32_t DropDownList::ItemCount() const {
  LangValue array;
  return fOwner.GetValue(array) ? HeldElementCount(array) : 0;
}

std::string DropDownList::GetArrayItemText(int32_t item) const {
  LangValue array;
  return fOwner.GetValue(array) ? ArrayElementText(array, item) : std::string();
}

bool DropDownList::IsSelectableItem(int32_t item) const {
  return item >= 1 && item <= ItemCount() && GetArrayItemText(item) != "-";
}

int32_t DropDownList::NextSelectableItem(int32_t from, int32_t step) const {
  const int32_t count = ItemCount();
  for (int32_t n = from + step; n >= 1 && n <= count; n += step)
    if (IsSelectableItem(n)) return n;
  return from;
}

int16_t DropDownList::GetItemRowHeight() const {
  const int16_t size = fOwner.GetRecord()->size > 0 ? fOwner.GetRecord()->size : kDefaultFontSize;
  return int16_t(size + 6);
}

int32_t DropDownList::VisibleRows() const {
  const int32_t rows = kListHeightLimit / GetItemRowHeight();
  const int32_t count = ItemCount();
  return rows < count ? rows : count;
}

// A list that would pass the bottom of the main screen opens above the object.
bool DropDownList::OpensAbove() const {
  int32_t x = 0, y = 0;
  if (!FormScreenOrigin(fOwner, &x, &y)) return false;
  const int32_t height = VisibleRows() * GetItemRowHeight();
  return y + fOwner.GetWindowRect().bottom + height > MainScreenBottom();
}

int32_t DropDownList::GetWidestItemWidth() const {
  ItemMeasure measure{this, fOwner.GetRecord()};
  WithFormPort(*fOwner.GetContext(), MeasureItems, &measure);
  return measure.widest + 4;
}

bool DropDownList::ListScrollBarWidth(int16_t* width) const {
  const bool has = ItemCount() > VisibleRows();
  if (width) *width = has ? kFormBarWidth : 0;
  return has;
}

// Under the object, from a pixel right of its left edge to 2 before its right one, or wider when
// the widest item and the scroll bar need it.
ObjectRect DropDownList::ListRect() const {
  const ObjectRect place = fOwner.GetWindowRect();
  const int16_t height = int16_t(VisibleRows() * GetItemRowHeight());
  int16_t bar = 0;
  ListScrollBarWidth(&bar);
  const int16_t left = int16_t(place.left + 1);
  const int16_t right = int16_t(std::max<int32_t>(left + GetWidestItemWidth() + bar, place.right - 2));
  if (OpensAbove()) return ObjectRect{int16_t(place.top - height), left, place.top, right};
  return ObjectRect{place.bottom, left, int16_t(place.bottom + height), right};
}

ObjectRect DropDownList::LocalListRect() const {
  const ObjectRect list = ListRect();
  return ObjectRect{0, 0, int16_t(list.bottom - list.top), int16_t(list.right - list.left)};
}

ObjectRect DropDownList::ScrollBarRect() const {
  const ObjectRect list = ListRect();
  if (!ListScrollBarWidth(nullptr)) return ObjectRect{list.top, list.right, list.top, list.right};
  return VerticalBarRect(list);
}

bool DropDownList::OpenListWindow() {
  int32_t x = 0, y = 0;
  if (!FormScreenOrigin(fOwner, &x, &y)) return false;
  const ObjectRect list = ListRect();
  const TbRect bounds{int16_t(y + list.top), int16_t(x + list.left), int16_t(y + list.bottom), int16_t(x + list.right)};
  // In the top layer, in front of a modal dialog that shows the form too; made hidden and shown as
  // a menu's window, so that the form's window keeps the activation and its focus.
  // The layer asked for is left as it was for whoever asked before: without a window table to
  // register the list in, nothing takes it.
  const int32_t pendingKind = GetNextWindowKind();
  SetNextWindowKind(kLayerTop);
  fWindow = NewProcessWindow(bounds, false, kListWindowTitle, false, kListWindowProc, kTbInFrontOfAll, false,
                             kListWindowRefCon);
  SetNextWindowKind(pendingKind);
  if (!fWindow) return false;
  TbSetWindowKind(fWindow, kTbMenuWindowKind);
  TbShowWindow(fWindow);
  return true;
}

void DropDownList::CloseListWindow() {
  if (!fWindow) return;
  TbWindowPtr window = fWindow;
  fWindow = nullptr;
  TbDisposeWindow(window);
}

void DropDownList::DrawListWindow() const {
  if (!fWindow) return;
  TbPort* saved = TbGetPort();
  TbSetPort(&fWindow->port);
  HDC dc = TbGetPortHDCOf(&fWindow->port);
  // The painter's text goes where it moved the pen, as in a window's buffer.
  const uint32_t align = SetTextAlign(dc, TA_BASELINE | TA_UPDATECP);
  {
    VPainter painter(dc, false);
    painter.SetLook(VEngine::GetFormLookKind());
    const ObjectRect list = LocalListRect();
    DrawLookElementIn(painter, kElementTextField, kElementNormal, std::string(), list);
    DrawListRows(painter, list);
    if (ListScrollBarWidth(nullptr))
      DrawVerticalBar(painter, VerticalBarRect(list), ListBarPosition());
  }
  SetTextAlign(dc, align);
  TbSetPort(saved);
}

void DropDownList::DrawListRows(VPainter& painter, const ObjectRect& list) const {
  for (int32_t item = fFirstVisible; item < fFirstVisible + VisibleRows(); ++item) DrawListRow(painter, item, list);
}

// A row stops before the scroll bar; rows out of view are not drawn.
void DropDownList::DrawListRow(VPainter& painter, int32_t item, const ObjectRect& list) const {
  const int32_t row = item - fFirstVisible;
  if (row < 0 || row >= VisibleRows()) return;
  int16_t bar = 0;
  ListScrollBarWidth(&bar);
  const ObjectRect line{int16_t(list.top + row * GetItemRowHeight()), list.left, int16_t(list.top + (row + 1) * GetItemRowHeight()),
                        int16_t(list.right - bar)};
  const std::string text = GetArrayItemText(item);
  if (text == "-") {
    DrawLookElementIn(painter, kElementMenuSeparator, kElementNormal, std::string(), line);
    return;
  }
  // A row shows its text from the left in the object's own font, as the object shows its choice,
  // the highlighted one in the look's selection colours: the look's menu items are centred in its
  // smaller menu font.
  const bool lit = item == fHighlighted;
  const int32_t ground = lit ? kLookColorSelection : kLookColorFieldBackground;
  painter.SetFillColor(ground);
  painter.SetBackColor(ground);
  painter.FillRectCoords(line.left, line.top, line.right - line.left, line.bottom - line.top);
  const ObjectRect inset{line.top, int16_t(line.left + kRowTextInset), line.bottom, line.right};
  DrawRecordTextIn(painter, *fOwner.GetRecord(), text, inset, 0,
                   painter.GetLookColor(lit ? kLookColorSelectedText : kLookColorText));
}

int32_t DropDownList::SelectableItemAt(int16_t v, int16_t h) const {
  const ObjectRect list = LocalListRect();
  int16_t bar = 0;
  ListScrollBarWidth(&bar);
  if (v < list.top || v >= list.bottom || h < list.left || h >= list.right - bar) return 0;
  const int32_t item = fFirstVisible + (v - list.top) / GetItemRowHeight();
  return IsSelectableItem(item) ? item : 0;
}

int32_t DropDownList::TrackNativePopUpMenu(int32_t current) {
  const int32_t count = std::min(ItemCount(), kMostNativeItems);
  int32_t x = 0, y = 0;
  if (count <= 0 || !FormScreenOrigin(fOwner, &x, &y)) return 0;
  TbNativeMenu menu = TbCreatePopupMenu();
  if (!menu) return 0;
  for (int32_t n = 1; n <= count; ++n) {
    TbNativeMenuItem item;
    const std::string text = GetArrayItemText(n);
    item.separator = text == "-";
    item.identifier = uint16_t(n);
    item.text = text.empty() ? kEmptyItemText : text;
    item.checked = n == current;
    TbAppendNativeMenuItem(menu, item);
  }
  const ObjectRect place = fOwner.GetWindowRect();
  const uint16_t chosen = TbTrackNativeMenu(menu, TbPoint{int16_t(y + place.bottom), int16_t(x + place.left)}, TbNativeMenuOwner{});
  TbDestroyNativeMenu(menu);
  return IsSelectableItem(chosen) ? chosen : 0;
}

void DropDownList::PrepareListForWheel(int32_t current) {
  fHighlighted = current;
  fFirstVisible = 1;
  ScrollListToHighlight();
}

BarPosition DropDownList::ListBarPosition() const {
  return BarPosition{fFirstVisible - 1, std::max(ItemCount() - VisibleRows(), 0), std::max(VisibleRows(), 1)};
}

void DropDownList::ScrollListAction(int16_t part) {
  const int32_t first = StepVerticalBar(ListBarPosition(), part) + 1;
  if (first == fFirstVisible) return;
  fFirstVisible = first;
  DrawListWindow();
}

void DropDownList::HandleWheel(int32_t delta) {
  if (delta != 0 && ListScrollBarWidth(nullptr))
    ScrollListAction(delta >= 2 ? kBarPartPageUp : delta == 1 ? kBarPartUp : delta == -1 ? kBarPartDown : kBarPartPageDown);
}

int32_t DropDownList::Key(uint8_t character) {
  if (character == kKeyEscape) return -1;
  if (character == kKeyReturn || character == kKeyEnter) return fHighlighted ? fHighlighted : -1;
  if (character == kKeyBackspace || character == kKeyDelete) return 0;
  const bool back = character == kKeyLeft || character == kKeyUp;
  if (!back && character != kKeyRight && character != kKeyDown) {
    const int32_t found = FindItemByTypedText(character);
    if (found) Highlight(found);
    return 0;
  }
  const int32_t from = fHighlighted ? fHighlighted : (back ? ItemCount() + 1 : 0);
  const int32_t next = NextSelectableItem(from, back ? -1 : 1);
  if (IsSelectableItem(next)) Highlight(next);
  return 0;
}

int32_t DropDownList::FindItemByTypedText(uint8_t character) const {
  DropDownTypeAhead& typeAhead = CurrentFormsRuntimeState().typeAhead;
  const uint32_t now = HostTicks();
  if (now - typeAhead.lastKey > kTypeAheadTicks) typeAhead.typed[0] = 0;
  typeAhead.lastKey = now;
  if (typeAhead.typed[0] < DropDownTypeAhead::kTypeAheadMost) typeAhead.typed[++typeAhead.typed[0]] = character;
  int32_t best = 0;
  unsigned char bestText[256] = {0};
  const int32_t count = ItemCount();
  for (int32_t n = 1; n <= count; ++n) {
    if (!IsSelectableItem(n)) continue;
    unsigned char text[256];
    ToPString(GetArrayItemText(n), text);
    if (CompareNames(text, typeAhead.typed) != 1) continue;
    if (best == 0 || CompareNames(text, bestText) == 2) {
      best = n;
      std::memcpy(bestText, text, size_t(text[0]) + 1);
    }
  }
  return best;
}

void DropDownList::Highlight(int32_t item) {
  const int32_t chosen = IsSelectableItem(item) ? item : 0;
  if (chosen == fHighlighted) return;
  fHighlighted = chosen;
  ScrollListToHighlight();
  DrawListWindow();
}

bool DropDownList::ScrollListToHighlight() {
  if (fHighlighted < 1) return false;
  const int32_t before = fFirstVisible;
  if (fHighlighted < fFirstVisible) fFirstVisible = fHighlighted;
  if (fHighlighted >= fFirstVisible + VisibleRows()) fFirstVisible = fHighlighted - VisibleRows() + 1;
  return fFirstVisible != before;
}

// The list's own event loop. It takes every event of the program while the list is open: presses,
// keys and the wheel are the list's, an activation of another window dismisses it, and updates are
// painted in place; an update that no window here paints stays for the program's loop, which then
// sees it when the list has closed.
class DropDownList::ListLoop {
 public:
  explicit ListLoop(DropDownList& list) : fList(list) { TbGetGlobalMouse(&fLastMouse); }
  ListLoop(const ListLoop&) = delete;
  ListLoop& operator=(const ListLoop&) = delete;

  // True when the list was accepted with its highlighted item.
  bool Run();

 private:
  enum class Outcome { kStay, kAccept, kDismiss };

  TbPoint Local(TbPoint global) const;
  bool InList(TbPoint local) const;
  static void WaitATick() { HostWaitOneTick(); }
  // Another process ran during the wait and closed the list with its form, or the form's window.
  bool Gone() const { return !fList.fWindow || !fList.fOwner.GetContext()->FindWindow(); }
  bool RunEvents();
  bool TrackDrag();
  void TrackScrollPart(int16_t part);
  void TrackThumb(int16_t grab);
  void TimedScroll(int16_t part, int16_t mouseV);
  Outcome Press(const TbEventRecord& event);
  Outcome Activation(const TbEventRecord& event) const;
  void FollowMouse();
  void Update(const TbEventRecord& event);

  DropDownList& fList;
  TbPoint fLastMouse{};
  uint32_t fLastScroll = 0;
  bool fScrolled = false;
};

TbPoint DropDownList::ListLoop::Local(TbPoint global) const {
  TbRect content{};
  TbGetWindowContentRect(fList.fWindow, &content);
  return TbPoint{int16_t(global.v - content.top), int16_t(global.h - content.left)};
}

bool DropDownList::ListLoop::InList(TbPoint local) const {
  const ObjectRect list = fList.LocalListRect();
  return list.Contains(local.v, local.h);
}

// The press that opened the list may still be held: once the mouse enters the list the press
// chooses as a drag does; released elsewhere, the list stays open for clicks and keys.
bool DropDownList::ListLoop::Run() {
  while (TbStillDown()) {
    TbPoint mouse{};
    TbGetGlobalMouse(&mouse);
    if (InList(Local(mouse))) return TrackDrag();
    WaitATick();
    if (Gone()) return false;
  }
  return RunEvents();
}

bool DropDownList::ListLoop::RunEvents() {
  for (;;) {
    TbEventRecord event{};
    const bool got = TbWaitNextEvent(kTbEveryEvent, &event, kLoopSleepTicks, nullptr);
    if (Gone()) {
      // What came meanwhile is the program's loop's to see.
      if (got && event.what != kTbNullEvent && event.what != kTbUpdateEvt) TbPostEventRecord(&event);
      fList.fHighlighted = 0;
      return false;
    }
    if (!got || event.what == kTbNullEvent) {
      FollowMouse();
      continue;
    }
    Outcome outcome = Outcome::kStay;
      switch (event.what) {
      case kTbMouseDown: outcome = Press(event); break;
      case kTbKeyDown:
      case kTbAutoKey: {
        const int32_t answer = fList.Key(uint8_t(event.message & 0xFF));
        outcome = answer > 0 ? Outcome::kAccept : answer < 0 ? Outcome::kDismiss : Outcome::kStay;
        break;
      }
      case kTbUpdateEvt: Update(event); break;
      case kTbActivateEvt: outcome = Activation(event); break;
      case kTbWheelEvent: fList.HandleWheel(int16_t(event.message)); break;
      default: break;
    }
    if (outcome == Outcome::kAccept) return true;
    if (outcome == Outcome::kDismiss) {
      fList.fHighlighted = 0;
      return false;
    }
  }
}

// The mouse moved over a row that can be chosen: that row is highlighted.
void DropDownList::ListLoop::FollowMouse() {
  TbPoint mouse{};
  TbGetGlobalMouse(&mouse);
  if (mouse.v == fLastMouse.v && mouse.h == fLastMouse.h) return;
  fLastMouse = mouse;
  const TbPoint local = Local(mouse);
  const int32_t item = fList.SelectableItemAt(local.v, local.h);
  if (item) fList.Highlight(item);
}

DropDownList::ListLoop::Outcome DropDownList::ListLoop::Press(const TbEventRecord& event) {
  TbWindowPtr under = nullptr;
  TbFindWindow(event.where, &under);
  const TbPoint local = Local(event.where);
  if (under != fList.fWindow || !InList(local)) return Outcome::kDismiss;
  fScrolled = false;
  if (fList.ListScrollBarWidth(nullptr)) {
    const ObjectRect bar = VerticalBarRect(fList.LocalListRect());
    if (bar.Contains(local.v, local.h)) {
      const BarPosition position = fList.ListBarPosition();
      const int16_t part = VerticalBarPartAt(bar, position, local.v);
      if (part == kBarPartThumb) {
        int16_t top = 0, bottom = 0;
        VerticalBarThumb(bar, position, &top, &bottom);
        TrackThumb(int16_t(local.v - top));
      } else if (part != kBarPartNone) {
        TrackScrollPart(part);
      }
      return Outcome::kStay;
    }
  }
  return TrackDrag() ? Outcome::kAccept : Outcome::kDismiss;
}

// While the button is down the row under the mouse is highlighted, none outside the list; above
// or below it the list scrolls a row. The release chooses the row highlighted then.
bool DropDownList::ListLoop::TrackDrag() {
  fScrolled = false;
  for (;;) {
    TbPoint mouse{};
    TbGetGlobalMouse(&mouse);
    const TbPoint local = Local(mouse);
    const ObjectRect list = fList.LocalListRect();
    if (local.v < list.top) TimedScroll(kBarPartUp, local.v);
    else if (local.v >= list.bottom) TimedScroll(kBarPartDown, local.v);
    fList.Highlight(fList.SelectableItemAt(local.v, local.h));
    if (!TbWaitMouseUp()) break;
    WaitATick();
    if (Gone()) return false;
  }
  return fList.fHighlighted != 0;
}

void DropDownList::ListLoop::TrackScrollPart(int16_t part) {
  for (;;) {
    TbPoint mouse{};
    TbGetGlobalMouse(&mouse);
    TimedScroll(part, Local(mouse).v);
    if (!TbWaitMouseUp()) return;
    WaitATick();
    if (Gone()) return;
  }
}

void DropDownList::ListLoop::TrackThumb(int16_t grab) {
  const ObjectRect bar = VerticalBarRect(fList.LocalListRect());
  for (;;) {
    TbPoint mouse{};
    TbGetGlobalMouse(&mouse);
    const BarPosition position = fList.ListBarPosition();
    const int32_t first = VerticalBarValueAt(bar, position, Local(mouse).v, grab) + 1;
    if (first != fList.fFirstVisible) {
      fList.fFirstVisible = first;
      fList.DrawListWindow();
    }
    if (!TbWaitMouseUp()) return;
    WaitATick();
    if (Gone()) return;
  }
}

// The first step of a press scrolls at once; held, it repeats at the pace its distance from the
// bar gives.
void DropDownList::ListLoop::TimedScroll(int16_t part, int16_t mouseV) {
  const ObjectRect bar = VerticalBarRect(fList.LocalListRect());
  const bool near = mouseV >= bar.top - kNearBarPixels && mouseV <= bar.bottom + kNearBarPixels;
  const uint32_t now = TbTickCount();
  if (fScrolled && now - fLastScroll < (near ? kNearScrollTicks : kFarScrollTicks)) return;
  fScrolled = true;
  fLastScroll = now;
  fList.ScrollListAction(part);
}

DropDownList::ListLoop::Outcome DropDownList::ListLoop::Activation(const TbEventRecord& event) const {
  TbWindowPtr window = TbWindowFromMessage(event.message);
  const bool activating = (event.modifiers & kTbActiveFlag) != 0;
  if (window == fList.fWindow ? !activating : activating) return Outcome::kDismiss;
  return Outcome::kStay;
}

// The list draws itself; the program's windows are painted as their own loop would. A window
// nothing here paints keeps its update: the loop then waits instead of taking it again at once.
void DropDownList::ListLoop::Update(const TbEventRecord& event) {
  TbWindowPtr window = TbWindowFromMessage(event.message);
  if (window == fList.fWindow) {
    TbBeginUpdate(window);
    fList.DrawListWindow();
    TbEndUpdate(window);
    return;
  }
  if (VWindow* owner = window ? VWindow::FromMacWindow(window) : nullptr) {
    PaintWindowUpdate(owner);
    return;
  }
  HostWaitForDescriptors(kLoopSleepTicks * kHostTickNanoseconds);
}

int32_t DropDownList::TrackDropDownList(int32_t highlighted) {
  if (fWindow || VisibleRows() <= 0) return 0;
  fHighlighted = IsSelectableItem(highlighted) ? highlighted : 0;
  fFirstVisible = 1;
  ScrollListToHighlight();
  TbPort* saved = TbGetPort();
  if (!OpenListWindow()) return 0;
  // The object is drawn pressed while its list is open.
  fOwner.Invalidate();
  DrawListWindow();
  ListLoop loop(*this);
  const bool accepted = loop.Run();
  CloseListWindow();
  // A form window closed meanwhile took its port with it.
  if (fOwner.GetContext()->FindWindow()) TbSetPort(saved);
  fOwner.Invalidate();
  const int32_t chosen = accepted ? fHighlighted : 0;
  fHighlighted = 0;
  return chosen;
}
