// WindowWrappers: the confirmation, window titles, menu bars and user items as the older code
// reaches them. Titles change only when they differ; the checked forms change them only while the
// shell's title switch is on, the current process is the first language process and no title hold
// is set.
#pragma once

#include <cstdint>

#include "platform/porting/TbDialogs.h"
#include "platform/porting/TbTypes.h"
#include "platform/porting/TbWindows.h"

constexpr int16_t kAreaEventBeforeMenuBar = 41;
constexpr int16_t kAreaEventAfterMenuBar = 40;

// The shell's title switch (on: non-zero) and title hold (null while titles may change).
extern int16_t& WindowTitleSwitch;
extern const void*& WindowTitleHold;

// Asks the question (length-prefixed, Mac Roman) with the confirmation dialog; true when accepted.
// The window that held the activation and the current port come back afterwards.
bool ConfirmDialog(const unsigned char* message);
void SetWindowTitleIfChanged(TbWindowPtr window, const unsigned char* title);
void SetWindowTitleChecked(TbWindowPtr window, const unsigned char* title);
// The item of the string list followed by the name of the table of that number.
void SetWindowTitleFromList(TbWindowPtr window, int16_t table, int16_t list, int16_t item);
void SelectWindowForProcessAlt(TbWindowPtr window);
// The plug-in areas are told before (41) and after (40) the runtime menu bar of that number is
// installed and drawn.
void InstallMenuBar(int16_t number);
// A user item's drawing procedure: its box framed with a one-pixel black pen.
void FrameUserItem(TbDialogPtr dialog, int16_t item);
