// TbMainFrame: ids count up and are never given twice, so a value of option 158 read before the
// frame went away names nothing afterwards.
#include "platform/porting/TbMainFrame.h"

#include "platform/porting/PortingState.h"
#include "platform/porting/TbOptions.h"

namespace {

TbWindowListState& F() { return CurrentPortingState().windows; }

}  // namespace

void TbSetMainFrame(TbMainFrameRecord* record) {
  F().mainFrame = record;
  F().mainFrameId = record ? ++F().lastMainFrameId : 0;
  TbLayerOption(kTbMainFrameOption, F().mainFrameId);
}

TbMainFrameRecord* TbMainFrameFromId(int32_t id) {
  return id != 0 && id == F().mainFrameId ? F().mainFrame : nullptr;
}
