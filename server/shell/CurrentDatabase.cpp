#include "server/shell/CurrentDatabase.h"
#include "server/shell/ServerShellState.h"

#include "toolbox/system/ShellGlobals.h"

CurrentDatabase& gDatabase = TheServerShellState().database;
NextOpening& gNextOpening = TheServerShellState().nextOpening;

void SetDatabaseOpen(bool open) {
  gDatabase.databaseOpen = open;
  DatabaseOpenFlag = open ? 1 : 0;
}
