// VSystem's alert: the engine shows it, so that a language process gets the attention alert of
// its database and everything else the toolbox's own alert.
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/EngineBlock.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VString.h"
#include "toolbox/system/VSystem.h"

void VSystem::ShowAlert(const VString& text) {
  EngineBlock block;
  text.ToPString(block.text, int32_t(sizeof block.text), kCharSetMac);
  VEngine::GetCallBack()(int16_t(-kSelShowAlert), &block);
}
