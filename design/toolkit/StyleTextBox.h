// StyleTextBox: the multi-line text box of the style editor, which the toolbox calls as
// DrawMultiLineTextBox through TextBoxServices: a length-prefixed Mac Roman text laid out in a
// rectangle of the current port, in the port's font: lines end at carriage returns and are broken
// after the last space that fits the width (a word wider than the box is broken where it fills
// it), then drawn from the top down.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

// The height the lines took, in pixels.
int16_t DrawStyleTextBox(const unsigned char* text, const TbRect& box);
