/*
 * Carries text to the engine and the parsed seconds back in one shared block.
 */
#include "language/callback/EngineCallBacks.h"

#include "language/callback/CallBackCodes.h"
#include "language/callback/EngineBlock.h"
#include "toolbox/values/TimeTexts.h"
#include "language/callback/VEngine.h"
#include "toolbox/values/VString.h"

namespace {
constexpr int32_t kTimeTextBytes = 82;
}  // namespace

int32_t ConvertTextToTime(const VString& text) {
  EngineBlock block;
  // The length byte takes one of the 82.
  text.ToPString(block.text, kTimeTextBytes - 1, kCharSetMac);
  VEngine::GetCallBack()(kSelTextToTime, &block);
  // Zero means either an error or a time of zero seconds.
  return block.error == 0 ? int32_t(block.first) : 0;
}

void TextToTimeSelector(EngineBlock& block) {
  // Stays zero if parsing stores nothing.
  int32_t seconds = 0;
  PStringToTime(block.text, &seconds);
  block.first = seconds;
}
