// DialogMenuBars: the saved bar is the list of the porting layer's bar menus, a block that lives in
// memory only (it holds the menus' handles). The dialog's menus are made from the 'MENU' resources
// the 'MBAR' lists and disposed when the bar is given back. An 'MBAR' is read as stored,
// big-endian: a 16-bit count, then the menus' numbers, bounded by the resource's size.
#include "toolbox/dialogs/DialogMenuBars.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/porting/TbMemory.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbResources.h"
#include "toolbox/dialogs/DialogsState.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessEvents.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/system/VQ9MenuBar.h"

namespace {

// The saved block: the process's menu bar object, then the count and the menus of the layer's bar.
struct SavedBarHead {
  VQ9MenuBar* processBar;
  int32_t count;
};

// A 'MENU' as loaded: id, width, height, definition id, filler, the enable flags (host order), then
// the title and the items, each a length-prefixed text and four bytes (icon, key, mark, style),
// ended by an empty text.
constexpr int32_t kMenuHeadSize = 14;
constexpr int32_t kMenuEnableFlagsAt = 10;
constexpr int32_t kMenuItemTail = 4;

int16_t BigEndian16(const uint8_t* p) { return int16_t(uint16_t(p[0] << 8 | p[1])); }



std::vector<TbMenuHandle> BarMenus() {
  std::vector<TbMenuHandle> menus;
  for (int16_t n = 1; n <= TbCountMenuBarMenus(); ++n) menus.push_back(TbGetIndMenuBarMenu(n));
  return menus;
}

// The menus of the bar object's own list.
std::vector<TbMenuHandle> MenusOf(VQ9MenuBar* bar) {
  MenuListScope scope(bar->MenuList());
  return BarMenus();
}

// The list a process's menus go into: its bar object's (shown only while it owns the band), else the
// shown one. Another process's bar may be shown while this one runs a dialog.
TbMenuListHandle ProcessList(int16_t process) {
  VQ9MenuBar* bar = process != 0 ? GetProcessMenuBar(process) : nullptr;
  return bar ? bar->MenuList() : TbCurrentMenuList();
}

}  // namespace

TbMenuHandle MenuFromResource(int16_t number) {
  TbHandle resource = TbGetResource(kTbTypeMenu, number);
  if (!resource) return nullptr;
  const int32_t size = TbGetHandleSize(resource);
  const auto* data = reinterpret_cast<const uint8_t*>(*resource);
  TbMenuHandle menu = nullptr;
  if (size > kMenuHeadSize && kMenuHeadSize + 1 + data[kMenuHeadSize] <= size) {
    menu = TbNewMenu(number, data + kMenuHeadSize);
    uint32_t enabled = 0;
    std::memcpy(&enabled, data + kMenuEnableFlagsAt, sizeof enabled);
    int32_t at = kMenuHeadSize + 1 + data[kMenuHeadSize];
    while (menu && at < size && data[at] != 0) {
      const int32_t length = data[at];
      if (at + 1 + length + kMenuItemTail > size) break;
      unsigned char text[256];
      std::memcpy(text, data + at, size_t(length) + 1);
      TbAppendMenuItem(menu, text);
      const int16_t item = TbCountMenuItems(menu);
      if (const uint8_t key = data[at + 1 + length + 1]) TbSetMenuItemCommand(menu, item, key);
      // The flags hold items 1 to 31; later items are always enabled.
      if (item <= 31 && !(enabled & (uint32_t(1) << item))) TbDisableMenuItem(menu, item);
      at += 1 + length + kMenuItemTail;
    }
  }
  TbReleaseResource(resource);
  return menu;
}

TbHandle FindMenuBarResource(int16_t number) { return TbGetResource(kMenuBarType, number); }

std::vector<int16_t> MenuNumbers(TbHandle bar) {
  if (!bar || !*bar) return {};
  std::vector<int16_t> numbers;
  const int32_t size = TbGetHandleSize(bar);
  if (size < 2) return numbers;
  const auto* data = reinterpret_cast<const uint8_t*>(*bar);
  const int32_t count = BigEndian16(data);
  for (int32_t n = 0; n < count && 2 + 2 * n + 2 <= size; ++n) numbers.push_back(BigEndian16(data + 2 + 2 * n));
  return numbers;
}

void InstallDialogMenuBar(DialogContext* context) {
  if (!context || context->menuBarInstalled) return;
  const int16_t process = CurrentProcessNumber();
  // A process without a bar object has the shown menus as its own only while it owns the band.
  VQ9MenuBar* before = process != 0 ? GetProcessMenuBar(process) : nullptr;
  const std::vector<TbMenuHandle> shown =
      before ? MenusOf(before) : (CurrentProcessOwnsMenuBar() ? BarMenus() : std::vector<TbMenuHandle>{});
  TbHandle saved = TbNewHandle(int32_t(sizeof(SavedBarHead) + shown.size() * sizeof(TbMenuHandle)));
  if (!saved) return;
  SavedBarHead head{GetProcessMenuBar(process), int32_t(shown.size())};
  if (head.processBar) head.processBar->Retain();
  std::memcpy(*saved, &head, sizeof head);
  if (!shown.empty()) std::memcpy(*saved + sizeof head, shown.data(), shown.size() * sizeof(TbMenuHandle));
  context->savedMenuBar = saved;
  SetProcessMenuBar(process, nullptr);
  context->menuBarProcess = process;

  TbHandle bar = FindMenuBarResource(kDialogMenuBar);
  if (!bar) bar = FindMenuBarResource(ProgramIsServer() ? kServerDialogMenuBar : kFallbackDialogMenuBar);
  {
    MenuListScope scope(ProcessList(process));
    TbClearMenuBar();
    if (bar) {
      for (int16_t number : MenuNumbers(bar))
        if (TbMenuHandle menu = MenuFromResource(number)) {
          TbInsertMenu(menu, 0);
          context->ownMenus.push_back(menu);
        }
    }
  }
  if (bar) TbReleaseResource(bar);
  TbDrawMenuBar();
  context->menuBarInstalled = 1;
}

void RestoreDialogMenuBar(DialogContext* context) {
  if (!context || !context->menuBarInstalled) return;
  // Its own menus go, whether or not the bar still shows them; the bar's others are not its own.
  const std::vector<TbMenuHandle> shown = BarMenus();
  for (TbMenuHandle menu : context->ownMenus) {
    if (std::find(shown.begin(), shown.end(), menu) != shown.end()) TbDeleteMenu(TbGetMenuID(menu));
    TbDisposeMenu(menu);
  }
  context->ownMenus.clear();
  TbHandle saved = context->savedMenuBar;
  SavedBarHead head{};
  if (saved && TbGetHandleSize(saved) >= int32_t(sizeof head)) {
    std::memcpy(&head, *saved, sizeof head);
    const int16_t process = CurrentProcessNumber();
    SetProcessMenuBar(process, head.processBar);
    MenuListScope scope(ProcessList(process));
    // The menus shown before the dialog come back into the process's bar when it does not hold them:
    // the process's bar object need not be the list that was shown, and a process without one has a
    // new empty bar now. A menu its owner disposed of meanwhile stays out, and so does one whose
    // number the bar holds: two menus of one number would have the second disposed of as the first.
    const int32_t room = (TbGetHandleSize(saved) - int32_t(sizeof head)) / int32_t(sizeof(TbMenuHandle));
    for (int32_t n = 0; n < head.count && n < room; ++n) {
      TbMenuHandle menu;
      std::memcpy(&menu, *saved + sizeof head + size_t(n) * sizeof menu, sizeof menu);
      if (!TbIsMenu(menu)) continue;
      const std::vector<TbMenuHandle> now = BarMenus();
      const bool held = std::any_of(now.begin(), now.end(), [menu](TbMenuHandle m) { return TbGetMenuID(m) == TbGetMenuID(menu); });
      if (!held) TbInsertMenu(menu, 0);
    }
    if (head.processBar) head.processBar->Release();
  }
  TbDrawMenuBar();
  if (saved) TbDisposeHandle(saved);
  context->savedMenuBar = nullptr;
  context->menuBarInstalled = 0;
  context->menuBarProcess = 0;
}

bool ProcessShowsDialogMenuBar(int16_t process) {
  for (const DialogContext* context : LiveDialogTables().liveContexts)
    if (context->menuBarInstalled && context->menuBarProcess == process) return true;
  return false;
}
