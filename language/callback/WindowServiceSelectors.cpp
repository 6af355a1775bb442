// WindowServiceSelectors: a window made for a plug-in (379), which becomes the current port, the
// current process's windows drawn now where an update waits (46), and the windows of one process
// lent to another and given back (408). A lent window remembers the
// process it came from, so that giving back returns only what was lent and only while the
// borrower still holds it.
#include <vector>

#include "language/callback/CallBackState.h"
#include "language/callback/SelectorTable.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbWindows.h"
#include "platform/porting/TbTime.h"
#include "toolbox/dialogs/DialogRouting.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/UpdateRecords.h"
#include "toolbox/system/WindowTable.h"
#include "toolbox/values/CallBackCodes.h"

namespace {

constexpr int16_t kSelUpdateProcessWindows = 46;
constexpr int16_t kSelNewWindow = 379;
constexpr int16_t kSelLendWindows = 408;

void SelNewWindow(int16_t, EngineBlock& block) {
  const auto* bounds = reinterpret_cast<const TbRect*>(block.first);
  block.handle = 0;
  if (!bounds || bounds->right <= bounds->left || bounds->bottom <= bounds->top) {
    block.error = kBadParameterBlock;
    return;
  }
  TbWindowPtr window = TbNewCWindow(nullptr, bounds, block.text, true, int16_t(block.second), kTbInFrontOfAll,
                                    uint8_t(block.third) != 0, int32_t(block.fourth));
  if (!window) {
    block.error = kCallBackNoMemory;
    return;
  }
  TbSetPort(&window->port);
  block.handle = reinterpret_cast<intptr_t>(window);
}

// Each window's owner (a dialog, a form, a plug-in area) draws it through the update event it is
// handed; a window nobody draws has its update taken all the same, so that it is not asked again.
void SelUpdateProcessWindows(int16_t, EngineBlock&) {
  const int16_t me = CurrentProcessNumber();
  std::vector<TbWindowPtr> windows;
  for (int32_t i = 1; i <= WindowTableCount(); ++i)
    if (WindowEntry* entry = WindowTableAt(i); entry && entry->owner == me) windows.push_back(entry->window);
  for (TbWindowPtr window : windows) {
    if (!TbIsWindow(window) || !IsWindowUpdatePending(window)) continue;
    TbEventRecord update{kTbUpdateEvt, TbWindowToMessage(window), TbTickCount(), TbPoint{0, 0}, 0};
    if (RouteEventToDialog(&update)) continue;
    TbPort* saved = TbGetPort();
    TbSetPort(&window->port);
    BeginWindowUpdate(window);
    EndWindowUpdate(window);
    TbSetPort(saved);
  }
}

bool IsProcess(intptr_t n) { return n >= 1 && n <= ProcessCount() && ProcessIsAlive(int16_t(n)); }

void SelLendWindows(int16_t, EngineBlock& block) {
  const intptr_t owner = block.first, borrower = block.second;
  if (!IsProcess(owner) || !IsProcess(borrower) || owner == borrower) {
    block.error = kBadParameterBlock;
    return;
  }
  LendWindowsToProcess(int16_t(owner), int16_t(borrower), block.flag == 1);
}

const SelectorRow kRows[] = {
    {kSelUpdateProcessWindows, SelUpdateProcessWindows, SelectorSide::kClient},
    {kSelNewWindow, SelNewWindow, SelectorSide::kClient},
    {kSelLendWindows, SelLendWindows, SelectorSide::kClient},
};

}  // namespace

std::span<const SelectorRow> WindowServiceSelectorRows() { return kRows; }
