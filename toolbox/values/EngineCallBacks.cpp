#include "toolbox/values/EngineCallBacks.h"

#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/EngineBlock.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VString.h"

namespace {
constexpr int32_t kTimeTextBytes = 82;
}  // namespace

int32_t ConvertTextToTime(const VString& text) {
  EngineBlock block;
  text.ToPString(block.text, kTimeTextBytes - 1, kCharSetMac);
  VEngine::GetCallBack()(kSelTextToTime, &block);
  return block.error == 0 ? int32_t(block.first) : 0;
}
