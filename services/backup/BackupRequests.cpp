// BackupRequests: the clients' requests about backups. 112 runs a backup now and answers its outcome
// (0, or the state code); only a user with design access may ask for it. 197 answers the facts of
// the last backup and the next due moment, little-endian: the set number (32 bits), the date of the
// last backup (year, month, day, 16 bits each) and its time (seconds, 32 bits), the state (16 bits),
// then the next due date and time likewise. 198 answers the date and time of the last journal
// integration (an empty date: none since the server started), laid out likewise.
#include <cstring>
#include <vector>

#include "language/callback/BackupSelectorServices.h"
#include "language/commands/BackupCommandServices.h"
#include "server/requests/ServerDispatch.h"
#include "server/requests/ServerReply.h"
#include "server/requests/ServerRequestHandlers.h"
#include "server/shell/JournalOpening.h"
#include "server/shell/ServerBackupServices.h"
#include "services/backup/BackupDialogs.h"
#include "services/backup/BackupHooks.h"
#include "services/backup/BackupProcess.h"
#include "services/backup/BackupProgress.h"
#include "services/backup/JournalBrowser.h"

namespace {

constexpr int16_t kRequestStartBackup = 112;
constexpr int16_t kRequestBackupSettings = 197;
constexpr int16_t kRequestJournalIntegration = 198;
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
  const BackupState& b = Backup();
  std::vector<uint8_t> out;
  Put<int32_t>(out, b.settings.currentBackupSet);
  PutMoment(out, CivilMoment{b.settings.lastBackupDate, b.settings.lastBackupTime});
  Put<int16_t>(out, b.backupState);
  const CivilMoment next = b.scheduler && b.settings.frequency != 0 ? b.scheduler->NextBackupTime(BackupNow()) : CivilMoment{};
  PutMoment(out, next);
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

// The menu's backup: a request left pending is dropped, this backup takes its place.
void OpenBackupDialog() {
  if (Backup().scheduler) Backup().scheduler->RequestBackup(false);
  StartBackupDialogProcess();
}

}  // namespace

void InstallBackupHooks() {
  InstallHook<ServerBackupServices>(ServerBackupServices{BackupPeriodicPass, OpenJournalBrowser, OpenBackupDialog, RestoreDamagedData,
                                                         BackupStatusLine});
  InstallHook<BackupCommandServices>(BackupCommandServices{BackupCommand});
  InstallHook<BackupSelectorServices>(BackupSelectorServices{BeginEngineBackup, EndEngineBackup});
  SetServerRequestHandler(kRequestStartBackup, StartBackup);
  SetServerRequestHandler(kRequestBackupSettings, BackupSettingsAndState);
  SetServerRequestHandler(kRequestJournalIntegration, LastIntegration);
}
