// PluginAreaSelectors: what a plug-in learns of its setting and the windows of its areas: the
// engine's presence (45), a plug-in found by its id (64), a window's title (66), an area window
// opened (67) and closed (68), and the word all plug-ins share (183, 184). An area is named by
// its area data, the word the plug-in gave it at initialisation.
#include <algorithm>
#include <cstring>

#include "language/callback/PluginWindows.h"
#include "language/callback/SelectorTable.h"
#include "toolbox/system/PluginTable.h"
#include "toolbox/values/CallBackCodes.h"

namespace {

constexpr int16_t kSelIsEngineThere = 45;
constexpr int16_t kSelFindPluginById = 64;
constexpr int16_t kSelSetAreaWindowTitle = 66;
constexpr int16_t kSelOpenAreaWindow = 67;
constexpr int16_t kSelCloseAreaWindow = 68;
constexpr int16_t kSelSetPluginSharedWord = 183;
constexpr int16_t kSelGetPluginSharedWord = 184;
constexpr int16_t kAreaWindowKind = 8;

int32_t gSharedWord = 0;

void IsEngineThere(int16_t, EngineBlock& block) { block.first = 1; }

void FindPluginById(int16_t, EngineBlock& block) {
  const int16_t id = int16_t(block.first);
  block.second = 0;
  block.handle = 0;
  for (int16_t i = PluginTableCount(); i >= 1; --i)
    if (PluginTableAt(i)->number == id) {
      block.second = i;
      block.handle = PluginTableAt(i)->dataWord;
      return;
    }
}

void SetAreaWindowTitle(int16_t, EngineBlock& block) {
  int16_t index = FindPluginWindowByAreaData(int32_t(block.handle));
  if (index == 0) index = FindPluginAreaIndex(reinterpret_cast<TbWindowPtr>(block.fifth));
  block.sixth = index;
  if (index == 0) return;
  TbSetWTitle(PluginWindowAt(index)->window, block.text);
}

void OpenAreaWindow(int16_t, EngineBlock& block) {
  block.handle = 0;
  // The bounds fill the block's bytes from 272 on as four 16-bit values: top, left, bottom, right.
  int16_t bounds[4];
  std::memcpy(bounds, &block.first, sizeof bounds);
  const TbRect r = {bounds[0], bounds[1], bounds[2], bounds[3]};
  if (r.bottom <= r.top || r.right <= r.left || block.secondText[0] > sizeof block.secondText - 1) {
    block.error = kBadParameterBlock;
    return;
  }
  TbWindowPtr window = OpenPluginWindow(block.secondText, r, block.text, kAreaWindowKind, true);
  if (const PluginWindowEntry* e = PluginWindowAt(FindPluginAreaIndex(window))) block.handle = e->areaData;
}

void CloseAreaWindow(int16_t, EngineBlock& block) {
  const int16_t index = FindPluginWindowByAreaData(int32_t(block.handle));
  block.fifth = index;
  if (index > 0) ClosePluginWindow(PluginWindowAt(index)->window, false);
}

void SetSharedWord(int16_t, EngineBlock& block) { gSharedWord = int32_t(block.handle); }
void GetSharedWord(int16_t, EngineBlock& block) { block.handle = gSharedWord; }

const SelectorRow kRows[] = {
    {kSelIsEngineThere, IsEngineThere},
    {kSelFindPluginById, FindPluginById},
    {kSelSetAreaWindowTitle, SetAreaWindowTitle, SelectorSide::kClient},
    {kSelOpenAreaWindow, OpenAreaWindow, SelectorSide::kClient},
    {kSelCloseAreaWindow, CloseAreaWindow, SelectorSide::kClient},
    {kSelSetPluginSharedWord, SetSharedWord},
    {kSelGetPluginSharedWord, GetSharedWord},
};

}  // namespace

std::span<const SelectorRow> PluginAreaSelectorRows() { return kRows; }
