/*
 * Passes text to the installed text box; the standard one, DrawOneLine, uses only the box's
 * top-left corner and neither wraps nor limits the text to the box.
 */
#include "toolbox/graphics/TextBoxServices.h"

#include "platform/porting/TbQuickDraw.h"

namespace {

int16_t DrawOneLine(const unsigned char* text, const TbRect& box) {
  TbFontInfo info;
  TbGetFontInfo(&info);
  // The pen sits on the baseline: top 20 with ascent 9 gives 29.
  TbMoveTo(box.left, int16_t(box.top + info.ascent));
  TbDrawString(text);
  return int16_t(info.ascent + info.descent + info.leading);
}

}  // namespace

template <>
const TextBoxServices ServiceHook<TextBoxServices>::kStandard = {.drawMultiLineTextBox = DrawOneLine};

int16_t DrawMultiLineTextBox(const unsigned char* text, const TbRect& box) {
  return Installed<TextBoxServices>().drawMultiLineTextBox(text, box);
}
