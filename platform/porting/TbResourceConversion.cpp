// TbResourceConversion: which conversion a resource's data goes through between file form
// (big-endian) and host order. The layer's own types first ('STR#' counts, 'MENU' heads, colour
// icons), then the file's procedure when it knows the type, then the table handed over at
// start-up. On a big-endian host the file form is the host order and nothing is converted.
#include <bit>

#include "platform/porting/TbByteSwap.h"
#include "platform/porting/TbColorIcons.h"
#include "platform/porting/TbResourceChain.h"

namespace {

// Fields of the layer's own types that hold numbers; answers false for other types.
bool ConvertOwnType(TbTypeCode type, uint8_t direction, uint8_t* data, int32_t size) {
  if (type == kTbTypeStringList) {
    if (size >= 2) TbSwapShort(data);  // the count
    return true;
  }
  if (type == kTbTypeMenu) {
    // id, width, height, definition id, filler, then the 32-bit enable flags
    TbSwapShorts(data, size >= 10 ? 5 : size / 2);
    if (size >= 14) TbSwapLong(data + 10);
    return true;
  }
  if (type == kTbTypeColorIcon) {
    TbConvertColorIcon(direction, data, size);
    return true;
  }
  return false;
}

}  // namespace

void TbSetResourceTypeConverter(TbResTypeConverter converter, const TbTypeCode* types) {
  TbResourceState& state = TbResState();
  state.converter = converter;
  state.converterTypes.clear();
  for (const TbTypeCode* t = types; t && *t; ++t) state.converterTypes.push_back(*t);
}

void TbResConvert(const TbResFile& file, TbTypeCode type, uint8_t direction, void* data, int32_t size) {
  if constexpr (std::endian::native == std::endian::big) return;
  if (!data || size <= 0) return;
  if (ConvertOwnType(type, direction, static_cast<uint8_t*>(data), size)) return;
  if (file.swapProc && (file.swapProc(direction, type, size, data) & 0xFF) == 1) return;
  const TbResourceState& state = TbResState();
  if (!state.converter) return;
  for (size_t i = 0; i < state.converterTypes.size(); ++i) {
    if (state.converterTypes[i] == type) {
      state.converter(direction, int16_t(i), size, data);
      return;
    }
  }
}
