// AWindowDesc: the window's record holds the description's id in its reference value, and the
// window table holds the two callbacks the update and the native click run in the owning process.
// The item list resource is read bounded by its handle's size: an item that would run past the end
// ends the list there.
#include "toolbox/dialogs/AWindowDesc.h"

#include <algorithm>
#include <cstring>

#include "platform/porting/TbCursor.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbShapes.h"
#include "toolbox/dialogs/AEventHandler.h"
#include "toolbox/dialogs/ADrawnViews.h"
#include "toolbox/dialogs/AControlViews.h"
#include "toolbox/dialogs/AScrollerView.h"
#include "toolbox/dialogs/ATextEditView.h"
#include "toolbox/dialogs/AView.h"
#include "toolbox/dialogs/InterfaceFont.h"
#include "toolbox/dialogs/WindowFramework.h"
#include "toolbox/system/ColorWrappers.h"
#include "toolbox/system/FrameClientBounds.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/ShellGlobals.h"
#include "toolbox/system/UpdateRecords.h"
#include "toolbox/system/WindowTable.h"

namespace {

// Builds a window's views from an item list resource, draws them, and passes events, focus and
// edit commands to them. Open ties the window to this description by id, places a window not yet
// visible, builds and lays out the items, gives the first focus and installs the callbacks last.
// The list's order is shared by all of this: items are numbered from one, drawn first to last, and
// searched last to first for a point. A deleted view leaves a null entry, so numbers stay fixed. A
// press sets the item that later moves and the release go to.
constexpr TbTypeCode kTypeItemList = TbFourCC("DITL");
constexpr TbTypeCode kTypeWindowBounds = TbFourCC("DLOG");
constexpr TbTypeCode kTypeItemAttributes = TbFourCC("Item");
constexpr int32_t kItemAttributesSize = 22;
constexpr int16_t kDefaultSide = 200;
constexpr int16_t kToolbarClearance = 50;
constexpr uint8_t kItemDisabledBit = 0x80;
constexpr uint8_t kItemTypeMask = 0x7F;
constexpr int32_t kItemHeadSize = 14;  // reserved long, rectangle, type, length
constexpr uint8_t kTab = 9, kReturn = 13, kEscape = 27;
// Picture numbers that stand for drawn items in the item lists.
constexpr int16_t kPictureFrame = 825;
constexpr int16_t kPictureLines[] = {824, 826, 828};

// High byte first: 0x01 0x2C gives 300, and 0xFF 0xFF gives -1 through the signed conversion.
int16_t Big16(const uint8_t* p) { return int16_t(uint16_t(p[0]) << 8 | p[1]); }

TbRect BigRect(const uint8_t* p) { return TbRect{Big16(p), Big16(p + 2), Big16(p + 4), Big16(p + 6)}; }

// Makes a port current for a scope and puts the previous one back.
class PortScope {
 public:
  explicit PortScope(TbWindowPtr window) : fSaved(TbGetPort()) {
    if (window) TbSetPort(&window->port);
  }
  ~PortScope() { TbSetPort(fSaved); }
  PortScope(const PortScope&) = delete;
  PortScope& operator=(const PortScope&) = delete;

 private:
  TbPort* fSaved;
};

// A rectangle that leaves the main screen is moved back into it, and centred on an axis it is larger
// on, so that a window placed on a larger screen opens inside this one.
void CenterRectIfOffscreen(TbRect* rect) {
  TbRect screen{};
  GetMainClientBounds(&screen, true);
  const int32_t width = rect->right - rect->left, height = rect->bottom - rect->top;
  const int32_t screenWidth = screen.right - screen.left, screenHeight = screen.bottom - screen.top;
  int32_t left = rect->left, top = rect->top;
  // The clamp needs a lower limit not above its upper one, which holds only when the rectangle
  // fits, so larger ones take the other branch. On a screen from 0 to 800, a width of 300 at 700
  // moves to 500, and a width of 1000 gives -100, an equal overhang on both sides.
  if (width > screenWidth) left = screen.left + (screenWidth - width) / 2;
  else left = std::clamp<int32_t>(left, screen.left, screen.right - width);
  if (height > screenHeight) top = screen.top + (screenHeight - height) / 2;
  else top = std::clamp<int32_t>(top, screen.top, screen.bottom - height);
  TbOffsetRect(rect, int16_t(left - rect->left), int16_t(top - rect->top));
}

AWindowDesc* DescOfData(int32_t id) { return FindWindowDesc(id); }

void UpdateCallback(TbWindowPtr window, int32_t id) {
  AWindowDesc* desc = DescOfData(id);
  // The callback carries an id and looks the description up each time, so a call for one no longer
  // found, or one now tied to another window, ends here.
  if (!desc || desc->GetWindowRecord() != window || !desc->IsLive()) return;
  PortScope port(window);
  desc->Update();
}

// A native click or a redraw asked without an event: the whole window is laid out and drawn again.
void EventCallback(TbWindowPtr window, int32_t id) {
  AWindowDesc* desc = DescOfData(id);
  if (!desc || desc->GetWindowRecord() != window || !desc->IsLive()) return;
  PortScope port(window);
  InvalidateWindowRect(window, &window->port.portRect);
  desc->Layout();
  desc->Update();
}

}  // namespace

AWindowDesc* WindowDescOfRecord(TbWindowPtr window) {
  if (!window) return nullptr;
  AWindowDesc* desc = FindWindowDesc(TbGetWRefCon(window));
  // The reference value may have been set by other code and match some id by chance, so the
  // description must also name this window as its own.
  return desc && desc->GetWindowRecord() == window ? desc : nullptr;
}

AWindowDesc::AWindowDesc() : fId(RegisterWindowDesc(this)) {}

AWindowDesc::~AWindowDesc() {
  // Unregistered first, so a callback during the rest of the teardown finds no description.
  UnregisterWindowDesc(fId);
  // Only an opened description put its handlers on the window; a dialog's window keeps the dialog's.
  if (fWindow && TbIsWindow(fWindow) && fEventHandler) {
    SetWindowHandlerPair(fWindow, nullptr, 0, nullptr, nullptr);
    SetWindowHandlerPair2(fWindow, nullptr, 0, nullptr, nullptr);
  }
  delete fEventHandler;
  fEventHandler = nullptr;
  // A view's destructor empties its entry, so each is deleted once.
  std::vector<AView*> items;
  // Moved to a local list because each view's destructor calls ForgetItem, which walks fItems; it
  // then finds that list empty instead of changing the one being walked here.
  items.swap(fItems);
  for (AView* item : items) {
    if (!item) continue;
    item->SetItemIndex(-1);
    delete item;
  }
}

// Entries are emptied and not erased, since item numbers are places in the list. The focus index
// may go on pointing at the empty entry, for which GetFocusedItem answers null; the direct
// pointers are cleared so that none outlives the view.
void AWindowDesc::ForgetItem(AView* item) {
  for (AView*& entry : fItems)
    if (entry == item) entry = nullptr;
  if (fPressedItem == item) fPressedItem = nullptr;
  if (fSavedFocus == item) fSavedFocus = nullptr;
  if (fActiveEdit == item) fActiveEdit = nullptr;
}

int32_t AWindowDesc::Open(TbWindowPtr window) {
  fWindow = window;
  if (!window) return kItemListMissing;
  TbSetWRefCon(window, fId);
  if (!fEventHandler) fEventHandler = new AEventHandler(this);
  fFocusIndex = -1;
  PortScope port(window);
  if (!window->visible) {
    TbRect bounds{};
    int16_t width = 0, height = 0;
    GetDefaultBounds(&bounds, &width, &height);
    // Without a stored place, the size alone makes a rectangle at the origin, in the order top,
    // left, bottom, right. With a tool bar 30 high the lowest top is 80, so a window 200 high is
    // shifted to run from 80 to 280.
    if (TbEmptyRect(&bounds)) bounds = TbRect{0, 0, height, width};
    const int16_t lowest = int16_t(GetToolBarHeight(-1) + kToolbarClearance);
    if (bounds.top < lowest) TbOffsetRect(&bounds, 0, int16_t(lowest - bounds.top));
    // Runs after the tool bar shift, so fitting on the screen wins: a tall window may be moved up
    // again over the clearance.
    CenterRectIfOffscreen(&bounds);
    TbMoveWindow(window, bounds.left, bounds.top, false);
    TbSizeWindow(window, int16_t(bounds.right - bounds.left), int16_t(bounds.bottom - bounds.top), true);
  }
  BeforeBuild();
  const int32_t built = BuildItems(window->port.portRect);
  if (built == 0) ItemsBuilt(window->port.portRect);
  if (WindowEntry* entry = GetWindowEntryPtr(window, true)) {
    // fGrowLimits holds sizes, not a place: top and left are the least height and width, bottom
    // and right the greatest.
    entry->minHeight = fGrowLimits.top;
    entry->minWidth = fGrowLimits.left;
    entry->maxHeight = fGrowLimits.bottom;
    entry->maxWidth = fGrowLimits.right;
  }
  Layout();
  FocusNext();
  // Installed last, because an update arriving earlier would draw a list that is half built and
  // not laid out.
  SetWindowHandlerPair(window, UpdateCallback, fId, nullptr, nullptr);
  SetWindowHandlerPair2(window, EventCallback, fId, nullptr, nullptr);
  return built;
}

// An index of -1 appends; an index within the list overwrites that entry without deleting the view
// in it, so ReplaceItem deletes the old one beforehand. The item is told its place, which SetFocus
// relies on.
int32_t AWindowDesc::AddItem(AView* item, int32_t index) {
  int32_t answer = index;
  if (index == -1) {
    fItems.push_back(item);
    answer = int32_t(fItems.size()) - 1;
  } else if (index >= 0 && index < int32_t(fItems.size())) {
    fItems[size_t(index)] = item;
  }
  if (item) item->SetItemIndex(answer);
  return answer;
}

bool AWindowDesc::GetItemAttributes(int16_t, ItemAttributes* out) {
  if (!out) return false;
  const unsigned char emptyName[1] = {0};
  TbHandle resource = TbGetNamedResource(kTypeItemAttributes, emptyName);
  // Kept across the reset, so that when the resource is missing or too short the caller still has
  // its own first and second, beside the interface font and size.
  const int32_t first = out->first, second = out->second;
  *out = ItemAttributes{};
  out->font = InterfaceFontNumber;
  out->size = InterfaceFontSize;
  out->first = first;
  out->second = second;
  if (!resource || !*resource || TbGetHandleSize(resource) < kItemAttributesSize) return false;
  // Words in host order, as the resource loader swapped them.
  int16_t w[8];
  const uint8_t* p = reinterpret_cast<const uint8_t*>(*resource);
  int16_t font, size;
  std::memcpy(&font, p, 2);
  std::memcpy(&size, p + 2, 2);
  out->face = p[4];
  // Copied by bytes, as the data need not be aligned. Two words, the face byte and one skipped
  // byte come to 6, and eight words of 2 bytes end at 22, the size tested above.
  std::memcpy(w, p + 6, sizeof w);
  out->font = font == -1 ? InterfaceFontNumber : font;
  out->size = size == -1 ? InterfaceFontSize : size;
  out->number32 = w[0];
  out->number16 = w[1];
  out->positive = w[1] > 0;
  out->flags = uint16_t(w[2]);
  out->first = w[3];
  out->second = w[4];
  out->linkA = w[5];
  out->linkB = w[6];
  out->helpNumber = w[7];
  return true;
}

void AWindowDesc::Update() {
  if (!fWindow) return;
  BeginWindowUpdate(fWindow);
  DrawItems();
  EndWindowUpdate(fWindow);
}

// The focused view has the first say. True means that view took the key; after DefaultKey the
// answer is false even for Tab or Return, whose effect is in the focus or fDismissCode.
bool AWindowDesc::KeyDown(const TbEventRecord& event) {
  const uint8_t character = uint8_t(event.message & 0xFF);
  AView* focused = GetFocusedItem();
  if (focused && focused->KeyDown(character, event.modifiers)) return true;
  DefaultKey(character, event.modifiers);
  return false;
}

void AWindowDesc::MouseDown(const TbEventRecord& event) {
  PortScope port(fWindow);
  TbPoint point = event.where;
  // The conversion uses the current port's origin, so the port scope has to come first; the
  // release and wheel handlers do the same.
  TbGlobalToLocal(&point);
  PressAt(point, event.modifiers);
}

void AWindowDesc::MouseUp(const TbEventRecord& event) {
  PortScope port(fWindow);
  TbPoint point = event.where;
  TbGlobalToLocal(&point);
  ReleaseAt(point, event.modifiers);
}

void AWindowDesc::WheelEvent(const TbEventRecord& event) {
  PortScope port(fWindow);
  TbPoint point = event.where;
  TbGlobalToLocal(&point);
  AView* item = FindItemAt(point);
  if (item && item->IsEnabled()) item->Wheel(int32_t(event.message), event.modifiers);
}

void AWindowDesc::Activate(bool active) { ActivateItems(active); }

void AWindowDesc::Idle() {
  YieldIfSliceOver();
  IdleFocused();
}

void AWindowDesc::MouseMoved(TbPoint point) {
  if (fTracking) {
    if (fPressedItem) fPressedItem->TrackMouse(point);
    return;
  }
  AdjustCursor(point, 0);
}

// The items over a background of the look, each drawn only where it meets the port.
void AWindowDesc::DrawItems() {
  if (!fWindow) return;
  TbPort* saved = TbGetPort();
  TbRegion* clip = TbNewRgn();
  if (clip) TbGetClip(clip);
  TbSetPort(&fWindow->port);
  const TbRect port = fWindow->port.portRect;
  TbClipRect(&port);
  TbRGBColor back{};
  TbGetBackColor(&back);
  SetLookBackgroundColor();
  TbEraseRect(&port);
  TbBackColor(kClassicWhite);
  // During an update only the items that meet what is to be drawn again are drawn: a window moved
  // over this one uncovers a strip, not the whole window.
  const bool updating = fWindow->savedVisRgn != nullptr;
  for (size_t i = 0; i < fItems.size(); ++i) {
    AView* item = fItems[i];
    if (!item || !item->IsVisible()) continue;
    TbRect hit, meet;
    // The hit rectangle takes in frame and focus ring, so an item is redrawn even when just its
    // ring was uncovered.
    item->GetHitRect(&hit);
    if (!TbSectRect(&hit, &port, &meet)) continue;
    if (updating && !TbRectInRgn(&hit, fWindow->port.visRgn)) continue;
    // Redraw can narrow the clip to its own item, so it is opened again to the whole port before
    // the next one.
    TbClipRect(&port);
    item->Redraw();
  }
  TbRGBBackColor(&back);
  if (clip) {
    TbSetClip(clip);
    TbDisposeRgn(clip);
  }
  TbSetPort(saved);
}

void AWindowDesc::ActivateItems(bool active) {
  for (size_t i = 0; i < fItems.size(); ++i)
    if (fItems[i]) fItems[i]->Activate(active);
  if (active) {
    // SetFocus refuses an item disabled in the meantime, and the window then stays without focus.
    // ForgetItem has cleared the pointer if the view was deleted.
    if (fSavedFocus) SetFocus(fSavedFocus);
    fSavedFocus = nullptr;
  } else {
    fSavedFocus = GetFocusedItem();
    SetFocus(nullptr);
  }
}

void AWindowDesc::IdleFocused() {
  if (AView* focused = GetFocusedItem()) focused->Idle();
}

void AWindowDesc::AdjustCursor(TbPoint point, uint16_t modifiers) {
  if (!fWindow || TbFrontWindow() != fWindow) return;
  AView* item = FindItemAt(point);
  if (item && item->HasOwnCursor()) item->AdjustCursor(point, modifiers);
  else TbSetCursor(TbArrowCursor());
}

bool AWindowDesc::CutFocused() {
  AView* f = GetFocusedItem();
  return f && f->DoCommand(kEditCommandCut, 0, 0);
}
bool AWindowDesc::CopyFocused() {
  AView* f = GetFocusedItem();
  return f && f->DoCommand(kEditCommandCopy, 0, 0);
}
bool AWindowDesc::PasteFocused() {
  AView* f = GetFocusedItem();
  return f && f->DoCommand(kEditCommandPaste, 0, 0);
}
bool AWindowDesc::ClearFocused() {
  AView* f = GetFocusedItem();
  return f && f->DoCommand(kEditCommandClear, 0, 0);
}
bool AWindowDesc::SelectAllFocused() {
  AView* f = GetFocusedItem();
  return f && f->DoCommand(kEditCommandSelectAll, 0, 0);
}

void AWindowDesc::FocusNext() {
  const int32_t count = int32_t(fItems.size());
  int32_t at = fFocusIndex;
  for (int32_t step = 0; step < count; ++step) {
    // Wraps round and stops after one full round. With three items and the focus on the last, the
    // order tried is 0, 1, 2, the final one being the item itself, which SetFocus accepts as
    // already focused if it is still enabled.
    at = at + 1 >= count ? 0 : at + 1;
    if (fItems[size_t(at)] && SetFocus(fItems[size_t(at)])) return;
  }
}

void AWindowDesc::FocusPrevious() {
  const int32_t count = int32_t(fItems.size());
  // Without a focus the search starts one past the end, so the last item is tried first.
  int32_t at = fFocusIndex < 0 ? count : fFocusIndex;
  for (int32_t step = 0; step < count; ++step) {
    at = at - 1 < 0 ? count - 1 : at - 1;
    if (fItems[size_t(at)] && SetFocus(fItems[size_t(at)])) return;
  }
}

bool AWindowDesc::SetFocus(AView* item) {
  if (item && !item->IsEnabled()) return false;
  // SetFocused draws the ring directly in the current port, which must therefore be this window's.
  PortScope port(fWindow);
  AView* focused = GetFocusedItem();
  if (!item) {
    // Changed before the view is told, so that GetFocusedItem no longer names it when it redraws
    // or reacts.
    fFocusIndex = -1;
    if (focused) focused->SetFocused(false);
    return true;
  }
  if (item == focused) return true;
  if (!item->CanFocus()) return false;
  // Stored after the refusals, so a view that cannot take the focus leaves the old one in place,
  // and before SetFocused, since drawing the ring in DrawDecoration depends on GetFocusedItem.
  fFocusIndex = int16_t(item->GetItemIndex());
  if (focused) focused->SetFocused(false);
  item->SetFocused(true);
  return true;
}

// Takes over the new view: it either joins the list through Init or is deleted and null is
// answered, with *index left untouched. A null title becomes an empty length-prefixed string.
AView* AWindowDesc::Created(AView* item, const TbRect& bounds, bool enabled, const unsigned char* title,
                            const ItemAttributes* attributes, int32_t* index) {
  if (!item) return nullptr;
  const unsigned char empty[1] = {0};
  const int32_t at = item->Init(this, bounds, enabled, title ? title : empty, attributes, -1);
  if (at < 0) {
    delete item;
    return nullptr;
  }
  if (index) *index = at;
  return item;
}

void AWindowDesc::SetActiveEdit(ATextEditView* item) {
  if (fActiveEdit) fActiveEdit->SetActive(false);
  fActiveEdit = item;
  if (item) item->SetActive(true);
}

AView* AWindowDesc::CreatePushButton(const TbRect& bounds, bool enabled, const unsigned char* title,
                                     const ItemAttributes* attributes, int32_t* index) {
  return Created(new APushButtonView, bounds, enabled, title, attributes, index);
}

AView* AWindowDesc::CreateCheckBox(const TbRect& bounds, bool enabled, const unsigned char* title,
                                   const ItemAttributes* attributes, int32_t* index) {
  return Created(new ACheckBoxView, bounds, enabled, title, attributes, index);
}

AView* AWindowDesc::CreateRadioButton(const TbRect& bounds, bool enabled, const unsigned char* title,
                                      const ItemAttributes* attributes, int32_t* index) {
  return Created(new ARadioButtonView, bounds, enabled, title, attributes, index);
}

AView* AWindowDesc::CreateEditText(const TbRect& bounds, bool enabled, const ItemAttributes* attributes,
                                   int32_t* index) {
  return Created(new ATextEditView, bounds, enabled, nullptr, attributes, index);
}

AView* AWindowDesc::CreateStaticText(const TbRect& bounds, bool enabled, const unsigned char* title,
                                     const ItemAttributes* attributes, int32_t* index) {
  return Created(new AStaticTextView, bounds, enabled, title, attributes, index);
}

AView* AWindowDesc::CreatePicture(const TbRect& bounds, bool enabled, int16_t number,
                                  const ItemAttributes* attributes, int32_t* index) {
  // The cast holds because Created answers the very pointer it was given, or null. The number is
  // set after Init, and so on a view already in the list.
  auto* picture = static_cast<APictureView*>(Created(new APictureView, bounds, enabled, nullptr, attributes, index));
  if (picture) picture->SetPictureNumber(number);
  return picture;
}

AView* AWindowDesc::CreateIcon(const TbRect& bounds, bool enabled, int16_t number, const ItemAttributes* attributes,
                               int32_t* index) {
  auto* icon = static_cast<AIconView*>(Created(new AIconView, bounds, enabled, nullptr, attributes, index));
  if (icon) icon->SetIconNumber(number);
  return icon;
}

AView* AWindowDesc::CreateFrame(const TbRect& bounds, bool enabled, const ItemAttributes* attributes,
                                int32_t* index) {
  return Created(new AFrameView, bounds, enabled, nullptr, attributes, index);
}

AView* AWindowDesc::CreateLine(const TbRect& bounds, bool enabled, const ItemAttributes* attributes,
                               int32_t* index) {
  return Created(new ALineView, bounds, enabled, nullptr, attributes, index);
}

AView* AWindowDesc::CreateUserItem(const TbRect& bounds, bool enabled, const ItemAttributes* attributes,
                                   int32_t* index) {
  return Created(new AUserItemView, bounds, enabled, nullptr, attributes, index);
}

AView* AWindowDesc::CreateScroller(const TbRect& bounds, bool enabled, int32_t value, int32_t maximum,
                                   int32_t* index) {
  auto* bar = static_cast<AScrollerView*>(Created(new AScrollerView, bounds, enabled, nullptr, nullptr, index));
  if (bar) bar->SetRange(value, maximum);
  return bar;
}

AView* AWindowDesc::ReplaceItem(int16_t itemNumber, uint32_t classCode) {
  AView* old = GetItem(itemNumber);
  if (!old) return nullptr;
  const TbRect bounds = old->GetBounds();
  const bool enabled = old->IsEnabled();
  // The new view takes the same place, and a kept index would make it count as focused without
  // SetFocused having been called.
  if (GetFocusedItem() == old) fFocusIndex = -1;
  // Deleting empties the entry but keeps the list's length, so Init can store the new view at the
  // same place, itemNumber - 1. If that fails the entry stays null and other items keep their
  // numbers.
  delete old;
  AView* item = CreateItemOfClass(classCode);
  if (!item) return nullptr;
  ItemAttributes attributes;
  GetItemAttributes(itemNumber, &attributes);
  const unsigned char empty[1] = {0};
  if (item->Init(this, bounds, enabled, empty, &attributes, itemNumber - 1) < 0) {
    delete item;
    return nullptr;
  }
  return item;
}

void AWindowDesc::LinkScrollBars(int16_t itemNumber, int16_t horizontal, int16_t vertical) {
  AView* item = GetItem(itemNumber);
  if (!item) return;
  // A number outside the list, such as 0, or an item of another class gives null and so detaches
  // the bar.
  item->SetHorizontalBar(dynamic_cast<AScrollerView*>(GetItem(horizontal)));
  item->SetVerticalBar(dynamic_cast<AScrollerView*>(GetItem(vertical)));
}

void AWindowDesc::SetItemText(int16_t itemNumber, const unsigned char* text) {
  if (AView* item = GetItem(itemNumber)) item->SetText(text);
}

void AWindowDesc::SetItemValue(int16_t itemNumber, int32_t value) {
  if (AView* item = GetItem(itemNumber)) item->SetValue(value);
}

int32_t AWindowDesc::GetItemValue(int16_t itemNumber) {
  AView* item = GetItem(itemNumber);
  return item ? item->GetValue() : -1;
}

void AWindowDesc::ShowItem(int16_t itemNumber, bool visible) {
  if (AView* item = GetItem(itemNumber)) item->SetVisible(visible);
}

AView* AWindowDesc::CreateItemOfClass(uint32_t classCode) { return CreateViewOfClass(classCode); }

void AWindowDesc::GetDefaultBounds(TbRect* out, int16_t* width, int16_t* height) {
  *out = TbRect{};
  *width = kDefaultSide;
  *height = kDefaultSide;
  const int16_t number = GetResourceNumber();
  if (number == 0) return;
  TbHandle resource = TbGetResource(kTypeWindowBounds, number);
  if (!resource || !*resource || TbGetHandleSize(resource) < 8) return;
  // Just the size is taken: edges 40, 50, 340, 450 give width 400 and height 300, and *out stays
  // empty, so Open starts the window from the origin. Without a usable resource both stay 200.
  const TbRect r = BigRect(reinterpret_cast<const uint8_t*>(*resource));
  *width = int16_t(r.right - r.left);
  *height = int16_t(r.bottom - r.top);
}

bool AWindowDesc::DefaultKey(uint8_t character, uint16_t modifiers) {
  switch (character) {
    case kTab:
      if (modifiers & kTbShiftKey) FocusPrevious();
      else FocusNext();
      return true;
    case kReturn: fDismissCode = kDismissReturn; return true;
    case kEscape: fDismissCode = kDismissClose; return true;
    default: return false;
  }
}

AView* AWindowDesc::FindItemAt(TbPoint point) {
  // Drawing goes first to last, so searching from the end finds the item drawn on top. Testing
  // before the decrement lets the unsigned index include 0 and still end the loop.
  for (size_t i = fItems.size(); i-- > 0;)
    if (fItems[i] && fItems[i]->ContainsPoint(point)) return fItems[i];
  return nullptr;
}

AView* AWindowDesc::GetItem(int16_t itemNumber) const {
  if (itemNumber < 1 || itemNumber > int32_t(fItems.size())) return nullptr;
  return fItems[size_t(itemNumber - 1)];
}

TbRect AWindowDesc::GetItemRect(int16_t itemNumber) const {
  AView* item = GetItem(itemNumber);
  return item ? item->GetBounds() : TbRect{};
}

void AWindowDesc::SetItemRect(int16_t itemNumber, const TbRect& rect, bool redraw) {
  if (AView* item = GetItem(itemNumber)) item->SetBounds(rect, redraw);
}

void* AWindowDesc::GetItemControl(int16_t itemNumber) const {
  AView* item = GetItem(itemNumber);
  return item ? item->GetControl() : nullptr;
}

TbEditField* AWindowDesc::GetItemEditRecord(int16_t itemNumber) const {
  AView* item = GetItem(itemNumber);
  if (!item || item->GetKind() != kViewKindEdit) return nullptr;
  return static_cast<ATextEditView*>(item)->GetEditRecord();
}

AView* AWindowDesc::GetFocusedItem() const {
  if (fFocusIndex < 0 || fFocusIndex >= int32_t(fItems.size())) return nullptr;
  return fItems[size_t(fFocusIndex)];
}

void AWindowDesc::DispatchEvent(const TbEventRecord* event) {
  if (fEventHandler) fEventHandler->DispatchEvent(event, this);
}

int32_t AWindowDesc::LoadItemList(int16_t resourceNumber) {
  TbHandle list = TbGetResource(kTypeItemList, resourceNumber);
  if (!list || !*list) return kItemListMissing;
  const int32_t size = TbGetHandleSize(list);
  if (size < 2) return 0;
  // Creating views allocates memory, which can move an unlocked handle's block and leave p
  // pointing at its old place.
  TbHLock(list);
  const uint8_t* p = reinterpret_cast<const uint8_t*>(*list);
  // The stored word is the count less one: 4 means five items, and -1 an empty list.
  const int32_t count = int32_t(Big16(p)) + 1;
  int64_t at = 2;
  bool editMade = false;
  for (int16_t number = 1; number <= count; ++number) {
    if (at + kItemHeadSize > size) break;
    const TbRect rect = BigRect(p + at + 4);
    const uint8_t type = p[at + 12];
    const uint8_t length = p[at + 13];
    if (at + kItemHeadSize + length > size) break;
    const uint8_t* data = p + at + kItemHeadSize;
    // Data is padded to an even length: 5 bytes take 14 + 5 + 1 = 20, and 6 bytes also take 20.
    at += kItemHeadSize + length + (length & 1);
    unsigned char title[256];
    title[0] = length;
    std::memcpy(title + 1, data, length);
    const bool enabled = (type & kItemDisabledBit) == 0;
    ItemAttributes attributes;
    GetItemAttributes(number, &attributes);
    // Meaningful for icons and pictures, whose data is a resource number; for titled items these
    // are the first characters and go unused.
    const int16_t resource = length >= 2 ? Big16(data) : 0;
    switch (type & kItemTypeMask) {
      case kItemUser: CreateUserItem(rect, enabled, &attributes, nullptr); break;
      case kItemStaticText: CreateStaticText(rect, enabled, title, &attributes, nullptr); break;
      case kItemEditText:
        if (AView* edit = CreateEditText(rect, enabled, &attributes, nullptr); edit && !editMade) {
          editMade = true;
          SetActiveEdit(static_cast<ATextEditView*>(edit));
        }
        break;
      case kItemIcon: CreateIcon(rect, enabled, resource, &attributes, nullptr); break;
      case kItemPicture:
        if (resource == kPictureFrame) CreateFrame(rect, enabled, &attributes, nullptr);
        else if (std::find(std::begin(kPictureLines), std::end(kPictureLines), resource) != std::end(kPictureLines))
          CreateLine(rect, enabled, &attributes, nullptr);
        else CreatePicture(rect, enabled, resource, &attributes, nullptr);
        break;
      case kItemPushButton: CreatePushButton(rect, enabled, title, &attributes, nullptr); break;
      case kItemCheckBox: CreateCheckBox(rect, enabled, title, &attributes, nullptr); break;
      case kItemRadioButton: CreateRadioButton(rect, enabled, title, &attributes, nullptr); break;
      default: break;
    }
  }
  // An item running past the end breaks out of the loop instead of returning, so the lock is
  // released on that path too.
  TbHUnlock(list);
  return 0;
}

int16_t AWindowDesc::GetTrackedItemNumber() const {
  return fPressedItem ? int16_t(fPressedItem->GetItemIndex() + 1) : -1;
}

void AWindowDesc::PressAt(TbPoint point, uint16_t modifiers) {
  AView* item = FindItemAt(point);
  if (!item || !item->IsEnabled()) return;
  TbClipRect(&fWindow->port.portRect);
  SetFocus(item);
  fPressedItem = item;
  item->Click(point, modifiers, false);
  // Click may have deleted the item, and ForgetItem then cleared fPressedItem, so the pointer is
  // tested before use. When tracking is on, Hit is left out and ReleaseAt calls Click again.
  if (!fTracking && fPressedItem) item->Hit(point, modifiers);
}

void AWindowDesc::ReleaseAt(TbPoint point, uint16_t modifiers) {
  if (!fPressedItem) return;
  TbClipRect(&fWindow->port.portRect);
  // The release goes to the pressed item wherever the pointer is, and the tracking state is
  // cleared afterwards, so the item still counts as pressed during this call.
  if (fTracking) fPressedItem->Click(point, modifiers, true);
  fTracking = 0;
  fPressedItem = nullptr;
}
