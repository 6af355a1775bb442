// TbMainFrame: ids count up and are never given twice, so a value of option 158 read before the
// frame went away names nothing afterwards.
#include "platform/porting/TbMainFrame.h"

#include "platform/porting/TbOptions.h"

namespace {

struct Frames {
  int32_t lastId = 0;
  int32_t currentId = 0;
  TbMainFrameRecord* current = nullptr;
};

Frames& F() {
  static Frames frames;
  return frames;
}

}  // namespace

void TbSetMainFrame(TbMainFrameRecord* record) {
  F().current = record;
  F().currentId = record ? ++F().lastId : 0;
  TbLayerOption(kTbMainFrameOption, F().currentId);
}

TbMainFrameRecord* TbMainFrameFromId(int32_t id) {
  return id != 0 && id == F().currentId ? F().current : nullptr;
}
