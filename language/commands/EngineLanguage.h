// EngineLanguage: the language's side of the engine's language services: a table's trigger method
// run for an event in the calling process, a sort formula's value with the table's current record,
// the engine's runtime errors raised in the running method.
#pragma once

#include "server/engine/EngineLanguageServices.h"

EngineLanguageServices LanguageServicesForEngine();
