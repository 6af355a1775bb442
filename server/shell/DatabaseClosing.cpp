/*
 * Takes an open database apart in two halves and writes its files out on request. Both halves work
 * on the shared gDatabase record and reset what they release, so dataFileOpen, structureRef and
 * structureResRef tell what is still open. Only the data file's half reports an error; the
 * structure's half returns nothing.
 */
#include "server/shell/DatabaseClosing.h"

#include "app/shell/DatabaseSettingsFile.h"
#include "language/commands/DisplayLists.h"
#include "language/callback/CompiledCodeLoader.h"
#include "language/callback/ModuleMgr.h"
#include "language/callback/PluginCalls.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "server/engine/DataFile.h"
#include "server/engine/DataFileSegments.h"
#include "server/index/Journal.h"
#include "server/shell/CurrentDatabase.h"
#include "server/shell/JournalOpening.h"
#include "app/shell/VSecurityManager.h"
#include "server/shell/PassCodeModule.h"
#include "server/shell/VPrefsXMLData.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/ShellGlobals.h"
#include "toolbox/values/StructureCounts.h"

// An error from CloseDataFile does not stop the closing: the journal, the preferences and the
// state are dropped all the same, and that first error is the answer.
int16_t CloseDatabase() {
  // The data file's last write makes the journal durable first; the journal closes after it.
  const int16_t err = CloseDataFile();
  CloseJournal();
  ForgetJournalIntegration();
  DeleteDatabasePrefs();
  gDatabase.dataFileOpen = false;
  gDatabase.damagedRecords = {};
  return err;
}

void CloseStructure() {
  SetDatabaseOpen(false);
  ReleaseCompiledCode();
  ForgetTableDescriptors();
  DisposeDisplayLists();  // its entries name the descriptors just freed
  SetStructureCounts({});
  UnloadPlugins();
  CloseDatabaseModules();
  VSecurityManager::Shutdown();
  // A resource file is absent at -1, a pseudo-resource file at 0. Each is reset once closed, so a
  // second call closes neither again.
  if (gDatabase.structureResRef != -1) TbCloseResFile(gDatabase.structureResRef);
  gDatabase.structureResRef = -1;
  gShellResourceFiles.structure = -1;
  if (gDatabase.structureRef > 0) ClosePseudoResFile(gDatabase.structureRef, true);
  gDatabase.structureRef = 0;
  gDatabase.baseParameters = nullptr;  // a resource of the closed file
  SetDatabaseSettingsFile({});
}

void FlushDatabaseVolumes() {
  if (gDatabase.structureRef > 0) UpdatePseudoResFile(gDatabase.structureRef);
  if (gDatabase.dataFileOpen) FlushSegmentFiles();
}
