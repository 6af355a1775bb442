// VSystemTexts: the string lists, the text search and the system object's locale settings and
// Boolean words as the values read them (toolbox/values/SystemTextServices.h). Before the system
// object exists, the locale defaults and no Boolean words.
#pragma once

#include "toolbox/values/SystemTextServices.h"

SystemTextServices VSystemTextServices();
