#include "toolbox/looks/LookPreferenceServices.h"

namespace {

bool NoDatabase() { return false; }
bool NoResource(int16_t, uint8_t*) { return false; }
bool FlagClear() { return false; }
bool NoRecord(int8_t*) { return false; }

LookPreferenceServices gPreferences{NoDatabase, NoResource, FlagClear, NoRecord};

}  // namespace

void InstallLookPreferenceServices(const LookPreferenceServices& services) { gPreferences = services; }

const LookPreferenceServices& InstalledLookPreferenceServices() { return gPreferences; }
