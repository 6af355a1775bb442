// FormulaSelectionAccess: the command library's side of the toolbox's formula applied to a selection:
// records, the language, the progress window, the query by formula.
#pragma once

#include "toolbox/values/FormulaSelection.h"

// The services as installed with the command library's filled in.
FormulaSelectionServices FormulaSelectionServicesOfCommands();
