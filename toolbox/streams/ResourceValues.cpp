// ResourceValues: the resource stays with its file; a block shorter than the value reads as missing.
#include "toolbox/streams/ResourceValues.h"

#include <cstring>

#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/PseudoResources.h"

// A block longer than four bytes still answers, from its first four; one of 3 bytes gives the
// default. Going through memcpy asks nothing of the block's alignment.
int32_t ReadPseudoResourceLong(TbTypeCode type, int16_t id, int32_t defaultValue) {
  TbHandle h = GetPseudoResource(type, id, false);
  if (!h || !*h || TbGetHandleSize(h) < int32_t(sizeof(int32_t))) return defaultValue;
  int32_t value;
  std::memcpy(&value, *h, sizeof value);
  return value;
}

uint8_t ReadPseudoResourceByte(TbTypeCode type, int16_t id, uint8_t defaultValue) {
  TbHandle h = GetPseudoResource(type, id, false);
  if (!h || !*h || TbGetHandleSize(h) < 1) return defaultValue;
  return uint8_t(**h);
}

// Answers 0 on success, else the error of the step that failed. Both branches reuse the handle of
// a resource that exists, cut or grown to the new length, and add a resource only when there is
// none.
int16_t WriteResourceValue(TbTypeCode type, int16_t id, const void* data, int32_t length, bool pseudo) {
  if (!pseudo) {
    TbHandle h = TbGet1Resource(type, id);
    if (!h) {
      h = TbNewHandle(length);
      if (!h) return TbMemError();
      if (length > 0) std::memcpy(*h, data, size_t(length));
      TbAddResource(h, type, id, nullptr);
      const int16_t error = TbResError();
      // A handle the file did not take is still ours.
      if (error != 0) TbDisposeHandle(h);
      return error;
    }
    // The data has to be in memory before the handle is resized and overwritten.
    TbLoadResource(h);
    TbSetHandleSize(h, length);
    // A failed resize is recognised by the size alone; leaving here keeps the copy from running
    // past the old block and the resource from being marked changed.
    if (TbGetHandleSize(h) != length) return TbMemError();
    if (length > 0) std::memcpy(*h, data, size_t(length));
    TbChangedResource(h);
    return TbResError();
  }
  TbHandle h = GetPseudoResource(type, id, false);
  if (!h) return WriteNewPseudoResource(data, length, type, id, 0) ? 0 : PseudoResError;
  TbSetHandleSize(h, length);
  if (TbGetHandleSize(h) != length) return TbMemError();
  if (length > 0) std::memcpy(*h, data, size_t(length));
  ChangedPseudoResource(h);
  return PseudoResError;
}
