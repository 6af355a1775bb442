#include "language/core/ApplicationServices.h"

namespace {
bool InEveryGroup(int16_t) { return true; }
bool No() { return false; }
int16_t FirstUser() { return 1; }
VPath* NoFolder(int16_t) { return nullptr; }
void NoParameter(int16_t, double) {}
bool NoSpec(TbFileSpec*) { return false; }
bool NoUserName(int16_t, unsigned char*) { return false; }
bool NoModuleName(unsigned char*) { return false; }
uint32_t ReleaseVersion() { return 0x01000000; }
int16_t NoResourceFiles(int16_t*, int16_t) { return 0; }
const TbRGBColor* NoPalette() { return nullptr; }

const ApplicationServices kDefaults{InEveryGroup, No,          FirstUser,  No,           NoFolder,      No,
                                    NoParameter,  NoSpec,      NoUserName, NoModuleName, ReleaseVersion,
                                    NoResourceFiles, NoPalette};
ApplicationServices gServices = kDefaults;

template <typename F>
void Take(F& slot, F given, F fallback) {
  slot = given ? given : fallback;
}
}  // namespace

void InstallApplicationServices(const ApplicationServices& services) {
  Take(gServices.isUserInGroup, services.isUserInGroup, kDefaults.isUserInGroup);
  Take(gServices.mayUseDebugger, services.mayUseDebugger, kDefaults.mayUseDebugger);
  Take(gServices.currentUserId, services.currentUserId, kDefaults.currentUserId);
  Take(gServices.debuggerDisabled, services.debuggerDisabled, kDefaults.debuggerDisabled);
  Take(gServices.applicationFolder, services.applicationFolder, kDefaults.applicationFolder);
  Take(gServices.isRuntimeConfiguration, services.isRuntimeConfiguration, kDefaults.isRuntimeConfiguration);
  Take(gServices.setDatabaseParameter, services.setDatabaseParameter, kDefaults.setDatabaseParameter);
  Take(gServices.settingsFileSpec, services.settingsFileSpec, kDefaults.settingsFileSpec);
  Take(gServices.userName, services.userName, kDefaults.userName);
  Take(gServices.securityModuleUserName, services.securityModuleUserName, kDefaults.securityModuleUserName);
  Take(gServices.programVersion, services.programVersion, kDefaults.programVersion);
  Take(gServices.programResourceFiles, services.programResourceFiles, kDefaults.programResourceFiles);
  Take(gServices.programPalette, services.programPalette, kDefaults.programPalette);
}

const ApplicationServices& CurrentApplicationServices() { return gServices; }
