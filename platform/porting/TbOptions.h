// TbOptions: the layer's numbered option words (how it treats the windows it makes next, and
// other switches the program sets around a call), the alert sound, and the platform question
// the scheduler asks around its event fetch.
#pragma once

#include <cstdint>

// Sets the option and answers its previous value (0 for an option never set).
int32_t TbLayerOption(int16_t option, int32_t value);
int32_t TbGetLayerOption(int16_t option);

void TbSysBeep(int16_t duration);

// True when windows are shown on a real screen (the frame window then paints its background
// itself); false on the headless screen.
bool TbPlatformShowsWindows();
