#include "app/shell/PreferencesDialog.h"

namespace {

bool NoBackupPages() { return false; }

}  // namespace

template <>
const PreferencesPageServices ServiceHook<PreferencesPageServices>::kStandard{NoBackupPages};

bool ShowPreferences(int16_t) { return Installed<PreferencesPageServices>().runBackupPages(); }
