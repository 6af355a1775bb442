// VEngine's pictures: the conversions of a PICT go through the engine's entry; a PICT made from
// an image value is the toolbox's own work.
#include <cstring>

#include "platform/porting/TbMemory.h"
#include "toolbox/graphics/GraphicsCodes.h"
#include "toolbox/graphics/PictureConversions.h"
#include "toolbox/graphics/VEmfData.h"
#include "toolbox/graphics/VPictData.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/VEngine.h"

namespace {

// The picture converted by the engine into the target kind, or null.
void* ConvertedPicture(TbHandle picture, uint32_t target) {
  if (!picture) return nullptr;
  EngineBlock block;
  block.handle = reinterpret_cast<intptr_t>(picture);
  block.fourth = intptr_t(target);
  VEngine::GetCallBack()(kSelConvertPicture, &block);
  return block.error == 0 ? reinterpret_cast<void*>(block.first) : nullptr;
}

}  // namespace

HENHMETAFILE VEngine::PictToEmf(TbHandle picture) {
  return static_cast<HENHMETAFILE>(ConvertedPicture(picture, kTargetEmf));
}

HMETAFILE VEngine::PictToWmf(TbHandle picture) {
  return static_cast<HMETAFILE>(ConvertedPicture(picture, kTargetWmf));
}

TbHandle VEngine::PictFromImageData(VImageData& value, bool keepSource, bool) {
  if (!value.HasData()) return nullptr;
  if (value.GetImageKind() == kImageKindEmf) return PictFromEmf(static_cast<VEmfData&>(value));
  if (value.GetImageKind() != kImageKindPict) return nullptr;
  auto handle = static_cast<TbHandle>(keepSource ? value.GetData() : value.DetachData());
  if (handle && keepSource && TbHandToHand(&handle) != 0) return nullptr;
  if (!handle) return nullptr;
  int32_t size = TbGetHandleSize(handle);
  TbSetHandleSize(handle, size + 6);
  if (TbGetHandleSize(handle) != size + 6) return handle;
  std::memset(*handle + size, 0, 6);
  auto total = int16_t(size + 6);
  if (size >= 2) std::memcpy(*handle, &total, sizeof(total));
  return handle;
}
