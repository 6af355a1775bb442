#include "server/shell/ServerBackupServices.h"

#include "toolbox/values/StreamCodes.h"

namespace {

void NoPass() {}
int16_t NoBrowser() { return 1; }
void NoDialog() {}
int16_t NoRestore(const std::string&, const std::vector<std::string>&) { return 1; }
std::string NoStatus() { return std::string(); }
void NoLists(const std::string&, RecentBackupLists* lists) { *lists = RecentBackupLists{}; }
// Nothing restored and nothing to say: as a restore cancelled.
int16_t NoArchiveRestore(const std::string&, const std::string&, std::string*) { return kStreamRefused; }

}  // namespace

template <>
const ServerBackupServices ServiceHook<ServerBackupServices>::kStandard{
    .periodicPass = NoPass,
    .openJournalBrowser = NoBrowser,
    .openBackupDialog = NoDialog,
    .restoreDamagedData = NoRestore,
    .backupStatus = NoStatus,
    .recentBackupLists = NoLists,
    .restoreArchiveTo = NoArchiveRestore,
};
