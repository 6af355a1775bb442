// StateIcons: the check box and radio button icons of the older code ('cicn' 130 to 137 of the
// window framework: off and on, dimmed, inactive) with their titles, drawn in the current port.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

constexpr int16_t kFirstStateIcon = 130;

// The icon number: the state value itself (explicit and active), else inactive 4 + on 1 + dimmed 2.
int16_t StateIconNumber(int16_t state, bool explicitState, bool dimmed, bool active);

// The icon at the rectangle's left, centred on a 12-pixel line.
void DrawStateIcon(int16_t state, bool explicitState, const TbRect& rect, bool dimmed, bool active);
// The icon and its title 16 pixels to its right: one centred line when it fits, else the toolkit's
// multi-line box; dimmed titles embossed, a focused one framed in grey.
void DrawIconTitle(const TbRect& rect, const unsigned char* title, int16_t state, bool dimmed, bool active,
                   bool explicitState, bool focused);
// Two inactive items on the centre line, the second in the opposite state; the title of the item
// that is on framed when marked.
void DrawIconChoicePair(const TbRect& rect, const unsigned char* first, const unsigned char* second, int16_t state,
                        bool embossed, bool marked);
