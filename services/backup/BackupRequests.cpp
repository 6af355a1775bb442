// BackupRequests: the clients' requests about backups. 112 runs a backup now and answers its outcome
// (0, or the state code); only a user with design access may ask for it. 197 answers the settings
// and the state of the backups (`EncodeBackupFacts`). 198 answers the date and time of the last
// journal integration (an empty date: none since the server started), little-endian: year, month
// and day (16 bits each), then the seconds (32 bits).
#include <cstring>
#include <vector>

#include "app/network/ClientServerProtocol.h"
#include "app/shell/PreferencesDialog.h"
#include "language/callback/BackupSelectorServices.h"
#include "language/commands/BackupCommandServices.h"
#include "server/index/JournalProgressServices.h"
#include "server/requests/ServerDispatch.h"
#include "server/requests/ServerReply.h"
#include "server/requests/ServerRequestHandlers.h"
#include "server/shell/JournalOpening.h"
#include "server/shell/ServerBackupServices.h"
#include "services/backup/BackupDialogs.h"
#include "services/backup/BackupHooks.h"
#include "services/backup/BackupInformation.h"
#include "services/backup/BackupProcess.h"
#include "services/backup/BackupProgress.h"
#include "services/backup/RecentBackupPaths.h"
#include "services/backup/xBackupPlugInDialog.h"
#include "services/backup/VBackupPref.h"

namespace {

constexpr int16_t kNoDesignAccess = -9991;

template <typename T>
void Put(std::vector<uint8_t>& out, T value) {
  uint8_t bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof bytes);
  out.insert(out.end(), bytes, bytes + sizeof bytes);
}

void PutMoment(std::vector<uint8_t>& out, const CivilMoment& m) {
  Put<int16_t>(out, m.date.year);
  Put<int16_t>(out, m.date.month);
  Put<int16_t>(out, m.date.day);
  Put<int32_t>(out, m.time);
}

void StartBackup(const uint8_t*, int32_t) {
  if (!SessionMayChangeStructure()) return (void)ServerReplyStatus(kNoDesignAccess);
  ServerReplyStatus(BackupNowAndWait());
}

void BackupSettingsAndState(const uint8_t*, int32_t) {
  // Asked before the periodic pass made them, the settings would be all zero.
  EnsureBackupObjects();
  const std::vector<uint8_t> out =
      EncodeBackupFacts(Backup().settings, Backup().backupState, TakeBackupFileFacts(Backup().place));
  ServerReply(out.data(), int32_t(out.size()), 0);
}

// The backup command of a method run on the server.
bool BackupCommand(int16_t* state) {
  *state = BackupNowAndWait();
  return true;
}

void LastIntegration(const uint8_t*, int32_t) {
  std::vector<uint8_t> out;
  PutMoment(out, LocalMoment(LastJournalIntegration().ended));
  ServerReply(out.data(), int32_t(out.size()), 0);
}

// 888 and 889 in a method run on the server: its own settings, state and scheduler.
int16_t ServerBackupInformation(bool integration, int32_t selector, BackupInformation* answer) {
  EnsureBackupObjects();
  const BackupProcessState& b = Backup();
  if (integration) return AnswerIntegration(LocalMoment(LastJournalIntegration().ended), selector, answer);
  return AnswerBackupFacts(b.settings, b.backupState, b.scheduler.get(), selector, answer);
}

// The menu's backup: a request left pending is dropped, this backup takes its place. Chosen before
// the periodic pass made the backup objects, the dialog would show, and back up to, empty settings.
void OpenBackupDialog() {
  EnsureBackupObjects();
  if (Backup().scheduler) Backup().scheduler->RequestBackup(false);
  StartBackupDialogProcess();
}

}  // namespace

void InstallBackupHooks() {
  InstallHook<ServerBackupServices>(ServerBackupServices{
      .periodicPass = BackupPeriodicPass,
      .openJournalBrowser = OpenJournalBrowser,
      .openBackupDialog = OpenBackupDialog,
      .restoreDamagedData = RestoreDamagedData,
      .backupStatus = BackupStatusLine,
      .recentBackupLists = ReadRecentBackupLists,
      .restoreArchiveTo = RestoreArchiveTo,
  });
  InstallHook<BackupCommandServices>(BackupCommandServices{
      .backupNow = BackupCommand,
      .information = ServerBackupInformation,
  });
  InstallHook<BackupSelectorServices>(BackupSelectorServices{.begin = BeginEngineBackup, .end = EndEngineBackup});
  InstallHook<PreferencesPageServices>(PreferencesPageServices{.runBackupPages = RunBackupSettingsDialog});
  InstallHook<JournalProgressServices>(JournalProgressServices{.show = ShowJournalProgress});
  SetServerRequestHandler(kRequestStartBackup, StartBackup);
  SetServerRequestHandler(kRequestBackupSettings, BackupSettingsAndState);
  SetServerRequestHandler(kRequestJournalIntegration, LastIntegration);
}
