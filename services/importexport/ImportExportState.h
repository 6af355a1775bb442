// ImportExportState: the flags a run shares with what it calls: the user's cancel, a reader's
// error and a refused save.
#pragma once

struct ImportExportState {
  bool cancel = false;
  bool error = false;
  bool refusedSave = false;
};

ImportExportState& CurrentImportExportState();
void ResetImportExportState();
