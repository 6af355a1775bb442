// VEngine: the help tips that controls ask the engine's tips manager to show.
#include "toolbox/graphics/VPoint.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VString.h"

void VEngine::ShowTip(const VString& text, const int16_t rect[4], const VPoint* where) {
  EngineBlock block;
  int16_t place[4] = {rect[0], rect[1], rect[2], rect[3]};
  block.first = reinterpret_cast<intptr_t>(place);
  if (where) {
    block.second = TbFourCC("WHER");
    block.third = where->GetX();
    block.fourth = where->GetY();
  }
  text.ToPString(block.text, 255, kCharSetMac);
  block.fifth = TbFourCC("TIPS");  // the text is the long one at 10
  GetCallBack()(-kSelShowTip, &block);
}
