// DatabaseLooks: the open structure's look settings as the look manager reads them: 'Look' 2 (this
// platform's look) and 3 (the Mac OS look), kept in the structure although their numbers are
// positive, and byte 74 of the structure's properties (the Mac OS look defaults to automatic). The
// application's preferences keep no look record of their own, so the database's looks decide. A
// client's manager reads them again when its database opens and when it closes.
#pragma once

#include "toolbox/looks/LookPreferenceServices.h"

LookPreferenceServices DatabaseLookServices();
void ReloadDatabaseLooks();
