// ShellHelperServices: what the older drawing and menu helpers ask of the application shell: the
// height of the toolbar strip in its current mode, which a window's global rectangle leaves out,
// and the database parameters set before a pop-up menu opens. The shell installs the toolbar's height;
// without it there is no toolbar, and without a shell no parameter to set.
#pragma once

#include <cstdint>

#include "toolbox/values/ServiceHook.h"

struct ShellHelperServices {
  int16_t (*toolBarHeight)();
  void (*setDatabaseParameter)(int16_t table, int16_t parameter, int32_t value);
};
template <>
const ShellHelperServices ServiceHook<ShellHelperServices>::kStandard;

int16_t GetToolBarHeight();
void DoDatabaseParameter(int16_t table, int16_t parameter, int32_t value);
