#include "PictureSelector.h"

#include "CallBackCodes.h"
#include "PictureConversions.h"

// Windows metafiles have no form in this system's drawing layer: that target is not served.
void ConvertPictureSelector(EngineBlock& block) {
  block.first = 0;
  auto picture = reinterpret_cast<TbHandle>(block.handle);
  if (uint32_t(block.fourth) != kTargetEmf) {
    block.error = kEngineNotAvailable;
    return;
  }
  HENHMETAFILE metafile = EmfFromPict(picture);
  block.first = reinterpret_cast<intptr_t>(metafile);
  if (!metafile) block.error = kEngineNotAvailable;
}
