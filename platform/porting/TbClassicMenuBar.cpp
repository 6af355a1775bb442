// TbClassicMenuBar: the classic bar is shown in the band through the native bar: each drawing makes
// a bar of native menus again from the classic menus, owned by a window of the screen that is never
// shown, and gives it the band. Its identifiers index a table of choices, so that the loop answers
// (menu id << 16) | item as the command keys do. The press is not taken before the program sees it:
// the program runs the loop when it takes the press (TbMenuSelect).
#include <string>

#include "platform/display/DisplayScreen.h"
#include "platform/display/DisplayWindow.h"
#include "platform/porting/PortingState.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbNativeMenuBar.h"

namespace {

constexpr int16_t kNoMark = 0;
constexpr uint8_t kSeparatorLead = '-';

TbMenuState& Menus() { return CurrentPortingState().menus; }

std::string Text(const unsigned char* pascal) { return std::string(reinterpret_cast<const char*>(pascal + 1), pascal[0]); }

bool IsSeparator(const std::string& text) { return !text.empty() && uint8_t(text[0]) == kSeparatorLead; }

TbNativeMenu MirrorOf(TbMenuHandle menu) {
  TbMenuState& m = Menus();
  TbNativeMenu items = TbCreatePopupMenu();
  const int16_t count = TbCountMenuItems(menu);
  for (int16_t n = 1; n <= count; ++n) {
    unsigned char text[256];
    TbGetMenuItemText(menu, n, text);
    TbNativeMenuItem item;
    item.text = Text(text);
    item.separator = IsSeparator(item.text);
    item.enabled = !item.separator && TbIsMenuItemEnabled(menu, n);
    item.checked = TbGetMenuItemMark(menu, n) != kNoMark;
    item.shortcut = TbMenuShortcutText(TbGetMenuItemCommandKey(menu, n), TbGetMenuItemModifiers(menu, n));
    if (!item.separator) {
      m.classicChoices.push_back((int32_t(TbGetMenuID(menu)) << 16) | n);
      item.identifier = uint16_t(m.classicChoices.size());
    }
    TbAppendNativeMenuItem(items, item);
  }
  m.classicMenus.push_back(items);
  return items;
}

void ShowMirror() {
  TbMenuState& m = Menus();
  if (!m.classicOwner) m.classicOwner = DisplayCreateWindow(nullptr, DisplayRect{0, 0, 1, 1});
  if (!m.classicOwner) return;
  if (m.shownBarWindow != m.classicOwner) m.barBeforeClassic = m.shownBarWindow;
  TbNativeMenu bar = TbCreateBarMenu();
  for (int16_t n = 1; n <= TbCountMenuBarMenus(); ++n) {
    TbMenuHandle menu = TbGetIndMenuBarMenu(n);
    unsigned char title[256];
    TbGetMenuTitle(menu, title);
    TbNativeMenuItem item;
    item.text = Text(title);
    item.enabled = TbIsMenuEnabled(menu);
    item.submenu = MirrorOf(menu);
    TbAppendNativeMenuItem(bar, item);
  }
  m.classicBar = bar;
  TbSetMenu(m.classicOwner, bar);
}

void HideMirror() {
  TbMenuState& m = Menus();
  if (!m.classicOwner) return;
  TbSetMenu(m.classicOwner, nullptr);
  HWND before = m.barBeforeClassic;
  m.barBeforeClassic = nullptr;
  if (before && TbGetMenu(before)) TbSetMenu(before, TbGetMenu(before));
  DisplayDestroyWindow(m.classicOwner);
  m.classicOwner = nullptr;
}

}  // namespace

void TbDrawMenuBar() {
  TbMenuState& m = Menus();
  ++m.barDrawCount;
  if (m.trackingBar) return;  // a loop over the mirror is running: it is made again after
  // The old mirror goes only after the new one holds the band, so the band never shows a stale bar.
  std::vector<TbNativeMenu> oldMenus = std::move(m.classicMenus);
  TbNativeMenu oldBar = m.classicBar;
  m.classicMenus.clear();
  m.classicChoices.clear();
  m.classicBar = nullptr;
  if (TbCountMenuBarMenus() > 0 && !m.barHidden) ShowMirror();
  else HideMirror();
  if (oldBar) TbDestroyNativeMenu(oldBar);
  for (TbNativeMenu menu : oldMenus) TbDestroyNativeMenu(menu);
}

int32_t TbMenuBarDrawCount() { return Menus().barDrawCount; }

void TbSetMenuBarHidden(bool hidden) {
  if (Menus().barHidden == hidden) return;
  Menus().barHidden = hidden;
  TbDrawMenuBar();
}

bool TbMenuBarHidden() { return Menus().barHidden; }

bool TbClassicMenuBarShown() {
  const TbMenuState& m = Menus();
  return m.classicOwner && m.shownBarWindow == m.classicOwner && m.classicBar;
}

int32_t TbMenuSelect(TbPoint where) {
  if (!TbClassicMenuBarShown()) return 0;
  TbMenuState& m = Menus();
  const std::vector<int32_t> choices = m.classicChoices;
  const int32_t drawn = m.barDrawCount;
  const int32_t chosen = TbTrackMenuBarChoice(m.classicOwner, where);
  if (m.barDrawCount != drawn) TbDrawMenuBar();  // a drawing asked for during the loop
  if (chosen < 1 || size_t(chosen) > choices.size()) return 0;
  const int32_t choice = choices[size_t(chosen - 1)];
  // Enabled states may have changed while the loop ran: the choice must still stand.
  TbMenuHandle menu = TbGetMenuHandle(int16_t(choice >> 16));
  return menu && TbIsMenuItemEnabled(menu, int16_t(choice & 0xFFFF)) ? choice : 0;
}
