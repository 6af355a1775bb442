// IFFFuzz: IFF chunk files from outside (the newer documents), read by both layers the system has:
// the chunk streams over a handle with a client that descends into every form, list, property and
// catalogue group and reads each chunk as bytes, words, longs or a length-prefixed string; and the
// documents' reader over a stream, which reads the string items. The seeds are files the writers
// of both layers make: nested groups in host order and string items in each character set.
#include <algorithm>
#include <cstring>
#include <vector>

#include "fuzz/FuzzHandles.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/StartValues.h"
#include "toolbox/streams/CIFF_File.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/IFFChunkStreams.h"
#include "toolbox/streams/VHandleStream.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/VSharedUniString.h"
#include "toolbox/values/VText.h"

namespace {

constexpr int32_t kDemo = int32_t(TbFourCC("DEMO"));
constexpr int32_t kText = int32_t(TbFourCC("TEXT"));
constexpr int32_t kNumbers = int32_t(TbFourCC("NUMB"));

// The bytes the reading may take: a chunk's announced size is bounded by the input's.
int32_t gInputSize = 0;

void ReadChunk(IFFContext* context, int32_t id) {
  std::vector<uint8_t> buffer(size_t(std::clamp(context->size, 0, gInputSize)) + 1);
  switch (uint32_t(id) % 4) {
    case 0: IFFReadChunkBytes(context, buffer.data(), int32_t(buffer.size() - 1)); break;
    case 1: IFFReadChunkWords(context, buffer.data(), int32_t(buffer.size() - 1) & ~1); break;
    case 2: IFFReadChunkLongs(context, buffer.data(), int32_t(buffer.size() - 1) & ~3); break;
    default: {
      unsigned char text[256];
      IFFReadPString(context, text);
    }
  }
}

int32_t ReadGroup(IFFContext* context, int32_t (*next)(IFFContext*)) {
  IFFContext inner;
  if (int32_t r = IFFOpenReadGroup(context, &inner)) return r;
  int32_t id;
  while ((id = next(&inner)) > 0) ReadChunk(&inner, id);
  IFFCloseReadGroup(&inner);
  return id == kIFFEndOfGroup ? 0 : id;
}

int32_t OnForm(IFFContext* context) { return ReadGroup(context, IFFGetFormChunkHeaderDispatch); }
int32_t OnProp(IFFContext* context) { return ReadGroup(context, IFFGetPropChunkHeader); }
int32_t OnCat(IFFContext* context) { return IFFReadCat(context); }
int32_t OnList(IFFContext* context);
const IFFClient kClient{OnList, OnProp, OnForm, OnCat};
int32_t OnList(IFFContext* context) { return IFFWalkGroup(context, &kClient); }

// A document reader that takes every chunk of its forms as string items.
class StringDocument : public CIFF_File {
 public:
  using CIFF_File::CIFF_File;
  int32_t OnForm(IFFContext& context) override {
    IFFContext inner;
    if (int32_t r = OpenReadGroup(context, inner)) return r;
    int32_t id;
    while ((id = GetFormChunkHeaderDispatch(inner)) > 0) {
      VText text;
      VSharedUniString shared;
      if (ReadString(inner, text) == 0) ReadSharedString(inner, shared);
    }
    CloseReadGroup(inner);
    return id == kIFFEndOfGroup ? 0 : id;
  }
};

// A list with a property group and two forms, one holding a form, through the chunk streams.
FuzzSeed NestedGroupsSeed() {
  TbHandle h = NewMemHandle(0);
  ChunkStream* stream = NewChunkStreamOnHandle(h, 0);
  IFFContext top, list, prop, form, inner;
  const int32_t numbers[] = {1, -2, 0x7FFFFFFF};
  IFFOpenWrite(stream, &top, kIFFSizeUnknown);
  IFFStartWriteGroup(&top, int32_t(kIFFList), kIFFSizeUnknown, kDemo, &list);
  IFFStartWriteGroup(&list, int32_t(kIFFProp), kIFFSizeUnknown, kDemo, &prop);
  IFFPutChunk(&prop, kText, 5, "\4prop");
  IFFEndWriteGroup(&prop);
  IFFStartWriteGroup(&list, int32_t(kIFFForm), kIFFSizeUnknown, kDemo, &form);
  IFFPutChunk(&form, kText, 3, "abc");
  IFFPutChunk(&form, kNumbers, sizeof numbers, numbers);
  IFFStartWriteGroup(&form, int32_t(kIFFForm), kIFFSizeUnknown, kDemo, &inner);
  IFFPutChunk(&inner, kText, 4, "\3xyz");
  IFFEndWriteGroup(&inner);
  IFFEndWriteGroup(&form);
  IFFEndWriteGroup(&list);
  IFFCloseWriteGroup(&top);
  CloseChunkStream(stream);
  FuzzSeed seed{"nested-groups", BytesOfHandle(h)};
  DisposeMemHandle(h);
  return seed;
}

// A form of string items in the three character sets, through the documents' writer.
FuzzSeed StringItemsSeed() {
  TbHandle h = nullptr;
  {
    VHandleStream stream(&h);
    stream.OpenWriting();
    CIFF_File writer(stream);
    IFFContext top, form;
    writer.OpenWrite(top, kIFFSizeUnknown);
    writer.StartWriteGroup(top, int32_t(kIFFForm), kIFFSizeUnknown, kDemo, form);
    writer.PutChunkHeader(form, kText, kIFFSizeUnknown);
    VText text;
    text.FromUniCString(u"caf\u00E9");
    writer.WriteString(form, text);
    writer.WriteSharedString(form, VSharedUniString(u"xyz"));
    writer.PutChunkEnd(form);
    writer.PutChunkHeader(form, kText, kIFFSizeUnknown);
    text.FromCString("plain", kCharSetMac);
    writer.WriteString(form, text);
    writer.WriteSharedString(form, VSharedUniString(u""));
    writer.PutChunkEnd(form);
    writer.EndWriteGroup(form);
    writer.CloseWriteGroup(top);
    stream.CloseWriting(true);
  }
  FuzzSeed seed{"string-items", BytesOfHandle(h)};
  DisposeMemHandle(h);
  return seed;
}

}  // namespace

void FuzzStartUp() { StartValuesForFuzzing(); }

std::vector<FuzzSeed> FuzzSeeds() { return {NestedGroupsSeed(), StringItemsSeed()}; }

void FuzzOneInput(const uint8_t* data, size_t size) {
  if (size > size_t(INT32_MAX)) return;
  gInputSize = int32_t(size);
  TbHandle h = NewMemHandle(int32_t(size));
  if (!h) return;
  if (size) std::memcpy(*h, data, size);
  if (ChunkStream* stream = NewChunkStreamOnHandle(h, 0)) {
    IFFWalkChunks(stream, &kClient);
    FreeChunkStream(stream);
  }
  {
    VHandleStream stream(&h);
    if (stream.OpenReading() == 0) {
      StringDocument document(stream);
      document.ReadFile();
    }
  }
  DisposeMemHandle(h);
}
