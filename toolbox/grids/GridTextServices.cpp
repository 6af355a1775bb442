/*
 * Supplies the default resolver, which takes no text for a reference.
 */
#include "toolbox/grids/GridTextServices.h"

namespace {

bool NoReference(std::string*) { return false; }

}  // namespace

template <>
const GridTextServices ServiceHook<GridTextServices>::kStandard = {.resolveStringReference = NoReference};
