#include "language/callback/PictureSelector.h"

#include <new>

#include "toolbox/values/CallBackCodes.h"
#include "toolbox/graphics/PictureConversions.h"

// No exception leaves the entry: memory that runs out is answered as the code for it.
void ConvertPictureSelector(EngineBlock& block) {
  block.first = 0;
  auto picture = reinterpret_cast<TbHandle>(block.handle);
  void* made = nullptr;
  bool outOfMemory = false;
  try {
    switch (uint32_t(block.fourth)) {
      case kTargetEmf: made = EmfFromPict(picture, &outOfMemory); break;
      case kTargetWmf: made = WmfFromPict(picture, &outOfMemory); break;
      default: break;
    }
  } catch (const std::bad_alloc&) {
    outOfMemory = true;
  }
  block.first = reinterpret_cast<intptr_t>(made);
  if (!made) block.error = outOfMemory ? kEngineNoMemory : kEngineNotAvailable;
}
