#include "toolbox/dialogs/LanguageErrorServices.h"

namespace {
bool NoErrorMethod() { return false; }
bool AlertsAllowed() { return true; }
void RecordNothing(int16_t) {}

LanguageErrorServices gServices{NoErrorMethod, AlertsAllowed, RecordNothing};
}  // namespace

void InstallLanguageErrorServices(const LanguageErrorServices& services) { gServices = services; }

const LanguageErrorServices& CurrentLanguageErrorServices() { return gServices; }
