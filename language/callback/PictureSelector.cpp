#include "language/callback/PictureSelector.h"

#include "toolbox/values/CallBackCodes.h"
#include "toolbox/graphics/PictureConversions.h"

void ConvertPictureSelector(EngineBlock& block) {
  block.first = 0;
  auto picture = reinterpret_cast<TbHandle>(block.handle);
  void* made = nullptr;
  switch (uint32_t(block.fourth)) {
    case kTargetEmf: made = EmfFromPict(picture); break;
    case kTargetWmf: made = WmfFromPict(picture); break;
    default: break;
  }
  block.first = reinterpret_cast<intptr_t>(made);
  if (!made) block.error = kEngineNotAvailable;
}
