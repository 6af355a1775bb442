// MenuBarCommands: the menus of a process's bar counted (404), their items counted, added, inserted
// and deleted (405, 411 to 413), their command keys and styles (423 to 426), a menu's title (430),
// and a pop-up menu of the method's items (542).
#pragma once

void RegisterMenuBarCommands();
