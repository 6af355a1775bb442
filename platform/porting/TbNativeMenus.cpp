// TbNativeMenus: menus are records the layer keeps a list of, so that a stale handle is refused;
// tracking keeps its levels on the stack of the one loop (menus are not tracked inside menus).
#include "platform/porting/TbNativeMenus.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/display/DisplayScreen.h"
#include "platform/host/HostWaitPoint.h"
#include "platform/porting/TbDisplayGeometry.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbWindows.h"

struct TbNativeMenuRecord {
  std::vector<TbNativeMenuItem> items;
};

namespace {

constexpr uint64_t kPassWait = 1000000000ull / 60;
constexpr int16_t kPlainBoxProc = 2;
constexpr uint16_t kInputMask = kTbMouseDownMask | kTbMouseUpMask | kTbKeyDownMask | kTbAutoKeyMask;
constexpr int16_t kMinimumWidth = 60;
constexpr int16_t kTextRightMargin = 16;
constexpr int16_t kTextBaseline = 13;
enum : uint8_t {
  kCharEnter = 0x03,
  kCharReturn = 0x0D,
  kCharEscape = 0x1B,
  kCharLeft = 0x1C,
  kCharRight = 0x1D,
  kCharUp = 0x1E,
  kCharDown = 0x1F,
};

std::vector<std::unique_ptr<TbNativeMenuRecord>> gMenus;
TbWindowPtr gTrackedWindow = nullptr;

struct Level {
  TbNativeMenu menu = nullptr;
  TbWindowPtr window = nullptr;
  TbRect bounds{};            // global
  std::vector<TbRect> rects;  // of the items, in the window
  int16_t selected = 0;       // from 1; 0 for none
};

bool Selectable(const TbNativeMenuItem& item) { return !item.separator; }
bool Opens(const TbNativeMenuItem& item) { return item.enabled && item.submenu && TbIsNativeMenu(item.submenu); }

void PascalOf(const std::string& text, unsigned char out[256]) {
  const size_t n = std::min<size_t>(text.size(), 255);
  out[0] = uint8_t(n);
  std::copy_n(text.begin(), n, out + 1);
}

class Tracker {
 public:
  explicit Tracker(const TbNativeMenuOwner& owner) : fOwner(owner), fSavedPort(TbGetPort()) {}
  ~Tracker() {
    while (!fLevels.empty()) CloseLevel();
    TbSetPort(fSavedPort);
  }

  uint16_t Run(TbNativeMenu menu, TbPoint where) {
    if (!OpenLevel(menu, where)) return 0;
    DisplayPoint lastMouse = DisplayGetMouse();
    for (;;) {
      TbEventRecord quit{};
      if (TbOwnEventAvail(kTbHighLevelEventMask, &quit)) return 0;  // left queued for the program
      TbEventRecord input{};
      if (TbOwnGetNextEvent(kInputMask, &input)) {
        int outcome = Handle(input);
        if (outcome >= 0) return uint16_t(outcome);
        continue;
      }
      const DisplayPoint mouse = DisplayGetMouse();
      if (mouse.h != lastMouse.h || mouse.v != lastMouse.v) Hover(TbFromDisplay(mouse));
      lastMouse = mouse;
      if (fOwner.idle) fOwner.idle(fOwner.context);
      HostWaitForDescriptors(kPassWait);
    }
  }

 private:
  static constexpr int kGoOn = -1;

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
    int16_t width = kMinimumWidth;
    std::vector<int16_t> heights;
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
        PascalOf(item.text, text);
        w = int16_t(kTbNativeCheckWidth + TbStringWidth(text) + kTextRightMargin);
      }
      width = std::max(width, w);
      heights.push_back(std::max<int16_t>(h, 1));
    }
    int16_t top = 0;
    for (int16_t h : heights) {
      level.rects.push_back(TbRect{top, 0, int16_t(top + h), width});
      top = int16_t(top + h);
    }
    level.bounds = TbRect{where.v, where.h, int16_t(where.v + top), int16_t(where.h + width)};
    TbSizeWindow(level.window, width, top, false);
    TbMoveWindow(level.window, where.h, where.v, false);
    TbShowWindow(level.window);
    fLevels.push_back(std::move(level));
    gTrackedWindow = fLevels.back().window;
    Draw(fLevels.back());
    return true;
  }

  void CloseLevel() {
    TbDisposeWindow(fLevels.back().window);
    fLevels.pop_back();
    gTrackedWindow = fLevels.empty() ? nullptr : fLevels.back().window;
  }

  void CloseBelow(size_t depth) {
    while (fLevels.size() > depth + 1) CloseLevel();
  }

  void Draw(Level& level) {
    TbSetPort(&level.window->port);
    for (size_t n = 0; n < level.rects.size(); ++n) DrawItem(level, int16_t(n + 1));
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
      return;
    }
    unsigned char text[256];
    if (item.checked) {
      PascalOf("\xD7", text);
      TbMoveTo(int16_t(rect.left + 2), int16_t(rect.top + kTextBaseline));
      TbDrawString(text);
    }
    PascalOf(item.text, text);
    TbMoveTo(int16_t(rect.left + kTbNativeCheckWidth), int16_t(rect.top + kTextBaseline));
    TbDrawString(text);
    if (selected) TbInvertRect(&rect);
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
    const TbPoint at{int16_t(level.bounds.top + rect.top), level.bounds.right};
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
      for (size_t n = 0; n < level.rects.size(); ++n)
        if (where.v - b.top >= level.rects[n].top && where.v - b.top < level.rects[n].bottom) *index = int16_t(n + 1);
      return true;
    }
    return false;
  }

  void Hover(TbPoint where) {
    size_t depth = 0;
    int16_t index = 0;
    if (!Find(where, &depth, &index)) return;
    if (index > 0 && !Selectable(fLevels[depth].menu->items[size_t(index - 1)])) index = 0;
    if (fLevels[depth].selected == index && depth + 1 < fLevels.size()) return;
    CloseBelow(depth);
    Select(depth, index);
    OpenSubmenu(false);
  }

  // The identifier of an enabled item without a submenu; kGoOn for any other.
  int Choose(size_t depth, int16_t index) const {
    if (index <= 0) return kGoOn;
    const TbNativeMenuItem& item = fLevels[depth].menu->items[size_t(index - 1)];
    if (item.separator || !item.enabled || Opens(item)) return kGoOn;
    return item.identifier;
  }

  int Handle(const TbEventRecord& input) {
    const TbPoint where = input.where;
    size_t depth = 0;
    int16_t index = 0;
    switch (input.what) {
      case kTbMouseDown:
        if (!Find(where, &depth, &index)) return 0;
        Hover(where);
        return kGoOn;
      case kTbMouseUp:
        if (!Find(where, &depth, &index)) return kGoOn;
        return Choose(depth, index);
      case kTbKeyDown:
      case kTbAutoKey:
        return Key(uint8_t(input.message & 0xFF));
      default:
        return kGoOn;
    }
  }

  int Key(uint8_t character) {
    switch (character) {
      case kCharDown:
        Step(1);
        return kGoOn;
      case kCharUp:
        Step(-1);
        return kGoOn;
      case kCharRight:
        OpenSubmenu(true);
        return kGoOn;
      case kCharLeft:
        if (fLevels.size() > 1) CloseLevel();
        return kGoOn;
      case kCharEscape:
        if (fLevels.size() == 1) return 0;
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

  const TbNativeMenuOwner& fOwner;
  TbPort* fSavedPort;
  std::vector<Level> fLevels;
};

}  // namespace

TbNativeMenu TbCreatePopupMenu() {
  gMenus.push_back(std::make_unique<TbNativeMenuRecord>());
  return gMenus.back().get();
}

void TbDestroyNativeMenu(TbNativeMenu menu) {
  std::erase_if(gMenus, [menu](const std::unique_ptr<TbNativeMenuRecord>& m) { return m.get() == menu; });
}

bool TbIsNativeMenu(TbNativeMenu menu) {
  return menu && std::any_of(gMenus.begin(), gMenus.end(), [menu](const auto& m) { return m.get() == menu; });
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

uint16_t TbTrackNativeMenu(TbNativeMenu menu, TbPoint where, const TbNativeMenuOwner& owner) {
  if (gTrackedWindow) return 0;
  Tracker tracker(owner);
  return tracker.Run(menu, where);
}

TbWindowRecord* TbTrackedMenuWindow() { return gTrackedWindow; }
