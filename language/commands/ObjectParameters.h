// ObjectParameters: how the commands on a form's objects read the object they mean (the star
// marker followed by an object name, or a variable or field) and their Boolean parameters.
#pragma once

#include <cstdint>

#include "language/commands/FormCommandServices.h"
#include "language/core/CommandCall.h"

// The object parameter at n into objects (a name of at most 31 characters); the number of the
// parameter after it.
int16_t ResolveObjectParameter(const CommandCall& call, int16_t n, FormObjectDesignation& objects);
// A Boolean parameter (a number counts as true when not 0).
bool ParamFlag(const CommandCall& call, int16_t n);
