// IFFEngine: the rules of IFF chunk files, shared by the chunk-stream layer and CIFF_File: chunks
// of a four-character identifier, a 32-bit size, the data and a pad byte to an even offset, grouped
// in FORM, LIST and CAT chunks (with PROP inside a LIST). Identifiers and sizes are written in the
// host's byte order; files of either byte order are read, a swap flag marking the other. Each front
// end supplies the stream operations and the dispatch of group chunks to its handlers.
#pragma once

#include <cstdint>

#include "toolbox/streams/FileCodes.h"

struct IFFClient;
struct ChunkStream;

// One open group level, usually on the caller's stack.
struct IFFContext {
  IFFContext* parent = nullptr;
  const IFFClient* client = nullptr;
  ChunkStream* stream = nullptr;
  int32_t position = 0;  // from the start of the IFF data
  int32_t bound = kIFFSizeUnknown;
  int32_t id = 0;        // the open chunk; when reading, also the last result
  int32_t size = 0;
  int32_t subtype = 0;
  int32_t bytesSoFar = 0;
  uint8_t swap = 0;
};

class IFFEngine {
 public:
  virtual ~IFFEngine() = default;

  int32_t OpenWrite(IFFContext& context, int32_t bound);
  int32_t OpenWriteGroup(IFFContext& parent, IFFContext& group);
  int32_t CloseWriteGroup(IFFContext& group);
  int32_t PutChunkHeader(IFFContext& context, int32_t id, int32_t size);
  int32_t WriteBytes(IFFContext& context, const void* data, int32_t count);
  int32_t PutChunkEnd(IFFContext& context);
  int32_t StartWriteGroup(IFFContext& context, int32_t id, int32_t size, int32_t subtype, IFFContext& group);
  int32_t EndWriteGroup(IFFContext& group);
  int32_t PutChunk(IFFContext& context, int32_t id, int32_t size, const void* data);

  int32_t OpenRead(IFFContext& context);
  int32_t OpenReadGroup(IFFContext& parent, IFFContext& group);
  int32_t CloseReadGroup(IFFContext& group);
  int32_t SkipBytes(IFFContext& context, int32_t count);
  int32_t ReadBytes(IFFContext& context, void* buffer, int32_t count);
  int32_t ReadWords(IFFContext& context, void* buffer, int32_t byteCount);
  int32_t ReadLongs(IFFContext& context, void* buffer, int32_t byteCount);
  int32_t ReadPString(IFFContext& context, unsigned char* buffer);
  int32_t GetChunkHeader(IFFContext& context);
  int32_t ReadFile(IFFContext& context);
  int32_t ReadList(IFFContext& context);
  int32_t ReadCat(IFFContext& context);
  int32_t GetFormChunkHeader(IFFContext& context);
  int32_t GetFormChunkHeaderDispatch(IFFContext& context);
  int32_t GetPropChunkHeader(IFFContext& context);

 protected:
  // The stream below: raw bytes at the current position, moves and sizes; 0 when done.
  virtual int32_t StreamWrite(const void* data, int32_t count) = 0;
  virtual int32_t StreamRead(void* buffer, int32_t count, int32_t* read) = 0;
  virtual int32_t StreamMove(int32_t offset) = 0;
  virtual int32_t StreamSetPos(int32_t offset) = 0;  // from the start of the IFF data
  virtual int32_t StreamPos() = 0;                    // the same
  virtual int32_t StreamSize(int32_t* size) = 0;      // the bytes of IFF data
  virtual void StreamCut(int32_t) {}                  // the top level closed after writing
  virtual bool StrictSkip() const { return false; }
  // A group chunk just read, handed to the handler of its kind.
  virtual int32_t Dispatch(int32_t kind, IFFContext& context) = 0;

 private:
  int32_t ReadGroup(IFFContext& context, bool propAllowed);
  int32_t Fail(IFFContext& context, int32_t code);
};

bool IsIFFGroup(int32_t id);
