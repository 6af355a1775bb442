// TbNativeMenus: menus are records the layer keeps a list of, so that a stale handle is refused;
// tracking keeps its levels on the stack of the one loop (menus are not tracked inside menus).
#include "platform/porting/TbNativeMenus.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "platform/display/DisplayNative.h"
#include "platform/display/DisplayScreen.h"
#include "platform/host/HostStopSignals.h"
#include "platform/host/HostWaitPoint.h"
#include "platform/porting/PortingState.h"
#include "platform/porting/TbDisplayGeometry.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbNativeMenuTracking.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbShapes.h"
#include "platform/porting/TbWindows.h"

namespace {

constexpr int16_t kPlainBoxProc = 2;
constexpr uint16_t kInputMask = kTbMouseDownMask | kTbMouseUpMask | kTbKeyDownMask | kTbAutoKeyMask;
constexpr int16_t kMinimumWidth = 60;
constexpr int16_t kTextRightMargin = 16;
constexpr int16_t kTextBaseline = 13;
constexpr int16_t kShortcutGap = 20;  // between an item's text and its shortcut
constexpr TbRGBColor kGreyText{0x8080, 0x8080, 0x8080};
constexpr TbRGBColor kBlackText{0, 0, 0};
enum : uint8_t {
  kCharEnter = 0x03,
  kCharReturn = 0x0D,
  kCharEscape = 0x1B,
  kCharLeft = 0x1C,
  kCharRight = 0x1D,
  kCharUp = 0x1E,
  kCharDown = 0x1F,
};

TbMenuState& Menus() { return CurrentPortingState().menus; }

struct Level {
  TbNativeMenu menu = nullptr;
  TbWindowPtr window = nullptr;
  TbRect bounds{};            // global
  std::vector<TbRect> rects;  // of the items, in the window
  int16_t selected = 0;       // from 1; 0 for none
};

bool Selectable(const TbNativeMenuItem& item) { return !item.separator; }
bool Opens(const TbNativeMenuItem& item) { return item.enabled && item.submenu && TbIsNativeMenu(item.submenu); }

// A text item's text and the shortcut at its right: the shortcut's own field, or the part after a
// tab of the text, the other platform's way of writing both in one.
std::pair<std::string, std::string> TextAndShortcut(const TbNativeMenuItem& item) {
  if (!item.shortcut.empty()) return {item.text, item.shortcut};
  const size_t tab = item.text.find('\t');
  if (tab == std::string::npos) return {item.text, std::string()};
  return {item.text.substr(0, tab), item.text.substr(tab + 1)};
}

void PascalOf(const std::string& text, unsigned char out[256]) {
  const size_t n = std::min<size_t>(text.size(), 255);
  out[0] = uint8_t(n);
  std::copy_n(text.begin(), n, out + 1);
}

}  // namespace

// Outside the anonymous namespace, so that the porting state can name the one being run.
class TbNativeMenuTracker {
 public:
  explicit TbNativeMenuTracker(const TbNativeMenuOwner& owner) : fOwner(owner), fSavedPort(TbGetPort()) {}
  ~TbNativeMenuTracker() {
    while (!fLevels.empty()) CloseLevel();
    TbSetPort(fSavedPort);
  }

  int32_t Run(TbNativeMenu menu, TbPoint where, const TbMenuBarTracking* bar, bool selectFirst) {
    fBar = bar;
    if (!OpenLevel(menu, where)) return kTbTrackDismissed;
    if (selectFirst) Step(1);
    // A pop-up opened at the mouse: the release of the click that opened it is no choice, so a plain
    // click leaves the menu open for the next one; a release after the mouse moved away chooses.
    fAnchored = !bar;
    fAnchor = where;
    DisplayPoint lastMouse = DisplayGetMouse();
    // The program's stop waits for the processes, and this loop holds the one that opened the menu.
    const uint32_t stops = HostStopsAsked();
    for (;;) {
      TbEventRecord quit{};
      if (TbOwnEventAvail(kTbHighLevelEventMask, &quit)) return kTbTrackDismissed;  // left queued for the program
      if (HostStopsAsked() != stops || DisplayConnectionLost()) return kTbTrackDismissed;
      TbEventRecord input{};
      if (TbOwnGetNextEvent(kInputMask, &input)) {
        int32_t outcome = Handle(input);
        if (outcome != kGoOn) return outcome;
        continue;
      }
      const DisplayPoint mouse = DisplayGetMouse();
      if (mouse.h != lastMouse.h || mouse.v != lastMouse.v) {
        if (!NearAnchor(TbFromDisplay(mouse))) fAnchored = false;
        const int32_t outcome = Hover(TbFromDisplay(mouse));
        if (outcome != kGoOn) return outcome;
      }
      lastMouse = mouse;
      if (fOwner.idle) fOwner.idle(fOwner.context);
      HostWaitOneTick();
    }
  }

  // The owner-drawn item under a global point, in any open level.
  void* OwnerDrawnAt(TbPoint where) const {
    size_t depth = 0;
    int16_t index = 0;
    if (!Find(where, &depth, &index) || index <= 0) return nullptr;
    const TbNativeMenuItem& item = fLevels[depth].menu->items[size_t(index - 1)];
    return item.ownerDrawn ? item.data : nullptr;
  }

  bool OwnerDrawnPlace(const void* data, TbPort** port, TbRect* globalRect, TbRect* portRect) const {
    for (const Level& level : fLevels) {
      for (size_t n = 0; n < level.menu->items.size(); ++n) {
        const TbNativeMenuItem& item = level.menu->items[n];
        if (!item.ownerDrawn || item.data != data) continue;
        const TbRect& r = level.rects[n];
        *port = &level.window->port;
        *portRect = r;
        *globalRect = TbRect{int16_t(level.bounds.top + r.top), int16_t(level.bounds.left + r.left),
                             int16_t(level.bounds.top + r.bottom), int16_t(level.bounds.left + r.right)};
        return true;
      }
    }
    return false;
  }

 private:
  static constexpr int32_t kGoOn = -1;

  bool OpenLevel(TbNativeMenu menu, TbPoint where) {
    if (!TbIsNativeMenu(menu) || menu->items.empty()) return false;
    const TbRect hidden{-2000, -2000, -1999, -1999};
    static const unsigned char kNoTitle[1] = {0};
    Level level;
    level.menu = menu;
    level.window = TbNewCWindow(nullptr, &hidden, kNoTitle, false, kPlainBoxProc, kTbInFrontOfAll, false, 0);
    if (!level.window) return false;
    TbSetWindowKind(level.window, kTbMenuWindowKind);
    TbSetPort(&level.window->port);
    // Each column is as wide as its widest item; a break starts a column to the right.
    std::vector<TbRect> sizes;  // width and height of each item
    for (const TbNativeMenuItem& item : menu->items) {
      int16_t w = 0;
      int16_t h = kTbNativeItemHeight;
      if (item.separator) {
        h = kTbNativeSeparatorHeight;
      } else if (item.ownerDrawn) {
        if (fOwner.measureItem) fOwner.measureItem(fOwner.context, item.data, &w, &h);
        w = int16_t(w + kTbNativeCheckWidth);
      } else {
        unsigned char text[256];
        const auto [shown, shortcut] = TextAndShortcut(item);
        PascalOf(shown, text);
        w = int16_t(kTbNativeCheckWidth + TbStringWidth(text) + kTextRightMargin);
        if (!shortcut.empty()) {
          PascalOf(shortcut, text);
          w = int16_t(w + kShortcutGap + TbStringWidth(text));
        }
      }
      sizes.push_back(TbRect{0, 0, std::max<int16_t>(h, 1), w});
    }
    int16_t left = 0;
    int16_t width = 0;
    int16_t height = 0;
    for (size_t first = 0; first < sizes.size();) {
      size_t end = first + 1;
      while (end < sizes.size() && !menu->items[end].columnBreak) ++end;
      int16_t columnWidth = first == 0 && end == sizes.size() ? kMinimumWidth : 0;
      for (size_t n = first; n < end; ++n) columnWidth = std::max(columnWidth, sizes[n].right);
      int16_t top = 0;
      for (size_t n = first; n < end; ++n) {
        level.rects.push_back(TbRect{top, left, int16_t(top + sizes[n].bottom), int16_t(left + columnWidth)});
        top = int16_t(top + sizes[n].bottom);
      }
      left = int16_t(left + columnWidth);
      width = left;
      height = std::max(height, top);
      first = end;
    }
    const int16_t top = height;
    level.bounds = TbRect{where.v, where.h, int16_t(where.v + top), int16_t(where.h + width)};
    TbSizeWindow(level.window, width, top, false);
    TbMoveWindow(level.window, where.h, where.v, false);
    TbShowWindow(level.window);
    fLevels.push_back(std::move(level));
    Menus().trackedWindow = fLevels.back().window;
    Draw(fLevels.back());
    return true;
  }

  void CloseLevel() {
    TbDisposeWindow(fLevels.back().window);
    fLevels.pop_back();
    Menus().trackedWindow = fLevels.empty() ? nullptr : fLevels.back().window;
  }

  void CloseBelow(size_t depth) {
    while (fLevels.size() > depth + 1) CloseLevel();
  }

  void Draw(Level& level) {
    TbSetPort(&level.window->port);
    for (size_t n = 0; n < level.rects.size(); ++n) DrawItem(level, int16_t(n + 1));
  }

  // A one-pixel frame over the items' outer edge, so a menu over a white window reads as one;
  // drawn again after every item, which erases and inverts up to the edge.
  static void FrameLevel(const Level& level) {
    const TbRect frame{0, 0, int16_t(level.bounds.bottom - level.bounds.top), int16_t(level.bounds.right - level.bounds.left)};
    TbFrameRect(&frame);
  }

  void DrawItem(Level& level, int16_t index) {
    if (index <= 0) return;
    TbSetPort(&level.window->port);
    const TbNativeMenuItem& item = level.menu->items[size_t(index - 1)];
    const TbRect& rect = level.rects[size_t(index - 1)];
    const bool selected = index == level.selected;
    if (item.ownerDrawn) {
      if (fOwner.drawItem) fOwner.drawItem(fOwner.context, item.data, &level.window->port, rect, selected);
      return;
    }
    TbEraseRect(&rect);
    if (item.separator) {
      const int16_t middle = int16_t((rect.top + rect.bottom) / 2);
      TbMoveTo(int16_t(rect.left + 2), middle);
      TbLineTo(int16_t(rect.right - 3), middle);
      FrameLevel(level);
      return;
    }
    unsigned char text[256];
    if (item.checked && item.mixed) {
      for (int16_t row = 0; row < 2; ++row) {
        TbMoveTo(int16_t(rect.left + 5), int16_t(rect.top + 8 + row));
        TbLineTo(int16_t(rect.left + 9), int16_t(rect.top + 8 + row));
      }
    } else if (item.checked) {
      // A tick of two strokes, two pixels thick: the text's character set has no check mark (its 0xD7 is
      // a lozenge, which the language uses as the mark of interprocess variables).
      const int16_t x = int16_t(rect.left + 2), y = int16_t(rect.top + 9);
      for (int16_t w = 0; w < 2; ++w) {
        TbMoveTo(x, int16_t(y + w));
        TbLineTo(int16_t(x + 3), int16_t(y + 3 + w));
        TbLineTo(int16_t(x + 9), int16_t(y - 3 + w));
      }
    }
    if (!item.enabled) TbRGBForeColor(&kGreyText);
    const auto [shown, shortcut] = TextAndShortcut(item);
    PascalOf(shown, text);
    TbMoveTo(int16_t(rect.left + kTbNativeCheckWidth), int16_t(rect.top + kTextBaseline));
    TbDrawString(text);
    if (!shortcut.empty()) {
      PascalOf(shortcut, text);
      TbMoveTo(int16_t(rect.right - kTextRightMargin / 2 - TbStringWidth(text)), int16_t(rect.top + kTextBaseline));
      TbDrawString(text);
    }
    if (!item.enabled) TbRGBForeColor(&kBlackText);
    if (selected) TbInvertRect(&rect);
    FrameLevel(level);
  }

  void Select(size_t depth, int16_t index) {
    Level& level = fLevels[depth];
    if (level.selected == index) return;
    const int16_t before = level.selected;
    level.selected = index;
    DrawItem(level, before);
    DrawItem(level, index);
  }

  // The submenu of the selected item of the innermost level, its first item selected by keys.
  void OpenSubmenu(bool selectFirst) {
    Level& level = fLevels.back();
    if (level.selected <= 0) return;
    const TbNativeMenuItem& item = level.menu->items[size_t(level.selected - 1)];
    if (!Opens(item)) return;
    const TbRect& rect = level.rects[size_t(level.selected - 1)];
    const TbPoint at{int16_t(level.bounds.top + rect.top), int16_t(level.bounds.left + rect.right)};
    if (OpenLevel(item.submenu, at) && selectFirst) Step(1);
  }

  void Step(int direction) {
    Level& level = fLevels.back();
    const int count = int(level.menu->items.size());
    int index = level.selected;
    for (int tries = 0; tries < count; ++tries) {
      index += direction;
      if (index > count) index = 1;
      if (index < 1) index = count;
      if (Selectable(level.menu->items[size_t(index - 1)])) {
        Select(fLevels.size() - 1, int16_t(index));
        return;
      }
    }
  }

  // The level (from the innermost out) and item under a global point; false over none.
  bool Find(TbPoint where, size_t* depth, int16_t* index) const {
    for (size_t d = fLevels.size(); d-- > 0;) {
      const Level& level = fLevels[d];
      const TbRect& b = level.bounds;
      if (where.h < b.left || where.h >= b.right || where.v < b.top || where.v >= b.bottom) continue;
      *depth = d;
      *index = 0;
      const int32_t x = where.h - b.left;
      const int32_t y = where.v - b.top;
      for (size_t n = 0; n < level.rects.size(); ++n) {
        const TbRect& r = level.rects[n];
        if (y >= r.top && y < r.bottom && x >= r.left && x < r.right) *index = int16_t(n + 1);
      }
      return true;
    }
    return false;
  }

  // Under a bar, the title under a point other than the one tracked is switched to.
  int32_t TitleSwitch(TbPoint where) const {
    if (!fBar || !fBar->titleAt) return kGoOn;
    const int16_t title = fBar->titleAt(fBar->context, where);
    return title > 0 && title != fBar->title ? kTbTrackTitle + title : kGoOn;
  }

  int32_t Hover(TbPoint where) {
    size_t depth = 0;
    int16_t index = 0;
    if (!Find(where, &depth, &index)) return TitleSwitch(where);
    if (index > 0 && !Selectable(fLevels[depth].menu->items[size_t(index - 1)])) index = 0;
    if (fLevels[depth].selected == index && depth + 1 < fLevels.size()) return kGoOn;
    CloseBelow(depth);
    Select(depth, index);
    OpenSubmenu(false);
    return kGoOn;
  }

  // The identifier of an enabled item without a submenu; kGoOn for any other.
  int32_t Choose(size_t depth, int16_t index) const {
    if (index <= 0) return kGoOn;
    const TbNativeMenuItem& item = fLevels[depth].menu->items[size_t(index - 1)];
    if (item.separator || !item.enabled || Opens(item)) return kGoOn;
    return item.identifier;
  }

  int32_t Handle(const TbEventRecord& input) {
    const TbPoint where = input.where;
    size_t depth = 0;
    int16_t index = 0;
    switch (input.what) {
      case kTbMouseDown:
        fAnchored = false;
        if (!Find(where, &depth, &index)) {
          // A press on the bar's title that is open closes the menu; on another title it switches.
          const int32_t to = TitleSwitch(where);
          return to != kGoOn ? to : kTbTrackDismissed;
        }
        return Hover(where);
      case kTbMouseUp:
        if (fAnchored && NearAnchor(where)) {
          fAnchored = false;
          return kGoOn;
        }
        if (!Find(where, &depth, &index)) return kGoOn;
        // The owner of a drawn item follows the mouse on idle passes: it sees the release's place
        // before the choice, however quickly the release came.
        if (index > 0 && fLevels[depth].menu->items[size_t(index - 1)].ownerDrawn && fOwner.idle)
          fOwner.idle(fOwner.context);
        return Choose(depth, index);
      case kTbKeyDown:
      case kTbAutoKey:
        return Key(uint8_t(input.message & 0xFF));
      default:
        return kGoOn;
    }
  }

  int32_t Key(uint8_t character) {
    switch (character) {
      case kCharDown:
        Step(1);
        return kGoOn;
      case kCharUp:
        Step(-1);
        return kGoOn;
      case kCharRight: {
        const Level& level = fLevels.back();
        const bool opens = level.selected > 0 && Opens(level.menu->items[size_t(level.selected - 1)]);
        if (fBar && !opens) return kTbTrackRight;
        OpenSubmenu(true);
        return kGoOn;
      }
      case kCharLeft:
        if (fLevels.size() > 1) {
          CloseLevel();
          return kGoOn;
        }
        return fBar ? kTbTrackLeft : kGoOn;
      case kCharEscape:
        if (fLevels.size() == 1) return kTbTrackDismissed;
        CloseLevel();
        return kGoOn;
      case kCharReturn:
      case kCharEnter: {
        const Level& level = fLevels.back();
        if (level.selected > 0 && Opens(level.menu->items[size_t(level.selected - 1)])) {
          OpenSubmenu(true);
          return kGoOn;
        }
        return Choose(fLevels.size() - 1, level.selected);
      }
      default:
        return kGoOn;
    }
  }

  bool NearAnchor(TbPoint at) const {
    constexpr int kSlop = 3;
    return std::abs(at.h - fAnchor.h) <= kSlop && std::abs(at.v - fAnchor.v) <= kSlop;
  }

  const TbNativeMenuOwner& fOwner;
  TbPort* fSavedPort;
  bool fAnchored = false;
  TbPoint fAnchor{};
  const TbMenuBarTracking* fBar = nullptr;
  std::vector<Level> fLevels;
};

TbNativeMenu TbCreatePopupMenu() {
  Menus().nativeMenus.push_back(std::make_unique<TbNativeMenuRecord>());
  return Menus().nativeMenus.back().get();
}

TbNativeMenu TbCreateBarMenu() {
  TbNativeMenu menu = TbCreatePopupMenu();
  menu->bar = true;
  return menu;
}

bool TbIsBarMenu(TbNativeMenu menu) { return TbIsNativeMenu(menu) && menu->bar; }

void TbDestroyNativeMenu(TbNativeMenu menu) {
  std::erase_if(Menus().nativeMenus,
                [menu](const std::unique_ptr<TbNativeMenuRecord>& m) { return m.get() == menu; });
}

bool TbIsNativeMenu(TbNativeMenu menu) {
  const auto& menus = Menus().nativeMenus;
  return menu && std::any_of(menus.begin(), menus.end(), [menu](const auto& m) { return m.get() == menu; });
}

void TbAppendNativeMenuItem(TbNativeMenu menu, const TbNativeMenuItem& item) {
  if (TbIsNativeMenu(menu)) menu->items.push_back(item);
}

int16_t TbCountNativeMenuItems(TbNativeMenu menu) {
  return TbIsNativeMenu(menu) ? int16_t(menu->items.size()) : 0;
}

const TbNativeMenuItem* TbGetNativeMenuItem(TbNativeMenu menu, int16_t index) {
  if (!TbIsNativeMenu(menu) || index < 1 || index > int16_t(menu->items.size())) return nullptr;
  return &menu->items[size_t(index - 1)];
}

bool TbSetNativeMenuItem(TbNativeMenu menu, int16_t index, const TbNativeMenuItem& item) {
  if (!TbIsNativeMenu(menu) || index < 1 || index > int16_t(menu->items.size())) return false;
  menu->items[size_t(index - 1)] = item;
  return true;
}

int32_t TbRunMenuTracking(TbNativeMenu menu, TbPoint where, const TbNativeMenuOwner& owner,
                          const TbMenuBarTracking* bar, bool selectFirst) {
  if (Menus().tracker) return kTbTrackDismissed;
  TbNativeMenuTracker tracker(owner);
  Menus().tracker = &tracker;
  const int32_t outcome = tracker.Run(menu, where, bar, selectFirst);
  Menus().tracker = nullptr;
  return outcome;
}

uint16_t TbTrackNativeMenu(TbNativeMenu menu, TbPoint where, const TbNativeMenuOwner& owner) {
  const int32_t outcome = TbRunMenuTracking(menu, where, owner, nullptr, false);
  return outcome > 0 ? uint16_t(outcome) : 0;
}

TbWindowRecord* TbTrackedMenuWindow() { return Menus().trackedWindow; }

void* TbTrackedOwnerDrawnAt(TbPoint where) {
  return Menus().tracker ? Menus().tracker->OwnerDrawnAt(where) : nullptr;
}

bool TbTrackedOwnerDrawnPlace(const void* data, TbPort** port, TbRect* globalRect, TbRect* portRect) {
  return Menus().tracker && Menus().tracker->OwnerDrawnPlace(data, port, globalRect, portRect);
}
