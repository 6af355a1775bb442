/*
 * Fills the standard service table with a function that answers null, creating no context.
 */
#include "forms/runtime/SubformServices.h"

namespace {

VFormListContext* NoSubformContext(VFormContext&, RuntimeObjectRecord&) { return nullptr; }

}  // namespace

template <>
const SubformServices ServiceHook<SubformServices>::kStandard{.createSubformContext = NoSubformContext};
