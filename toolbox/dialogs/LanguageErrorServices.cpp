/*
 * Fills each field of the standard service table with a plain function, so a caller gets a
 * harmless answer before the language installs its own.
 */
#include "toolbox/dialogs/LanguageErrorServices.h"

namespace {
bool NoErrorMethod() { return false; }
bool AlertsAllowed() { return true; }
void RecordNothing(int16_t) {}
void NoName(int16_t, unsigned char* name) { name[0] = 0; }

}  // namespace

template <>
const LanguageErrorServices ServiceHook<LanguageErrorServices>::kStandard = {
    .errorMethodInstalled = NoErrorMethod,
    .alertsAllowed = AlertsAllowed,
    .setPendingError = RecordNothing,
    .tableName = NoName,
};
