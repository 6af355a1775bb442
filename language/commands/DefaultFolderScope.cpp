/*
 * Switches the default folder for a scope: the old folder is saved before the switch, and the
 * destructor restores it only if fChanged records that the switch succeeded.
 */
#include "language/commands/DefaultFolderScope.h"

#include "platform/porting/TbFiles.h"
#include "toolbox/streams/CPseudoResFile.h"
#include "toolbox/streams/CPseudoResManager.h"

DefaultFolderScope::DefaultFolderScope() {
  if (!gStructurePseudoResFile || TbGetVol(nullptr, &fSaved) != 0) return;
  const TbFileSpec& spec = gStructurePseudoResFile->GetSpec();
  int16_t structureFolder = 0;
  if (TbOpenWorkingFolder(spec.vRefNum, spec.parID, &structureFolder) != 0) return;
  fChanged = TbSetVol(nullptr, structureFolder) == 0;
}

DefaultFolderScope::~DefaultFolderScope() {
  if (fChanged) TbSetVol(nullptr, fSaved);
}
