#include "language/callback/VEngine.h"

#include <cstring>
#include <memory>

#include "language/callback/CallBackCodes.h"
#include "toolbox/graphics/GraphicsCodes.h"
#include "toolbox/graphics/PictureConversions.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/streams/VDesignResFile.h"
#include "toolbox/graphics/VEmfData.h"
#include "toolbox/graphics/VPictData.h"

namespace {

EngineCallBackProc gEngineCallBack = DispatchEngineCallBack;
std::unique_ptr<VDesignResFile> gDesignResFile;  // the open structure's, as the toolbox sees it

int32_t CallCompressBlock(bool compress, int32_t method, const void* source, int32_t length,
                          void* destination, int32_t room) {
  EngineBlock block;
  block.flag = compress ? 1 : 0;
  block.handle = method == kEngineCoderFast ? kEngineCoderFast : kEngineCoderCompact;
  block.first = reinterpret_cast<intptr_t>(source);
  block.second = reinterpret_cast<intptr_t>(destination);
  block.fourth = length;
  block.fifth = room;
  gEngineCallBack(-kSelCompressBlock, &block);
  return block.error == 0 ? int32_t(block.fifth) : 0;
}

}  // namespace

void VEngine::SetCallBack(EngineCallBackProc entry) { gEngineCallBack = entry ? entry : DispatchEngineCallBack; }

EngineCallBackProc VEngine::GetCallBack() { return gEngineCallBack; }

// Made again whenever the open structure is another one than the object was made for.
VDesignResFile* VEngine::GetDesignResFile() {
  EngineBlock block;
  gEngineCallBack(-kSelCurrentStructure, &block);
  const int16_t structure = block.table > 0 ? block.table : int16_t(-1);
  if (!gDesignResFile || gDesignResFile->GetPseudoResFile() != structure) {
    gDesignResFile.reset(new VDesignResFile());
  }
  return gDesignResFile.get();
}

int32_t VEngine::Compress(int32_t method, const void* source, int32_t length, void* destination) {
  if (length <= 0) return 0;
  // The compact coder stops as soon as its output stops paying; the fast one needs the room for
  // its own fall-back to a copy.
  int32_t room = method == kEngineCoderFast ? 2 * length : length;
  int32_t produced = CallCompressBlock(true, method, source, length, destination, room);
  return produced < length ? produced : 0;
}

int32_t VEngine::Expand(int32_t method, const void* source, int32_t sourceLength, void* destination,
                        int32_t expectedLength) {
  return CallCompressBlock(false, method, source, sourceLength, destination, expectedLength);
}

void VEngine::Idle(int32_t count) {
  EngineBlock block;
  if (count < 1) {
    gEngineCallBack(-kSelYield, &block);
    return;
  }
  for (int32_t i = 0; i < count; ++i) gEngineCallBack(-kSelYieldIfSliceOver, &block);
}

HENHMETAFILE VEngine::PictToEmf(TbHandle picture) {
  if (!picture) return nullptr;
  EngineBlock block;
  block.handle = reinterpret_cast<intptr_t>(picture);
  block.fourth = intptr_t(kTargetEmf);
  gEngineCallBack(kSelConvertPicture, &block);
  return block.error == 0 ? reinterpret_cast<HENHMETAFILE>(block.first) : nullptr;
}

HMETAFILE VEngine::PictToWmf(TbHandle picture) {
  if (!picture) return nullptr;
  EngineBlock block;
  block.handle = reinterpret_cast<intptr_t>(picture);
  block.fourth = intptr_t(kTargetWmf);
  gEngineCallBack(kSelConvertPicture, &block);
  return block.error == 0 ? reinterpret_cast<HMETAFILE>(block.first) : nullptr;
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
