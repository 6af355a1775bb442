/*
 * Fills the standard table of security hooks with functions that ignore the table number, so each
 * hook can be called even before a shell installs its own.
 */
#include "server/engine/EngineSecurityServices.h"

namespace {

bool Allowed(int16_t) { return true; }
bool NotReadOnly(int16_t) { return false; }
int16_t FirstGroup() { return 1; }

}  // namespace

template <>
const EngineSecurityServices ServiceHook<EngineSecurityServices>::kStandard = {
    .mayCreateRecords = Allowed,
    .mayModifyRecords = Allowed,
    .mayDeleteRecords = Allowed,
    .tableAvailable = Allowed,
    .tableReadOnly = NotReadOnly,
    .ownerGroup = FirstGroup,
};
