// DemoMenuBar: the bar is written in the menu editor's layout: the bar index ('LIBA' 0: a count and
// one 'BAQ9' number a bar), the bar (a 12-byte head whose first word counts its menus, then 6 bytes a
// menu, its 'MENQ' number first) and the menu (a 24-byte head: the item count, then the title from
// byte 2; 86 bytes an item: text, method, flags at 64, the shortcut at 68, the standard action at 74).
#include "server/shell/DemoMenuBar.h"

#include <cstring>
#include <string>
#include <vector>

#include "language/core/StoredResources.h"

namespace {

constexpr TbTypeCode kBarIndexType = TbFourCC("LIBA");
constexpr TbTypeCode kBarType = TbFourCC("BAQ9");
constexpr TbTypeCode kMenuType = TbFourCC("MENQ");
constexpr int16_t kDemoBar = 1, kDemoMenu = 1;
constexpr size_t kBarHeadBytes = 12, kBarEntryBytes = 6, kMenuHeadBytes = 24, kMenuItemBytes = 86;
constexpr size_t kTitleAt = 2, kMethodAt = 32, kFlagsAt = 64, kShortcutAt = 68, kActionAt = 74;
constexpr uint16_t kEnabled = 1u << 8, kNewProcess = 1u << 0, kSeparator = 1u << 9, kHasShortcut = 1u << 10;

struct DemoItem {
  const char* text;
  const char* method;
  uint16_t flags;
  char shortcut;
};

const DemoItem kItems[] = {
    {"All Customers", "SelectCustomers", kEnabled | kHasShortcut, 'K'},
    {"All Customers Apart", "SelectCustomers", kEnabled | kNewProcess, 0},
    {"(-", "", kSeparator, 0},
    {"Leave", "", kEnabled, 0},  // no method, standard action 0: leaves user mode
};

void PutWord(std::vector<uint8_t>& bytes, size_t at, int16_t value) { std::memcpy(bytes.data() + at, &value, 2); }

void PutText(std::vector<uint8_t>& bytes, size_t at, const std::string& text) {
  bytes[at] = uint8_t(text.size());
  std::memcpy(bytes.data() + at + 1, text.data(), text.size());
}

std::vector<uint8_t> DemoMenu() {
  std::vector<uint8_t> menu(kMenuHeadBytes + std::size(kItems) * kMenuItemBytes, 0);
  PutWord(menu, 0, int16_t(std::size(kItems)));
  PutText(menu, kTitleAt, "Customers");
  for (size_t i = 0; i < std::size(kItems); ++i) {
    const size_t at = kMenuHeadBytes + i * kMenuItemBytes;
    PutText(menu, at, kItems[i].text);
    PutText(menu, at + kMethodAt, kItems[i].method);
    PutWord(menu, at + kFlagsAt, int16_t(kItems[i].flags));
    menu[at + kShortcutAt] = uint8_t(kItems[i].shortcut);
    PutWord(menu, at + kActionAt, 0);
  }
  return menu;
}

// A new structure holds an empty index: a bar is there when the index counts one.
bool HasMenuBars() {
  int16_t count = 0;
  return ReadResourceData(kBarIndexType, 0, &count, sizeof count, true) == 0 && count > 0;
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
  if (int16_t err = WriteResourceData(kMenuType, kDemoMenu, menu.data(), int32_t(menu.size()), true)) return err;
  if (int16_t err = WriteResourceData(kBarType, kDemoBar, bar.data(), int32_t(bar.size()), true)) return err;
  return WriteResourceData(kBarIndexType, 0, index.data(), int32_t(index.size()), true);
}
