/*
 * Keeps the chunk rules of IFF files over stream methods that a subclass supplies. An IFFContext
 * holds the open chunk, how much of it is done and the bound it may not pass; a nested group gets
 * its own context, starting at its parent's position, and closing it adds the bytes moved to the
 * parent. Writing goes header, bytes, end, with a nested group opened and closed before that end.
 * Reading goes from one GetChunkHeader to the next, which first skips what is left of the chunk
 * before, and groups go to Dispatch, where 0 means go on.
 */
#include "toolbox/streams/IFFEngine.h"

#include <cstring>

#include "toolbox/values/ByteSwap.h"

namespace {
constexpr int32_t kHeaderSize = 8;
constexpr int32_t kSubtypeSize = 4;

bool Known(int32_t size) { return size != kIFFSizeUnknown; }

int32_t Swapped32(int32_t value) {
  SwapBytes32(&value);
  return value;
}

bool IsTopLevelGroup(int32_t id) { return id == int32_t(kIFFForm) || id == int32_t(kIFFList) || id == int32_t(kIFFCat); }
}  // namespace

bool IsIFFGroup(int32_t id) { return IsTopLevelGroup(id) || id == int32_t(kIFFProp); }

// The code is also left in the id, where a value above 0 means an open chunk.
int32_t IFFEngine::Fail(IFFContext& context, int32_t code) {
  context.id = code;
  return code;
}

// Writing.

int32_t IFFEngine::OpenWrite(IFFContext& context, int32_t bound) {
  IFFContext fresh;
  fresh.client = context.client;
  fresh.stream = context.stream;
  fresh.bound = bound;
  context = fresh;
  // With an even bound and chunks starting at even positions, a pad byte fits whenever the odd
  // data does: under a bound of 20, 3 bytes from 16 end at 19 and the pad at 20.
  if (Known(bound) && (bound & 1)) return kIFFRuleBroken;
  return StreamSetPos(0) == 0 ? 0 : kIFFStreamFailed;
}

int32_t IFFEngine::OpenWriteGroup(IFFContext& parent, IFFContext& group) {
  if (parent.id == 0 || (parent.position & 1)) return kIFFRuleBroken;
  IFFContext fresh;
  fresh.parent = &parent;
  fresh.client = parent.client;
  fresh.stream = parent.stream;
  fresh.position = parent.position;
  fresh.bound = parent.bound;
  fresh.swap = parent.swap;
  if (Known(parent.size)) {
    // The parent's chunk may end before its bound: at position 12, with 4 of 100 bytes written, it
    // ends at 108, and the nearer limit is taken.
    int32_t end = parent.position + parent.size - parent.bytesSoFar;
    if (!Known(fresh.bound) || end < fresh.bound) fresh.bound = end;
  }
  if (Known(fresh.bound) && (fresh.bound & 1)) return kIFFRuleBroken;
  group = fresh;
  return 0;
}

int32_t IFFEngine::CloseWriteGroup(IFFContext& group) {
  // An unfinished chunk in the group is an error, yet the parent still takes over the bytes
  // already written, so its position keeps up with the stream.
  int32_t result = group.id != 0 ? kIFFRuleBroken : 0;
  if (!group.parent) {
    if (result == 0) StreamCut(group.position);
    return result;
  }
  // The group started at the parent's position, so the difference is what it wrote, pad bytes
  // included. From 12 to 40, the parent's bytesSoFar goes from 4 to 32.
  int32_t written = group.position - group.parent->position;
  group.parent->position += written;
  group.parent->bytesSoFar += written;
  return result;
}

int32_t IFFEngine::PutChunkHeader(IFFContext& context, int32_t id, int32_t size) {
  if (context.id != 0 || id <= 0) return kIFFRuleBroken;
  // The top level takes a single group, at position 0.
  if (!context.parent && (!IsTopLevelGroup(id) || context.position != 0)) return kIFFRuleBroken;
  if (size < 0 && size != kIFFSizeUnknown) return kIFFRuleBroken;
  int64_t need = kHeaderSize + (Known(size) ? int64_t(size) : 0);
  if (Known(context.bound) && context.position + need > context.bound) return kIFFRuleBroken;
  int32_t header[2] = {id, size};
  if (StreamWrite(header, kHeaderSize) != 0) return kIFFStreamFailed;
  context.id = id;
  context.size = size;
  context.bytesSoFar = 0;
  context.position += kHeaderSize;
  return 0;
}

int32_t IFFEngine::WriteBytes(IFFContext& context, const void* data, int32_t count) {
  if (context.id <= 0 || count < 0) return kIFFRuleBroken;
  if (Known(context.bound) && int64_t(context.position) + count > context.bound) return kIFFRuleBroken;
  if (Known(context.size) && int64_t(context.bytesSoFar) + count > context.size) return kIFFRuleBroken;
  if (count > 0 && StreamWrite(data, count) != 0) return kIFFStreamFailed;
  context.position += count;
  context.bytesSoFar += count;
  return 0;
}

int32_t IFFEngine::PutChunkEnd(IFFContext& context) {
  if (context.id <= 0) return kIFFRuleBroken;
  if (!Known(context.size)) {
    int32_t here = StreamPos();
    // An unknown size went out as a placeholder in the 4 bytes before the data. With 6 bytes
    // written and the stream at 26, the data began at 20, so the true size goes to 16.
    if (StreamSetPos(here - context.bytesSoFar - 4) != 0 || StreamWrite(&context.bytesSoFar, 4) != 0 ||
        StreamSetPos(here) != 0)
      return kIFFStreamFailed;
  } else if (context.size != context.bytesSoFar) {
    return kIFFRuleBroken;
  }
  if (context.bytesSoFar & 1) {
    uint8_t pad = 0;
    if (StreamWrite(&pad, 1) != 0) return kIFFStreamFailed;
    // The pad counts in the position but not in the chunk's size; a parent receives it through the
    // position when the group closes.
    ++context.position;
  }
  context.id = 0;
  context.size = 0;
  context.bytesSoFar = 0;
  return 0;
}

// A known size must include the 4 bytes of the subtype, which are written as the chunk's first
// data.
int32_t IFFEngine::StartWriteGroup(IFFContext& context, int32_t id, int32_t size, int32_t subtype,
                                   IFFContext& group) {
  if (int32_t r = PutChunkHeader(context, id, size)) return r;
  if (int32_t r = WriteBytes(context, &subtype, kSubtypeSize)) return r;
  return OpenWriteGroup(context, group);
}

int32_t IFFEngine::EndWriteGroup(IFFContext& group) {
  int32_t closed = CloseWriteGroup(group);
  if (closed != 0 || !group.parent) return closed;
  return PutChunkEnd(*group.parent);
}

int32_t IFFEngine::PutChunk(IFFContext& context, int32_t id, int32_t size, const void* data) {
  if (!Known(size)) return kIFFRuleBroken;
  if (int32_t r = PutChunkHeader(context, id, size)) return r;
  if (int32_t r = WriteBytes(context, data, size)) return r;
  return PutChunkEnd(context);
}

// Reading.

int32_t IFFEngine::OpenRead(IFFContext& context) {
  IFFContext fresh;
  fresh.client = context.client;
  fresh.stream = context.stream;
  int32_t size = 0;
  if (StreamSize(&size) != 0 || size <= 0) {
    context = fresh;
    return kIFFStreamFailed;
  }
  fresh.bound = size;
  context = fresh;
  if (size < kHeaderSize) return kIFFNotIFF;
  return StreamSetPos(0) == 0 ? 0 : kIFFStreamFailed;
}

int32_t IFFEngine::OpenReadGroup(IFFContext& parent, IFFContext& group) {
  int32_t end = parent.position + parent.size - parent.bytesSoFar;
  if ((Known(parent.bound) && end > parent.bound) || (end & 1)) return kIFFDamaged;
  IFFContext fresh;
  fresh.parent = &parent;
  fresh.client = parent.client;
  fresh.stream = parent.stream;
  fresh.position = parent.position;
  fresh.bound = end;
  fresh.swap = parent.swap;
  group = fresh;
  return 0;
}

int32_t IFFEngine::CloseReadGroup(IFFContext& group) {
  if (!group.parent) return 0;
  int32_t consumed = group.position - group.parent->position;
  group.parent->position += consumed;
  // What the group left unread remains the rest of the parent's chunk, for its next GetChunkHeader
  // to skip.
  group.parent->bytesSoFar += consumed;
  return 0;
}

int32_t IFFEngine::SkipBytes(IFFContext& context, int32_t count) {
  if (count < 0) return kIFFRuleBroken;
  if (StreamMove(count) != 0) return kIFFDamaged;
  context.position += count;
  context.bytesSoFar += count;
  return 0;
}

int32_t IFFEngine::ReadBytes(IFFContext& context, void* buffer, int32_t count) {
  if (count < 0) return kIFFRuleBroken;
  // Asking for more than the chunk has left reads nothing and moves nothing; a stream that ends
  // early inside a chunk is damage instead.
  if (context.size - context.bytesSoFar < count) return kIFFChunkTooShort;
  int32_t read = 0;
  if (StreamRead(buffer, count, &read) != 0) return kIFFStreamFailed;
  if (read != count) return kIFFDamaged;
  context.position += count;
  context.bytesSoFar += count;
  return 0;
}

int32_t IFFEngine::ReadWords(IFFContext& context, void* buffer, int32_t byteCount) {
  int32_t r = ReadBytes(context, buffer, byteCount);
  if (r == 0 && context.swap) SwapWordsInPlace(buffer, byteCount / 2);
  return r;
}

int32_t IFFEngine::ReadLongs(IFFContext& context, void* buffer, int32_t byteCount) {
  int32_t r = ReadBytes(context, buffer, byteCount);
  if (r == 0 && context.swap) SwapLongsInPlace(buffer, byteCount / 4);
  return r;
}

// The length byte, the characters, and a pad byte when the length is even, so that the whole
// string takes an even number of bytes.
int32_t IFFEngine::ReadPString(IFFContext& context, unsigned char* buffer) {
  if (context.size - context.bytesSoFar < 1) return kIFFChunkTooShort;
  if (int32_t r = ReadBytes(context, buffer, 1)) return r;
  // The length byte can be 255, so the buffer needs room for 256 bytes.
  if (int32_t r = ReadBytes(context, buffer + 1, buffer[0])) return r;
  if ((buffer[0] & 1) == 0) {
    uint8_t pad;
    return ReadBytes(context, &pad, 1);
  }
  return 0;
}

int32_t IFFEngine::GetChunkHeader(IFFContext& context) {
  // Finishes the chunk before: of 5 bytes with 2 read, the rounded size is 6 and 4 bytes are
  // skipped, the pad among them.
  if (context.id > 0 || context.bytesSoFar > 0) {
    int32_t rounded = (context.size + 1) & ~1;
    if (StrictSkip() && context.bytesSoFar > rounded) return Fail(context, kIFFRuleBroken);
    int32_t rest = rounded - context.bytesSoFar;
    if (rest > 0) {
      if (StreamMove(rest) != 0) return Fail(context, kIFFDamaged);
      context.position += rest;
    }
  }
  context.id = kIFFDamaged;
  context.subtype = 0;
  context.bytesSoFar = 0;
  int32_t left = Known(context.bound) ? context.bound - context.position : INT32_MAX;
  if (left <= 0) {
    context.size = 0;
    return Fail(context, kIFFEndOfGroup);
  }
  if (left < kHeaderSize) {
    context.size = left;
    return Fail(context, kIFFDamaged);
  }
  int32_t header[2];
  int32_t read = 0;
  if (StreamRead(header, kHeaderSize, &read) != 0) return Fail(context, kIFFStreamFailed);
  if (read != kHeaderSize) return Fail(context, kIFFDamaged);
  if (context.swap) {
    header[0] = Swapped32(header[0]);
    header[1] = Swapped32(header[1]);
  }
  if (!context.parent) {
    // The top-level id settles the byte order: if it names a group only when swapped, the file is
    // taken as swapped, and nested contexts inherit the flag. Once the flag is set, the header was
    // already turned above, so this test leaves it alone.
    if (IsTopLevelGroup(Swapped32(header[0])) && !IsTopLevelGroup(header[0])) {
      context.swap = 1;
      header[0] = Swapped32(header[0]);
      header[1] = Swapped32(header[1]);
    } else if (!IsTopLevelGroup(header[0])) {
      return Fail(context, kIFFNotIFF);
    }
  }
  context.position += kHeaderSize;
  left -= kHeaderSize;
  if (header[0] <= 0) return Fail(context, kIFFDamaged);
  context.size = header[1];
  if (header[1] < 0 || header[1] > left) {
    // The size is cut to what the bound leaves: with 40 bytes left, a header that claims 50 is
    // damaged and the context shows 40.
    context.size = left;
    return Fail(context, kIFFDamaged);
  }
  context.id = header[0];
  if (IsIFFGroup(header[0])) {
    int32_t subtype = 0;
    if (int32_t r = ReadLongs(context, &subtype, kSubtypeSize)) return Fail(context, r);
    context.subtype = subtype;
  }
  return header[0];
}

int32_t IFFEngine::ReadFile(IFFContext& context) {
  if (int32_t r = OpenRead(context)) return r;
  int32_t id = GetChunkHeader(context);
  int32_t result = id;
  if (id == int32_t(kIFFForm) || id == int32_t(kIFFCat) || id == int32_t(kIFFList)) result = Dispatch(id, context);
  CloseReadGroup(context);
  return result > 0 ? kIFFNotIFF : result;
}

int32_t IFFEngine::ReadGroup(IFFContext& context, bool propAllowed) {
  IFFContext group;
  if (int32_t r = OpenReadGroup(context, group)) return r;
  int32_t result = 0;
  while (result == 0) {
    int32_t id = GetChunkHeader(group);
    if (id == int32_t(kIFFProp)) {
      result = propAllowed ? Dispatch(id, group) : kIFFDamaged;
    } else if (IsTopLevelGroup(id)) {
      // A PROP may come only before the first group: PROP, PROP, FORM passes, while a PROP after
      // the FORM is damage.
      propAllowed = false;
      result = Dispatch(id, group);
    } else {
      // A plain chunk's id ends the loop and becomes kIFFDamaged below, since only groups belong
      // here. kIFFEndOfGroup ends it too and becomes 0, even when it is a handler's answer.
      result = id;
    }
  }
  CloseReadGroup(group);
  if (result == kIFFEndOfGroup) return 0;
  return result > 0 ? kIFFDamaged : result;
}

int32_t IFFEngine::ReadList(IFFContext& context) { return ReadGroup(context, true); }

int32_t IFFEngine::ReadCat(IFFContext& context) { return ReadGroup(context, false); }

int32_t IFFEngine::GetFormChunkHeader(IFFContext& context) {
  int32_t id = GetChunkHeader(context);
  return id == int32_t(kIFFProp) ? Fail(context, kIFFDamaged) : id;
}

// Nested groups are handled on the way, so the caller gets a plain chunk's id, a negative code, or
// the first handler answer that is not 0.
int32_t IFFEngine::GetFormChunkHeaderDispatch(IFFContext& context) {
  for (;;) {
    int32_t id = GetFormChunkHeader(context);
    if (!IsTopLevelGroup(id)) return id;
    if (int32_t r = Dispatch(id, context)) return r;
  }
}

int32_t IFFEngine::GetPropChunkHeader(IFFContext& context) {
  int32_t id = GetChunkHeader(context);
  // A PROP holds plain chunks only, so a group of any kind is damage.
  return IsIFFGroup(id) ? Fail(context, kIFFDamaged) : id;
}
