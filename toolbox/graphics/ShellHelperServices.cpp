#include "toolbox/graphics/ShellHelperServices.h"

namespace {

int16_t NoToolbar() { return 0; }
void NoParameters(int16_t, int16_t, int32_t) {}

ShellHelperServices gServices{NoToolbar, NoParameters};

}  // namespace

void InstallShellHelperServices(const ShellHelperServices& services) { gServices = services; }

int16_t GetToolBarHeight() { return gServices.toolBarHeight(); }

void DoDatabaseParameter(int16_t table, int16_t parameter, int32_t value) {
  gServices.setDatabaseParameter(table, parameter, value);
}
