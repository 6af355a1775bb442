/*
 * Holds a Windows metafile converted from a PICT and writes it out as hexadecimal or as an
 * enhanced metafile. Both writers first ask for the size with a null buffer, then copy the bits
 * into a temporary block that has to be disposed of before they return. An empty value has a null
 * handle, which counts as size 0.
 */
#include "toolbox/graphics/VWmfData.h"

#include "toolbox/graphics/GraphicsCodes.h"
#include "platform/host/HostMetafile.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VMemoryMgr.h"
#include "toolbox/graphics/VEmfData.h"
#include "toolbox/graphics/VPictData.h"
#include "toolbox/values/VStream.h"

VWmfData::VWmfData(const VImageData& source) {
  if (!source.HasData() || source.GetImageKind() != kImageKindPict) return;
  fData = VEngine::PictToWmf(static_cast<const VPictData&>(source).GetHandle());
  fOwnsData = fData ? 1 : 0;
}

// Released here because a virtual call made from the base destructor would no longer reach this
// class's FreeData.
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

int32_t VWmfData::WriteToStream(VStream& stream, int32_t tag) const {
  uint32_t size = GetMetafile() ? GetMetaFileBitsEx(GetMetafile(), 0, nullptr) : 0;
  if (size == 0 || size > uint32_t(INT32_MAX)) return VImageData::WriteToStream(stream, tag);
  char* bits = gDefaultMemoryMgr->NewPtr(int32_t(size));
  if (!bits) return gDefaultMemoryMgr->GetLastError();
  GetMetaFileBitsEx(GetMetafile(), size, bits);
  // SetWinMetaFileBits builds a new metafile from the bits, so the buffer can go before the stream
  // is written.
  VEmfData enhanced(SetWinMetaFileBits(size, reinterpret_cast<const uint8_t*>(bits), nullptr, nullptr), true);
  gDefaultMemoryMgr->DisposePtr(bits);
  if (enhanced.HasData()) return enhanced.WriteToStream(stream, tag);
  // Bits that do not convert leave the kind's empty form, and the loss is reported.
  int32_t error = VImageData::WriteToStream(stream, tag);
  // A stream error takes precedence over the code for the failed conversion.
  return error != 0 ? error : kPictureUnreadable;
}
