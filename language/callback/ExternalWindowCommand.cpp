#include "language/callback/ExternalWindowCommand.h"

#include <cstdlib>

#include "language/callback/PluginWindows.h"
#include "language/commands/CommandSupport.h"
#include "language/core/CommandDispatch.h"
#include "language/core/MethodDebuggerServices.h"
#include "platform/porting/TbWindows.h"

namespace {

constexpr int16_t kCmdOpenExternalWindow = 309;

// A negative kind asks for a close box, but for the kinds whose windows never have one.
bool KindHasCloseBox(int32_t kind) {
  if (kind >= 0) return false;
  return !(kind == -1 || kind == -4 || (kind <= -8 && kind >= -31));
}

// left; top; right; bottom; kind; title; area name: the id of the area's window, 0 when none opened.
void CmdOpenExternalWindow(CommandCall& call) {
  ClosePendingDebugWindow();
  const TbRect bounds{int16_t(GetParamLong(call, 2)), int16_t(GetParamLong(call, 1)), int16_t(GetParamLong(call, 4)),
                      int16_t(GetParamLong(call, 3))};
  const int32_t kind = GetParamLong(call, 5);
  unsigned char title[256], area[256];
  GetParamText(call, 6, title);
  GetParamText(call, 7, area);
  int32_t id = 0;
  if (area[0] != 0 && bounds.bottom > bounds.top && bounds.right > bounds.left) {
    TbWindowPtr window = OpenPluginWindow(area, bounds, title, int16_t(std::abs(kind)), true, KindHasCloseBox(kind));
    if (FindPluginAreaIndex(window) != 0) id = int32_t(TbWindowToMessage(window));
  }
  SetResultLong(call, id);
}

bool CloseAreaWindowById(int32_t reference) {
  TbWindowPtr window = TbWindowFromMessage(uint32_t(reference));
  if (!window || FindPluginAreaIndex(window) == 0) return false;
  ClosePluginWindow(window, false);
  return true;
}

}  // namespace

void RegisterExternalWindowCommand() { RegisterCommandRoutine(kCmdOpenExternalWindow, CmdOpenExternalWindow); }

AreaWindowServices ExternalAreaWindowServices() { return AreaWindowServices{.closeAreaWindow = CloseAreaWindowById}; }
