// IntlManagerServices: what the strings ask of an international manager (toolbox/values/
// IntlServices.h), answered by the system's managers. Before the managers exist (before start-up),
// conversions through one fail, comparisons find every pair of strings equal, and case stays.
#pragma once

#include "toolbox/values/IntlServices.h"

IntlServices IntlServicesOfManagers();
