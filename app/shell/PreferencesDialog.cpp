#include "app/shell/PreferencesDialog.h"

#include "app/shell/WebPreferencesPage.h"
#include "toolbox/system/ProgramKind.h"

namespace {

bool NoBackupPages() { return false; }

}  // namespace

template <>
const PreferencesPageServices ServiceHook<PreferencesPageServices>::kStandard{NoBackupPages};

// The server opens at its web page, where its web settings are edited; a client, whose web settings
// are the server's to change, opens at the backup pages. The web page's "Backup..." goes on to them.
bool ShowPreferences(int16_t page) {
  const bool web = page == kWebPreferencesPage || (page != kBackupPreferencesPage && ProgramIsServer());
  if (web) {
    const WebPageEnd end = RunWebPreferencesPage(!ProgramIsServer());
    if (end != WebPageEnd::kBackupPages) return end == WebPageEnd::kApplied;
  }
  return Installed<PreferencesPageServices>().runBackupPages();
}

bool AfterDatabasePreferences() { return ShowPreferences(0); }
