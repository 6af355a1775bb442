// TbModuleImage: one image per program, kept as the generated source registered it.
#include "platform/porting/TbModuleImage.h"

namespace {

struct ModuleImage {
  const uint8_t* bytes = nullptr;
  uint32_t size = 0;
};

ModuleImage& TheImage() {
  static ModuleImage image;
  return image;
}

}  // namespace

void TbRegisterModuleImage(const uint8_t* image, uint32_t size) {
  TheImage().bytes = image;
  TheImage().size = size;
}

bool TbGetModuleImage(const uint8_t** image, uint32_t* size) {
  if (!TheImage().bytes) return false;
  *image = TheImage().bytes;
  *size = TheImage().size;
  return true;
}
