// The looks name the icons of their tabs by the references of the lists' items, so the grids measure
// and draw them.
#include "toolbox/grids/GridsHooks.h"

#include "toolbox/grids/HierListView.h"
#include "toolbox/looks/IconRefServices.h"

void InstallGridsHooks() { InstallHook<IconRefServices>({.draw = DrawIconRefInPort, .size = GetHierListIconSize}); }
