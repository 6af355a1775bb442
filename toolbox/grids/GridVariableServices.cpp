/*
 * Routes a grid's variable reads and writes to the engine through the standard table, whose two
 * functions drop the owner. A read asks VEngine directly, while a write packs the resolved name,
 * the value and the release flag into an EngineBlock and sends it through the engine's call-back.
 */
#include "toolbox/grids/GridVariableServices.h"

#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/EngineBlock.h"
#include "toolbox/values/VEngine.h"

namespace {

constexpr uint8_t kProcessScope = 1;
constexpr uint8_t kInterprocessScope = 2;

bool ReadStandard(void*, uint8_t scope, const unsigned char* name, LangValue* value) {
  return ReadGridVariableThroughEngine(scope, name, value);
}

bool WriteStandard(void*, uint8_t scope, const unsigned char* name, LangValue* value, bool releaseOld) {
  return WriteGridVariableThroughEngine(scope, name, value, releaseOld);
}

}  // namespace

template <>
const GridVariableServices ServiceHook<GridVariableServices>::kStandard = {
    .read = ReadStandard,
    .write = WriteStandard,
};

bool ReadGridVariableThroughEngine(uint8_t scope, const unsigned char* name, LangValue* value) {
  return VEngine::GetVariable(*value, name, int16_t(scope));
}

bool WriteGridVariableThroughEngine(uint8_t scope, const unsigned char* name, LangValue* value, bool releaseOld) {
  if (scope != kProcessScope && scope != kInterprocessScope) return false;
  EngineBlock block;
  VEngine::ResolveVariableName(block.text, name, int16_t(scope));
  // The block carries the address of the caller's value, not a copy, so the value must stay in
  // place during the call.
  block.handle = reinterpret_cast<intptr_t>(value);
  block.lastFlag = releaseOld ? 1 : 0;
  const int16_t selector = scope == kProcessScope ? int16_t(kSelSetVariable) : int16_t(kSelSetInterprocessVariable);
  // The selector goes out negated, and the outcome comes back in block.error.
  VEngine::GetCallBack()(int16_t(-selector), &block);
  return block.error == 0;
}
