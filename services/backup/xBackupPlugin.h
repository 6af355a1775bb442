// xBackupPlugin: the plug-in panel over the journal browser's area "xBackupPlugin": its content is
// the grid of the journal's operations, which fills it.
#pragma once

#include <cstdint>

#include "services/backup/xBackupPlugInCellView.h"
#include "toolbox/views/VPlugIn.h"

class xBackupPlugin : public VPlugIn {
 public:
  xBackupPlugin(VObject* dialog, const unsigned char* name, AreaCallData* data);

  int16_t ReadJournal() { return fGrid->ReadJournal(); }
  int64_t GetSelectedOperation() const { return fGrid->GetSelectedOperation(); }
  xBackupPlugInCellView& GetGrid() { return *fGrid; }

 private:
  xBackupPlugInCellView* fGrid;  // the content, owned by the dock
};
