/*
 * Supplies the fallback edit service, which reports no change and touches nothing.
 */
#include "toolbox/streams/EngineObjectEditServices.h"

namespace {

bool NotEdited(VEngineObject&) { return false; }

}  // namespace

template <>
const EngineObjectEditServices ServiceHook<EngineObjectEditServices>::kStandard = {.edit = NotEdited};
