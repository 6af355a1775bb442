/*
 * Keeps one data pointer with an ownership flag, and gives the picture kinds a common stream form
 * and defaults they can override. Writing puts the size and the bytes, after the kind codes when
 * the tag asks for them; reading passes the bytes to the kind's SetFromBytes. ReadFromStream
 * starts at the size, so the kind codes must have been read before it, as ReadImageValue does with
 * the image kind.
 */
#include "toolbox/graphics/VImageData.h"

#include "toolbox/graphics/GraphicsCodes.h"
#include "toolbox/graphics/VEmfData.h"
#include "toolbox/values/VMemoryMgr.h"
#include "toolbox/graphics/VPictData.h"
#include "toolbox/graphics/VPixelData.h"
#include "toolbox/graphics/VQTimeData.h"
#include "toolbox/values/VStream.h"
#include "toolbox/values/ValueCodes.h"

int32_t VImageData::GetValueKind() const { return kValuePicture; }

int32_t VImageData::CompareTo(const VValue&, int32_t, int32_t) const { return kCompareImpossible; }

void VImageData::GetSize(int32_t* width, int32_t* height) const {
  *width = GetWidth();
  *height = GetHeight();
}

void* VImageData::DetachData() {
  void* data = fData;
  fData = nullptr;
  // With the flag cleared, a later ReleaseData frees nothing; freeing owned data is now the
  // caller's duty.
  fOwnsData = 0;
  return data;
}

void VImageData::AttachData(void* data, bool owns) {
  ReleaseData();
  fData = data;
  fOwnsData = owns ? 1 : 0;
}

void VImageData::SetFromBytes(const void*, int32_t) {}

bool VImageData::ConvertFrom(const VImageData&) { return false; }

void VImageData::LoadFromFile(VFile&) {}

int32_t VImageData::WriteHex(VStream&) const { return 0; }

int32_t VImageData::ReadHex(VStream&, uint8_t, int32_t) { return 0; }

void VImageData::SetError(int32_t code) {
  if (code == 0) return;
  // After the codes 5, 0 and 7 the first error is 5 and the last is 7.
  if (fFirstError == 0) fFirstError = code;
  fLastError = code;
}

void VImageData::ReleaseData() {
  if (fData && fOwnsData) FreeData(fData);
  fData = nullptr;
  fOwnsData = 0;
}

// Frees nothing by default, so a kind that owns data must override it.
void VImageData::FreeData(void*) {}

bool VImageData::StreamHolds(VStream& stream, int32_t size) {
  int32_t position = stream.GetPos();
  // At position 90 of 100 bytes a size of 20 is refused, as only 10 are left. The subtraction is
  // done in 64 bits so that it cannot overflow.
  return size >= 0 && position >= 0 && int64_t(stream.GetSize()) - position >= size;
}

int32_t VImageData::RunOutOfData(VStream& stream) {
  // Reading one byte at the very end makes the stream raise its own error.
  stream.SetPos(stream.GetSize());
  stream.GetByte();
  return stream.GetError();
}

void VImageData::WriteKinds(VStream& stream, int32_t tag) const {
  if (tag != kValueTag) return;
  stream.PutLong(kValuePicture);
  stream.PutLong(GetImageKind());
}

// The common writer: the size of the data's memory block, then its bytes.
int32_t VImageData::WriteToStream(VStream& stream, int32_t tag) const {
  WriteKinds(stream, tag);
  auto block = static_cast<VBlockRef>(GetData());
  int32_t size = block ? gDefaultMemoryMgr->GetBlockSize(block) : 0;
  stream.PutLong(size);
  if (size > 0) {
    stream.PutData(gDefaultMemoryMgr->LockBlock(block), size);
    gDefaultMemoryMgr->UnlockBlock(block);
  }
  return stream.GetError();
}

// The common reader: the bytes go through SetFromBytes; without a buffer they are skipped.
int32_t VImageData::ReadFromStream(VStream& stream, int32_t) {
  int32_t size = stream.GetLong();
  if (stream.GetError() != 0 || size <= 0) return stream.GetError();
  if (!StreamHolds(stream, size)) return RunOutOfData(stream);
  char* buffer = gDefaultMemoryMgr->NewPtr(size);
  if (!buffer) {
    // Skipping the bytes leaves the stream at whatever follows this value.
    stream.MovePos(size);
    return stream.GetError();
  }
  int32_t count = size;
  stream.GetData(buffer, &count);
  // The buffer is disposed of right after this call, so SetFromBytes must copy what it keeps.
  if (stream.GetError() == 0) SetFromBytes(buffer, size);
  gDefaultMemoryMgr->DisposePtr(buffer);
  return stream.GetError();
}

VImageData* CreateImageData(int32_t imageKind) {
  switch (imageKind) {
    case kImageKindPict:
      return new VPictData();
    case kImageKindEmf:
      return new VEmfData();
    case kImageKindQuickTime:
      return new VQTimeData();
    case kImageKindPixels:
      return new VPixelData();
    default:
      return nullptr;
  }
}

VImageData* ReadImageValue(VStream& stream) {
  int32_t imageKind = stream.GetLong();
  if (stream.GetError() != 0) return nullptr;
  VImageData* value = CreateImageData(imageKind);
  // The value is returned even when reading it fails, so the caller must check the stream's error.
  // For a kind without a class the size and bytes stay unread.
  if (value) value->ReadFromStream(stream, 0);
  return value;
}
