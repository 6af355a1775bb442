#include "toolbox/dialogs/LanguageErrorServices.h"

namespace {
bool NoErrorMethod() { return false; }
bool AlertsAllowed() { return true; }
void RecordNothing(int16_t) {}
void NoName(int16_t, unsigned char* name) { name[0] = 0; }

const LanguageErrorServices kDefaults{NoErrorMethod, AlertsAllowed, RecordNothing, NoName};
LanguageErrorServices gServices = kDefaults;
}  // namespace

void InstallLanguageErrorServices(const LanguageErrorServices& services) {
  gServices.errorMethodInstalled =
      services.errorMethodInstalled ? services.errorMethodInstalled : kDefaults.errorMethodInstalled;
  gServices.alertsAllowed = services.alertsAllowed ? services.alertsAllowed : kDefaults.alertsAllowed;
  gServices.setPendingError = services.setPendingError ? services.setPendingError : kDefaults.setPendingError;
  gServices.tableName = services.tableName ? services.tableName : kDefaults.tableName;
}

const LanguageErrorServices& CurrentLanguageErrorServices() { return gServices; }
