// WebMenuBarPage: the page a context shows when it has nothing else to show: the menus of its menu
// bar as tables of links, one link per item its user may choose, and the choice of an item from a
// "/Q9menu/bar-menu-item" URL. The menu bars live in the application shell, which installs the
// reader of their definitions; without it no bar exists and a context with nothing to show ends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "services/web/WebPageLinks.h"
#include "toolbox/values/ServiceHook.h"

struct WebMenuItem {
  std::string text;    // in the program's characters, string references resolved
  std::string method;  // the project method it runs, empty when none
  bool usable = false;  // enabled, and its access group holds the running process's user
  bool newWindow = false;  // its method runs in a new process: the link opens a window of its own
};

struct WebMenu {
  std::string title;
  std::vector<WebMenuItem> items;
};

struct WebMenuBarServices {
  // The menus of bar n (from 1) as the structure defines them (null: only whether it exists); false
  // when it has no such bar.
  bool (*readMenuBar)(int16_t bar, std::vector<WebMenu>* menus);
};
template <>
const WebMenuBarServices ServiceHook<WebMenuBarServices>::kStandard;

bool WebMenuBarExists(int16_t bar);
// The whole page of bar n (head included) with links naming the context, declared HTML 4.0 for a
// browser that places elements (the positioned layout), 3.2 otherwise; false when the bar does not
// exist.
bool ComposeMenuBarPage(int16_t bar, const WebPageLinks& links, bool positioned, std::string* page);
// The method of the item a "bar-menu-item" segment names, when the item exists, the running
// process's user may choose it and may run its method; 0 otherwise.
int16_t ChosenMenuItemMethod(const std::string& segment);
