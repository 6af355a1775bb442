// DesignWindowMenu: the entries are rebuilt only when the listed windows or their titles changed, so
// the idle pass that keeps the menus up to date costs a walk of the window list and nothing more.
#include "design/structure/DesignWindowMenu.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "design/structure/ExplorerWindow.h"
#include "design/structure/StructureState.h"
#include "design/structure/StructureWindow.h"
#include "platform/porting/TbDialogs.h"

namespace {

// Keeps the window list at the end of the Windows menu and carries out that menu's commands:
// minimising, restoring, cascading and bringing a chosen window forward. DesignWindowEntries fixes
// the order of the windows, and both the building of the menu and the handling of a choice rely on
// it to match an item number to a window. What was last shown is kept in the current structure's
// state, and the menu's lines are rewritten when it differs from the present windows.
constexpr int16_t kDocumentTitleHeight = 19;
// One more than the title bar's height, so each window of the pile leaves the title of the one
// behind it in view.
constexpr int16_t kCascadeStep = kDocumentTitleHeight + 1;
constexpr int16_t kSmallestCascadedSide = 100;
constexpr int16_t kItalic = 2;

std::string TitleOf(TbWindowPtr w) { return std::string(reinterpret_cast<const char*>(w->title + 1), w->title[0]); }

TbWindowPtr ExplorerWindowNow() {
  ExplorerWindow* explorer = TheExplorer();
  return explorer ? explorer->GetNativeWindow() : nullptr;
}

// A window the menu lists: shown or minimised, with a document's title bar; the explorer too.
bool Listed(TbWindowPtr w) {
  if (!TbIsWindowVisible(w) && !TbIsWindowMinimized(w)) return false;
  // Tested before the kind and title-bar rules, so the structure window and the explorer are
  // listed whatever frame they have.
  if (w == TheStructureView().window || w == ExplorerWindowNow()) return true;
  if (TbIsDialog(w) || TbGetWindowKind(w) == kTbMenuWindowKind) return false;
  return TbWindowTitleHeight(TbGetWindowProcID(w)) >= kDocumentTitleHeight;
}

using Shown = WindowMenuEntries;

Shown& LastShown() { return CurrentStructureState().windowMenu; }

}  // namespace

// The structure window comes first, then the explorer, then the others by title. The result must
// stay the same for the same windows, since a menu item is turned back into a window by its index
// here.
std::vector<TbWindowPtr> DesignWindowEntries() {
  std::vector<TbWindowPtr> first, others;
  for (TbWindowPtr w = TbGetWindowList(); w; w = TbGetNextWindow(w)) {
    if (!Listed(w)) continue;
    (w == TheStructureView().window || w == ExplorerWindowNow() ? first : others).push_back(w);
  }
  std::sort(first.begin(), first.end(), [](TbWindowPtr a, TbWindowPtr b) {
    return a == TheStructureView().window && b != TheStructureView().window;
  });
  // The stable sort leaves windows with equal titles in the order of the window list. Titles
  // compare byte by byte, so capitals come before small letters.
  std::stable_sort(others.begin(), others.end(), [](TbWindowPtr a, TbWindowPtr b) { return TitleOf(a) < TitleOf(b); });
  first.insert(first.end(), others.begin(), others.end());
  return first;
}

void BuildWindowsMenu(TbMenuHandle menu) {
  if (!menu) return;
  Shown now;
  now.menu = menu;
  now.windows = DesignWindowEntries();
  for (TbWindowPtr w : now.windows) {
    now.titles.push_back(TitleOf(w));
    now.minimized.push_back(TbIsWindowMinimized(w));
  }
  // The fixed items plus one line per window: with three windows the count must be
  // kWindowFirstEntryItem + 2. A differing count forces a rebuild even when the remembered list is
  // equal.
  const int16_t expected = int16_t(kWindowFirstEntryItem - 1 + now.windows.size());
  if (!(now == LastShown()) || TbCountMenuItems(menu) != expected) {
    while (TbCountMenuItems(menu) >= kWindowFirstEntryItem) TbDeleteMenuItem(menu, TbCountMenuItems(menu));
    for (size_t i = 0; i < now.windows.size(); ++i) {
      unsigned char text[256];
      // An untitled window still gets a line to choose.
      const std::string title = now.titles[i].empty() ? std::string(" ") : now.titles[i].substr(0, 255);
      // The title was cut to 255 characters so that its length fits one byte and the text fits the
      // 256-byte buffer.
      text[0] = uint8_t(title.size());
      std::memcpy(text + 1, title.data(), title.size());
      TbAppendMenuItem(menu, text);
      if (now.minimized[i]) TbSetMenuItemStyle(menu, int16_t(kWindowFirstEntryItem + i), kItalic);
    }
    LastShown() = now;
  }
  // The check mark and the minimise item are set on each call, outside the rebuild, because
  // another window can come to the front without any change to the list.
  const TbWindowPtr front = TbFrontWindow();
  for (size_t i = 0; i < now.windows.size(); ++i)
    TbCheckMenuItem(menu, int16_t(kWindowFirstEntryItem + i), now.windows[i] == front);
  if (front && TbHasZoomBox(front)) TbEnableMenuItem(menu, kWindowMinimizeItem);
  else TbDisableMenuItem(menu, kWindowMinimizeItem);
}

void MinimizeAllWindows(bool minimize) {
  std::vector<TbWindowPtr> windows;
  // The windows are gathered before any is touched, so the walk does not depend on a list that
  // minimising or restoring may reorder.
  for (TbWindowPtr w = TbGetWindowList(); w; w = TbGetNextWindow(w)) windows.push_back(w);
  if (minimize) {
    for (TbWindowPtr w : windows)
      if (TbIsWindowVisible(w) && TbHasZoomBox(w)) TbMinimizeWindow(w);
    return;
  }
  // Back to front, so that the window in front before stays in front.
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if (TbIsWindowMinimized(*it)) TbRestoreWindow(*it);
}

void CascadeDesignWindows() {
  TbRect area{};
  TbGetDocumentArea(&area);
  std::vector<TbWindowPtr> windows = DesignWindowEntries();
  windows.erase(std::remove_if(windows.begin(), windows.end(), [](TbWindowPtr w) { return !TbIsWindowVisible(w); }),
                windows.end());
  // Back to front, so that the window in front ends on top of the pile.
  std::vector<TbWindowPtr> backFirst;
  // Inserting at the beginning turns the front-to-back window list round.
  for (TbWindowPtr w = TbGetWindowList(); w; w = TbGetNextWindow(w))
    if (std::find(windows.begin(), windows.end(), w) != windows.end()) backFirst.insert(backFirst.begin(), w);
  int16_t h = area.left, v = area.top;
  for (TbWindowPtr w : backFirst) {
    // Both coordinates start again at the corner when fewer than 100 units would remain. With an
    // area 600 high from 0, v runs 0, 20 and so on to 500; at 520 the pile restarts.
    if (v + kSmallestCascadedSide > area.bottom || h + kSmallestCascadedSide > area.right) {
      h = area.left;
      v = area.top;
    }
    TbRect s{}, c{};
    TbGetWindowStructureRect(w, &s);
    TbGetWindowContentRect(w, &c);
    // The pile is laid out by outer frames, while the move is given the content's corner, so the
    // frame's thickness is added: with a left border of 8 and h at 100, the content goes to 108.
    TbMoveWindow(w, int16_t(h + c.left - s.left), int16_t(v + c.top - s.top), false);
    // What remains after the position and both borders limits the size: with the right edge at
    // 800, h at 200 and borders of 8, the content may be 584 wide, so 700 shrinks and 300 stays. A
    // result of 0 or less leaves the size alone.
    if (TbIsWindowSizable(w)) {
      // A window that would reach past the area is made to fit it.
      const int16_t width = int16_t(std::min<int32_t>(c.right - c.left, area.right - h - (s.right - c.right) - (c.left - s.left)));
      const int16_t height =
          int16_t(std::min<int32_t>(c.bottom - c.top, area.bottom - v - (s.bottom - c.bottom) - (c.top - s.top)));
      if (width > 0 && height > 0) TbSizeWindow(w, width, height, true);
    }
    h = int16_t(h + kCascadeStep);
    v = int16_t(v + kCascadeStep);
  }
}

bool ActivateWindowsMenuItem(int16_t item) {
  switch (item) {
    case kWindowMinimizeItem:
      if (TbWindowPtr front = TbFrontWindow()) TbMinimizeWindow(front);
      return true;
    case kWindowMinimizeAllItem: MinimizeAllWindows(true); return true;
    case kWindowRestoreAllItem: MinimizeAllWindows(false); return true;
    case kWindowCascadeItem: CascadeDesignWindows(); return true;
    default: break;
  }
  if (item < kWindowFirstEntryItem) return false;
  // The list is made afresh, not taken from the remembered one, so an item past its present end
  // gives false and selects nothing.
  const std::vector<TbWindowPtr> entries = DesignWindowEntries();
  const size_t at = size_t(item - kWindowFirstEntryItem);
  if (at >= entries.size()) return false;
  TbWindowPtr w = entries[at];
  // A minimised window is restored; one already shown is selected instead.
  if (TbIsWindowMinimized(w)) TbRestoreWindow(w);
  else TbSelectWindow(w);
  return true;
}
