// EngineLanguage: the language's side of the engine's language services: a table's trigger method
// run for an event in the calling process, a sort formula's value with the table's current record,
// the engine's runtime errors raised in the running method, and the engine's state of a language
// process released when the process ends.
#pragma once

void InstallEngineLanguage();
