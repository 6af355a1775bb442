/*
 * Forwards the dimming of a rectangle to the installed service; the standard one does nothing.
 */
#include "toolbox/looks/DimRectServices.h"

namespace {

void Undimmed(const TbRect&) {}

}  // namespace

template <>
const DimRectServices ServiceHook<DimRectServices>::kStandard = {.dimRect = Undimmed};

void DimRect(const TbRect& rect) { Installed<DimRectServices>().dimRect(rect); }
