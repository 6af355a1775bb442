/*
 * Sorts the plug-in commands into two lists held in the shared call-back state, each rebuilt from
 * nothing on every build.
 */
#include "language/callback/PluginMenuLists.h"

#include "language/callback/CallBackState.h"
#include "language/callback/PluginCommands.h"
#include "toolbox/system/PluginTable.h"

namespace {

PluginMenuLists& Lists() { return TheCallBackState().pluginMenuLists; }

}  // namespace

void BuildPluginMenuLists(int16_t first) {
  PluginMenuLists& lists = Lists();
  lists = PluginMenuLists{};
  std::vector<PluginMenuItem> items;
  for (int16_t n = 1; n <= PluginCommandCount(); ++n) {
    const PluginCommand* c = PluginCommandAt(n);
    // Commands of earlier plug-ins are left out, and since the lists were just emptied, their
    // former entries are gone too.
    if (c->routine.plugin < first) continue;
    const PluginEntry* plugin = PluginTableAt(c->routine.plugin);
    if (!c->notACommand && !(plugin && plugin->themeCount > 0)) lists.unthemedCommands.push_back(n);
    // A lone "_" makes no item. "_Open" has length 5, and its text is the 4 characters after the
    // "_".
    if (c->menuItem && plugin && plugin->active && c->routine.name[0] > 1)
      items.push_back({std::string(reinterpret_cast<const char*>(c->routine.name + 2), c->routine.name[0] - 1), n});
  }
  if (items.empty()) return;
  lists.menuItems.push_back({"-", 0});
  lists.menuItems.insert(lists.menuItems.end(), items.begin(), items.end());
}

const PluginMenuLists& CurrentPluginMenuLists() { return Lists(); }

void ClearPluginMenuLists() { Lists() = PluginMenuLists{}; }
