#include "toolbox/looks/DimRectServices.h"

namespace {

void Undimmed(const TbRect&) {}

}  // namespace

template <>
const DimRectServices ServiceHook<DimRectServices>::kStandard = {Undimmed};

void DimRect(const TbRect& rect) { Installed<DimRectServices>().dimRect(rect); }
