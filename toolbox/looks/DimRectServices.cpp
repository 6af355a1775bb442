#include "toolbox/looks/DimRectServices.h"

namespace {

void Undimmed(const TbRect&) {}

DimRectServices gDim{Undimmed};

}  // namespace

void InstallDimRectServices(const DimRectServices& services) { gDim = services; }

void DimRect(const TbRect& rect) { gDim.dimRect(rect); }
