/*
 * Supplies the answers the language core gets while no shell has installed its own: small
 * functions that return a fixed value or do nothing, gathered in one constant table.
 */
#include "language/core/ApplicationServices.h"

#include "language/core/RuntimeErrors.h"
#include "language/core/StructureCache.h"

namespace {
bool InEveryGroup(int16_t) { return true; }
bool No() { return false; }
int16_t FirstUser() { return 1; }
VPath* NoFolder(int16_t) { return nullptr; }
void NoParameter(int16_t, double) {}
bool NoSpec(TbFileSpec*) { return false; }
bool NoUserName(int16_t, unsigned char*) { return false; }
bool NoModuleName(unsigned char*) { return false; }
// The top four bits are 0 and not 0xB, so this counts as a release.
uint32_t ReleaseVersion() { return 0x01000000; }
int16_t NoResourceFiles(int16_t*, int16_t) { return 0; }
const TbRGBColor* NoPalette() { return nullptr; }
// The table's read group asked of the membership hook.
bool ReadGroupAdmits(int16_t table) {
  const int16_t group = TableAccessGroup(table, kTableReadGroupAt);
  // Goes through the installed services and not InEveryGroup, so a shell that replaces only the
  // membership hook also changes this answer. Group 0 admits everybody without asking.
  return group == 0 || Installed<ApplicationServices>().isUserInGroup(group);
}
// Without the shell no alert is shown, but the refusal still fails the command.
void RefuseSilently() { PendingRuntimeError() = kErrorRefusedAccess; }

}  // namespace

// Designated initialisers must keep the order in which the struct declares its fields.
template <>
const ApplicationServices ServiceHook<ApplicationServices>::kStandard = {
    .isUserInGroup = InEveryGroup,
    .mayUseDebugger = No,
    .currentUserId = FirstUser,
    .debuggerDisabled = No,
    .applicationFolder = NoFolder,
    .isRuntimeConfiguration = No,
    .setDatabaseParameter = NoParameter,
    .settingsFileSpec = NoSpec,
    .userName = NoUserName,
    .securityModuleUserName = NoModuleName,
    .programVersion = ReleaseVersion,
    .programResourceFiles = NoResourceFiles,
    .programPalette = NoPalette,
    .checkTableAccess = ReadGroupAdmits,
    .showAccessDeniedAlert = RefuseSilently,
};
