// ListBoxVariables: a list box reads and writes its arrays among the variables its form's objects see:
// a dialog's own table when the form is a dialog's, else the running process's.
#pragma once

#include "toolbox/grids/GridVariableServices.h"

GridVariableServices ListBoxVariableServices();
