// DemoMenuBar: the bar is written in the menu editor's layout (MenuDefinitionFormat), the index last.
#include "server/shell/DemoMenuBar.h"

#include <cstring>
#include <string>
#include <vector>

#include "language/core/MenuDefinitionFormat.h"
#include "language/core/StoredResources.h"
#include "platform/porting/TbMemory.h"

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
    {"New Customer", "NewCustomer", kItemEnabled | kItemHasShortcut, 'N', kItemCommandModifier},
    {"Find", "FindCustomer", kItemEnabled | kItemHasShortcut, 'F', kItemCommandModifier},
    {"Query", "QueryCustomers", kItemEnabled, 0, 0},
    {"Order By", "OrderCustomers", kItemEnabled, 0, 0},
    {"Delete", "DeleteCustomers", kItemEnabled, 0, 0},
    {"(-", "", kItemSeparator, 0, 0},
    {"Leave", "", kItemEnabled, 0, 0},  // no method, standard action 0: leaves user mode
};
// The menu of the demos made before New Customer, Find, Query, Order By and Delete: an older demo
// whose menu is still this one gets the current menu at its next opening.
const DemoItem kOlderItems[] = {
    {"All Customers", "ShowCustomers", kItemEnabled | kItemHasShortcut, 'K', kItemCommandModifier},
    {"All Customers Apart", "ShowCustomers", kItemEnabled | kItemNewProcess | kItemHasShortcut, 'K',
     kItemCommandModifier | kItemShiftModifier},
    {"(-", "", kItemSeparator, 0, 0},
    {"Leave", "", kItemEnabled, 0, 0},
};

void PutWord(std::vector<uint8_t>& bytes, size_t at, int16_t value) { std::memcpy(bytes.data() + at, &value, 2); }

void PutText(std::vector<uint8_t>& bytes, size_t at, const std::string& text) {
  bytes[at] = uint8_t(text.size());
  std::memcpy(bytes.data() + at + 1, text.data(), text.size());
}

template <size_t N>
std::vector<uint8_t> DemoMenu(const DemoItem (&items)[N]) {
  std::vector<uint8_t> menu(kMenuHeadBytes + N * kMenuItemBytes, 0);
  PutWord(menu, 0, int16_t(N));
  PutText(menu, kMenuTitleAt, "Customers");
  for (size_t i = 0; i < N; ++i) {
    const size_t at = kMenuHeadBytes + i * kMenuItemBytes;
    PutText(menu, at, items[i].text);
    PutText(menu, at + kItemMethodAt, items[i].method);
    PutWord(menu, at + kItemFlagsAt, int16_t(items[i].flags));
    menu[at + kItemShortcutAt] = uint8_t(items[i].shortcut);
    menu[at + kItemModifiersAt] = items[i].modifiers;
    PutWord(menu, at + kItemActionAt, 0);
  }
  return menu;
}

// An older demo's menu, unchanged since, becomes the current one.
int16_t ReplaceOlderMenu() {
  const std::vector<uint8_t> older = DemoMenu(kOlderItems);
  TbHandle stored = nullptr;
  if (GetStoredResource(kMenuDefinitionType, kDemoMenu, &stored, true) != 0 || !stored) return 0;
  const bool unchanged = TbGetHandleSize(stored) == int32_t(older.size()) &&
                         std::memcmp(*stored, older.data(), older.size()) == 0;
  TbDisposeHandle(stored);
  if (!unchanged) return 0;
  const std::vector<uint8_t> menu = DemoMenu(kItems);
  return WriteResourceData(kMenuDefinitionType, kDemoMenu, menu.data(), int32_t(menu.size()), true);
}

// A new structure holds an empty index: a bar is there when the index counts one.
bool HasMenuBars() {
  int16_t count = 0;
  return ReadResourceData(kMenuBarIndexType, 0, &count, sizeof count, true) == 0 && count > 0;
}

}  // namespace

int16_t AddDemoMenuBar() {
  if (HasMenuBars()) return ReplaceOlderMenu();
  const std::vector<uint8_t> menu = DemoMenu(kItems);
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
