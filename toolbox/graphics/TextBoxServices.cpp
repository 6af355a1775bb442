#include "toolbox/graphics/TextBoxServices.h"

#include "platform/porting/TbQuickDraw.h"

namespace {

int16_t DrawOneLine(const unsigned char* text, const TbRect& box) {
  TbFontInfo info;
  TbGetFontInfo(&info);
  TbMoveTo(box.left, int16_t(box.top + info.ascent));
  TbDrawString(text);
  return int16_t(info.ascent + info.descent + info.leading);
}

TextBoxServices gServices{DrawOneLine};

}  // namespace

void InstallTextBoxServices(const TextBoxServices& services) { gServices = services; }

int16_t DrawMultiLineTextBox(const unsigned char* text, const TbRect& box) {
  return gServices.drawMultiLineTextBox(text, box);
}
