#include "toolbox/graphics/VWmfData.h"

#include "toolbox/graphics/GraphicsCodes.h"
#include "platform/host/HostMetafile.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VMemoryMgr.h"
#include "toolbox/graphics/VPictData.h"
#include "toolbox/values/VStream.h"

VWmfData::VWmfData(const VImageData& source) {
  if (!source.HasData() || source.GetImageKind() != kImageKindPict) return;
  fData = VEngine::PictToWmf(static_cast<const VPictData&>(source).GetHandle());
  fOwnsData = fData ? 1 : 0;
}

VWmfData::~VWmfData() { ReleaseData(); }

int32_t VWmfData::GetImageKind() const { return kImageKindWmf; }

void VWmfData::FreeData(void* data) { DeleteMetaFile(static_cast<HMETAFILE>(data)); }

int32_t VWmfData::WriteHex(VStream& stream) const {
  uint32_t size = GetMetafile() ? GetMetaFileBitsEx(GetMetafile(), 0, nullptr) : 0;
  if (size == 0 || size > uint32_t(INT32_MAX)) return stream.GetError();
  char* bits = gDefaultMemoryMgr->NewPtr(int32_t(size));
  if (!bits) return gDefaultMemoryMgr->GetLastError();
  GetMetaFileBitsEx(GetMetafile(), size, bits);
  stream.PutHex(bits, int32_t(size));
  gDefaultMemoryMgr->DisposePtr(bits);
  return stream.GetError();
}
