/*
 * These are the defaults for the services that the toolbox wrappers call. Colours, window titles
 * and menu selection still work through the porting layer, while the other entries answer false or
 * do nothing, so callers need no null test.
 */
#include "toolbox/system/ToolboxWrapperServices.h"

#include "platform/porting/TbMenus.h"
#include "platform/porting/TbQuickDraw.h"
#include "toolbox/system/ColorWrappers.h"

namespace {

bool NoRelief() { return false; }

// The two colours are independent: a negative one leaves the port's present colour as it is, and 0
// is a real colour. The handler and the value are ignored.
void ColourLongs(int32_t foreground, int32_t background, VObject*, int32_t) {
  TbRGBColor rgb;
  if (foreground >= 0) {
    LongToRGB(foreground, &rgb);
    TbRGBForeColor(&rgb);
  }
  if (background >= 0) {
    LongToRGB(background, &rgb);
    TbRGBBackColor(&rgb);
  }
}

void ColourLongsForKind(int32_t foreground, int32_t background, int32_t, int32_t value, int32_t) {
  ColourLongs(foreground, background, nullptr, value);
}

bool NotPrinting() { return false; }
bool NotConfirmed(const unsigned char*) { return false; }
void PortingLayerTitle(TbWindowPtr window, const unsigned char* title) { TbSetWTitle(window, title); }
// The classic bar of the porting layer runs its own loop; without it no menu answers.
int32_t PortingLayerMenu(const TbEventRecord* event) { return event ? TbMenuSelect(event->where) : 0; }
bool NoMenuBar(int16_t) { return false; }
// The name is emptied as well, so a caller that ignores the result still reads a valid string.
bool NoTable(int16_t, unsigned char* name) {
  name[0] = 0;
  return false;
}
void NoAreas(const TbEventRecord*) {}

}  // namespace

template <>
const ToolboxWrapperServices ServiceHook<ToolboxWrapperServices>::kStandard = {
    .lookDrawsRelief = NoRelief,
    .setLookColors = ColourLongs,
    .setLookColorsForKind = ColourLongsForKind,
    .isPrintingToPrinterPort = NotPrinting,
    .confirm = NotConfirmed,
    .setWindowTitle = PortingLayerTitle,
    .selectMenuFromEvent = PortingLayerMenu,
    .installRuntimeMenuBar = NoMenuBar,
    .tableName = NoTable,
    .sendAreaEvent = NoAreas,
};
