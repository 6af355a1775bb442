/*
 * Supplies the standard hook: notify stays callable while nothing listens, and does nothing.
 */
#include "toolbox/streams/ResourceListenerServices.h"

namespace {

void NobodyListens(TbTypeCode, int16_t, int16_t) {}

}  // namespace

template <>
const ResourceListenerServices ServiceHook<ResourceListenerServices>::kStandard = {.notify = NobodyListens};
