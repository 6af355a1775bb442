/*
 * Supplies fallback preference answers that are all false. The reading functions leave the output
 * byte untouched, so a caller must test the result before using it.
 */
#include "toolbox/looks/LookPreferenceServices.h"

namespace {

bool NoDatabase() { return false; }
bool NoResource(int16_t, uint8_t*) { return false; }
bool FlagClear() { return false; }
bool NoRecord(int8_t*) { return false; }

}  // namespace

template <>
const LookPreferenceServices ServiceHook<LookPreferenceServices>::kStandard = {
    .databaseOpen = NoDatabase,
    .databaseLookByte = NoResource,
    .macLookDefaultFlag = FlagClear,
    .applicationLookByte = NoRecord,
};
