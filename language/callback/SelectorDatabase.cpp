/*
 * Asks for the program's kind at every call and keeps no choice of its own.
 */
#include "language/callback/SelectorDatabase.h"

#include "toolbox/system/ProgramKind.h"

const SelectorDatabase& CurrentSelectorDatabase() {
  return ProgramIsServer() ? ServerSelectorDatabase() : ClientSelectorDatabase();
}
