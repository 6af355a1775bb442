// xBackupPlugInDialog: the server's journal browser, the dialog "BackupLogReader": the journal's
// operations in the plug-in panel over its area "xBackupPlugin", and "b_Integrate", enabled once a
// row is chosen and a backup to restore exists. `OpenJournalBrowser` runs it and starts the rollback
// to the operation chosen there.
#pragma once

#include <cstdint>
#include <string>

#include "toolbox/dialogs/VDialQ9.h"

class xBackupPlugin;

class xBackupPlugInDialog : public VDialQ9 {
 public:
  explicit xBackupPlugInDialog(bool backupExists);
  ~xBackupPlugInDialog() override;

  bool BindAreas() override;
  bool AfterOpen() override;
  bool CanAccept(const std::string& name, int16_t page) override;
  void CleanUp() override;
  // The panel's idle work: the refresh it collected, the frame under the mouse.
  void TimerFired(int16_t page) override;
  bool HandleCommand(VFrame* sender, int32_t code, intptr_t parameter) override;
  VPlugIn* CreateAreaView(const std::string& areaName, AreaCallData* data) override;

  xBackupPlugin* GetPlugIn() const { return fPlugIn; }
  int16_t GetReadError() const { return fReadError; }
  bool MayIntegrate() const;
  // The operation of the row chosen, kept once the dialog closed; 0 when none.
  int64_t GetSelectedOperation() const;

 private:
  void FollowChoice();

  xBackupPlugin* fPlugIn = nullptr;
  bool fBackupExists;
  int16_t fReadError = 0;
  int64_t fChosen = 0;
};

// The server's journal browser, run in the calling language process: the scheduler of backups is
// held meanwhile. The rollback chosen in it runs before it answers: 0, or the rollback's error;
// 1 when the dialog closed without one.
int16_t OpenJournalBrowser();
// The path of the last backup of the open database when that file exists, else empty.
std::string LastBackupToRestore();
