// CIFF_File: IFF chunk files over a VStream (not owned), for the newer documents, with typed writes
// of bytes, words, longs and strings in host order and the same rules as the chunk-stream layer.
// The IFF data may start after a prefix of the document's own (SetStart). A reader derives from it
// and answers the group chunks in OnForm, OnCat, OnList and OnProp (0 goes on: the base skips them).
#pragma once

#include <cstdint>

#include "toolbox/streams/IFFEngine.h"
#include "toolbox/values/VObject.h"

class VStream;
class VString;
class VSharedUniString;

class CIFF_File : public VObject, protected IFFEngine {
 public:
  explicit CIFF_File(VStream& stream);
  // Virtual, so that a reader is deleted whole through the base.
  ~CIFF_File() override;

  virtual int32_t OnForm(IFFContext& context);
  virtual int32_t OnCat(IFFContext& context);
  virtual int32_t OnList(IFFContext& context);
  virtual int32_t OnProp(IFFContext& context);

  void SetStart(int32_t offset) { fStart = offset; }
  int32_t GetStart() const { return fStart; }
  VStream& GetStream() const { return fStream; }

  int32_t OpenWrite(IFFContext& context, int32_t bound);
  using IFFEngine::CloseWriteGroup;
  using IFFEngine::EndWriteGroup;
  using IFFEngine::OpenWriteGroup;
  using IFFEngine::PutChunk;
  using IFFEngine::PutChunkEnd;
  using IFFEngine::PutChunkHeader;
  using IFFEngine::StartWriteGroup;
  using IFFEngine::WriteBytes;
  int32_t WriteByte(IFFContext& context, uint8_t value);
  int32_t WriteWord(IFFContext& context, int16_t value);
  int32_t WriteLong(IFFContext& context, int32_t value);
  int32_t WriteByte(IFFContext& context, int32_t value) { return WriteByte(context, uint8_t(value)); }
  int32_t WriteWord(IFFContext& context, uint16_t value) { return WriteWord(context, int16_t(value)); }
  int32_t WriteLong(IFFContext& context, uint32_t value) { return WriteLong(context, int32_t(value)); }
  // A byte length, the character set (0 Macintosh, 1 ANSI, 2 UTF-16) and the characters.
  int32_t WriteString(IFFContext& context, const VString& text);
  int32_t WriteSharedString(IFFContext& context, const VSharedUniString& text);

  int32_t OpenRead(IFFContext& context);
  using IFFEngine::CloseReadGroup;
  using IFFEngine::GetChunkHeader;
  using IFFEngine::GetFormChunkHeader;
  using IFFEngine::GetFormChunkHeaderDispatch;
  using IFFEngine::GetPropChunkHeader;
  using IFFEngine::OpenReadGroup;
  using IFFEngine::ReadBytes;
  using IFFEngine::ReadList;
  using IFFEngine::ReadLongs;
  using IFFEngine::ReadPString;
  using IFFEngine::ReadWords;
  using IFFEngine::SkipBytes;
  int32_t ReadFile();
  int32_t ReadString(IFFContext& context, VString& text);
  int32_t ReadSharedString(IFFContext& context, VSharedUniString& text);

 protected:
  int32_t StreamWrite(const void* data, int32_t count) override;
  int32_t StreamRead(void* buffer, int32_t count, int32_t* read) override;
  int32_t StreamMove(int32_t offset) override;
  int32_t StreamSetPos(int32_t offset) override;
  int32_t StreamPos() override;
  int32_t StreamSize(int32_t* size) override;
  void StreamCut(int32_t end) override;
  bool StrictSkip() const override { return true; }
  int32_t Dispatch(int32_t kind, IFFContext& context) override;

 private:
  // The characters of a string item, read into a buffer sized by the item's length.
  int32_t ReadStringItem(IFFContext& context, int32_t* charSet, VString* text, VSharedUniString* shared);

  VStream& fStream;
  uint8_t fOpen = 0;
  IFFContext fContext;
  int32_t fStart = 0;
};
