// DemoMenuBar: the bar is written in the menu editor's layout (MenuDefinitionFormat), the index last.
#include "server/shell/DemoMenuBar.h"

#include <cstring>
#include <string>
#include <vector>

#include "language/core/MenuDefinitionFormat.h"
#include "language/core/StoredResources.h"

namespace {

constexpr int16_t kDemoBar = 1, kDemoMenu = 1;

struct DemoItem {
  const char* text;
  const char* method;
  uint16_t flags;
  char shortcut;
  uint8_t modifiers;
};

const DemoItem kItems[] = {
    {"All Customers", "ShowCustomers", kItemEnabled | kItemHasShortcut, 'K', kItemCommandModifier},
    {"All Customers Apart", "ShowCustomers", kItemEnabled | kItemNewProcess | kItemHasShortcut, 'K',
     kItemCommandModifier | kItemShiftModifier},
    {"(-", "", kItemSeparator, 0, 0},
    {"Leave", "", kItemEnabled, 0, 0},  // no method, standard action 0: leaves user mode
};

void PutWord(std::vector<uint8_t>& bytes, size_t at, int16_t value) { std::memcpy(bytes.data() + at, &value, 2); }

void PutText(std::vector<uint8_t>& bytes, size_t at, const std::string& text) {
  bytes[at] = uint8_t(text.size());
  std::memcpy(bytes.data() + at + 1, text.data(), text.size());
}

std::vector<uint8_t> DemoMenu() {
  std::vector<uint8_t> menu(kMenuHeadBytes + std::size(kItems) * kMenuItemBytes, 0);
  PutWord(menu, 0, int16_t(std::size(kItems)));
  PutText(menu, kMenuTitleAt, "Customers");
  for (size_t i = 0; i < std::size(kItems); ++i) {
    const size_t at = kMenuHeadBytes + i * kMenuItemBytes;
    PutText(menu, at, kItems[i].text);
    PutText(menu, at + kItemMethodAt, kItems[i].method);
    PutWord(menu, at + kItemFlagsAt, int16_t(kItems[i].flags));
    menu[at + kItemShortcutAt] = uint8_t(kItems[i].shortcut);
    menu[at + kItemModifiersAt] = kItems[i].modifiers;
    PutWord(menu, at + kItemActionAt, 0);
  }
  return menu;
}

// A new structure holds an empty index: a bar is there when the index counts one.
bool HasMenuBars() {
  int16_t count = 0;
  return ReadResourceData(kMenuBarIndexType, 0, &count, sizeof count, true) == 0 && count > 0;
}

}  // namespace

int16_t AddDemoMenuBar() {
  if (HasMenuBars()) return 0;
  const std::vector<uint8_t> menu = DemoMenu();
  std::vector<uint8_t> bar(kBarHeadBytes + kBarEntryBytes, 0);
  PutWord(bar, 0, 1);
  PutWord(bar, kBarHeadBytes, kDemoMenu);
  std::vector<uint8_t> index(4, 0);
  PutWord(index, 0, 1);
  PutWord(index, 2, kDemoBar);
  // The index goes last: a demo stopped half-way has no bar and gets one at its next opening.
  if (int16_t err = WriteResourceData(kMenuDefinitionType, kDemoMenu, menu.data(), int32_t(menu.size()), true)) return err;
  if (int16_t err = WriteResourceData(kBarDefinitionType, kDemoBar, bar.data(), int32_t(bar.size()), true)) return err;
  return WriteResourceData(kMenuBarIndexType, 0, index.data(), int32_t(index.size()), true);
}
