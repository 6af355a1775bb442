// A grid's stored definition as the bytes a form or the clipboard keeps: the stream form over a block
// of memory, and the chunk form inside a 'FORM' group of kind 'LBOX'. Reading bytes goes through the
// same all-or-nothing readers; a block larger than a stream can address is refused.
#include <cstring>

#include "platform/porting/TbMemory.h"
#include "toolbox/grids/VGridView.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/IFFChunkStreams.h"
#include "toolbox/streams/VHandleStream.h"
#include "toolbox/streams/VPtrStream.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/StreamCodes.h"

namespace {

constexpr int32_t kListBoxKind = int32_t(TbFourCC("LBOX"));

std::vector<uint8_t> BytesOf(TbHandle h, int64_t size) {
  std::vector<uint8_t> bytes(size_t(size > 0 ? size : 0));
  if (!bytes.empty()) std::memcpy(bytes.data(), *h, bytes.size());
  return bytes;
}

}  // namespace

std::vector<uint8_t> VGridView::DefinitionBytes() const {
  TbHandle h = nullptr;
  std::vector<uint8_t> bytes;
  {
    VHandleStream stream(&h);
    if (stream.OpenWriting() == 0 && WriteToStream(stream, 0) == 0) bytes = BytesOf(h, stream.GetSize());
    stream.CloseWriting(true);
  }
  DisposeMemHandleRef(&h);
  return bytes;
}

int32_t VGridView::ReadDefinitionBytes(const uint8_t* data, size_t size) {
  if (size > size_t(INT32_MAX)) return kStreamRefused;
  VPtrStream stream(data, int32_t(size));
  int32_t answer = stream.OpenReading();
  if (answer == 0) answer = ReadFromStream(stream, 0);
  stream.CloseReading();
  return answer;
}

std::vector<uint8_t> VGridView::ChunkBytes() const {
  TbHandle h = NewMemHandle(0);
  if (!h) return {};
  ChunkStream* stream = NewChunkStreamOnHandle(h, 0);
  IFFContext top, form;
  int32_t r = IFFOpenWrite(stream, &top, kIFFSizeUnknown);
  if (!r) r = IFFStartWriteGroup(&top, int32_t(kIFFForm), kIFFSizeUnknown, kListBoxKind, &form);
  if (!r) r = WriteGridChunks(&form);
  if (!r) r = IFFEndWriteGroup(&form);
  if (!r) r = IFFCloseWriteGroup(&top);
  CloseChunkStream(stream);
  std::vector<uint8_t> bytes = r ? std::vector<uint8_t>() : BytesOf(h, TbGetHandleSize(h));
  DisposeMemHandle(h);
  return bytes;
}

int32_t VGridView::ReadChunkBytes(const uint8_t* data, size_t size) {
  if (size > size_t(INT32_MAX)) return kIFFDamaged;
  TbHandle h = NewMemHandle(int32_t(size));
  if (!h) return kIFFStreamFailed;
  if (size > 0) std::memcpy(*h, data, size);
  ChunkStream* stream = NewChunkStreamOnHandle(h, 0);
  IFFContext top, inner;
  int32_t answer = IFFOpenRead(stream, &top, nullptr);
  if (answer == 0 && IFFGetChunkHeader(&top) != int32_t(kIFFForm)) answer = kIFFNotIFF;
  if (answer == 0) answer = IFFOpenReadGroup(&top, &inner);
  if (answer == 0) answer = ReadGridChunks(&inner);
  FreeChunkStream(stream);
  DisposeMemHandle(h);
  return answer;
}
