#include "app/shell/ApplicationMenuCommands.h"

#include "forms/runtime/FormEditCommands.h"
#include "toolbox/views/ClipboardWindow.h"

namespace {

// Show Clipboard opens the window or brings it to the front.
bool IsShowClipboard(int16_t menu, int16_t item) {
  if (menu == kApplicationEditBar) return item == kApplicationShowClipboardItem;
  return (menu == kEntryEditMenu || menu == kUserEditMenu) && item == kEntryEditShowClipboard;
}

}  // namespace

bool DispatchMenuCommand(int32_t choice, void*) {
  const int16_t menu = int16_t(choice >> 16), item = int16_t(choice & 0xFFFF);
  if (!IsShowClipboard(menu, item)) return false;
  ShowClipboardWindow();
  return true;
}
