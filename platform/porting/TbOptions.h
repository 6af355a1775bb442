// TbOptions: the layer's numbered option words (how it treats the windows it makes next, and
// other switches the program sets around a call), the alert sound, and the platform question
// the scheduler asks around its event fetch.
#pragma once

#include <cstdint>
#include <string>

// The text option that formats the shortcut of a menu item with two modifiers: "\tCtrl+Shift+%s",
// the key's text in place of the "%s".
constexpr int16_t kTbOptionTwoModifierShortcut = 1007;

// Sets the option and answers its previous value (0 for an option never set).
int32_t TbLayerOption(int16_t option, int32_t value);
int32_t TbGetLayerOption(int16_t option);
// The options that hold a text; empty for one never set.
void TbLayerTextOption(int16_t option, const std::string& text);
std::string TbGetLayerTextOption(int16_t option);

void TbSysBeep(int16_t duration);

// True when windows are shown on a real screen (the frame window then paints its background
// itself); false on the headless screen.
bool TbPlatformShowsWindows();
