// TextBoxServices: the multi-line text box of the style editor (the toolkit, client only), which
// lays a length-prefixed text out in a rectangle of the current port and draws it. Without the
// toolkit the text is drawn on one line from the rectangle's top-left corner.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/ServiceHook.h"

struct TextBoxServices {
  // Answers the height the text took.
  int16_t (*drawMultiLineTextBox)(const unsigned char* text, const TbRect& box);
};
template <>
const TextBoxServices ServiceHook<TextBoxServices>::kStandard;

int16_t DrawMultiLineTextBox(const unsigned char* text, const TbRect& box);
