/*
 * Reads, writes and seeks over a memory handle or an open file, and runs the IFF engine's rules on
 * top. A nonzero refNum picks the file branch; otherwise position, end and capacity describe the
 * handle's bytes after base. The IFF functions build a ChunkEngine for one call from the stream
 * and client in the context, so progress lives in the IFFContext and an open call must fill it
 * first. The streams share one error, kept from the first failure until another stream is made.
 */
#include "toolbox/streams/IFFChunkStreams.h"

#include <cstring>
#include <new>

#include "toolbox/streams/StreamsState.h"
#include "toolbox/values/MemoryHandles.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"

namespace {
constexpr int32_t kGrowthSlack = 4000;

int16_t& ChunkStreamError() { return CurrentStreamsState().chunkStreamError; }

// Keeps the first error but answers the present one, so a later failure does not hide the one that
// began the trouble.
int16_t Note(int16_t error) {
  if (error != 0 && ChunkStreamError() == 0) ChunkStreamError() = error;
  return error;
}

ChunkStream* NewStream() {
  ChunkStreamError() = 0;
  void* block = TbNewPtrClear(int32_t(sizeof(ChunkStream)));
  if (!block) {
    Note(TbMemError() != 0 ? TbMemError() : int16_t(kTbMemFullErr));
    return nullptr;
  }
  auto* stream = new (block) ChunkStream;
  stream->marker = kChunkStreamMarker;
  return stream;
}

// The IFF rules over a chunk stream; handlers come from the client record.
class ChunkEngine : public IFFEngine {
 public:
  ChunkEngine(ChunkStream* stream, const IFFClient* client) : fStream(stream), fClient(client) {}

 protected:
  int32_t StreamWrite(const void* data, int32_t count) override { return ChunkStreamWrite(fStream, data, count); }
  int32_t StreamRead(void* buffer, int32_t count, int32_t* read) override {
    int32_t n = ChunkStreamRead(fStream, buffer, count);
    // A short read is not an error here: the count goes to the engine, which compares it with what
    // it asked for.
    if (n < 0) return n;
    *read = n;
    return 0;
  }
  int32_t StreamMove(int32_t offset) override { return ChunkStreamSeek(fStream, offset, kTbFsFromMark); }
  int32_t StreamSetPos(int32_t offset) override { return ChunkStreamSeek(fStream, offset, kTbFsFromStart); }
  int32_t StreamPos() override {
    if (fStream->refNum == 0) return fStream->position;
    int32_t position = 0;
    TbGetFPos(fStream->refNum, &position);
    return position;
  }
  int32_t StreamSize(int32_t* size) override { return ChunkStreamGetSize(fStream, size); }
  int32_t Dispatch(int32_t kind, IFFContext& context) override {
    // With no client or no handler the answer is 0, go on; the next GetChunkHeader then skips the
    // group's unread bytes.
    if (!fClient) return 0;
    IFFHandler handler = kind == int32_t(kIFFForm)   ? fClient->onForm
                         : kind == int32_t(kIFFList) ? fClient->onList
                         : kind == int32_t(kIFFCat)  ? fClient->onCat
                                                     : fClient->onProp;
    return handler ? handler(&context) : 0;
  }

 private:
  ChunkStream* fStream;
  const IFFClient* fClient;
};

ChunkEngine EngineOf(const IFFContext* context) { return ChunkEngine(context->stream, context->client); }
}  // namespace

// The stream may resize the handle but does not dispose of it. With a handle of 100 bytes and base
// 20, end and capacity start at 80; a base beyond the handle, or a null handle, gives an empty
// stream.
ChunkStream* NewChunkStreamOnHandle(TbHandle handle, int32_t base) {
  ChunkStream* stream = NewStream();
  if (!stream) return nullptr;
  stream->handle = handle;
  stream->base = base;
  int32_t size = handle ? TbGetHandleSize(handle) - base : 0;
  stream->end = stream->capacity = size < 0 ? 0 : size;
  return stream;
}

ChunkStream* NewChunkStreamOnFile(int16_t refNum) {
  ChunkStream* stream = NewStream();
  if (stream) stream->refNum = refNum;
  return stream;
}

int32_t ChunkStreamRead(ChunkStream* stream, void* buffer, int32_t count) {
  if (stream->refNum != 0) {
    int32_t n = count;
    TbOSErr error = TbFSRead(stream->refNum, &n, buffer);
    // An end of file counts as a short read, so n tells how much came before it.
    if (error != 0 && error != kTbEofErr) return Note(error);
    return n;
  }
  int32_t n = stream->end - stream->position < count ? stream->end - stream->position : count;
  // At the end this answers 0 before the handle is followed, which covers an empty stream on a
  // null handle.
  if (n <= 0) return 0;
  std::memcpy(buffer, *stream->handle + stream->base + stream->position, size_t(n));
  stream->position += n;
  return n;
}

int16_t ChunkStreamWrite(ChunkStream* stream, const void* buffer, int32_t count) {
  if (stream->refNum != 0) {
    int32_t n = count;
    return Note(TbFSWrite(stream->refNum, &n, buffer));
  }
  if (!stream->handle) return Note(kTbNilHandleErr);
  // The slack lets small writes follow without a resize each time. Base 20, position 80 and count
  // 10 over a capacity of 80 ask for 20 + 80 + 10 + 4000 = 4110 bytes, leaving a capacity of 4090.
  if (int64_t(stream->position) + count > stream->capacity) {
    int32_t size = stream->base + stream->position + count + kGrowthSlack;
    if (SetMemHandleSize(stream->handle, size) != 0) return Note(LastMemError);
    stream->capacity = size - stream->base;
  }
  // The handle is followed only after the resize, which may have moved its block.
  std::memcpy(*stream->handle + stream->base + stream->position, buffer, size_t(count));
  stream->position += count;
  if (stream->position > stream->end) stream->end = stream->position;
  return 0;
}

int16_t ChunkStreamGetSize(ChunkStream* stream, int32_t* size) {
  if (stream->refNum != 0) return Note(TbGetEOF(stream->refNum, size));
  *size = stream->end;
  return 0;
}

int16_t ChunkStreamSeek(ChunkStream* stream, int32_t offset, int16_t mode) {
  if (stream->refNum != 0) return Note(TbSetFPos(stream->refNum, mode, offset));
  int64_t target = mode == kTbFsFromLEOF ? int64_t(stream->end) + offset
                   : mode == kTbFsFromMark ? int64_t(stream->position) + offset
                                           : offset;
  // A target out of range moves the position to the nearer end and still gives an error: with end
  // 50 and position 40, an offset of 20 from the mark lands on 50 and answers kChunkSeekPastEnd. A
  // target of exactly end is allowed, and appending starts there.
  if (target > stream->end) {
    stream->position = stream->end;
    return Note(kChunkSeekPastEnd);
  }
  if (target < 0) {
    stream->position = 0;
    return Note(kChunkSeekBeforeStart);
  }
  stream->position = int32_t(target);
  return 0;
}

void FreeChunkStream(ChunkStream* stream) {
  if (!stream) return;
  // The slack from growing is cut off here, so the handle may be larger than its data until the
  // stream is freed.
  if (stream->refNum == 0 && stream->handle && TbGetHandleSize(stream->handle) != stream->base + stream->end)
    SetMemHandleSize(stream->handle, stream->base + stream->end);
  stream->marker = 0;
  stream->~ChunkStream();
  TbDisposePtr(reinterpret_cast<TbPtr>(stream));
}

// The file is closed first because refNum is gone once the stream is freed.
void CloseChunkStream(ChunkStream* stream) {
  if (stream && stream->refNum != 0) TbCloseFile(stream->refNum);
  FreeChunkStream(stream);
}

int16_t GetChunkStreamError() { return ChunkStreamError(); }

// The engine's OpenWrite resets the context except for stream and client, so both are set
// beforehand; with a null client there are no handlers to call.
int32_t IFFOpenWrite(ChunkStream* stream, IFFContext* context, int32_t bound) {
  context->stream = stream;
  context->client = nullptr;
  return ChunkEngine(stream, nullptr).OpenWrite(*context, bound);
}

int32_t IFFOpenWriteGroup(IFFContext* parent, IFFContext* group) { return EngineOf(parent).OpenWriteGroup(*parent, *group); }

int32_t IFFCloseWriteGroup(IFFContext* group) { return EngineOf(group).CloseWriteGroup(*group); }

int32_t IFFPutChunkHeader(IFFContext* context, int32_t id, int32_t size) {
  return EngineOf(context).PutChunkHeader(*context, id, size);
}

int32_t IFFWriteBytes(IFFContext* context, const void* buffer, int32_t count) {
  return EngineOf(context).WriteBytes(*context, buffer, count);
}

int32_t IFFPutChunkEnd(IFFContext* context) { return EngineOf(context).PutChunkEnd(*context); }

// The group keeps a pointer to context as its parent, so context must stay in place until
// IFFEndWriteGroup.
int32_t IFFStartWriteGroup(IFFContext* context, int32_t id, int32_t size, int32_t subtype, IFFContext* group) {
  return EngineOf(context).StartWriteGroup(*context, id, size, subtype, *group);
}

int32_t IFFEndWriteGroup(IFFContext* group) { return EngineOf(group).EndWriteGroup(*group); }

int32_t IFFPutChunk(IFFContext* context, int32_t id, int32_t size, const void* data) {
  return EngineOf(context).PutChunk(*context, id, size, data);
}

int32_t IFFOpenRead(ChunkStream* stream, IFFContext* context, const IFFClient* client) {
  context->stream = stream;
  context->client = client;
  return ChunkEngine(stream, client).OpenRead(*context);
}

int32_t IFFOpenReadGroup(IFFContext* parent, IFFContext* group) { return EngineOf(parent).OpenReadGroup(*parent, *group); }

int32_t IFFCloseReadGroup(IFFContext* group) { return EngineOf(group).CloseReadGroup(*group); }

int32_t IFFSkipBytes(IFFContext* context, int32_t count) { return EngineOf(context).SkipBytes(*context, count); }

int32_t IFFReadChunkBytes(IFFContext* context, void* buffer, int32_t count) {
  return EngineOf(context).ReadBytes(*context, buffer, count);
}

int32_t IFFReadChunkWords(IFFContext* context, void* buffer, int32_t byteCount) {
  return EngineOf(context).ReadWords(*context, buffer, byteCount);
}

int32_t IFFReadChunkLongs(IFFContext* context, void* buffer, int32_t byteCount) {
  return EngineOf(context).ReadLongs(*context, buffer, byteCount);
}

int32_t IFFReadPString(IFFContext* context, unsigned char* buffer) { return EngineOf(context).ReadPString(*context, buffer); }

int32_t IFFGetChunkHeader(IFFContext* context) { return EngineOf(context).GetChunkHeader(*context); }

// The context lasts only for this walk, so a handler must not keep its pointer.
int32_t IFFWalkChunks(ChunkStream* stream, const IFFClient* client) {
  IFFContext context;
  context.stream = stream;
  context.client = client;
  return ChunkEngine(stream, client).ReadFile(context);
}

int32_t IFFWalkGroup(IFFContext* context, const IFFClient* client) {
  // Set before EngineOf, which copies the client; groups opened from this context inherit it, and
  // it stays set afterwards.
  context->client = client;
  return EngineOf(context).ReadList(*context);
}

int32_t IFFReadCat(IFFContext* context) { return EngineOf(context).ReadCat(*context); }

int32_t IFFGetFormChunkHeader(IFFContext* context) { return EngineOf(context).GetFormChunkHeader(*context); }

int32_t IFFGetFormChunkHeaderDispatch(IFFContext* context) {
  return EngineOf(context).GetFormChunkHeaderDispatch(*context);
}

int32_t IFFGetPropChunkHeader(IFFContext* context) { return EngineOf(context).GetPropChunkHeader(*context); }
