#include "server/shell/CurrentDatabase.h"

#include "toolbox/system/ShellGlobals.h"

CurrentDatabase gDatabase;
NextOpening gNextOpening;

void SetDatabaseOpen(bool open) {
  gDatabase.databaseOpen = open;
  DatabaseOpenFlag = open ? 1 : 0;
}
