/*
 * Puts the text and the wanted type in a parameter block, calls the engine, and takes the seconds
 * from fifth if error is still 0.
 */
#include "toolbox/values/EngineCallBacks.h"

#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/EngineBlock.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VString.h"

namespace {
constexpr int32_t kTimeTextBytes = 82;
constexpr intptr_t kTimeFieldType = 11;
}  // namespace

int32_t ConvertTextToTime(const VString& text) {
  EngineBlock block;
  block.first = kTimeFieldType;
  text.ToPString(block.secondText, kTimeTextBytes - 1, kCharSetMac);
  VEngine::GetCallBack()(kSelTextToValue, &block);
  return block.error == 0 ? int32_t(block.fifth) : 0;
}
