// DialogMenuBars: the menu bar a dialog shows while it runs. The first step of a dialog whose window
// takes the menu bar saves the bar of its process and puts up the dialog bar of the system's
// resources ('MBAR' 1500, else 1701 (262 on the server), else an empty bar); the step that closes the dialog gives the
// process its bar back.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/porting/TbMenus.h"
#include "platform/porting/TbTypes.h"
#include "toolbox/dialogs/DialogContexts.h"

constexpr TbTypeCode kMenuBarType = TbFourCC("MBAR");
constexpr int16_t kDialogMenuBar = 1500;
constexpr int16_t kFallbackDialogMenuBar = 1701;
constexpr int16_t kServerDialogMenuBar = 262;  // the server's in place of 1701

// The program's 'MENU' of that number as a new menu of the layer (its items' command keys set), or null.
TbMenuHandle MenuFromResource(int16_t number);
// The menu-bar resource of that number, or null.
TbHandle FindMenuBarResource(int16_t number);
// The menu numbers a menu-bar resource lists, bounded by its size.
std::vector<int16_t> MenuNumbers(TbHandle bar);

// The bar shown now goes into a new handle (kept by the context) and the dialog's bar is put up.
void InstallDialogMenuBar(DialogContext* context);
// The saved bar comes back and the dialog's menus go; nothing when the dialog put up no bar.
void RestoreDialogMenuBar(DialogContext* context);
// A dialog of the process shows its bar in place of the process's: the process's menus are not to be
// put into the bar meanwhile.
bool ProcessShowsDialogMenuBar(int16_t process);
