// The measures of tabs that the looks' tab controls share: the block of a tab control, the natural
// width of a tab and of the whole row, which tabs are shown, and a kept clip.
#include "toolbox/looks/TabLayout.h"

#include "platform/porting/TbQuickDraw.h"
#include "toolbox/looks/IconRefServices.h"
#include "toolbox/looks/StartUpFlags.h"
#include "toolbox/looks/VIObj.h"

namespace tabs {

namespace {

constexpr int16_t kTabPadding = 8;
constexpr int16_t kIconLabelGap = 4;

int16_t LabelWidth(const VI_TabEntry& entry) {
  if (entry.label[0] == 0) return 0;
  return int16_t(TbStringWidth(entry.label) + (gSystemVersion10 ? 2 : 0));
}

}  // namespace

VI_TabInfoBlock* BlockOf(VIObj& object) {
  return object.data.lookKind == kLookTabControl ? static_cast<VI_TabInfoBlock*>(object.data.items) : nullptr;
}

int16_t IconWidth(const VI_TabEntry& entry) {
  int16_t height = 0, width = 0;
  GetIconRefSize(entry.icon, &height, &width);
  return width;
}

int16_t TabWidth(const VI_TabEntry& entry, bool iconsOnly) {
  int16_t label = iconsOnly ? int16_t(0) : LabelWidth(entry);
  int16_t icon = IconWidth(entry);
  return int16_t(kTabPadding + icon + label + (label > 0 && icon > 0 ? kIconLabelGap : 0));
}

int32_t NeededLength(VI_TabInfoBlock& block, bool iconsOnly) {
  int32_t needed = 4;
  for (int16_t i = 0; i < block.tabCount; ++i) needed += TabWidth(*block.GetTab(i), iconsOnly);
  if (gSystemVersion10) needed -= block.tabCount - 1;
  return needed;
}

bool IsVisibleTab(const VI_TabInfoBlock& block, int16_t index) {
  return index >= block.firstVisible && index <= block.lastVisible && index >= 0 && index < block.tabCount;
}

}  // namespace tabs
