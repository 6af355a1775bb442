/*
 * Builds palettes as plain handles that keep the resource's layout, so the count and the colours
 * are read straight from the block. Only the count and the colour components are turned to host
 * order; later reads copy them without swapping.
 */
#include "platform/porting/TbPalettes.h"

#include <algorithm>
#include <cstring>

#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"

namespace {

uint16_t BigEndianWord(const uint8_t* at) { return uint16_t(at[0] << 8 | at[1]); }

}  // namespace

TbHandle TbGetNewPalette(int16_t id) {
  TbHandle resource = TbGetResource(kTbTypePalette, id);
  if (!resource || !*resource) return nullptr;
  const int32_t size = TbGetHandleSize(resource);
  if (size < kTbPaletteHeaderSize) return nullptr;
  const auto* bytes = reinterpret_cast<const uint8_t*>(*resource);
  // The stored count is held to the entries that fit: a 48-byte resource claiming 5 entries has
  // room for (48 - 16) / 16 = 2.
  const int32_t count = std::min<int32_t>(BigEndianWord(bytes), (size - kTbPaletteHeaderSize) / kTbPaletteEntrySize);
  const int32_t paletteSize = kTbPaletteHeaderSize + count * kTbPaletteEntrySize;
  TbHandle palette = TbNewHandleClear(paletteSize);
  if (!palette) return nullptr;
  bytes = reinterpret_cast<const uint8_t*>(*resource);  // the new block may have moved the resource
  auto* out = reinterpret_cast<uint8_t*>(*palette);
  const int16_t entries = int16_t(count);
  std::memcpy(out, &entries, 2);
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t* from = bytes + kTbPaletteHeaderSize + i * kTbPaletteEntrySize;
    uint8_t* to = out + kTbPaletteHeaderSize + i * kTbPaletteEntrySize;
    // The whole entry is copied first, which carries its last ten bytes over unchanged; the loop
    // then rewrites the three components in host order.
    std::memcpy(to, from, kTbPaletteEntrySize);
    for (int k = 0; k < 3; ++k) {
      const uint16_t component = BigEndianWord(from + 2 * k);
      std::memcpy(to + 2 * k, &component, 2);
    }
  }
  return palette;
}

void TbDisposePalette(TbHandle palette) {
  if (palette) TbDisposeHandle(palette);
}

int16_t TbPaletteCount(TbHandle palette) {
  if (!palette || !*palette || TbGetHandleSize(palette) < kTbPaletteHeaderSize) return 0;
  int16_t count;
  std::memcpy(&count, *palette, 2);
  const int32_t room = (TbGetHandleSize(palette) - kTbPaletteHeaderSize) / kTbPaletteEntrySize;
  // The count is checked against the block again, so an entry below it lies wholly inside the
  // handle.
  return int16_t(std::clamp<int32_t>(count, 0, room));
}

void TbGetEntryColor(TbHandle palette, int16_t entry, TbRGBColor* color) {
  *color = TbRGBColor{0, 0, 0};
  if (entry < 0 || entry >= TbPaletteCount(palette)) return;
  std::memcpy(color, *palette + kTbPaletteHeaderSize + entry * kTbPaletteEntrySize, sizeof *color);
}
