// ShellHelperServices: what the older drawing and menu helpers ask of the application shell: the
// height of the design toolbar in its current mode, which a window's global rectangle leaves out,
// and the database parameters set before a pop-up menu opens. The shell installs them with its
// toolbar and its database parameters; without them there is no toolbar and no parameter to set.
#pragma once

#include <cstdint>

struct ShellHelperServices {
  int16_t (*toolBarHeight)();
  void (*setDatabaseParameter)(int16_t table, int16_t parameter, int32_t value);
};

void InstallShellHelperServices(const ShellHelperServices& services);
int16_t GetToolBarHeight();
void DoDatabaseParameter(int16_t table, int16_t parameter, int32_t value);
