// IconToolBar: buttons are laid out in one pass over the shown menus: the first visible button of each
// menu starts 7 pixels further than the last one ended, neighbours share a pixel, and an entry without a
// button (item 0, or an item that opens a submenu) only leaves 4 pixels. The enabled states are read
// from the menus at each update; only a change of the menus themselves rebuilds the buttons.
#include "app/shell/IconToolBar.h"

#include <algorithm>
#include <cstring>

#include "language/core/StoredResources.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbPictures.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbRegion.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbShapes.h"
#include "platform/porting/TbTime.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/FrameworkTracking.h"
#include "toolbox/system/ProcessEvents.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/UpdateRecords.h"
#include "toolbox/system/WindowTable.h"

namespace {

constexpr int16_t kMenuGap = 7;
constexpr int16_t kHiddenGap = 4;
constexpr int16_t kButtonStep = 25;
constexpr int16_t kHitTop = 6, kHitBottom = 28;
// Half a second, at 60 ticks a second.
constexpr uint32_t kUpdateTicks = 30;
// A picture starts with a two-byte size, and its frame rectangle follows.
constexpr int32_t kPictureFrameAt = 2;
constexpr int16_t kFirstProcess = 1;
constexpr TbTypeCode kPictureType = TbFourCC("PICT");
const TbRGBColor kDarkGrey{0x4000, 0x4000, 0x4000};
const TbRGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};
const TbRGBColor kFace{0xDDDD, 0xDDDD, 0xDDDD};
const uint8_t kDimPattern[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};

// Makes the window's port current for a scope. The old port is noted before the switch and the
// colours after it, because the colours belong to the window's port; the destructor therefore puts
// the colours back first and the old port last. The window must not be null.
class PortSaver {
 public:
  explicit PortSaver(TbWindowPtr window) : fSaved(TbGetPort()) {
    TbSetPort(&window->port);
    TbGetForeColor(&fFore);
    TbGetBackColor(&fBack);
  }
  ~PortSaver() {
    TbRGBForeColor(&fFore);
    TbRGBBackColor(&fBack);
    TbSetPort(fSaved);
  }

 private:
  TbPort* fSaved;
  TbRGBColor fFore{}, fBack{};
};

// A word that would pass the end reads as 0, so a short or empty list has a count of 0. The copy
// also allows any alignment.
int16_t Word(const std::vector<uint8_t>& bytes, size_t at) {
  int16_t w = 0;
  if (at + 2 <= bytes.size()) std::memcpy(&w, bytes.data() + at, 2);
  return w;
}

// The pairs of a list, bounded by its bytes.
std::vector<std::pair<int16_t, int16_t>> Pairs(const std::vector<uint8_t>& bytes) {
  std::vector<std::pair<int16_t, int16_t>> pairs;
  // A negative count is taken as 0, and the count cannot exceed the pairs that fit: 10 bytes hold
  // the count and (10 - 2) / 4 = 2 pairs, so a count of 5 still gives 2.
  const int64_t count = std::max<int16_t>(Word(bytes, 0), 0);
  const int64_t room = bytes.size() >= 2 ? int64_t(bytes.size() - 2) / 4 : 0;
  for (int64_t i = 0; i < std::min(count, room); ++i)
    pairs.emplace_back(Word(bytes, size_t(2 + 4 * i)), Word(bytes, size_t(4 + 4 * i)));
  return pairs;
}

// Copies the block, so the result does not depend on the handle afterwards.
std::vector<uint8_t> Bytes(TbHandle h) {
  if (!h) return {};
  return std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(*h), reinterpret_cast<const uint8_t*>(*h) + TbGetHandleSize(h));
}

// A picture of the database: negative numbers the application's, others the structure's.
TbHandle PictureByNumber(int32_t number) {
  TbHandle picture = nullptr;
  // The number -5 means the application's resource 5. Its data is copied into a new handle, so
  // that the caller disposes of the result in the same way for both sources.
  if (number < 0) {
    TbHandle resource = TbGetResource(kPictureType, int16_t(-number));
    if (!resource) return nullptr;
    picture = TbNewHandle(TbGetHandleSize(resource));
    if (picture) std::memcpy(*picture, *resource, size_t(TbGetHandleSize(resource)));
    TbReleaseResource(resource);
    return picture;
  }
  if (GetStoredResource(kPictureType, int16_t(number), &picture, true) == 0 && picture) return picture;
  // A handle may have been set although the call failed, and the caller will only see null.
  if (picture) TbDisposeHandle(picture);
  return nullptr;
}

void Line(int16_t h1, int16_t v1, int16_t h2, int16_t v2, const TbRGBColor& colour) {
  TbRGBForeColor(&colour);
  TbMoveTo(h1, v1);
  TbLineTo(h2, v2);
}

bool ItemOpensSubmenu(TbMenuHandle menu, int16_t item) {
  // A hierarchical item carries the command 0x1B.
  return menu && TbGetMenuItemCommandKey(menu, item) == 0x1B;
}

}  // namespace

// Detaching takes this object off its window, which would otherwise keep a pointer to it.
OldQ9ToolBar::~OldQ9ToolBar() { Detach(); }

// The list's bytes are copied and the handle is left to the caller. A null list removes the menu's
// own one, after which IconsOf looks for the resource again. Each call lays out all buttons anew,
// but drawing waits for the next Update or update event.
void OldQ9ToolBar::SetMenuIcons(int16_t menu, TbHandle list) {
  fLists.erase(menu);
  if (list) fLists[menu] = Bytes(list);
  Rebuild();
  fNeedsDrawing = true;
}

void OldQ9ToolBar::RemoveMenuIcons(int16_t menu) { SetMenuIcons(menu, nullptr); }

void OldQ9ToolBar::Attach(TbWindowPtr window) {
  fWindow = window;
  if (window) SetWindowObject(window, this);
  // Zero stands for no update yet, so the next Update does not wait for the interval.
  fLastUpdate = 0;
  Rebuild();
  fNeedsDrawing = true;
}

void OldQ9ToolBar::Detach() {
  // Cleared only if the window still names this toolbar, so that another object set since is left
  // in place.
  if (fWindow && GetWindowObject(fWindow) == this) SetWindowObject(fWindow, nullptr);
  fWindow = nullptr;
  fHighlighted = -1;
}

// The menu identifiers in bar order; Update compares this list with the stored one to see whether
// the menus changed.
std::vector<int16_t> OldQ9ToolBar::ShownMenus() const {
  std::vector<int16_t> menus;
  for (int16_t i = 1; i <= TbCountMenuBarMenus(); ++i)
    if (TbMenuHandle m = TbGetIndMenuBarMenu(i)) menus.push_back(TbGetMenuID(m));
  return menus;
}

std::vector<std::pair<int16_t, int16_t>> OldQ9ToolBar::IconsOf(int16_t menu, bool* fromResource) const {
  *fromResource = false;
  // A list that was set wins over the resource even when it holds no pairs, which leaves the menu
  // without buttons.
  if (auto found = fLists.find(menu); found != fLists.end()) return Pairs(found->second);
  TbHandle resource = TbGetResource(kMenuIconsType, menu);
  if (!resource) return {};
  *fromResource = true;
  std::vector<std::pair<int16_t, int16_t>> pairs = Pairs(Bytes(resource));
  TbReleaseResource(resource);
  return pairs;
}

// Two buttons of the first menu start at 7 and 32, leaving x at 57. A zero item after them moves x
// to 61, and the first button of the next menu starts at 68. Entries without a button are kept in
// the list too, marked as not visible, so loops over it test that flag.
void OldQ9ToolBar::Rebuild() {
  fButtons.clear();
  fMenus = ShownMenus();
  int16_t x = 0, previousMenu = 0;
  for (int16_t menu : fMenus) {
    bool fromResource = false;
    TbMenuHandle handle = TbGetMenuHandle(menu);
    for (const auto& [item, icon] : IconsOf(menu, &fromResource)) {
      Button b;
      b.menu = menu;
      b.item = item;
      b.fromResource = fromResource ? 1 : 0;
      b.icon = icon;
      b.visible = item != 0 && !ItemOpensSubmenu(handle, item) ? 1 : 0;
      b.enabled = handle && item > 0 && TbIsMenuEnabled(handle) && TbIsMenuItemEnabled(handle, item) ? 1 : 0;
      if (b.visible) {
        if (menu != previousMenu) x = int16_t(x + kMenuGap);
        b.left = x;
        b.right = int16_t(x + kToolbarButtonWidth);
        x = int16_t(x + kButtonStep);
        // Set only by a visible button, so a menu that begins with hidden entries still gets its
        // gap at the first button shown.
        previousMenu = menu;
      } else {
        x = int16_t(x + kHiddenGap);
      }
      fButtons.push_back(b);
    }
  }
  // The highlight is a position in the button list, so it is dropped when the new list is too
  // short for it.
  if (fHighlighted >= int32_t(fButtons.size())) fHighlighted = -1;
}

bool OldQ9ToolBar::RefreshEnabled() {
  bool changed = false;
  for (Button& b : fButtons) {
    if (!b.visible) continue;
    TbMenuHandle handle = TbGetMenuHandle(b.menu);
    const uint8_t enabled = handle && TbIsMenuEnabled(handle) && TbIsMenuItemEnabled(handle, b.item) ? 1 : 0;
    // The loop goes on after the first difference, because each visible button must take its new
    // state.
    changed = changed || enabled != b.enabled;
    b.enabled = enabled;
  }
  return changed;
}

// Unless forced, does nothing until 30 ticks have passed since the last update. The unsigned
// difference holds when the tick count wraps: from 0xFFFFFFFB to 5 is 10 ticks.
void OldQ9ToolBar::Update(bool force) {
  const uint32_t now = TbTickCount();
  if (!force && fLastUpdate != 0 && now - fLastUpdate < kUpdateTicks) return;
  // A true tick count of 0 is stored as 1, since 0 means no update yet.
  fLastUpdate = now == 0 ? 1 : now;
  if (ShownMenus() == fMenus) {
    if (RefreshEnabled()) fNeedsDrawing = true;
  } else {
    Rebuild();
    fNeedsDrawing = true;
  }
  if (fNeedsDrawing) Draw();
}

// Centres 25 rows in the window: a height of 34 gives top 5 and bottom 30. Without a window the
// standard height is used.
TbRect OldQ9ToolBar::ButtonRect(const Button& b) const {
  const int16_t height = fWindow ? int16_t(fWindow->port.portRect.bottom - fWindow->port.portRect.top) : kIconToolbarHeight;
  return TbRect{int16_t(height / 2 - 12), b.left, int16_t(height / 2 + 13), b.right};
}

// Draws from the back forwards: face, edges, picture, then the dimming. The face is erased first,
// so the edges of an earlier state disappear. The port must already be the window's, as Draw and
// TrackPress arrange with PortSaver.
void OldQ9ToolBar::DrawButton(const Button& b, int16_t state) {
  const TbRect r = ButtonRect(b);
  TbRGBBackColor(&kFace);
  TbEraseRect(&r);
  // The plain state is flat; a highlighted button stands out, a pressed one sinks.
  if (state != kToolButtonPlain) {
    // Only the pressed state swaps light and dark; a button pressed with the mouse outside it gets
    // the same raised edges as a highlighted one.
    const bool sunk = state == kToolButtonPressed;
    const TbRGBColor& light = sunk ? kDarkGrey : kWhite;
    const TbRGBColor& dark = sunk ? kWhite : kDarkGrey;
    Line(r.left, int16_t(r.bottom - 1), r.left, r.top, light);
    Line(r.left, r.top, int16_t(r.right - 1), r.top, light);
    Line(int16_t(r.right - 1), r.top, int16_t(r.right - 1), int16_t(r.bottom - 1), dark);
    Line(int16_t(r.right - 1), int16_t(r.bottom - 1), r.left, int16_t(r.bottom - 1), dark);
  }
  // Icons from a resource are not looked up as pictures and get the square mark. The size is
  // tested before the frame is read, so a picture too short to hold one gets the mark as well.
  TbHandle picture = b.fromResource ? nullptr : PictureByNumber(b.icon);
  if (picture && TbGetHandleSize(picture) >= kPictureFrameAt + int32_t(sizeof(TbRect))) {
    TbRect frame{};
    std::memcpy(&frame, *picture + kPictureFrameAt, sizeof frame);
    const int16_t w = int16_t(frame.right - frame.left), h = int16_t(frame.bottom - frame.top);
    const int16_t left = int16_t((r.left + r.right - w) / 2), top = int16_t((r.top + r.bottom - h) / 2);
    const TbRect at{top, left, int16_t(top + h), int16_t(left + w)};
    TbDrawPicture(picture, &at);
  } else {
    // No picture: a small square stands for the icon, so that the button is still seen.
    const TbRect mark{int16_t(r.top + 8), int16_t(r.left + 8), int16_t(r.bottom - 8), int16_t(r.right - 8)};
    TbRGBForeColor(&kDarkGrey);
    TbPaintRect(&mark);
  }
  if (picture) TbDisposeHandle(picture);
  // Painted over the finished picture in the face colour; the inner rectangle leaves the outer
  // pixel for the edges.
  if (!b.enabled) {
    TbRGBForeColor(&kFace);
    const TbRect inner{int16_t(r.top + 1), int16_t(r.left + 1), int16_t(r.bottom - 1), int16_t(r.right - 1)};
    TbRegion* region = TbNewRgn();
    TbRectRgn(region, &inner);
    TbFillRgn(region, kDimPattern);
    TbDisposeRgn(region);
  }
}

void OldQ9ToolBar::Draw() {
  // Cleared even without a window, as Attach asks for drawing again.
  fNeedsDrawing = false;
  if (!fWindow) return;
  PortSaver port(fWindow);
  const TbRect all = fWindow->port.portRect;
  TbClipRect(&all);
  TbRGBBackColor(&kFace);
  TbEraseRect(&all);
  Line(all.left, all.top, int16_t(all.right - 1), all.top, kDarkGrey);
  Line(all.left, int16_t(all.top + 1), int16_t(all.right - 1), int16_t(all.top + 1), kWhite);
  Line(all.left, int16_t(all.bottom - 1), int16_t(all.right - 1), int16_t(all.bottom - 1), kDarkGrey);
  int16_t previousRight = -1;
  for (size_t i = 0; i < fButtons.size(); ++i) {
    const Button& b = fButtons[i];
    if (!b.visible) continue;
    // Neighbours overlap by one pixel, so a single hidden entry leaves 3 pixels and no divider,
    // while a change of menu leaves 6 and gets one. Two hidden entries inside a menu leave 7 and
    // are divided too.
    if (previousRight >= 0 && b.left - previousRight > kHiddenGap) {
      const int16_t x = int16_t((previousRight + b.left + 3) / 2);
      Line(x, int16_t(all.top + 5), x, int16_t(all.bottom - 4), kDarkGrey);
      Line(int16_t(x + 1), int16_t(all.top + 5), int16_t(x + 1), int16_t(all.bottom - 4), kWhite);
    }
    DrawButton(b, int32_t(i) == fHighlighted ? kToolButtonHighlighted : kToolButtonPlain);
    previousRight = b.right;
  }
}

// Disabled buttons are passed over, so they are neither highlighted nor pressed. On the pixel two
// enabled neighbours share, the left one is found first.
int32_t OldQ9ToolBar::ButtonAt(TbPoint p) const {
  for (size_t i = 0; i < fButtons.size(); ++i) {
    const Button& b = fButtons[i];
    if (b.visible && b.enabled && p.h >= b.left && p.h < b.right && p.v >= kHitTop && p.v < kHitBottom)
      return int32_t(i);
  }
  return -1;
}

void OldQ9ToolBar::TrackPress(int32_t index) {
  // A copy, so that the button stays valid even if the list is rebuilt while the mouse is tracked.
  const Button b = fButtons[size_t(index)];
  const TbRect r = ButtonRect(b);
  PortSaver port(fWindow);
  TbPoint mouse{};
  TbGetMouse(&mouse);
  bool inside = true;
  DrawButton(b, kToolButtonPressed);
  while (NextTrackedMouse(&mouse)) {
    const bool now = mouse.h >= r.left && mouse.h < r.right && mouse.v >= r.top && mouse.v < r.bottom;
    // Draws again only when the mouse crosses the button's border.
    if (now == inside) continue;
    inside = now;
    DrawButton(b, inside ? kToolButtonPressed : kToolButtonPressedOutside);
  }
  // Tested again after the loop, because the last position may not have been compared inside it.
  // Only a release over the button posts the choice.
  inside = mouse.h >= r.left && mouse.h < r.right && mouse.v >= r.top && mouse.v < r.bottom;
  fHighlighted = inside ? index : -1;
  DrawButton(b, inside ? kToolButtonHighlighted : kToolButtonPlain);
  if (inside) PostToolbarMenuChoice(b.menu, b.item);
}

// True means that the event was the toolbar's and is used up.
bool OldQ9ToolBar::HandleEvent(const TbEventRecord& event) {
  if (!fWindow) return false;
  switch (event.what) {
    case kTbMouseDown: {
      TbWindowPtr under = nullptr;
      if (TbFindWindow(event.where, &under) != kTbInContent || under != fWindow) return false;
      TbPoint local = event.where;
      TbPortGlobalToLocal(&fWindow->port, &local);
      // A press beside the buttons or on a disabled one does nothing, but still counts as handled
      // because it fell in the toolbar's window.
      if (const int32_t index = ButtonAt(local); index >= 0) TrackPress(index);
      return true;
    }
    case kTbUpdateEvt:
      if (TbWindowFromMessage(event.message) != fWindow) return false;
      BeginWindowUpdate(fWindow);
      Draw();
      EndWindowUpdate(fWindow);
      return true;
    case kTbNullEvent: {
      if (!TbIsWindowVisible(fWindow)) return false;
      TbPoint mouse{};
      {
        // The mouse is read in the coordinates of the current port, so the window's must be set;
        // the inner block restores the old port before anything is drawn.
        PortSaver port(fWindow);
        TbGetMouse(&mouse);
      }
      const int32_t over = ButtonAt(mouse);
      if (over != fHighlighted) {
        fHighlighted = over;
        Draw();
      }
      // Idle time drives the regular update. False lets the caller go on treating the event as
      // idle.
      Update(false);
      return false;
    }
    default:
      return false;
  }
}

// Unlike ButtonAt, this includes disabled buttons and uses a smaller area: a button from 7 to 33
// answers for columns 9 to 28 and rows 6 to 21. The text stays empty, with a result of true, when
// the menu cannot be found.
bool OldQ9ToolBar::GetTipText(TbPoint p, unsigned char* text, TbRect* rect) const {
  text[0] = 0;
  for (const Button& b : fButtons) {
    if (!b.visible || p.h < b.left + 2 || p.h >= b.right - 4 || p.v < kHitTop || p.v >= 22) continue;
    if (TbMenuHandle menu = TbGetMenuHandle(b.menu)) TbGetMenuItemText(menu, b.item, text);
    if (rect) *rect = ButtonRect(b);
    return true;
  }
  return false;
}

void PostToolbarMenuChoice(int16_t menu, int16_t item) {
  TbEventRecord event{};
  event.what = kTbMouseDown;
  event.message = kToolbarMenuMessage;
  // The time field carries the choice, menu in the high word and item in the low one: menu 16490,
  // item 3 gives 0x406A0003. The 16-bit casts stop a negative number from spreading its sign into
  // the other half.
  event.when = (uint32_t(uint16_t(menu)) << 16) | uint16_t(item);
  event.where = TbPoint{-1, -1};
  TbWindowPtr front = FindFrontDocumentWindow();
  // Without a document window the choice is the toolbar's own process's, which tracked the press.
  int16_t owner = front ? GetWindowOwner(front) : 0;
  if (owner <= 0) owner = CurrentProcessNumber();
  // If the current process has no positive number either, the event goes to process 1.
  PostEventToProcess(&event, owner > 0 ? owner : kFirstProcess);
}
