/*
 * Binds two globals to the shell's state record and announces database openings and closings.
 */
#include "server/shell/CurrentDatabase.h"
#include "server/shell/ServerShellState.h"

#include "services/debugger/ABreakManager.h"
#include "toolbox/system/ShellGlobals.h"

CurrentDatabase& gDatabase = TheServerShellState().database;
NextOpening& gNextOpening = TheServerShellState().nextOpening;

void SetDatabaseOpen(bool open) {
  // Tested before the flag is stored, so repeating a state notifies nobody.
  if (open && !gDatabase.databaseOpen) TheBreakManager().DatabaseOpened();
  if (!open && gDatabase.databaseOpen) TheBreakManager().DatabaseClosing();
  gDatabase.databaseOpen = open;
  DatabaseOpenFlag = open ? 1 : 0;
}
