// VSystem's alert: the engine shows it, so that a language process gets the attention alert of
// its database and everything else the toolbox's own alert.
#include "CallBackCodes.h"
#include "EngineBlock.h"
#include "ValueCodes.h"
#include "VEngine.h"
#include "VString.h"
#include "VSystem.h"

void VSystem::ShowAlert(const VString& text) {
  EngineBlock block;
  text.ToPString(block.text, int32_t(sizeof block.text), kCharSetMac);
  VEngine::GetCallBack()(int16_t(-kSelShowAlert), &block);
}
