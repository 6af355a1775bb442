// GridEntryFilters: the entry filters of data entry lent to the grids' filtered editors (a list box's
// cell text box, a hierarchical list's in-place editor), installed from InstallFormsRuntimeHooks.
#pragma once

#include "toolbox/grids/GridFilterServices.h"

GridFilterServices GridEntryFilterServices();
