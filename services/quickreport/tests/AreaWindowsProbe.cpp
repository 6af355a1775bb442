/*
 * Answers the tests' questions about the plug-in windows by looking each entry up afresh, with an
 * empty title or 0 when there is none.
 */
#include "services/quickreport/tests/AreaWindowsProbe.h"

#include "language/callback/PluginCalls.h"
#include "language/callback/PluginWindows.h"
#include "platform/porting/TbWindows.h"

namespace area_windows {

int16_t Count() { return PluginWindowCount(); }

std::string Title(int16_t index) {
  const PluginWindowEntry* e = PluginWindowAt(index);
  if (!e) return {};
  unsigned char title[256] = {0};
  TbGetWTitle(e->window, title);
  // A Pascal string: byte 0 is the length, the text follows.
  return std::string(reinterpret_cast<char*>(title + 1), title[0]);
}

int32_t AreaData(int16_t index) {
  const PluginWindowEntry* e = PluginWindowAt(index);
  return e ? e->areaData : 0;
}

void CloseAll() { CloseAllPluginWindows(); }

void UnloadAll() {
  UnloadPlugins();
  ResetPluginWindows();
}

}  // namespace area_windows
