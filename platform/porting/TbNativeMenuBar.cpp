// TbNativeMenuBar: the windows' bars and menu procedures are records of the layer; the band is a
// window of the screen of its own that the screen shows over the menu-bar band, drawn through a
// device context. The loop runs on the input of the event queue, taken before the program sees it.
#include "platform/porting/TbNativeMenuBar.h"

#include <algorithm>
#include <vector>

#include "platform/display/DisplayPixels.h"
#include "platform/display/DisplayScreen.h"
#include "platform/host/HostGdi.h"
#include "platform/host/HostSystemParameters.h"
#include "platform/host/HostWaitPoint.h"
#include "platform/porting/PortingState.h"
#include "platform/porting/TbDisplayGeometry.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbNativeMenuTracking.h"

namespace {

constexpr int16_t kFirstTitleLeft = 4;
constexpr int16_t kTitlePadding = 7;  // on each side of a title's text
constexpr int16_t kTitleTextTop = 3;
constexpr uint8_t kCharF10 = 0x10;
constexpr uint8_t kKeyF10 = 0x6D;
// The events the highlighted-title loop takes from the queue. Releases are included so that they
// can be taken and ignored.
constexpr uint16_t kInputMask = kTbMouseDownMask | kTbMouseUpMask | kTbKeyDownMask | kTbAutoKeyMask;
enum : uint8_t { kCharEnter = 0x03, kCharReturn = 0x0D, kCharEscape = 0x1B, kCharLeft = 0x1C, kCharRight = 0x1D,
                 kCharDown = 0x1F };

TbMenuState& Bar() { return CurrentPortingState().menus; }

// The pointer goes into barWindows, which Entry can grow, so use it before adding a record and
// don't keep it.
TbNativeBarWindow* Find(HWND window) {
  for (TbNativeBarWindow& w : Bar().barWindows)
    if (w.window == window) return &w;
  return nullptr;
}

TbNativeBarWindow& Entry(HWND window) {
  if (TbNativeBarWindow* found = Find(window)) return *found;
  Bar().barWindows.push_back(TbNativeBarWindow{window});
  return Bar().barWindows.back();
}

// The bar's handle is tested again on each call, so a shown window whose bar is no longer a valid
// bar menu counts as showing none.
TbNativeMenu ShownBar() {
  TbNativeBarWindow* shown = Bar().shownBarWindow ? Find(Bar().shownBarWindow) : nullptr;
  return shown && TbIsBarMenu(shown->bar) ? shown->bar : nullptr;
}

// The bottom is exclusive, as InBand tests it, and lies one row short of the menu-bar height: a
// height of 20 on a screen starting at 0 gives bottom 19, rows 0 to 18.
DisplayRect BandBounds() {
  const DisplayRect main = DisplayGetScreen(0);
  return DisplayRect{main.top, main.left, int16_t(main.top + DisplayMenuBarHeight() - 1), main.right};
}

bool Opens(const TbNativeMenuItem& item) { return item.enabled && item.submenu && TbIsNativeMenu(item.submenu); }

// Painting also lays out the titles: the list is emptied first and refilled in item order, so
// titles[n - 1] belongs to item n. Hit tests and drop-down placement read that list and are only
// as current as the last drawing.
void DrawBand() {
  TbNativeMenu bar = ShownBar();
  Bar().titles.clear();
  if (!Bar().band) return;
  HDC dc = GetDC(Bar().band);
  if (!dc) return;
  const DisplayRect band = BandBounds();
  const RECT all{0, 0, band.right - band.left, band.bottom - band.top};
  HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_MENU));
  FillRect(dc, &all, face);
  DeleteObject(face);
  HGDIOBJ savedFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  int16_t left = kFirstTitleLeft;
  const int16_t count = TbCountNativeMenuItems(bar);
  for (int16_t n = 1; n <= count; ++n) {
    const TbNativeMenuItem* item = TbGetNativeMenuItem(bar, n);
    SIZE size{};
    GetTextExtentPoint32A(dc, item->text.data(), int(item->text.size()), &size);
    // Each title starts where the one before ends. A first text 30 pixels wide spans 4 to 4 + 30 +
    // 14 = 48, and the second title begins at 48.
    const int16_t right = int16_t(left + size.cx + 2 * kTitlePadding);
    const RECT title{left, 0, right, all.bottom};
    const bool hilited = n == Bar().hilitedTitle;
    if (hilited) {
      HBRUSH hilite = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
      FillRect(dc, &title, hilite);
      DeleteObject(hilite);
    }
    SetTextColor(dc, GetSysColor(!item->enabled ? COLOR_GRAYTEXT : hilited ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    TextOutA(dc, left + kTitlePadding, kTitleTextTop, item->text.data(), int(item->text.size()));
    // Painting uses the band window's own coordinates; the stored rectangle is moved to screen
    // coordinates because mouse points are compared with it.
    Bar().titles.push_back(TbRect{int16_t(band.top), int16_t(band.left + left), int16_t(band.bottom),
                             int16_t(band.left + right)});
    left = right;
  }
  SelectObject(dc, savedFont);
  ReleaseDC(Bar().band, dc);
  DisplayNoteScreenChange();
}

void ShowBand() {
  const bool wanted = ShownBar() != nullptr;
  if (wanted && !Bar().band) {
    Bar().band = DisplayCreateWindow(nullptr, BandBounds());
    DisplayShowWindow(Bar().band, true);
    DisplaySetMenuBarWindow(Bar().band);
  } else if (!wanted && Bar().band) {
    // The screen lets go of the window before it is destroyed, so it is not left with a dead
    // handle.
    DisplaySetMenuBarWindow(nullptr);
    DisplayDestroyWindow(Bar().band);
    Bar().band = nullptr;
    Bar().titles.clear();
  }
  DrawBand();
}

bool InBand(TbPoint where) {
  const DisplayRect band = BandBounds();
  return where.v >= band.top && where.v < band.bottom && where.h >= band.left && where.h < band.right;
}

// The window's menu procedure measures, draws and idles for the drop-downs of its bar.
void MeasureThrough(void* context, void* data, int16_t* width, int16_t* height) {
  // The message starts with the caller's sizes, so a procedure that ignores it, such as the
  // default one, leaves them as they were. It lives on the stack and is good only during the send.
  TbMeasureItemMessage message{data, *width, *height};
  TbSendMenuMessage(static_cast<HWND>(context), kTbMsgMeasureItem, 0, reinterpret_cast<intptr_t>(&message));
  *width = message.width;
  *height = message.height;
}

void DrawThrough(void* context, void* data, TbPort* port, const TbRect& rect, bool selected) {
  TbDrawItemMessage message{data, port, rect, selected};
  TbSendMenuMessage(static_cast<HWND>(context), kTbMsgDrawItem, 0, reinterpret_cast<intptr_t>(&message));
}

void IdleThrough(void* context) { TbSendMenuMessage(static_cast<HWND>(context), kTbMsgEnterIdle, 0, 0); }

int16_t TitleAt(void*, TbPoint where) { return TbMenuBarTitleAt(where); }

void Hilite(int16_t title) {
  if (Bar().hilitedTitle == title) return;
  Bar().hilitedTitle = title;
  DrawBand();
}

int16_t Step(int16_t title, int16_t count, int direction) {
  if (count <= 0) return 0;
  // Wraps at both ends; adding count keeps the dividend from going negative. With 3 titles, right
  // from 3 gives (2 + 1 + 3) % 3 + 1 = 1, and left from 1 gives (0 - 1 + 3) % 3 + 1 = 3.
  return int16_t((title - 1 + direction + count) % count + 1);
}

// Only a title is highlighted: keys move it or open its drop-down; answers the title to open
// (negative when opened by the mouse), 0 to leave.
int32_t Highlighted(int16_t title, int16_t count, bool mouse) {
  Hilite(title);
  for (;;) {
    TbEventRecord input{};
    if (TbOwnGetNextEvent(kInputMask, &input)) {
      const uint8_t c = uint8_t(input.message & 0xFF);
      if (input.what == kTbMouseDown) {
        const int16_t at = TbMenuBarTitleAt(input.where);
        // A press outside the band (-1), beside the titles (0) or on the title already highlighted
        // ends the loop.
        if (at <= 0 || at == title) return 0;
        return -at;
      }
      // A release must not reach the key tests below, since its message holds no character.
      if (input.what == kTbMouseUp) continue;
      if (c == kCharEscape || c == kCharF10) return 0;
      if (c == kCharLeft || c == kCharRight) {
        // Disabled titles are not skipped here; TrackBar declines to open them and comes back to
        // this loop.
        title = Step(title, count, c == kCharLeft ? -1 : 1);
        Hilite(title);
      } else if (c == kCharDown || c == kCharReturn || c == kCharEnter) {
        return title;
      }
      continue;
    }
    // In a loop begun with the mouse, dragging onto another title with the button held opens it
    // without a new press.
    if (mouse && DisplayIsButtonDown()) {
      const int16_t at = TbMenuBarTitleAt(TbFromDisplay(DisplayGetMouse()));
      if (at > 0 && at != title) return -at;
    }
    HostWaitOneTick();
  }
}

// Answering true means the bar has used the event. While a bar or menu is being tracked everything
// is passed over, so no second loop starts inside the first.
bool InterceptBar(const TbEventRecord& event) {
  if (Bar().trackingBar || TbTrackedMenuWindow() || !ShownBar()) return false;
  // The classic bar's press goes to the program, which runs its loop when it takes the press.
  if (Bar().shownBarWindow == Bar().classicOwner) return false;
  if (event.what == kTbMouseDown && InBand(event.where)) {
    TbTrackMenuBar(Bar().shownBarWindow, event.where, 0);
    return true;
  }
  const uint8_t c = uint8_t(event.message & 0xFF);
  const uint8_t key = uint8_t((event.message >> 8) & 0xFF);
  // The low byte of the message is the character and the next one the key, so 0x6D10 matches.
  // Auto-key events don't, so holding the key starts nothing.
  if (event.what == kTbKeyDown && c == kCharF10 && key == kKeyF10) {
    TbTrackMenuBar(Bar().shownBarWindow, event.where, 1);
    return true;
  }
  return false;
}

}  // namespace

intptr_t TbDefaultMenuMessageProc(HWND, uint16_t, uintptr_t, intptr_t) { return 0; }

TbMenuMessageProc TbGetMenuMessageProc(HWND window) {
  TbNativeBarWindow* found = Find(window);
  return found ? found->proc : TbDefaultMenuMessageProc;
}

TbMenuMessageProc TbSetMenuMessageProc(HWND window, TbMenuMessageProc proc) {
  TbNativeBarWindow& entry = Entry(window);
  const TbMenuMessageProc previous = entry.proc;
  entry.proc = proc ? proc : TbDefaultMenuMessageProc;
  return previous;
}

// The procedure is looked up for every message, so one replaced in the middle of a loop gets the
// next message.
intptr_t TbSendMenuMessage(HWND window, uint16_t message, uintptr_t wParam, intptr_t lParam) {
  return TbGetMenuMessageProc(window)(window, message, wParam, lParam);
}

// The last window given a bar is the one shown. If A and then B get bars, clearing A's leaves B's
// on screen, while clearing B's empties the band and does not bring A's back.
bool TbSetMenu(HWND window, TbNativeMenu bar) {
  if (bar && !TbIsBarMenu(bar)) return false;
  Entry(window).bar = bar;
  if (bar) {
    Bar().shownBarWindow = window;
  } else if (Bar().shownBarWindow == window) {
    Bar().shownBarWindow = nullptr;
  }
  TbSetInputInterceptor(InterceptBar);
  ShowBand();
  return true;
}

TbNativeMenu TbGetMenu(HWND window) {
  TbNativeBarWindow* found = Find(window);
  return found && TbIsNativeMenu(found->bar) ? found->bar : nullptr;
}

void TbDrawNativeMenuBar(HWND window) {
  if (window == Bar().shownBarWindow) DrawBand();
}

// Redrawing after the move is needed because the title rectangles are kept in screen coordinates.
void TbFollowScreenInMenuBar() {
  if (!Bar().band) return;
  DisplayMoveWindowTo(Bar().band, BandBounds());
  DrawBand();
}

HWND TbMenuBarWindow() { return Bar().band; }

// Answers -1 outside the band or without one, 0 in the band beside the titles, otherwise the
// title's number from 1. Right edges are exclusive, so a shared edge belongs to the title on the
// right.
int16_t TbMenuBarTitleAt(TbPoint where) {
  if (!Bar().band || !InBand(where)) return -1;
  for (size_t n = 0; n < Bar().titles.size(); ++n)
    if (where.h >= Bar().titles[n].left && where.h < Bar().titles[n].right) return int16_t(n + 1);
  return 0;
}

bool TbGetMenuBarTitleRect(int16_t title, TbRect* rect) {
  if (title < 1 || title > int16_t(Bar().titles.size())) return false;
  *rect = Bar().titles[size_t(title - 1)];
  return true;
}

int16_t TbHilitedMenuBarTitle() { return Bar().hilitedTitle; }

namespace {

// The bar's loop; answers the identifier chosen, or a negative code when nothing was.
int32_t TrackBar(HWND window, TbPoint where, int16_t keyboardTitle) {
  TbNativeMenu bar = TbGetMenu(window);
  if (!bar || Bar().trackingBar || TbTrackedMenuWindow()) return kTbTrackDismissed;
  // Set before the first message goes out, so a menu procedure that asks for tracking in answer to
  // it is refused.
  Bar().trackingBar = true;
  TbSendMenuMessage(window, kTbMsgEnterMenuLoop, 0, 0);
  TbSendMenuMessage(window, kTbMsgInitMenu, reinterpret_cast<uintptr_t>(bar), 0);
  TbNativeMenuOwner owner;
  owner.context = window;
  owner.measureItem = MeasureThrough;
  owner.drawItem = DrawThrough;
  owner.idle = IdleThrough;
  const bool mouse = keyboardTitle == 0;
  int16_t title = mouse ? TbMenuBarTitleAt(where) : keyboardTitle;
  // A mouse press opens its title at once; from the keyboard the title is only highlighted until a
  // key opens it.
  bool open = mouse;
  bool byKeys = !mouse;
  int32_t chosen = kTbTrackDismissed;
  while (title > 0) {
    // Count and item are read afresh on each turn, since a menu procedure may have changed the
    // bar; a title that no longer exists ends the loop.
    const int16_t count = TbCountNativeMenuItems(bar);
    const TbNativeMenuItem* item = TbGetNativeMenuItem(bar, title);
    if (!item) break;
    if (!open || !Opens(*item)) {
      const int32_t next = Highlighted(title, count, mouse);
      if (next == 0) break;
      // The sign only tells how the title was opened: -3 is title 3 by mouse, 3 is title 3 by
      // keys.
      title = int16_t(next < 0 ? -next : next);
      open = true;
      byKeys = next > 0;
      continue;
    }
    Hilite(title);
    TbRect place{};
    TbGetMenuBarTitleRect(title, &place);
    TbMenuBarTracking tracking{nullptr, TitleAt, title};
    const int32_t outcome =
        TbRunMenuTracking(item->submenu, TbPoint{place.bottom, place.left}, owner, &tracking, byKeys);
    if (outcome == kTbTrackLeft || outcome == kTbTrackRight) {
      // The neighbouring title opens straight away because open stays true; if it has nothing to
      // open, it is just highlighted.
      title = Step(title, count, outcome == kTbTrackLeft ? -1 : 1);
      byKeys = true;
    } else if (outcome >= kTbTrackTitle) {
      // The title's number is added to the code, so kTbTrackTitle + 2 means the mouse moved to
      // title 2.
      title = int16_t(outcome - kTbTrackTitle);
      byKeys = false;
    } else {
      chosen = outcome;
      break;
    }
  }
  Hilite(0);
  // Cleared before the exit message, so the procedure can start a new loop from there or from the
  // command that follows.
  Bar().trackingBar = false;
  TbSendMenuMessage(window, kTbMsgExitMenuLoop, 0, 0);
  return chosen;
}

}  // namespace

void TbTrackMenuBar(HWND window, TbPoint where, int16_t keyboardTitle) {
  const int32_t chosen = TrackBar(window, where, keyboardTitle);
  // Sent after the loop has ended and its highlight is gone. Identifier 0 counts as a choice; only
  // negative codes mean none.
  if (chosen >= 0) TbSendMenuMessage(window, kTbMsgCommand, uintptr_t(chosen), 0);
}

// Hands the choice to the caller instead of sending a command, with every negative code turned
// into -1.
int32_t TbTrackMenuBarChoice(HWND window, TbPoint where) {
  const int32_t chosen = TrackBar(window, where, 0);
  return chosen >= 0 ? chosen : -1;
}

// The window still gets the loop's enter, init and exit messages; only the choice is dropped.
void TbTrackMenuBarWithoutChoice(TbPoint where) {
  if (Bar().shownBarWindow) TrackBar(Bar().shownBarWindow, where, 0);
}

