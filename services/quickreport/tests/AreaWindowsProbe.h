// AreaWindowsProbe: what the tests look at of the plug-in area windows, apart from the views' names
// of the area events (the two headers cannot meet in one file).
#pragma once

#include <cstdint>
#include <string>

namespace area_windows {

int16_t Count();
std::string Title(int16_t index);     // 1..Count()
int32_t AreaData(int16_t index);      // 1..Count()
void CloseAll();
// The plug-ins unloaded with their windows and commands.
void UnloadAll();

}  // namespace area_windows
