/*
 * Both calls go through the installed ShellHelperServices table, whose standard entries answer a
 * height of 0 and ignore the parameter, so callers need no test for a shell.
 */
#include "toolbox/graphics/ShellHelperServices.h"

namespace {

int16_t NoToolbar() { return 0; }
void NoParameters(int16_t, int16_t, int32_t) {}

}  // namespace

template <>
const ShellHelperServices ServiceHook<ShellHelperServices>::kStandard = {
    .toolBarHeight = NoToolbar,
    .setDatabaseParameter = NoParameters,
};

int16_t GetToolBarHeight() { return Installed<ShellHelperServices>().toolBarHeight(); }

void DoDatabaseParameter(int16_t table, int16_t parameter, int32_t value) {
  Installed<ShellHelperServices>().setDatabaseParameter(table, parameter, value);
}
