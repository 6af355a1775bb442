// CommandMenus: an item's command is found again from the catalogue by the menu's theme and the
// item's position, so that a menu carries no numbers of its own.
#include "language/core/CommandMenus.h"

#include "language/core/CommandCatalogue.h"
#include "platform/porting/TbResources.h"
#include "toolbox/dialogs/ToolboxBridge.h"
#include "toolbox/values/LanguageStringList.h"

namespace {

void Dispose(std::vector<TbMenuHandle>& menus) {
  for (TbMenuHandle m : menus) {
    if (!m) continue;
    TbDeleteMenu(TbGetMenuID(m));
    TbDisposeMenu(m);
  }
  menus.clear();
}

// The command's name from the command-name list, or as the language names it without one.
void CommandNameOf(int16_t command, unsigned char* name) {
  TbGetIndString(name, LanguageStringList, command);
  if (name[0] == 0) GetCommandName(name, command);
}

}  // namespace

CommandMenus::~CommandMenus() { Dispose(fMenus); }

void BuildCommandMenus(CommandMenus& owner) {
  Dispose(owner.fMenus);
  const int16_t themes = int16_t(TheCommandCatalogue().themeCommands.size());
  for (int16_t theme = 1; theme <= themes; ++theme) {
    const std::vector<int16_t>& commands = ThemeCommands(theme);
    TbMenuHandle menu = commands.empty() ? nullptr
                                         : TbNewMenu(int16_t(theme + kThemeMenuOffset), reinterpret_cast<const unsigned char*>("\0"));
    for (int16_t c : commands) {
      unsigned char name[256];
      CommandNameOf(c, name);
      TbAppendMenuItem(menu, name[0] > 0 ? name : reinterpret_cast<const unsigned char*>("\x01 "));
    }
    if (menu) TbInsertMenu(menu, kTbHierarchicalMenu);
    owner.fMenus.push_back(menu);
  }
}

int16_t CommandOfMenuItem(bool enabled, int16_t menu, int16_t item) {
  if (!enabled) return 0;
  const std::vector<int16_t>& commands = ThemeCommands(int16_t(menu - kThemeMenuOffset));
  if (item < 1 || size_t(item) > commands.size()) return 0;
  return commands[size_t(item - 1)];
}

TbMenuHandle NewCommandThemesMenu(const CommandMenus& commands) {
  TbMenuHandle themes = TbNewMenu(kThemeMenuOffset, reinterpret_cast<const unsigned char*>("\x00"));
  const std::vector<TbMenuHandle>& menus = commands.Menus();
  for (int16_t p = 1; themes && p <= int16_t(TheCommandCatalogue().themeOrder.size()); ++p) {
    const int16_t theme = ThemeAtPosition(p);
    if (theme < 1 || size_t(theme) > menus.size() || !menus[size_t(theme - 1)]) continue;
    unsigned char name[256];
    TbGetIndString(name, kThemeNamesList, theme);
    TbAppendMenuItem(themes, name[0] > 0 ? name : reinterpret_cast<const unsigned char*>("\x01 "));
    const int16_t item = TbCountMenuItems(themes);
    TbSetMenuItemCommand(themes, item, kTbHierarchicalCommand);
    TbSetMenuItemMark(themes, item, int16_t(theme + kThemeMenuOffset));
  }
  if (themes && TbCountMenuItems(themes) == 0) {
    TbDisposeMenu(themes);
    return nullptr;
  }
  return themes;
}
