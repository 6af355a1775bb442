/*
 * Stores a handle as one stream block and reads it back, converting a tokenised line in place when
 * the stream's byte order differs. From such a stream the reader hands over a handle only after
 * the whole line has converted.
 */
#include "language/core/HandleStreams.h"

#include "language/core/MethodCode.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/streams/ResourceTypeSwap.h"
#include "toolbox/streams/SwapLayouts.h"
#include "toolbox/values/VStreamVIT.h"

namespace {

constexpr int16_t kCodeLineTemplate = 31;
constexpr int32_t kLineTokenBytesOffset = 2;
constexpr int32_t kUnconvertedLine = -1;

}  // namespace

int32_t WriteHandleToStream(VStreamVIT& stream, TbHandle handle) { return stream.PutBlock(handle); }

int32_t ReadHandleFromStream(VStreamVIT& stream, TbHandle* handle) {
  if (int32_t err = stream.GetBlock(handle)) return err;
  // A line already in native order is returned without being checked.
  if (!*handle || !stream.IsSwapped()) return 0;
  if (!SwapCodeLine(kSwapToHost, **handle, TbGetHandleSize(*handle))) {
    // The failed conversion may have turned part of the bytes already, so the block cannot be
    // kept.
    TbDisposeHandle(*handle);
    *handle = nullptr;
    return kUnconvertedLine;
  }
  return 0;
}

bool SwapCodeLine(uint8_t direction, void* line, int32_t size) {
  if (!line || size < kCodeLineHeaderSize) return false;
  SwapWalker w(direction, line, size);
  // The token count read before the head turns, in whichever order it stands.
  const int32_t tokenBytes = w.Peek16(kLineTokenBytesOffset);
  if (!SwapByTemplate(w, 0, kCodeLineHeaderSize, kCodeLineTemplate) || w.Overrun()) return false;
  if (tokenBytes <= 0) return true;
  // Bytes past the tokens are allowed and stay unconverted.
  if (tokenBytes > size - kCodeLineHeaderSize) return false;
  // SwapTokenizedCode answers 0 on success, hence the negation.
  return !SwapTokenizedCode(direction, tokenBytes, static_cast<uint8_t*>(line) + kCodeLineHeaderSize);
}
