/*
 * Copies one icon out of a resource list to the current port through a bitmap laid directly over
 * the resource's bytes.
 */
#include "toolbox/graphics/SmallIcons.h"

#include "platform/porting/TbGWorld.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbResources.h"
#include "toolbox/values/MemoryHandles.h"

void DrawSmallIcon(int16_t number, int16_t index, int16_t v, int16_t h, bool atTopLeft) {
  constexpr int32_t kIconBytes = 32;  // 16 rows of 16 bits
  TbHandle icons = TbGetResource(kSmallIconType, number);
  // Index 2 takes bytes 64 to 95, so the handle must hold at least 96; a missing list or an index
  // past its end draws nothing.
  if (!icons || index < 0 || (int32_t(index) + 1) * kIconBytes > TbGetHandleSize(icons)) return;
  TbPort* port = TbGetPort();
  if (!port) return;
  // The bitmap keeps a raw pointer into the block, which must not move before the copy ends.
  HandleStateSaver locked(icons);
  TbBitMap icon{*icons + int32_t(index) * kIconBytes, 2, TbRect{0, 0, 16, 16}};
  TbRect source{0, 0, 16, 16};
  TbRect destination = atTopLeft ? TbRect{v, h, int16_t(v + 16), int16_t(h + 16)}
                                 : TbRect{int16_t(v - 16), int16_t(h - 16), v, h};
  TbCopyBits(&icon, TbGetPortBitMapForCopyBits(port), &source, &destination, kTbSrcOr, nullptr);
}
