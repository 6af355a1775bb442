/*
 * Draws form objects for the printed page by replacing a few steps of the Mac OS look. Colour
 * lookup turns the default colour codes into plain black and white, and tab controls get their
 * outline first, with the two scroll buttons added only when that outline was drawn.
 */
#include "toolbox/looks/VI_Handler_Printer.h"

#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbShapes.h"
#include "toolbox/graphics/ToolboxColors.h"
#include "toolbox/looks/LookShapes.h"
#include "toolbox/looks/VIObj.h"
#include "toolbox/looks/VI_TabInfoBlock.h"

namespace {

constexpr int32_t kLineEntry = 10;

}  // namespace

void VI_Handler_Printer::GetObjectColors(VIObj& object, TbRGBColor& fore, TbRGBColor& back) {
  const VIStruct& d = object.data;
  // The range is half open: kLookPlaceholder is in it, kLookScrollBar is not. Kinds outside it
  // keep the colours GetColor gives for the same codes.
  const bool drawnHere = d.lookKind >= kLookPlaceholder && d.lookKind < kLookScrollBar;
  if (d.foreColor == -1 && drawnHere)
    fore = kRGBBlack;
  else
    GetColor(d.foreColor, fore);
  if (d.backColor == -2 && drawnHere)
    back = kRGBWhite;
  else
    GetColor(d.backColor, back);
}

void VI_Handler_Printer::DrawCheckBox(VIObj& object) { DrawBoxAndTitle(object, false); }

void VI_Handler_Printer::DrawGroupBox(VIObj& object) { DrawTitledGroupFrame(*this, object, GroupFrame::kSingle); }

void VI_Handler_Printer::DrawTabControl(VIObj& object) {
  if (!DrawTabOutlines(object)) return;
  auto* block = static_cast<VI_TabInfoBlock*>(object.data.items);
  DrawScrollButton(&block->rightArrowRect, kArrowRight, true);
  DrawScrollButton(&block->leftArrowRect, kArrowLeft, true);
}

void VI_Handler_Printer::DrawScrollButton(const TbRect* rect, int16_t direction, bool) {
  // The frame is drawn before the fore colour changes, so it takes whatever fore colour the port
  // has on entry.
  SetBackColorFromTable(kLineEntry);
  TbFrameRect(rect);
  SetForeColorFromTable(kLineEntry);
  DrawSmallArrow(*rect, direction);
}
