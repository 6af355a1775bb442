// TbModuleImage: one image per program, kept as the generated source registered it.
#include "platform/porting/TbModuleImage.h"

#include "platform/porting/PortingState.h"

void TbRegisterModuleImage(const uint8_t* image, uint32_t size) {
  CurrentPortingState().started.moduleImage = image;
  CurrentPortingState().started.moduleImageSize = size;
}

bool TbGetModuleImage(const uint8_t** image, uint32_t* size) {
  const PortingStartedState& started = CurrentPortingState().started;
  if (!started.moduleImage) return false;
  *image = started.moduleImage;
  *size = started.moduleImageSize;
  return true;
}
