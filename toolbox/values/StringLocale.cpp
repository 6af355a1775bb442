/*
 * Reads the installed table anew on every call, so a later install takes effect.
 */
#include "toolbox/values/StringLocale.h"

#include "toolbox/values/SystemTextServices.h"

StringLocale CurrentStringLocale() { return Installed<SystemTextServices>().currentStringLocale(); }
