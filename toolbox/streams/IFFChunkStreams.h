// IFFChunkStreams: the chunk-stream layer of the older code: a small stream over a memory handle
// (from a base offset) or over a file open in the porting layer, with the layer's own last error,
// and the IFF reading and writing rules over it as plain functions. A reader's client record holds
// one handler per group kind; a handler answers 0 to go on or a negative code to stop.
#pragma once

#include <cstdint>

#include "toolbox/streams/IFFEngine.h"
#include "platform/porting/TbTypes.h"

struct ChunkStream {
  int16_t refNum = 0;  // of a porting-layer file, 0 for a memory stream
  TbHandle handle = nullptr;
  int32_t base = 0;
  int32_t position = 0;  // from the base
  int32_t end = 0;       // the logical size, from the base
  int32_t capacity = 0;  // the bytes of the handle after the base
  TbTypeCode marker = 0;
};

using IFFHandler = int32_t (*)(IFFContext* context);
struct IFFClient {
  IFFHandler onList;
  IFFHandler onProp;
  IFFHandler onForm;
  IFFHandler onCat;
};

// Each clears the layer's last error; null when the block cannot be had.
ChunkStream* NewChunkStreamOnHandle(TbHandle handle, int32_t base);
ChunkStream* NewChunkStreamOnFile(int16_t refNum);
int32_t ChunkStreamRead(ChunkStream* stream, void* buffer, int32_t count);  // bytes read, or a negative error
int16_t ChunkStreamWrite(ChunkStream* stream, const void* buffer, int32_t count);
int16_t ChunkStreamGetSize(ChunkStream* stream, int32_t* size);
// mode 1 from the start, 2 from the end, 3 from the position; a memory stream stops at its ends.
int16_t ChunkStreamSeek(ChunkStream* stream, int32_t offset, int16_t mode);
void CloseChunkStream(ChunkStream* stream);  // closes a file; cuts a handle to the data
void FreeChunkStream(ChunkStream* stream);   // the same without closing a file
int16_t GetChunkStreamError();

int32_t IFFOpenWrite(ChunkStream* stream, IFFContext* context, int32_t bound);
int32_t IFFOpenWriteGroup(IFFContext* parent, IFFContext* group);
int32_t IFFCloseWriteGroup(IFFContext* group);
int32_t IFFPutChunkHeader(IFFContext* context, int32_t id, int32_t size);
int32_t IFFWriteBytes(IFFContext* context, const void* buffer, int32_t count);
int32_t IFFPutChunkEnd(IFFContext* context);
int32_t IFFStartWriteGroup(IFFContext* context, int32_t id, int32_t size, int32_t subtype, IFFContext* group);
int32_t IFFEndWriteGroup(IFFContext* group);
int32_t IFFPutChunk(IFFContext* context, int32_t id, int32_t size, const void* data);

int32_t IFFOpenRead(ChunkStream* stream, IFFContext* context, const IFFClient* client);
int32_t IFFOpenReadGroup(IFFContext* parent, IFFContext* group);
int32_t IFFCloseReadGroup(IFFContext* group);
int32_t IFFSkipBytes(IFFContext* context, int32_t count);
int32_t IFFReadChunkBytes(IFFContext* context, void* buffer, int32_t count);
int32_t IFFReadChunkWords(IFFContext* context, void* buffer, int32_t byteCount);
int32_t IFFReadChunkLongs(IFFContext* context, void* buffer, int32_t byteCount);
int32_t IFFReadPString(IFFContext* context, unsigned char* buffer);
int32_t IFFGetChunkHeader(IFFContext* context);
int32_t IFFWalkChunks(ChunkStream* stream, const IFFClient* client);
int32_t IFFWalkGroup(IFFContext* context, const IFFClient* client);
int32_t IFFReadCat(IFFContext* context);
int32_t IFFGetFormChunkHeader(IFFContext* context);
int32_t IFFGetFormChunkHeaderDispatch(IFFContext* context);
int32_t IFFGetPropChunkHeader(IFFContext* context);
