// UserEditMenu: the items' states are set in the menus themselves, so that the band's next drawing
// and the command keys (which skip disabled items) both follow them; the band is drawn again only
// when a state changed. A choice checks its item's state once more before acting.
#include "app/shell/UserEditMenu.h"

#include "app/dataentry/EntryActions.h"
#include "app/dataentry/RecordEntryContext.h"
#include "app/shell/RuntimeMenuBars.h"
#include "app/shell/VSecurityManager.h"
#include "forms/runtime/FormEditCommands.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMenus.h"
#include "toolbox/system/ProcessTable.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/views/ClipboardWindow.h"
#include "toolbox/views/MenuItemEnabling.h"

namespace {

constexpr uint8_t kNotConcerned = 255;
constexpr int16_t kFirstEditAction = 17, kLastEditAction = 22, kRedoAction = 31;
constexpr int16_t kShowClipboardAction = 23;

struct CommandKey {
  int16_t item;
  char key;
};
// The keys a command is posted as when another window is in front; clear has none.
constexpr CommandKey kCommandKeys[] = {
    {kEntryEditUndo, 'z'}, {kEntryEditCut, 'x'}, {kEntryEditCopy, 'c'}, {kEntryEditPaste, 'v'}, {kEntryEditSelectAll, 'a'},
};

bool SetItemEnabled(TbMenuHandle menu, int16_t item, bool enabled) {
  if (!menu || item < 1 || item > TbCountMenuItems(menu) || TbIsMenuItemEnabled(menu, item) == enabled) return false;
  EnableMenuItemIf(menu, item, enabled);
  return true;
}

// The standard edit menu's items; Show Clipboard acts on no focus and stays as the menu has it.
bool ApplyToEditMenu(const uint8_t* states, int32_t count) {
  bool changed = false;
  for (int16_t action = kFirstEditAction; action < count && action <= kRedoAction; ++action) {
    const int32_t item = StandardActionItem(action);
    if (!item || action == kShowClipboardAction || states[action] == kNotConcerned) continue;
    changed |= EnableMenuItem(item, states[action] != 0);
  }
  return changed;
}

// The items of the process's bars bound to an action; one whose access group refuses the user
// stays disabled whatever the table says.
bool ApplyToBoundItems(const uint8_t* states, int32_t count) {
  bool changed = false;
  for (VQ9MenuItemIterator it; it.Next();) {
    const RuntimeMenuItem& item = it.Definition();
    if (it.IsSeparator() || item.action <= 0 || item.action >= count || !item.method.empty()) continue;
    if (item.action == kShowClipboardAction || states[item.action] == kNotConcerned) continue;
    const bool allowed = item.group == 0 || VSecurityManager::IsUserInGroup(item.group, nullptr);
    changed |= SetItemEnabled(it.Menu(), it.Item(), allowed && states[item.action] != 0);
  }
  return changed;
}

}  // namespace

int32_t StandardActionItem(int16_t action) {
  const int16_t item = EntryEditItemOfAction(action);
  return item ? (int32_t(kStandardEditMenuId) << 16) | item : 0;
}

void ApplyActionStates(const uint8_t* states, int32_t count) {
  if (!states || count <= 0) return;
  const bool edit = ApplyToEditMenu(states, count);
  if (ApplyToBoundItems(states, count) || edit) TbDrawMenuBar();
}

bool EnableStandardAction(int16_t action, bool enable) {
  if (action < 1 || action >= kCommandStates) return false;
  uint8_t states[kCommandStates];
  for (uint8_t& s : states) s = kNotConcerned;
  states[action] = enable ? 1 : 0;
  const bool edit = ApplyToEditMenu(states, kCommandStates);
  return ApplyToBoundItems(states, kCommandStates) || edit;
}

void SetEditCommandStates(uint32_t bits) {
  static constexpr int16_t kItems[] = {kEntryEditUndo,  kEntryEditRedo,  kEntryEditCut,      kEntryEditCopy,
                                       kEntryEditPaste, kEntryEditClear, kEntryEditSelectAll};
  bool changed = false;
  for (int16_t item : kItems)
    changed |= EnableStandardAction(EntryActionOfEditItem(item), (bits & uint32_t(EditStateBitOf(item))) != 0);
  if (changed) TbDrawMenuBar();
}

void DisableEditMenuItems() {
  bool changed = EnableStandardAction(kRedoAction, false);
  for (int16_t action = kFirstEditAction; action <= kLastEditAction; ++action)
    changed |= EnableStandardAction(action, false);
  if (changed) TbDrawMenuBar();
}

bool DoUserEditChoice(int32_t choice) {
  const int16_t item = EntryEditItemOf(choice);
  if (!item || item == kEntryEditShowClipboard) return false;
  RecordEntryContext* entry = CurrentEntryContext();
  if (!entry) return false;
  // The clipboard window in front has nothing to edit; posted as a key, the command would come back.
  if (ClipboardWindow().window && TbFrontWindow() == ClipboardWindow().window) return false;
  if (!EntryWindowInFront(*entry)) {
    // Another window is in front: it gets the command as its key; clear has no key.
    for (const CommandKey& k : kCommandKeys)
      if (k.item == item) {
        TbEventRecord key{};
        key.what = kTbKeyDown;
        key.message = uint32_t(uint8_t(k.key));
        key.modifiers = kTbCmdKey;
        TbPostEventRecord(&key);
      }
    return true;
  }
  return entry->DoEntryEditCommand(item);
}
